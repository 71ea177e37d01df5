// The scene-wide lighting the renderer adds to every lit material: the ambient colour. Headless
// runs keep the default; a venue sets its own. Process-wide, main thread.
#pragma once

#include "platform/math/Color.h"

namespace zp {

class RenderSettings {
public:
    static const Color& GetAmbientLight() { return ms_AmbientLight; }
    static void SetAmbientLight(const Color& colour) { ms_AmbientLight = colour; }
    static void ResetToDefaults() { ms_AmbientLight = d_DefaultAmbientLight; }

    static constexpr Color d_DefaultAmbientLight{0.2f, 0.2f, 0.2f, 1.0f};

private:
    static inline Color ms_AmbientLight = d_DefaultAmbientLight;
};

}  // namespace zp
