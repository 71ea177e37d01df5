// The development start scene's component: holds the start until the developer touches the
// screen (on touch devices) or presses G, then loads the configured scene. Exactly one load is
// started: the first touch that begins starts the asynchronous load; G loads the scene at once
// and cancels an asynchronous load started by a touch in the same frame (it has not begun yet).
// Owned by the development scene.
#pragma once

#include "platform/scene/Component.h"

#include <functional>
#include <string>

namespace zp {

class DebuggerAttachWait : public CloneableComponent<DebuggerAttachWait> {
public:
    // What the component reads of this frame's input.
    struct InputFrame {
        int m_TouchesBegan = 0;
        bool m_KeyboardPresent = false;
        bool m_KeyGPressedThisFrame = false;
    };
    using InputSource = std::function<InputFrame()>;

    DebuggerAttachWait() = default;
    DebuggerAttachWait(const DebuggerAttachWait& other) = default;

    // Where this frame's input comes from (the input module once it exists); none: no input.
    static void SetInputSource(InputSource source);

    // Scene data: the scene to load.
    std::string m_LevelToLoad = "FrontEnd";
    // Touches hold the start on touch devices only (Android and iOS).
    bool m_CheckTouches = false;

    bool GetLoadStarted() const { return m_LoadStarted; }

protected:
    void Update() override;

private:
    Routine Scene_Load_Routine();

    static InputSource ms_InputSource;

    bool m_LoadStarted = false;
    RoutineHandle m_LoadRoutine;
};

}  // namespace zp
