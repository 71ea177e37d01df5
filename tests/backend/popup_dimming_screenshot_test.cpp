// A modal message over a match in a real window: the darkener's full-screen quad dims the table
// behind it to 0.6 of black while the message is shown, and the table shows its own colour again
// once the message has been answered and the tint has faded. The wipe covers the table by its
// fraction: half-way into it, half of the table's colour shows.
#include "window_fixture.h"

#include "platform/render/Camera.h"
#include "platform/render/TextureLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/content/MatchView.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/transitions/FullScreenOverlay.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "presentation/transitions/ScreenTransition1.h"
#include "presentation/venue/Stadium.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/popups/MessagePopUpPresentation.h"

#include <algorithm>

namespace zp::test {
namespace {

// The composition root's binding, reduced to the darkener.
class DarkenerOnly : public MessagePopUpPresentation {
public:
    explicit DarkenerOnly(ScreenDarkener& darkener) : m_Darkener(darkener) {}
    void PlayPopUpSound(const std::string&, float) override {}
    void DarkenScreen(float alphaFrac, float fadeTimeInSeconds, int textureIndex) override {
        m_Darkener.Trigger(alphaFrac, fadeTimeInSeconds, textureIndex);
    }
    void EndDarkening(float fadeTimeInSeconds, bool forceFlag) override {
        m_Darkener.End(fadeTimeInSeconds, forceFlag);
    }

private:
    ScreenDarkener& m_Darkener;
};

class PopUpDimmingScreenshotTest : public WindowTest {
protected:
    int WindowWidth() const override { return 960; }
    int WindowHeight() const override { return 540; }
    Color Lit(const Color& colour, const Vector3& normal) const {
        const DrawList& list = m_Backend->GetDrawList();
        const float diffuse = std::max(Vector3::Dot(normal.Normalized(), -list.GetLightDirection()), 0.0f);
        const Color light = list.GetAmbientColor() + list.GetLightColor() * diffuse;
        return {colour.r * light.r, colour.g * light.g, colour.b * light.b, 1.0f};
    }
    // The match view after its first frame, and where the table's centre lands on screen.
    void BuildMatch() {
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Runtime->RunFrame();
        std::string error;
        ASSERT_TRUE(m_View.Build(m_Runtime->GetWorld(), std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues",
                                 error))
            << error;
        ASSERT_NE(m_View.GetMainCamera(), nullptr);
        m_TableCentre = m_View.GetMainCamera()->WorldToScreenPoint(
            m_View.GetStadium()->GetTable()->centrePositionInFeetTH());
        m_Bed = Lit(VenueDressing::d_BedColour, Vector3::Up());
    }
    Color32 TableCentreDrawn() {
        m_Backend->DrawFrame(m_Runtime->GetWorld());
        return PixelAt(m_Backend->ReadPixels(), m_TableCentre.x, m_TableCentre.y);
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Runtime->Quit();
        }
        TextureLibrary::Clear();
        WindowTest::TearDown();
    }
    static Color Scaled(const Color& colour, float frac) {
        return {colour.r * frac, colour.g * frac, colour.b * frac, 1.0f};
    }

    std::unique_ptr<Runtime> m_Runtime;
    MatchView m_View;
    Vector3 m_TableCentre;
    Color m_Bed;
};

TEST_F(PopUpDimmingScreenshotTest, AModalMessageDimsTheTableUntilItIsAnswered) {
    BuildMatch();
    World& world = m_Runtime->GetWorld();
    SceneObject& tint = world.CreateObject("ScreenDarkener");
    Camera& tintCamera = FullScreenOverlay::Build(world, tint, FullScreenOverlay::d_DarkenerLayer,
                                                  FullScreenOverlay::d_DarkenerCameraDepth,
                                                  FullScreenOverlay::MakeMaterial("Tint", 0, 0, 0, 1));
    ScreenDarkener& darkener = tint.AddComponent<ScreenDarkener>();
    darkener.m_CameraToEnableAndDisable = &tintCamera;
    DarkenerOnly presentation(darkener);
    MessagePopUp& popUps = world.CreateObject("MessagePopUpHandler").AddComponent<MessagePopUp>();
    popUps.SetPresentation(&presentation);
    m_Runtime->RunFrame();
    ASSERT_TRUE(ColourNear(TableCentreDrawn(), Color32(m_Bed), 16)) << "the table undimmed before the message";
    EXPECT_FALSE(tintCamera.IsActiveAndEnabled());

    std::vector<std::string> ended;
    MessagePopUpForm form(std::optional<std::string>("Really quit?"),
                          MessagePopUpForm::EPopUpTypes::eWithOkAndCancelButtons,
                          MessagePopUpForm::EMessageBoxSizes::eMedium);
    form.MessageEndedCallback.Add(
        [&ended](const std::optional<std::string>& name, bool) { ended.push_back(name.value_or("")); });
    popUps.Schedule(std::move(form));
    m_Runtime->RunFrames(40);  // past the 0.3 s fade
    ASSERT_TRUE(popUps.IsModalShowing());
    EXPECT_TRUE(tintCamera.IsActiveAndEnabled());
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(Scaled(m_Bed, 1.0f - MessagePopUp::d_ModalDarkenAlphaFrac)), 10))
        << "the table dimmed to 0.4 of its colour behind the message";

    ASSERT_TRUE(popUps.PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    m_Runtime->RunFrames(40);
    EXPECT_EQ(ended, std::vector<std::string>{"PopupButtonCancel"});
    EXPECT_FALSE(popUps.IsModalShowing());
    EXPECT_FALSE(tintCamera.IsActiveAndEnabled());
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(m_Bed), 16)) << "the table undimmed once answered";
}

TEST_F(PopUpDimmingScreenshotTest, HalfWayIntoTheWipeHalfTheTableShows) {
    BuildMatch();
    World& world = m_Runtime->GetWorld();
    SceneObject& cover = world.CreateObject("ScreenTransition");
    Camera& wipeCamera = FullScreenOverlay::Build(world, cover, FullScreenOverlay::d_WipeLayer,
                                                  FullScreenOverlay::d_WipeCameraDepth,
                                                  FullScreenOverlay::MakeMaterial("Wipe", 0, 0, 0, 1));
    ScreenTransition1& wipe = cover.AddComponent<ScreenTransition1>();
    wipe.m_Camera = &wipeCamera;
    m_Runtime->RunFrame();

    bool calledBack = false;
    wipe.Trigger([&calledBack](const std::string&) { calledBack = true; }, "IntroToGame");
    m_Runtime->RunFrames(15);  // 2 x 15 / 60: half cover
    EXPECT_FALSE(calledBack);
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(Scaled(m_Bed, 0.5f)), 10))
        << "half the table's colour half-way into the wipe";
    m_Runtime->RunFrames(60);
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(wipeCamera.IsActiveAndEnabled());
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(m_Bed), 16)) << "the table clear once the wipe is over";
}

}  // namespace
}  // namespace zp::test
