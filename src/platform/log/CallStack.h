// The calling thread's call stack as text, one frame a line, for reports that must say where they
// came from (the smoke test's assert entry). Static; glibc's backtrace underneath, so names appear
// only where the binary exports them and the rest are module and offset.
#pragma once

#include <string>

namespace zp {

class CallStack {
public:
    // At most d_MaxFrames frames, the caller's own first (CallStack's frame left out), each line
    // "#N frame" ending in "\n"; the empty text when the platform gives none.
    static std::string GetText();

    static constexpr int d_MaxFrames = 64;
};

}  // namespace zp
