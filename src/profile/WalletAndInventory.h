// Coins, tickets, chalk boosts, golden chalks and shop items (Engine::ms_WalletAndInventory, made
// by the root object). Built so far: the empty wallet; the wallet issue completes Init from the
// profile, the counters and their write-through.
#pragma once

namespace zp {

class WalletAndInventory {
public:
    WalletAndInventory() = default;

    // Not loaded from the profile yet.
    bool IsInitialised() const { return false; }
};

}  // namespace zp
