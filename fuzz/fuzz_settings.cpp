// The settings parser on arbitrary files (a deployment's or a user's settings.json): it never crashes,
// throws or recurses without bound, and its description of what it read is printable lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "QuietLog.h"
#include "app/globals/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zp::fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto settings = zp::GameSettings::Parse(text, &problem);
    if (!settings) {
        if (problem.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    for (const char c : settings->Describe()) {
        if (c != '\n' && (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)) {
            std::abort();
        }
    }
    return 0;
}
