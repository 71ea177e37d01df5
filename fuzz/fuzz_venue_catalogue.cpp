// The venue catalogue's readers on arbitrary files: the editor data ("venues.json") and a bundle. The
// first byte picks the reader. A file reads whole or is refused with a reason; it never crashes or
// throws, and the colours and camera boxes it reads are finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "presentation/venue/VenueCatalogue.h"

namespace {

bool IsFinite(const zp::Color& colour) {
    return std::isfinite(colour.r) && std::isfinite(colour.g) && std::isfinite(colour.b) &&
           std::isfinite(colour.a);
}

bool IsFinite(const zp::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if ((data[0] & 1) == 0) {
        const auto editor = zp::VenueCatalogue::ParseEditorData(text, error);
        if (!editor) {
            if (error.empty()) {
                std::abort();
            }
            return 0;
        }
        for (const zp::StadiumInfo& info : editor->m_StadiumInfos) {
            if (!IsFinite(info.m_PopupBGColour) || !IsFinite(info.m_HudBGColour) ||
                !IsFinite(info.m_HudChalkTopColour) || !IsFinite(info.m_ConstraintBottomFrontLeft) ||
                !IsFinite(info.m_ConstraintTopBackRight)) {
                std::abort();
            }
        }
    } else if (!zp::VenueCatalogue::ParseBundle(text, error) && error.empty()) {
        std::abort();
    }
    return 0;
}
