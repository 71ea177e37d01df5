// The pause control as a person meets it: its three buttons made as mesh buttons and pressed by
// touches and keys fed through the platform's input queue. The state table says which buttons
// show; pausing, resuming and saving and quitting call their callbacks, resume and save-and-quit
// reported in one frame call both in that order; left-handed play mirrors the pause button.
#include "ui/buttons/button_fixture.h"

#include "platform/scene/SceneObject.h"
#include "ui/pause/PauseButton.h"

#include <string>
#include <vector>

namespace zp {
namespace {

using test::ButtonFixture;
using EJoy = JoypadManager::EJoypadButtons;
using EState = PauseButton::MyStates;

class PauseButtonTest : public ButtonFixture {
protected:
    static constexpr float d_PauseX = 700.0f;
    static constexpr float d_PauseY = 550.0f;
    static constexpr float d_MenuX = 400.0f;
    static constexpr float d_ResumeY = 330.0f;
    static constexpr float d_QuitY = 260.0f;

    PauseButtonTest() {
        SceneObject& root = World().CreateObject("PauseButton");
        root.SetActive(false);
        const auto manual = [](EJoy shortcut) {
            return [shortcut](SceneObject&, MenuButtonMesh& button) {
                button.m_ManualTurnOnOff = true;
                button.m_JoypadButton = shortcut;
            };
        };
        m_Pause = &MakeButton(PauseButton::d_PauseButtonName, d_PauseX, d_PauseY, manual(EJoy::eNone), &root.GetTransform());
        m_Resume = &MakeButton(PauseButton::d_ResumeButtonName, d_MenuX, d_ResumeY, manual(EJoy::eBack), &root.GetTransform());
        m_Quit = &MakeButton(PauseButton::d_QuitButtonName, d_MenuX, d_QuitY, manual(EJoy::eOk), &root.GetTransform());
        m_Control = &root.AddComponent<PauseButton>();
        root.SetActive(true);
        m_Control->SetCallbacks([this](bool pauseOnOff) { m_Calls.push_back(pauseOnOff ? "pause" : "resume"); },
                                [this] { m_Calls.push_back("quit"); });
    }

    // Which of pause, save-and-quit and resume are switched on.
    std::vector<bool> Shown() const {
        return {m_Pause->IsButtonTurnedOn(), m_Quit->IsButtonTurnedOn(), m_Resume->IsButtonTurnedOn()};
    }
    void Tap(float x, float y) {
        Step({Down(0, x, y)});
        Step({Up(0, x, y)});
        FramesFor(0.5);
    }
    void Keys(std::vector<const char*> keys) {
        std::vector<InputEvent> down;
        std::vector<InputEvent> up;
        for (const char* key : keys) {
            down.push_back(Key(key, true));
            up.push_back(Key(key, false));
        }
        Step(std::move(down));
        Step(std::move(up));
        FramesFor(0.5);
    }
    // The keyboard is the device last used, so the buttons answer their shortcuts.
    void UseKeyboard() {
        Step({Key("enter", true)});
        for (int i = 0; i < VirtualMouseComponent::d_ButtonsAllCount && !m_VirtualMouse->GetIsAwake(); ++i) {
            Step();
        }
        Step({Key("enter", false)});
        Step();
        ASSERT_EQ(Engine::ms_JoypadManager->GetDeviceTypeLastUsed(), JoypadManager::EDeviceTypes::eKeyboard);
    }
    void OpenMenu() {
        m_Control->Enable(true);
        FramesFor(0.5);
        Tap(d_PauseX, d_PauseY);
        ASSERT_EQ(m_Control->GetState(), EState::eMyStatePauseMenuOn);
        m_Calls.clear();
    }

    MenuButtonMesh* m_Pause = nullptr;
    MenuButtonMesh* m_Resume = nullptr;
    MenuButtonMesh* m_Quit = nullptr;
    PauseButton* m_Control = nullptr;
    std::vector<std::string> m_Calls;
};

TEST_F(PauseButtonTest, MadeDormantWithItsButtonsFoundAndUntouched) {
    EXPECT_EQ(m_Control->GetState(), EState::eMyStateDormant);
    EXPECT_EQ(m_Control->GetPauseButton(), m_Pause);
    EXPECT_EQ(m_Control->GetQuitButton(), m_Quit);
    EXPECT_EQ(m_Control->GetResumeButton(), m_Resume);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(PauseButtonTest, EachStateShowsItsButtons) {
    struct Row {
        EState m_State;
        std::vector<bool> m_PauseQuitResume;
    };
    const Row table[] = {{EState::eMyStatePauseButtonOn, {true, false, false}},
                         {EState::eMyStatePauseMenuOn, {false, true, true}},
                         {EState::eMyStateDormant, {false, false, false}},
                         {EState::eMyStatePauseMenuOn, {false, true, true}},
                         {EState::eMyStatePauseButtonOn, {true, false, false}}};
    for (const Row& row : table) {
        SCOPED_TRACE(static_cast<int>(row.m_State));
        m_Control->SetState(row.m_State);
        EXPECT_EQ(m_Control->GetState(), row.m_State);
        EXPECT_EQ(Shown(), row.m_PauseQuitResume);
    }
    m_Control->Enable(false);
    EXPECT_EQ(m_Control->GetState(), EState::eMyStateDormant);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    // Another value is only stored.
    m_Control->Enable(true);
    m_Control->SetState(static_cast<EState>(7));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(PauseButtonTest, DormantOrMenuClosedAPressDoesNothing) {
    // Dormant, the buttons are off: a tap where the pause button is passes by.
    Tap(d_PauseX, d_PauseY);
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(m_Control->GetState(), EState::eMyStateDormant);
}

TEST_F(PauseButtonTest, PausingOpensTheMenuAndResumingClosesIt) {
    m_Control->Enable(true);
    FramesFor(0.5);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false})) << "only the pause button after Enable";
    Tap(d_PauseX, d_PauseY);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"pause"}));
    EXPECT_EQ(m_Control->GetState(), EState::eMyStatePauseMenuOn);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true}));
    Tap(d_MenuX, d_ResumeY);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(m_Control->GetState(), EState::eMyStatePauseButtonOn);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(PauseButtonTest, SaveAndQuitCallsQuitOnceAndHidesEverything) {
    OpenMenu();
    Tap(d_MenuX, d_QuitY);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"quit"})) << "and no pause callback";
    EXPECT_EQ(m_Control->GetState(), EState::eMyStateDormant);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    Tap(d_MenuX, d_QuitY);
    Tap(d_PauseX, d_PauseY);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"quit"}));
}

TEST_F(PauseButtonTest, ResumeAndSaveAndQuitInOneFrameCallBothInThatOrder) {
    OpenMenu();
    // A touch makes the keyboard forgotten: it is the device last used again once it wakes the
    // virtual mouse (whose pointer rests between the two buttons).
    UseKeyboard();
    // The back key is resume's shortcut and the OK key save-and-quit's: both pressed at once.
    Keys({"escape", "5"});
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"resume", "quit"}));
    EXPECT_EQ(m_Control->GetState(), EState::eMyStateDormant);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(PauseButtonTest, LeftHandedMirrorsThePauseButtonFromWhereItWasMade) {
    // The position where it was made is what mirroring starts from.
    SceneObject& root = World().CreateObject("Mirrored");
    root.SetActive(false);
    SceneObject& button = World().CreateObject(PauseButton::d_PauseButtonName, &root.GetTransform());
    button.GetTransform().SetLocalPosition({0.9f, 0.25f, 0.5f});
    button.AddComponent<MenuButtonMesh>();
    PauseButton& control = root.AddComponent<PauseButton>();
    root.SetActive(true);
    for (int round = 0; round < 2; ++round) {
        control.SetLeftHanded(true);
        EXPECT_NEAR(button.GetTransform().GetLocalPosition().x, 0.1f, 1e-6f);
        EXPECT_EQ(button.GetTransform().GetLocalPosition().y, 0.25f);
        EXPECT_EQ(button.GetTransform().GetLocalPosition().z, 0.5f);
        control.SetLeftHanded(false);
        EXPECT_EQ(button.GetTransform().GetLocalPosition(), Vector3(0.9f, 0.25f, 0.5f));
    }
}

}  // namespace
}  // namespace zp
