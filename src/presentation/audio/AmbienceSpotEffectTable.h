// The spot-effect tables of the venue ambiences: for each venue class, rows tried from the top,
// the first whose lower bound a draw in (0, 1] exceeds giving the effect, its volume (a base and
// a range scaled by a second draw, none drawn without a range) and the least gap before the same
// effect again (a base and, for one row, a range scaled by a third draw). Constant data; the
// ambience controllers read it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zp {

class AmbienceSpotEffectTable {
public:
    struct Row {
        constexpr Row(float drawAbove, const char* playName, float volumeBase, float volumeRange,
                      float gapBase, float gapRange = 0.0f)
            : m_DrawAbove(drawAbove),
              m_PlayName(playName),
              m_VolumeBase(volumeBase),
              m_VolumeRange(volumeRange),
              m_GapBase(gapBase),
              m_GapRange(gapRange) {}

        float m_DrawAbove = 0.0f;
        const char* m_PlayName = "";
        float m_VolumeBase = 0.0f;
        float m_VolumeRange = 0.0f;
        float m_GapBase = 1.0f;
        float m_GapRange = 0.0f;
    };

    // The rows of a venue class ("AmbienceController_China" ...); empty for a class without a table.
    static std::span<const Row> ForClass(std::string_view ambienceClassName);
};

}  // namespace zp
