// A modal message over a match in a real window: the darkener's full-screen quad dims the table
// behind it to 0.6 of black while the message is shown, and the table shows its own colour again
// once the message has been answered and the tint has faded. The wipe covers the table by its
// fraction: half-way into it, half of the table's colour shows. The shipped OK box drawn by the
// pop-up camera stands over the dimmed table and goes when its button is clicked through the
// platform's input event queue.
#include "match_view_fixture.h"

#include "game/SceneFileComponents.h"
#include "platform/scenefiles/SceneFile.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefiles/BuiltInMeshes.h"
#include "platform/time/Time.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/text/CameraOnOffController.h"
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
    // Sounds play no part in these pictures and are dropped.
    void PlayPopUpSound(const std::string&, float) override {}
    void DarkenScreen(float alphaFrac, float fadeTimeInSeconds, int textureIndex) override {
        m_Darkener.Trigger(alphaFrac, fadeTimeInSeconds, textureIndex);
    }
    void EndDarkening(float fadeTimeInSeconds, bool forceFlag) override {
        m_Darkener.End(fadeTimeInSeconds, forceFlag);
    }

private:
    // Held by reference: the darkener is a component in the runtime's world, so this object must
    // not be used after that world is gone.
    ScreenDarkener& m_Darkener;
};

// The match view with full-screen covers over it. A test calls BuildMatch first, which notes the
// table centre's pixel and the bed's lit colour; it then adds a cover or a message, runs frames,
// and compares TableCentreDrawn with the bed colour scaled by what the cover should let through.
// One pixel is enough, as the covers are of one colour over the whole screen.
class PopUpDimmingScreenshotTest : public MatchViewWindowTest {
protected:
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
        // Worked out once, so it holds only while the main camera stays where it is; the tests
        // here never tick the match view.
        m_TableCentre = m_View.GetMainCamera()->WorldToScreenPoint(
            m_View.GetStadium()->GetTable()->centrePositionInFeetTH());
        m_Bed = Lit(VenueDressing::d_BedColour, Vector3::Up());
    }
    // Draws a new frame and then reads it. A ReadPixels straight after this call therefore sees
    // the same picture.
    Color32 TableCentreDrawn() {
        m_Backend->DrawFrame(m_Runtime->GetWorld());
        return PixelAt(m_Backend->ReadPixels(), m_TableCentre.x, m_TableCentre.y);
    }
    // The runtime is null when a test ended before BuildMatch. The texture library is shared
    // between tests, so it is emptied for the next one.
    void TearDown() override {
        if (m_Runtime) {
            m_Runtime->Quit();
        }
        TextureLibrary::Clear();
        WindowTest::TearDown();
    }
    // What is left of a colour under a black cover of opacity 1 - frac: black adds nothing, so
    // each channel is just multiplied. With frac 0.4 a channel of 0.5 becomes 0.2. Alpha stays 1,
    // as the picture itself is opaque.
    static Color Scaled(const Color& colour, float frac) {
        return {colour.r * frac, colour.g * frac, colour.b * frac, 1.0f};
    }

    // The darkener as the engine has it: its tint quad and camera; the presentation calls it.
    Camera& AddDarkener() {
        World& world = m_Runtime->GetWorld();
        SceneObject& tint = world.CreateObject("ScreenDarkener");
        Camera& camera = FullScreenOverlay::Build(world, tint, FullScreenOverlay::d_DarkenerLayer,
                                                  FullScreenOverlay::d_DarkenerCameraDepth,
                                                  FullScreenOverlay::MakeMaterial("Tint", 0, 0, 0, 1));
        ScreenDarkener& darkener = tint.AddComponent<ScreenDarkener>();
        // The darkener switches this camera on and off with the tint, which is why the tests can
        // ask the camera whether any dimming is going on.
        darkener.m_CameraToEnableAndDisable = &camera;
        // Kept in the fixture because the pop-up manager is given only a pointer to it.
        m_Presentation = std::make_unique<DarkenerOnly>(darkener);
        return camera;
    }
    // A modal question whose answers are written down.
    static void Ask(MessagePopUp& popUps, MessagePopUpForm::EPopUpTypes type, std::vector<std::string>& ended,
                    Vector2 positionInScreenFracs = Vector2(0.0f, 0.0f)) {
        MessagePopUpForm form(std::optional<std::string>("Really quit?"), type,
                              MessagePopUpForm::EMessageBoxSizes::eDontAlter, positionInScreenFracs);
        // The list is captured by reference and must outlive the message. An answer without a name
        // is written down as an empty string, so it still counts as one entry.
        form.MessageEndedCallback.Add(
            [&ended](const std::optional<std::string>& name, bool) { ended.push_back(name.value_or("")); });
        // The form is moved away here, so the callback has to be added before this.
        popUps.Schedule(std::move(form));
    }

    // Declared first and so destroyed last: the presentation and the match view refer to objects
    // in its world.
    std::unique_ptr<Runtime> m_Runtime;
    std::unique_ptr<DarkenerOnly> m_Presentation;
    MatchView m_View;
    Vector3 m_TableCentre;
    Color m_Bed;
};

// The manager has no box template or object pool here, so nothing of the message itself is drawn
// and the table's centre shows the tint alone. The question is answered by button name instead of
// by a click.
TEST_F(PopUpDimmingScreenshotTest, AModalMessageDimsTheTableUntilItIsAnswered) {
    BuildMatch();
    World& world = m_Runtime->GetWorld();
    Camera& tintCamera = AddDarkener();
    DarkenerOnly& presentation = *m_Presentation;
    MessagePopUp& popUps = world.CreateObject("MessagePopUpHandler").AddComponent<MessagePopUp>();
    popUps.SetPresentation(&presentation);
    m_Runtime->RunFrame();
    // The starting point for the comparisons below: if the bed did not show its colour now, a dark
    // pixel later would prove nothing.
    ASSERT_TRUE(ColourNear(TableCentreDrawn(), Color32(m_Bed), 16)) << "the table undimmed before the message";
    EXPECT_FALSE(tintCamera.IsActiveAndEnabled());

    std::vector<std::string> ended;
    Ask(popUps, MessagePopUpForm::EPopUpTypes::eWithOkAndCancelButtons, ended);
    // 40 frames at 60 a second are 0.67 s.
    m_Runtime->RunFrames(40);  // past the 0.3 s fade
    ASSERT_TRUE(popUps.IsModalShowing());
    EXPECT_TRUE(tintCamera.IsActiveAndEnabled());
    // The tint's opacity is 0.6, so 1 - 0.6 = 0.4 of the bed's colour comes through.
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(Scaled(m_Bed, 1.0f - MessagePopUp::d_ModalDarkenAlphaFrac)), 10))
        << "the table dimmed to 0.4 of its colour behind the message";

    // The name given here is the one the message's callback reports.
    ASSERT_TRUE(popUps.PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    m_Runtime->RunFrames(40);
    // Comparing the whole list also shows that the callback ran exactly once.
    EXPECT_EQ(ended, std::vector<std::string>{"PopupButtonCancel"});
    EXPECT_FALSE(popUps.IsModalShowing());
    // Once faded out, the tint is not merely transparent: its camera is off.
    EXPECT_FALSE(tintCamera.IsActiveAndEnabled());
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(m_Bed), 16)) << "the table undimmed once answered";
}

// The wipe is driven directly, with no message, and looked at twice: part of the way in and after
// it has ended.
TEST_F(PopUpDimmingScreenshotTest, HalfWayIntoTheWipeHalfTheTableShows) {
    BuildMatch();
    World& world = m_Runtime->GetWorld();
    SceneObject& cover = world.CreateObject("ScreenTransition");
    Camera& wipeCamera = FullScreenOverlay::Build(world, cover, FullScreenOverlay::d_WipeLayer,
                                                  FullScreenOverlay::d_WipeCameraDepth,
                                                  FullScreenOverlay::MakeMaterial("Wipe", 0, 0, 0, 1));
    ScreenTransition1& wipe = cover.AddComponent<ScreenTransition1>();
    // The wipe, like the darkener, is handed the camera that shows its quad.
    wipe.m_Camera = &wipeCamera;
    m_Runtime->RunFrame();

    bool calledBack = false;
    wipe.Trigger([&calledBack](const std::string&) { calledBack = true; }, "IntroToGame");
    // The cover grows by 2 a second, so 15 frames, or 0.25 s, make 0.5; it would be full after 30.
    // The callback must not have come yet.
    m_Runtime->RunFrames(15);  // 2 x 15 / 60: half cover
    EXPECT_FALSE(calledBack);
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(Scaled(m_Bed, 0.5f)), 10))
        << "half the table's colour half-way into the wipe";
    // 75 frames in all, 1.25 s: long enough for the wipe to cover the table, call back and clear
    // again.
    m_Runtime->RunFrames(60);
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(wipeCamera.IsActiveAndEnabled());
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(m_Bed), 16)) << "the table clear once the wipe is over";
}

// The whole path of a click: events queued on the input system reach the touch screen through the
// runtime's hooks, the box's button takes them, and the manager ends the message, which lifts the
// tint and removes the box. Three cameras share the picture: the match's, the darkener's and the
// pop-up's.
TEST_F(PopUpDimmingScreenshotTest, TheBoxStandsOverTheDimmedTableAndGoesWhenItsButtonIsClicked) {
    BuildMatch();
    World& world = m_Runtime->GetWorld();
    PlatformInputHost host;
    // The touch screen is a static of the Engine; the one found here is put back at the end of the
    // test.
    const std::shared_ptr<TouchScreen> savedTouchScreen = Engine::ms_TouchScreen;
    // Given the window's own size, so that a pixel from WorldToScreenPoint can be used unchanged
    // as a pointer position.
    Engine::ms_TouchScreen = std::make_shared<TouchScreen>(static_cast<float>(WindowWidth()),
                                                           static_cast<float>(WindowHeight()), host);
    m_Backend->Attach(*m_Runtime);
    // Queued events are taken in by the input hook and the touch screen is ticked before the
    // update, so the buttons see the pointer's new state in their update.
    m_Runtime->AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
    m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] {
        Engine::ms_TimeUpdateStartTime = Time::GetTime();
        Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
        Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
    });

    AddDarkener();
    DarkenerOnly& presentation = *m_Presentation;

    // The manager away from the table, with its camera as the engine has it.
    SceneObject& handler = world.CreateObject("MessagePopUpHandler");
    // The same layer as in the camera's culling mask below; the camera draws nothing from other
    // layers.
    handler.SetLayer(MessagePopUp::d_PopUpLayer);
    handler.GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
    SceneObject& cameraObject = world.CreateObject("MessagePopUpCamera", &handler.GetTransform());
    // The camera stands back by the distance and sees twice as far, so the handler's plane lies
    // half-way through its range and parts of a box may lie before or behind it.
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -MessagePopUp::d_PopUpCameraDistance});
    Camera& popUpCamera = cameraObject.AddComponent<Camera>();
    popUpCamera.SetOrthographic(true);
    popUpCamera.SetOrthographicSize(1.0f);
    popUpCamera.SetNearClipPlane(0.1f);
    popUpCamera.SetFarClipPlane(2.0f * MessagePopUp::d_PopUpCameraDistance);
    popUpCamera.SetDepth(MessagePopUp::d_PopUpCameraDepth);
    popUpCamera.SetCullingMask(1 << MessagePopUp::d_PopUpLayer);
    // Clearing depth alone keeps the dimmed table already in the picture, so the box is drawn over
    // it and not over an empty background.
    popUpCamera.SetClearFlags(Camera::EClearFlags::eDepth);
    auto& cameraSwitch = cameraObject.AddComponent<CameraOnOffController>();

    // The box: the shipped OK box, as the engine's manager draws it; never woken itself, only its
    // pooled copy is.
    ObjectPool& pool = world.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    // The data folder is passed along with the template's path, as the root for what the scene
    // file refers to.
    const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
    const SceneFile okBoxFile(data / "templates" / "PopUpWithOKButton.tpl.json", data);
    SceneObject& boxTemplate = okBoxFile.BuildTemplate(world, SceneFileComponents::Get());
    MessagePopUp& popUps = handler.AddComponent<MessagePopUp>();
    popUps.SetPresentation(&presentation);
    popUps.SetObjectPool(&pool);
    // Through this switch the manager turns the pop-up camera on for a message and off again
    // afterwards.
    popUps.m_CameraOnOffController = &cameraSwitch;
    // Ties the form's type to the box that shows it; the button name listed here is the one that
    // comes back as the answer.
    popUps.SetTemplate(MessagePopUpForm::EPopUpTypes::eWithOKButton,
                       MessagePopUp::BoxTemplate{"m_MessageBoxOKTemplate", {"PopupButtonOK"}, {}, {}, &boxTemplate});
    m_Runtime->RunFrame();

    // Above the table's centre, so that the table shows dimmed below it.
    std::vector<std::string> ended;
    Ask(popUps, MessagePopUpForm::EPopUpTypes::eWithOKButton, ended, Vector2(0.0f, 0.6f));
    // One second, enough for both the tint and the box to reach full strength before colours are
    // compared.
    m_Runtime->RunFrames(60);  // dimmed and faded in
    ASSERT_TRUE(popUps.IsModalShowing());
    ASSERT_TRUE(popUpCamera.IsActiveAndEnabled());
    // The OK button's face, below its caption, where the box puts it.
    auto* box = dynamic_cast<MenuMessageBox*>(popUps.GetActiveModalBox()->GetView());
    // The views come back as base types, and everything below needs the concrete box and button,
    // so a wrong type stops the test here.
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetButtonViews().size(), 1u);
    const auto* okButton = dynamic_cast<MenuButtonMesh*>(box->GetButtonViews()[0]);
    ASSERT_NE(okButton, nullptr);
    const Vector3 button =
        popUpCamera.WorldToScreenPoint(okButton->GetTransform().GetPosition() + Vector3(0.0f, -0.045f, 0.0f));
    // The expected colour is read from the button's own material, so the test holds when the box
    // is given another colour.
    const Color okFace = okButton->GetTransform().Find("Texture0")->GetSceneObject().GetComponent<MeshRenderer>()
                             ->GetSharedMaterial()->m_Color;
    const Color32 dimmed(Scaled(m_Bed, 1.0f - MessagePopUp::d_ModalDarkenAlphaFrac));
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), dimmed, 10)) << "the table dimmed behind the box";
    // Reads the frame that TableCentreDrawn has just drawn; no new one is drawn here.
    const Color32 face0 = PixelAt(m_Backend->ReadPixels(), button.x, button.y);
    // The face shows its full colour, undimmed, because the box is drawn after the tint.
    EXPECT_TRUE(ColourNear(face0, Color32(okFace), 12)) << "the box's OK button over the dimmed table";

    const int mouse = m_Backend->GetInput().GetMouseId();
    // Move, press and release are queued separately with frames run between them, so the button
    // sees the pointer over it, then held, then let go. Queued all at once they would fall into a
    // single update.
    InputSystem::QueueEvent(InputEvent::Pointer(mouse, {button.x, button.y}));
    m_Runtime->RunFrames(2);
    InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", true));
    m_Runtime->RunFrames(3);
    InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", false));
    m_Runtime->RunFrames(60);
    // One entry with this name: the click was taken once, and by the button it was aimed at.
    EXPECT_EQ(ended, std::vector<std::string>{"PopupButtonOK"});
    EXPECT_FALSE(popUps.IsModalShowing());
    // Two more seconds, so that the box has faded and the camera switch has gone off as well.
    m_Runtime->RunFrames(120);
    EXPECT_FALSE(popUpCamera.IsActiveAndEnabled());
    EXPECT_TRUE(ColourNear(TableCentreDrawn(), Color32(m_Bed), 16)) << "the table undimmed once answered";
    const Color32 after = PixelAt(m_Backend->ReadPixels(), button.x, button.y);
    // In a check for difference the wider tolerance is the stricter one: even a faint trace close
    // to the face's colour would fail.
    EXPECT_FALSE(ColourNear(after, Color32(okFace), 24)) << "the box is gone";

    m_Backend->Detach();
    // The input host is a local of this test, so the touch screen made with it must not stay
    // behind in the Engine.
    Engine::ms_TouchScreen = savedTouchScreen;
}

}  // namespace
}  // namespace zp::test
