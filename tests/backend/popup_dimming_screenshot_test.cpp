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
};

TEST_F(PopUpDimmingScreenshotTest, AModalMessageDimsTheTableUntilItIsAnswered) {
    Runtime runtime(std::make_unique<FixedStepClock>(1.0 / 60.0));
    runtime.SetPacing(false);
    runtime.RunFrame();
    World& world = runtime.GetWorld();
    MatchView view;
    std::string error;
    ASSERT_TRUE(view.Build(world, std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues", error)) << error;

    SceneObject& tint = world.CreateObject("ScreenDarkener");
    Camera& tintCamera = FullScreenOverlay::Build(world, tint, FullScreenOverlay::d_DarkenerLayer,
                                                  FullScreenOverlay::d_DarkenerCameraDepth,
                                                  FullScreenOverlay::MakeMaterial("Tint", 0, 0, 0, 1));
    ScreenDarkener& darkener = tint.AddComponent<ScreenDarkener>();
    darkener.m_CameraToEnableAndDisable = &tintCamera;
    DarkenerOnly presentation(darkener);
    MessagePopUp& popUps = world.CreateObject("MessagePopUpHandler").AddComponent<MessagePopUp>();
    popUps.SetPresentation(&presentation);
    runtime.RunFrame();

    Camera* main = view.GetMainCamera();
    ASSERT_NE(main, nullptr);
    const Vector3 centre = view.GetStadium()->GetTable()->centrePositionInFeetTH();
    const Vector3 screen = main->WorldToScreenPoint(centre);
    const Color bed = Lit(VenueDressing::d_BedColour, Vector3::Up());
    const auto bedDrawn = [&] {
        m_Backend->DrawFrame(world);
        return PixelAt(m_Backend->ReadPixels(), screen.x, screen.y);
    };
    ASSERT_TRUE(ColourNear(bedDrawn(), Color32(bed), 16)) << "the table undimmed before the message";
    EXPECT_FALSE(tintCamera.IsActiveAndEnabled());

    std::vector<std::string> ended;
    MessagePopUpForm form(std::optional<std::string>("Really quit?"),
                          MessagePopUpForm::EPopUpTypes::eWithOkAndCancelButtons,
                          MessagePopUpForm::EMessageBoxSizes::eMedium);
    form.MessageEndedCallback.Add(
        [&ended](const std::optional<std::string>& name, bool) { ended.push_back(name.value_or("")); });
    popUps.Schedule(std::move(form));
    for (int i = 0; i < 40; ++i) {  // past the 0.3 s fade
        runtime.RunFrame();
    }
    ASSERT_TRUE(popUps.IsModalShowing());
    EXPECT_TRUE(tintCamera.IsActiveAndEnabled());
    const float keep = 1.0f - MessagePopUp::d_ModalDarkenAlphaFrac;
    EXPECT_TRUE(ColourNear(bedDrawn(), Color32(Color(bed.r * keep, bed.g * keep, bed.b * keep, 1.0f)), 10))
        << "the table dimmed to 0.4 of its colour behind the message";

    ASSERT_TRUE(popUps.PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    for (int i = 0; i < 40; ++i) {
        runtime.RunFrame();
    }
    EXPECT_EQ(ended, std::vector<std::string>{"PopupButtonCancel"});
    EXPECT_FALSE(popUps.IsModalShowing());
    EXPECT_FALSE(tintCamera.IsActiveAndEnabled());
    EXPECT_TRUE(ColourNear(bedDrawn(), Color32(bed), 16)) << "the table undimmed once answered";
    runtime.Quit();
    TextureLibrary::Clear();
}

TEST_F(PopUpDimmingScreenshotTest, HalfWayIntoTheWipeHalfTheTableShows) {
    Runtime runtime(std::make_unique<FixedStepClock>(1.0 / 60.0));
    runtime.SetPacing(false);
    runtime.RunFrame();
    World& world = runtime.GetWorld();
    MatchView view;
    std::string error;
    ASSERT_TRUE(view.Build(world, std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues", error)) << error;
    SceneObject& cover = world.CreateObject("ScreenTransition");
    Camera& wipeCamera = FullScreenOverlay::Build(world, cover, FullScreenOverlay::d_WipeLayer,
                                                  FullScreenOverlay::d_WipeCameraDepth,
                                                  FullScreenOverlay::MakeMaterial("Wipe", 0, 0, 0, 1));
    ScreenTransition1& wipe = cover.AddComponent<ScreenTransition1>();
    wipe.m_Camera = &wipeCamera;
    runtime.RunFrame();

    const Vector3 centre = view.GetStadium()->GetTable()->centrePositionInFeetTH();
    const Vector3 screen = view.GetMainCamera()->WorldToScreenPoint(centre);
    const Color bed = Lit(VenueDressing::d_BedColour, Vector3::Up());
    bool calledBack = false;
    wipe.Trigger([&calledBack](const std::string&) { calledBack = true; }, "IntroToGame");
    for (int i = 0; i < 15; ++i) {  // 2 x 15 / 60: half cover
        runtime.RunFrame();
    }
    EXPECT_FALSE(calledBack);
    m_Backend->DrawFrame(world);
    EXPECT_TRUE(ColourNear(PixelAt(m_Backend->ReadPixels(), screen.x, screen.y),
                           Color32(Color(bed.r * 0.5f, bed.g * 0.5f, bed.b * 0.5f, 1.0f)), 10))
        << "half the table's colour half-way into the wipe";
    for (int i = 0; i < 60; ++i) {
        runtime.RunFrame();
    }
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(wipeCamera.IsActiveAndEnabled());
    m_Backend->DrawFrame(world);
    EXPECT_TRUE(ColourNear(PixelAt(m_Backend->ReadPixels(), screen.x, screen.y), Color32(bed), 16))
        << "the table clear once the wipe is over";
    runtime.Quit();
    TextureLibrary::Clear();
}

}  // namespace
}  // namespace zp::test
