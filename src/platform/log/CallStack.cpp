/*
 * Captures the thread's return addresses, has glibc turn them into strings and joins them into
 * numbered lines.
 */
#include "platform/log/CallStack.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace zp {

std::string CallStack::GetText() {
    // The extra slot holds GetText's own frame, entry 0, which the loop skips.
    std::array<void*, d_MaxFrames + 1> addresses{};
    const int count = ::backtrace(addresses.data(), static_cast<int>(addresses.size()));
    if (count <= 1) {
        return {};
    }
    // One allocation holding every line; freed whole.
    const std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(addresses.data(), count),
                                                               &std::free);
    std::string text;
    for (int i = 1; i < count; ++i) {
        text += "#" + std::to_string(i - 1) + " ";
        // backtrace_symbols returns null when it cannot allocate; frames then still get their
        // numbered line, with "?".
        text += symbols != nullptr && symbols.get()[i] != nullptr ? std::string(symbols.get()[i]) : std::string("?");
        text += "\n";
    }
    return text;
}

}  // namespace zp
