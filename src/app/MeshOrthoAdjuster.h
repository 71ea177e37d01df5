// Re-fits every mesh that follows the screen's aspect ratio after the screen size changed; the root
// object's service step calls it once per change. Screen fitting completes this class with the
// fitting components themselves; until they exist there is nothing to re-fit, and a pass only
// counts itself.
#pragma once

namespace zp {

class MeshAspectRatioOrthoAdjuster {
public:
    static void RecalcPostitionsAndScale() { ++ms_RecalcCount; }
    // Re-fit passes since start-up.
    static int GetRecalcCount() { return ms_RecalcCount; }

private:
    static inline int ms_RecalcCount = 0;
};

}  // namespace zp
