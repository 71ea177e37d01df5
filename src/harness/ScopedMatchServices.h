// The default screen, a profile in memory and the game's service bindings for one headless match
// run, taken away again when it ends. Owned by the match driver.
#pragma once

namespace zp::harness {

class ScopedMatchServices {
public:
    ScopedMatchServices();
    ~ScopedMatchServices();
    ScopedMatchServices(const ScopedMatchServices&) = delete;
    ScopedMatchServices& operator=(const ScopedMatchServices&) = delete;
};

}  // namespace zp::harness
