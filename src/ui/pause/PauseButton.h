// A self-contained pause control: a pause button that opens a two-button pause menu ("resume" and
// "save and quit") and reports the player's choices through two callbacks. Its owner switches it
// on with Enable, gives it the callbacks and can mirror the pause button for left-handed play. A
// component on the object whose children "ButtonPause", "ButtonSaveAndQuit" and "ButtonResume"
// are its buttons; they are meant to switch manually, so that only this control switches them.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <functional>

namespace zp {

class IButtonView;
class MenuButtonMesh;

class PauseButton : public CloneableComponent<PauseButton> {
public:
    enum class MyStates { eMyStateDormant = 0, eMyStatePauseButtonOn = 1, eMyStatePauseMenuOn = 2 };
    using QuitDelegate = std::function<void()>;
    using PausePressedDelegate = std::function<void(bool pauseOnOff)>;

    static constexpr const char* d_PauseButtonName = "ButtonPause";
    static constexpr const char* d_QuitButtonName = "ButtonSaveAndQuit";
    static constexpr const char* d_ResumeButtonName = "ButtonResume";

    PauseButton() = default;
    // A copy finds its own buttons when it wakes; callbacks are not copied.
    PauseButton(const PauseButton& other) : CloneableComponent<PauseButton>(other) {}

    // true: the pause button alone; false: nothing.
    void Enable(bool enableFlag);
    void SetCallbacks(PausePressedDelegate pausePressedCallback, QuitDelegate quitCallback);
    // The pause button's local x becomes 1 - x of where it was made when left-handed, that x
    // otherwise; y and z stay.
    void SetLeftHanded(bool leftHandedFlag);
    // Switches the buttons as the state shows them; any other value is only stored.
    void SetState(MyStates state);

    MyStates GetState() const { return m_eMyState; }
    IButtonView* GetPauseButton() const { return m_MenuButtonPause; }
    IButtonView* GetQuitButton() const { return m_MenuButtonQuit; }
    IButtonView* GetResumeButton() const { return m_MenuButtonResume; }
    const Vector3& GetPauseButtonPositionOriginal() const { return m_vPositionPauseButtonOriginal; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Through the button's manual switch, which holds whatever its manual flag says.
    static void Switch(IButtonView* button, bool bOn);

    MyStates m_eMyState = MyStates::eMyStateDormant;
    IButtonView* m_MenuButtonPause = nullptr;
    IButtonView* m_MenuButtonQuit = nullptr;
    IButtonView* m_MenuButtonResume = nullptr;
    Vector3 m_vPositionPauseButtonOriginal;
    Vector3 m_vPositionPauseButton;
    QuitDelegate m_QuitCallback;
    PausePressedDelegate m_PausePressedCallback;
};

}  // namespace zp
