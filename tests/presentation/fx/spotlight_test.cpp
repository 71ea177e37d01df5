// The colour ring of a venue spotlight's flare: a segment per 1 / speed seconds, the flare's own
// alpha kept, no advance while the flare is off, never more than one segment in a frame, and the
// flare image by detail level.
#include "ui/effects_fixture.h"

#include "platform/render/LensFlare.h"
#include "platform/scene/SceneObject.h"
#include "presentation/fx/SpotLight.h"

namespace zp {
namespace {

class SpotLightTest : public EffectsFixture {
protected:
    SpotLightTest() {
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Light");
        object.SetActive(false);
        m_Flare = &object.AddComponent<LensFlare>();
        m_Flare->m_Color = Color(1.0f, 1.0f, 1.0f, 0.3f);
        m_Light = &object.AddComponent<SpotLight>();
        m_Light->m_Colour1 = Color(1.0f, 0.0f, 0.0f, 1.0f);
        m_Light->m_Colour2 = Color(0.0f, 1.0f, 0.0f, 0.0f);
        m_Light->m_Colour3 = Color(0.0f, 0.0f, 1.0f, 0.5f);
        m_Light->m_Colour4 = Color(1.0f, 1.0f, 0.0f, 1.0f);
        m_Light->m_fSpeed = 0.5f;
        m_Light->m_FlareSlow = "flare:slow";
        m_Light->m_FlareFast = "flare:fast";
        object.SetActive(true);
    }
    void ExpectRgb(const Color& expected) const {
        EXPECT_NEAR(m_Flare->m_Color.r, expected.r, 1e-4f);
        EXPECT_NEAR(m_Flare->m_Color.g, expected.g, 1e-4f);
        EXPECT_NEAR(m_Flare->m_Color.b, expected.b, 1e-4f);
        EXPECT_FLOAT_EQ(m_Flare->m_Color.a, 0.3f);
    }

    LensFlare* m_Flare = nullptr;
    SpotLight* m_Light = nullptr;
};

TEST_F(SpotLightTest, FadesRoundTheRingKeepingTheFlaresAlpha) {
    FramesFor(1.0);
    ExpectRgb(Color(0.5f, 0.5f, 0.0f));
    FramesFor(1.0);
    ExpectRgb(m_Light->m_Colour2);
    EXPECT_EQ(m_Light->GetColorFadingTo(), 1);
    FramesFor(6.0);
    ExpectRgb(m_Light->m_Colour1);
    EXPECT_EQ(m_Light->GetColorFadingTo(), 0);
}

TEST_F(SpotLightTest, WaitsWhileOffAndNeverSkipsASegment) {
    FramesFor(1.0);
    m_Flare->SetEnabled(false);
    FramesFor(3.0);
    EXPECT_FLOAT_EQ(m_Light->GetFrac(), 0.5f);
    m_Flare->SetEnabled(true);
    m_Light->m_fSpeed = 100.0f;  // far more than a segment a frame
    Frame();
    EXPECT_EQ(m_Light->GetColorFadingTo(), 1);
    EXPECT_FLOAT_EQ(m_Light->GetFrac(), 0.0f);
    ExpectRgb(m_Light->m_Colour2);
}

TEST_F(SpotLightTest, DetailLevelPicksTheFlareImage) {
    m_Light->SetDetailLevel(SpotLight::EDetailLevel::eLow);
    EXPECT_EQ(m_Flare->m_Flare, "flare:fast");
    m_Light->SetDetailLevel(SpotLight::EDetailLevel::eHigh);
    EXPECT_EQ(m_Flare->m_Flare, "flare:slow");
    m_Light->SetDetailLevel(static_cast<SpotLight::EDetailLevel>(7));
    EXPECT_EQ(m_Flare->m_Flare, "flare:slow");
}

}  // namespace
}  // namespace zp
