// The cue view: laid along the aim line at the shot's elevation, pulled back by the power, the
// texture chosen for the shot, and visibility only while on.
#include "app/root/Engine.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/balls/CueController.h"
#include "presentation/venue_fixture.h"

#include <cmath>

namespace zp::test {
namespace {

class CueTest : public VenueFixture {
protected:
    void SetUp() override {
        VenueFixture::SetUp();
        SceneObject& object = GetWorld().CreateObject("Cue");
        object.AddComponent<MeshRenderer>();
        object.AddComponent<BoxCollider>();
        m_Cue = &object.AddComponent<CueController>();
    }
    CueController* m_Cue = nullptr;
};

TEST_F(CueTest, LiesAlongTheAimLineAndPullsBackWithThePower) {
    const Vector3 cue = OnBed(0.0f, -2.0f);
    m_Cue->SetPosition(cue, OnBed(0.0f, 2.0f), 8.0f);
    const Vector3 axis = m_Cue->GetCueLookVector();
    EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-5f);
    // The tip points down: the aim direction with sin(-elevation) as its height, then normalised.
    const Vector3 expectedAxis = Vector3(0.0f, std::sin(-8.0f * 0.017453292f), 1.0f).Normalized();
    EXPECT_NEAR((axis - expectedAxis).Magnitude(), 0.0f, 1e-6f);
    EXPECT_GT(Vector3::Dot(m_Cue->GetTransform().GetForward(), axis), 0.99999f);
    struct Case {
        float power;
        bool useCueAxis;
        float distance;
    };
    for (const Case c :
         {Case{0.0f, true, 0.140625f}, Case{1.0f, true, 2.140625f}, Case{0.5f, false, 1.140625f}}) {
        m_Cue->SetPullBack(c.power, c.useCueAxis);
        const Vector3 along = c.useCueAxis ? axis : m_Cue->GetCueballToAimNorm();
        const Vector3 expected = cue - along * c.distance;
        EXPECT_NEAR((m_Cue->GetTransform().GetPosition() - expected).Magnitude(), 0.0f, 1e-5f) << c.power;
    }
}

TEST_F(CueTest, TheBreakCueWinsOnABreakAndOtherwiseTheNormalCue) {
    struct Case {
        bool breakShot;
        bool breakCue;
        CueController::ECueTextures texture;
    };
    const Case cases[] = {
        {true, true, CueController::ECueTextures::eBreak},
        {true, false, CueController::ECueTextures::eNormal},
        {false, true, CueController::ECueTextures::eNormal},  // no wallet: no extreme tip owned
    };
    for (const Case& c : cases) {
        m_Cue->SetBreakShot(c.breakShot, c.breakCue);
        m_Cue->TurnOnOffManually(true);
        EXPECT_EQ(m_Cue->GetTextureShown(), c.texture) << c.breakShot << c.breakCue;
        m_Cue->TurnOnOffManually(false);
    }
}

TEST_F(CueTest, ShowingIsIgnoredWhileTheCueIsOff) {
    auto* renderer = m_Cue->GetSceneObject().GetComponent<MeshRenderer>();
    auto* collider = m_Cue->GetSceneObject().GetComponent<BoxCollider>();
    m_Cue->TurnOnOffManually(false);
    m_Cue->SetVisible(true);
    EXPECT_FALSE(m_Cue->IsVisible());
    EXPECT_FALSE(renderer->IsEnabled());
    m_Cue->TurnOnOffManually(true);
    EXPECT_TRUE(m_Cue->GetIsFullyVisible());
    m_Cue->SetVisible(false);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_FALSE(m_Cue->HasCueBeenClicked());  // no touch service
}

}  // namespace
}  // namespace zp::test
