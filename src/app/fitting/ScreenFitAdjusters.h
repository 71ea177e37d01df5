// Re-fit every camera and every mesh that follows the screen's shape after the screen size changed;
// the root object's service step calls each once per change. Screen fitting completes these classes
// with the fitting components themselves; until they exist there is nothing to re-fit, and a pass
// only counts itself.
#pragma once

namespace zp {

// One re-fit pass counter per adjuster.
template <class Adjuster>
class RefitPasses {
public:
    static void RecalcPostitionsAndScale() { ++ms_RecalcCount; }
    // Re-fit passes since start-up.
    static int GetRecalcCount() { return ms_RecalcCount; }

private:
    static inline int ms_RecalcCount = 0;
};

class CameraAspectRatioOrthoAdjuster : public RefitPasses<CameraAspectRatioOrthoAdjuster> {};
class MeshAspectRatioOrthoAdjuster : public RefitPasses<MeshAspectRatioOrthoAdjuster> {};

}  // namespace zp
