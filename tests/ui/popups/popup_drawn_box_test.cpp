// A pop-up shown in a real message box taken from the engine pool, answered as a person answers
// it: a tap on the box's button, fed through the platform's input event queue, reaches the
// requester through the scheduler, and the box goes back to the pool once its fade has ended.
#include "ui/buttons/button_fixture.h"

#include "ui/popups/MenuMessageBox.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/text/CameraOnOffController.h"

#include <optional>
#include <string>
#include <vector>

namespace zp::test {
namespace {

class PopUpDrawnBoxTest : public ButtonFixture {};

TEST_F(PopUpDrawnBoxTest, ATapOnTheBoxsButtonAnswersTheRequesterAndTheBoxGoesBackToThePool) {
    constexpr float d_X = 400.0f;
    constexpr float d_Y = 250.0f;
    EngineRoot();
    // The template: never woken itself, only its pooled copies are.
    SceneObject& boxTemplate = World().CreateObject("OKBox");
    boxTemplate.SetActive(false);
    MakeButton("PopupButtonOK", d_X, d_Y, {}, &boxTemplate.GetTransform());
    boxTemplate.AddComponent<MenuMessageBox>();

    // The boxes take the manager's layer, which the fixture's touch camera watches.
    SceneObject& handler = World().CreateObject("MessagePopUpHandler");
    handler.SetLayer(d_ButtonLayer);
    MessagePopUp& popUps = handler.AddComponent<MessagePopUp>();
    popUps.SetTemplate(MessagePopUpForm::EPopUpTypes::eWithOKButton,
                       MessagePopUp::BoxTemplate{"m_MessageBoxOKTemplate", {"PopupButtonOK"}, {}, {}, &boxTemplate});
    Frame();

    std::vector<std::string> answers;
    MessagePopUpForm form(std::optional<std::string>("Frame over"), MessagePopUpForm::EPopUpTypes::eWithOKButton,
                          MessagePopUpForm::EMessageBoxSizes::eDontAlter);
    form.MessageEndedCallback.Add(
        [&answers](const std::optional<std::string>& name, bool) { answers.push_back(name.value_or("")); });
    popUps.Schedule(std::move(form));
    FramesFor(1.0);  // shown and faded in
    const MessagePopUp::BoxState* shown = popUps.GetActiveModalBox();
    ASSERT_NE(shown, nullptr);
    SceneObject* copy = shown->m_SceneObject.Get();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &boxTemplate);
    EXPECT_TRUE(copy->IsActiveInHierarchy());

    // A tap beside the button leaves the box up.
    Step({Down(0, d_X + 250.0f, d_Y)});
    Step({Up(0, d_X + 250.0f, d_Y)});
    FramesFor(0.5);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(popUps.IsModalShowing());

    Step({Down(0, d_X, d_Y)});
    Step({Up(0, d_X, d_Y)});
    FramesFor(0.5);
    EXPECT_EQ(answers, std::vector<std::string>{"PopupButtonOK"});
    EXPECT_FALSE(popUps.IsModalShowing());

    FramesFor(2.0);
    EXPECT_EQ(popUps.GetEndingBoxCount(), 0u);
    EXPECT_FALSE(copy->IsActiveSelf()) << "back in the pool once its fade ended";
    EXPECT_FALSE(popUps.IsStepActive());
}

TEST_F(PopUpDrawnBoxTest, ACopiedManagerDrivesItsOwnPopUpCamera) {
    // The engine's manager is a copy of the engine template's: its camera switch must be the copy's.
    SceneObject& handler = World().CreateTemplate("MessagePopUpHandler");
    SceneObject& cameraObject = World().CreateTemplate("MessagePopUpCamera");
    cameraObject.GetTransform().SetParent(&handler.GetTransform(), false);
    cameraObject.AddComponent<Camera>();
    MessagePopUp& stored = handler.AddComponent<MessagePopUp>();
    stored.m_CameraOnOffController = &cameraObject.AddComponent<CameraOnOffController>();

    SceneObject& copy = World().Instantiate(handler);
    const auto* popUps = copy.GetComponent<MessagePopUp>();
    ASSERT_NE(popUps, nullptr);
    ASSERT_NE(popUps->m_CameraOnOffController, nullptr) << "without it the boxes are never drawn";
    EXPECT_EQ(&popUps->m_CameraOnOffController->GetSceneObject(), &copy.GetTransform().GetChild(0)->GetSceneObject());
    EXPECT_NE(popUps->m_CameraOnOffController, stored.m_CameraOnOffController);
}

}  // namespace
}  // namespace zp::test
