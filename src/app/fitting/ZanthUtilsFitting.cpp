// ZanthUtils' screen-fitting arithmetic, beside the components that use it. Every layout is made
// for 16:9; these map it onto the screen's own shape. Single precision throughout.
#include "app/utils/ZanthUtils.h"

#include "app/root/Engine.h"
#include "platform/scene/Transform.h"

namespace zp {

namespace {

constexpr float d_B = Engine::d_AspectRatio;
// Positions right of this are scaled about the HUD centre line, all others about 0.
constexpr float d_HudSideThresholdX = 900.0f;

// Guards the division below: a height of 0 must not reach ScreenAspectRatio, so callers test this
// first.
bool ScreenSizeKnown() {
    return Engine::GetScreenWidth() != 0 && Engine::GetScreenHeight() != 0;
}

float ScreenAspectRatio() {
    return static_cast<float>(Engine::GetScreenWidth()) / static_cast<float>(Engine::GetScreenHeight());
}

}  // namespace

// Turns the screen's ratio into the one used for scaling. A negative ignore limit switches its
// step off, as does a ceiling of 0 or less. The ceiling comes last, so it limits the ratio after
// any shift by ARIgnoreEnd.
float ZanthUtils::AdjustMeshOrthoGetAspectRatioNew(bool allowExpansion, float ARIgnoreStart,
                                                   float ARIgnoreEnd, float expansionCeilingAR) {
    // An unknown screen counts as 16:9, so callers sizing texts get the layout's own ratio.
    float r = ScreenSizeKnown() ? ScreenAspectRatio() : d_B;
    if (ARIgnoreStart >= 0.0f && r < d_B) {
        // Ratios from ARIgnoreStart up to 16:9 count as 16:9. Below that the result falls away
        // from 16:9 without a jump: with a start of 1.5, a 4:3 screen gives 1.778 - 1.278 * 0.167,
        // about 1.565.
        r = r >= ARIgnoreStart ? d_B : d_B - (d_B - ARIgnoreStart + 1.0f) * (ARIgnoreStart - r);
    }
    if (ARIgnoreEnd >= 0.0f && r > d_B) {
        if (r <= ARIgnoreEnd) {
            r = d_B;
        } else {
            // Only the excess over the ignored range counts: with an end of 2.0, a ratio of 2.2
            // becomes about 1.978.
            r = allowExpansion ? r - ARIgnoreEnd + d_B : d_B;
        }
    }
    if (!allowExpansion && r > d_B) {
        r = d_B;
    }
    if (expansionCeilingAR > 0.0f && allowExpansion && r > expansionCeilingAR) {
        r = expansionCeilingAR;
    }
    return r;
}

bool ZanthUtils::AdjustMeshPosOrthoForAspectRatio(const Vector3& localPositionOriginal,
                                                  Transform& transformForPosChange, bool affectYAlsoFlag,
                                                  bool allowPositionExpansion) {
    if (!ScreenSizeKnown()) {
        return false;
    }
    const float a = ScreenAspectRatio();
    // Leaving the position alone on a wide screen still counts as success, so the caller goes on
    // to the scale.
    if (a > d_B && !allowPositionExpansion) {
        return true;
    }
    const Vector3& p = localPositionOriginal;
    // On a 4:3 screen the factor is 0.75. An x of 400 moves to 300, while 1100 keeps its side of
    // the centre line and moves to 1000 + 75 = 1075. An x of exactly 900 is scaled about 0.
    const float x = p.x > d_HudSideThresholdX ? 1000.0f + (p.x - 1000.0f) / d_B * a : p.x / d_B * a;
    const float y = affectYAlsoFlag ? p.y / d_B * a : p.y;
    transformForPosChange.SetLocalPosition(Vector3(x, y, p.z));
    return true;
}

bool ZanthUtils::AdjustMeshScaleOrthoForAspectRatio(const Vector3& localScaleOriginal,
                                                    Transform& transformForScaleChange, bool keepAspectRatio,
                                                    bool YScaleOnly, bool disableZScale, bool allowExapnsion,
                                                    float ARIgnoreStart, float ARIgnoreEnd,
                                                    float expansionCeilingAR) {
    if (!ScreenSizeKnown()) {
        return false;
    }
    const float r =
        AdjustMeshOrthoGetAspectRatioNew(allowExapnsion, ARIgnoreStart, ARIgnoreEnd, expansionCeilingAR);
    const Vector3& s = localScaleOriginal;
    float x = s.x;
    // YScaleOnly takes priority over keepAspectRatio: x keeps its original value, and y is scaled
    // below, as is z unless disabled.
    if (!YScaleOnly) {
        x = s.x / d_B * r;
        // Without keepAspectRatio only x follows the screen, so the object is stretched or
        // squeezed sideways.
        if (!keepAspectRatio) {
            transformForScaleChange.SetLocalScale(Vector3(x, s.y, s.z));
            return true;
        }
    }
    const float y = s.y / d_B * r;
    const float z = disableZScale ? s.z : s.z / d_B * r;
    transformForScaleChange.SetLocalScale(Vector3(x, y, z));
    return true;
}

}  // namespace zp
