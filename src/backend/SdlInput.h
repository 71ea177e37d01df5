// SDL's input into the platform's input event queue: it adds a keyboard, a mouse and a touch
// screen when started, and a gamepad for each game controller SDL opens (SDL's controller mappings
// name the buttons), and translates key, mouse, wheel, finger and controller events into input
// events (screen pixels with the origin bottom left). Owned by the window backend; main thread.
#pragma once

#include "platform/input/InputEvent.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class SdlInput {
public:
    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // Adds the keyboard, mouse and touch screen to the input system.
    void Start();
    // Handles one SDL event: controllers come and go, everything else becomes queued input events.
    void Handle(const SDL_Event& event, int windowHeight);

    // The input events for one SDL event (nothing for the events it does not know); pure, so that
    // the translation can be tested without a device.
    std::vector<InputEvent> Translate(const SDL_Event& event, int windowHeight);

    // The platform's key name of an SDL key, or nothing for a key the game does not know.
    static std::optional<std::string> KeyName(SDL_Scancode scancode);

    int GetKeyboardId() const { return m_KeyboardId; }
    int GetMouseId() const { return m_MouseId; }
    int GetTouchscreenId() const { return m_TouchscreenId; }
    void SetDeviceIds(int keyboard, int mouse, int touchscreen) {
        m_KeyboardId = keyboard;
        m_MouseId = mouse;
        m_TouchscreenId = touchscreen;
    }

private:
    struct Pad {
        SDL_GameController* m_Controller = nullptr;
        int m_DeviceId = 0;
        float m_Axes[SDL_CONTROLLER_AXIS_MAX] = {};
    };

    int m_KeyboardId = 0;
    int m_MouseId = 0;
    int m_TouchscreenId = 0;
    std::map<SDL_JoystickID, Pad> m_Pads;
    // SDL finger ids to the touch screen's finger indices.
    std::map<SDL_FingerID, int> m_Fingers;
};

}  // namespace zp
