// Fades the lens flare on its own object through four colours in a ring while the flare is on, at
// a set fraction of one colour-to-colour fade per second, keeping the flare's own alpha; it can
// swap the flare's image by detail level. Placed on venue lights; owned by its scene object.
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

#include <string>

namespace zp {

class LensFlare;

class SpotLight : public CloneableComponent<SpotLight> {
public:
    enum class EDetailLevel { eHigh = 0, eLow = 1 };

    SpotLight() = default;
    SpotLight(const SpotLight& other);

    // Editor data.
    Color m_Colour1;
    Color m_Colour2;
    Color m_Colour3;
    Color m_Colour4;
    float m_fSpeed = 0.0f;
    std::string m_FlareSlow;
    std::string m_FlareFast;

    void SetDetailLevel(EDetailLevel eDetailLevel);
    int GetColorFadingTo() const { return m_iColorFadingTo; }
    float GetFrac() const { return m_fFrac; }
    const Color& GetColour() const { return m_Colour; }

protected:
    void Awake() override;
    void Update() override;

private:
    void GetSceneRefs();

    int m_iColorFadingTo = 0;
    float m_fFrac = 0.0f;
    Color m_Colour;
    LensFlare* m_LensFlare = nullptr;
};

}  // namespace zp
