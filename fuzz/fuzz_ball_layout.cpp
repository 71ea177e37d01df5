// The ball layout reader of `sim shot` and `sim aim` on arbitrary files: a layout either reads as
// known balls at finite positions or is refused with an argument error, and the placement check
// takes whatever was read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "BallLayoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const zp::Table table(zp::Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    try {
        const auto specs = zp::tool::ParseBallLayout("fuzz", text);
        for (const zp::tool::BallSpec& spec : specs) {
            if (!zp::tool::IsBallName(spec.name) || !std::isfinite(spec.x) || !std::isfinite(spec.z)) {
                std::abort();
            }
        }
        zp::tool::CheckPlacement(table, specs);
    } catch (const zp::tool::ArgumentError& error) {
        if (error.Message().empty()) {
            std::abort();
        }
    }
    return 0;
}
