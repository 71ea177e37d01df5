/*
 * Runs a small state machine over three child buttons: dormant, the pause button alone, or resume
 * and quit together. Awake finds the buttons, SetState switches them to match a state, and Update
 * polls the buttons which the current state shows and moves on when one reports a press. Update
 * calls the owner's callback before it sets the next state, so a state that the callback sets is
 * replaced right after.
 */
#include "ui/pause/PauseButton.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/IButtonView.h"
#include "ui/buttons/MenuButtonMesh.h"

namespace zp {

namespace {

IButtonView* ButtonOnChild(const Transform& parent, const char* name) {
    Transform* child = parent.Find(name);
    return child != nullptr ? child->GetSceneObject().GetComponent<IButtonView>() : nullptr;
}

}  // namespace

// Looks the buttons up but switches none of them, so they look as they woke until SetState runs.
// An Enable before this point would find no buttons, and its state would be reset to dormant here.
void PauseButton::Awake() {
    m_eMyState = MyStates::eMyStateDormant;
    m_MenuButtonPause = ButtonOnChild(GetTransform(), d_PauseButtonName);
    m_MenuButtonQuit = ButtonOnChild(GetTransform(), d_QuitButtonName);
    m_MenuButtonResume = ButtonOnChild(GetTransform(), d_ResumeButtonName);
    if (m_MenuButtonPause != nullptr) {
        m_vPositionPauseButtonOriginal = m_MenuButtonPause->GetPositionLocal();
    }
    m_vPositionPauseButton = m_vPositionPauseButtonOriginal;
}

void PauseButton::Switch(IButtonView* button, bool bOn) {
    if (button == nullptr) {
        return;
    }
    if (auto* mesh = dynamic_cast<MenuButtonMesh*>(button)) {
        mesh->TurnOnOffManually(bOn, "");
    } else {
        button->TurnOnOff(bOn, "");
    }
}

void PauseButton::Enable(bool enableFlag) {
    SetState(enableFlag ? MyStates::eMyStatePauseButtonOn : MyStates::eMyStateDormant);
}

void PauseButton::SetCallbacks(PausePressedDelegate pausePressedCallback, QuitDelegate quitCallback) {
    m_PausePressedCallback = std::move(pausePressedCallback);
    m_QuitCallback = std::move(quitCallback);
}

void PauseButton::SetLeftHanded(bool leftHandedFlag) {
    m_vPositionPauseButton = m_vPositionPauseButtonOriginal;
    if (leftHandedFlag) {
        // Mirrors within a span from 0 to 1: an original x of 0.1 becomes 0.9. Starting from the
        // original keeps a repeated call at 0.9 instead of flipping back.
        m_vPositionPauseButton.x = 1.0f - m_vPositionPauseButtonOriginal.x;
    }
    if (m_MenuButtonPause != nullptr) {
        // Only x is replaced in the current position, so y and z keep whatever they were given
        // since Awake.
        Vector3 position = m_MenuButtonPause->GetPositionLocal();
        position.x = m_vPositionPauseButton.x;
        m_MenuButtonPause->SetPositionLocal(position);
    }
}

void PauseButton::SetState(MyStates state) {
    m_eMyState = state;
    switch (state) {
        case MyStates::eMyStateDormant:
            Switch(m_MenuButtonPause, false);
            Switch(m_MenuButtonQuit, false);
            Switch(m_MenuButtonResume, false);
            break;
        case MyStates::eMyStatePauseButtonOn:
            Switch(m_MenuButtonPause, true);
            Switch(m_MenuButtonQuit, false);
            Switch(m_MenuButtonResume, false);
            break;
        case MyStates::eMyStatePauseMenuOn:
            Switch(m_MenuButtonPause, false);
            Switch(m_MenuButtonQuit, true);
            Switch(m_MenuButtonResume, true);
            break;
    }
}

void PauseButton::Update() {
    switch (m_eMyState) {
        case MyStates::eMyStatePauseButtonOn:
            if (m_MenuButtonPause != nullptr && m_MenuButtonPause->HasButtonBeenPressed()) {
                if (m_PausePressedCallback) {
                    m_PausePressedCallback(true);
                }
                SetState(MyStates::eMyStatePauseMenuOn);
            }
            break;
        case MyStates::eMyStatePauseMenuOn: {
            // Both presses are read before either acts: resuming switches the save-and-quit button
            // off, and a press it reports in the same frame must still count.
            const bool resume = m_MenuButtonResume != nullptr && m_MenuButtonResume->HasButtonBeenPressed();
            const bool quit = m_MenuButtonQuit != nullptr && m_MenuButtonQuit->HasButtonBeenPressed();
            if (resume) {
                if (m_PausePressedCallback) {
                    m_PausePressedCallback(false);
                }
                SetState(MyStates::eMyStatePauseButtonOn);
            }
            // If both were pressed in one frame, the owner first hears false from resume, then the
            // quit callback, and the state ends dormant.
            if (quit) {
                // The menu is already off while the quit callback runs. SetState below also
                // switches off the pause button, which a resume in the same frame has just turned
                // on.
                Switch(m_MenuButtonQuit, false);
                Switch(m_MenuButtonResume, false);
                if (m_QuitCallback) {
                    m_QuitCallback();
                }
                SetState(MyStates::eMyStateDormant);
            }
            break;
        }
        case MyStates::eMyStateDormant:
            break;
    }
}

}  // namespace zp
