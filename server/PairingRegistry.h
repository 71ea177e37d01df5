// The pairings the game server made for a chain server, kept for a short window so that a chain
// server can check that the two halves of a "SetChainServerPairing" name a pairing the game server
// really made (the same ids, names, ranks, flags, texts and roles): a chain-server connection has no
// lobby login, so this match is what proves who it is. Also hands out the pairing keys under which
// match results are recorded, unique across the servers of one process and across restarts. Shared
// by the game server's core and every chain server's core, each on its own thread: thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class PairingRegistry {
public:
    using AccountId = std::int64_t;

    // One player of a pairing as the game server paired it (its stored name and rank, the flag and
    // text its request gave, the pairing name it asked for).
    struct Side {
        AccountId m_Id = 0;
        std::string m_Name;
        std::string m_NameEnciphered;
        int m_Rank = 0;
        bool m_Flag = false;
        std::string m_Text;
        std::string m_Competition;
    };
    struct Entry {
        std::string m_Key;
        Side m_Host;
        Side m_Client;
        std::string m_ChainAddress;
        int m_ChainPort = 0;
        double m_MadeAt = 0.0;
    };

    static constexpr double d_WindowSeconds = 20.0;

    PairingRegistry();

    // A key no other pairing of this process (or an earlier run) has.
    std::string NextKey();
    // Remembers the pairing (made at entry.m_MadeAt); entries older than the window are let go.
    void Add(Entry entry);
    // The pairing of these two players made within the window before now.
    std::optional<Entry> FindRecent(AccountId hostId, AccountId clientId, double now) const;
    // The latest pairing made within the window in which this player takes part.
    std::optional<Entry> FindRecentWithMember(AccountId id, double now) const;

private:
    static bool IsRecent(const Entry& entry, double now);

    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
    std::string m_KeyPrefix;
    std::uint64_t m_NextKey = 1;
};

}  // namespace zp
