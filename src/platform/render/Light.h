// A directional light on a scene object: it shines along its object's +z with a colour and an
// intensity. The renderer lights with the first enabled one (the scene's sun) and the ambient
// colour of RenderSettings. Owned by its object.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"

#include <vector>

namespace zp {

class Light : public CloneableComponent<Light>, public BuiltInComponent {
public:
    Light() = default;
    ~Light() override;

    Color m_Color = Color::White();
    float m_Intensity = 1.0f;

    // The direction the light travels in, in world space.
    Vector3 GetDirection() const;

    // The first enabled light on an active object, or nullptr.
    static Light* GetMainLight();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zp
