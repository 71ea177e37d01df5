/*
 * Turns SDL events into the platform's input events and queues them. Start registers the keyboard,
 * mouse and touchscreen and has to run first, since the translated events carry their device ids.
 * Handle deals with gamepads coming and going itself and passes every other event through
 * Translate, which may return none, one or two input events. Translate is not free of state: it
 * keeps the finger numbers and the last value of each pad axis between calls.
 */
#include "backend/SdlInput.h"

#include "platform/input/InputDevice.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Mouse.h"

#include <algorithm>

namespace zp {

namespace {

// Names the face buttons by position, so SDL's A is the south button. The d-pad is absent because
// Translate reports it as a stick; null makes the caller drop the event.
const char* ButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B:
            return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X:
            return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y:
            return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "leftStickButton";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "rightStickButton";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "select";
        default:
            return nullptr;
    }
}

// The Sint16 range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back
// to -1.
float AxisValue(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Closes the controllers still connected; those removed earlier were closed in Handle and are no
// longer in the map.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : m_Pads) {
        SDL_GameControllerClose(pad.m_Controller);
    }
}

// Registers one device of each kind and keeps its id, or 0 if the device was refused.
void SdlInput::Start() {
    const auto add = [](const char* deviceClass) {
        InputDevice* device = InputSystem::AddDevice({"SDL", deviceClass, deviceClass, {}});
        return device != nullptr ? device->GetDeviceId() : 0;
    };
    m_KeyboardId = add("Keyboard");
    m_MouseId = add("Mouse");
    m_TouchscreenId = add("Touchscreen");
}

// Scancodes name the physical key, so the result does not follow the user's keyboard layout. The
// ranges work because SDL numbers those keys consecutively: SDL_SCANCODE_C is 2 past A and gives
// "c". Keys without a name here give nullopt, and Translate ignores them.
std::optional<std::string> SdlInput::KeyName(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
    }
    // SDL places 0 after 9, on the main row and on the keypad alike, so both zeros are handled in
    // the switch instead.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return "f" + std::to_string(1 + (scancode - SDL_SCANCODE_F1));
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return "numpad" + std::to_string(1 + (scancode - SDL_SCANCODE_KP_1));
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return "0";
        case SDL_SCANCODE_KP_0:
            return "numpad0";
        case SDL_SCANCODE_RETURN:
            return "enter";
        case SDL_SCANCODE_ESCAPE:
            return "escape";
        case SDL_SCANCODE_SPACE:
            return "space";
        case SDL_SCANCODE_TAB:
            return "tab";
        case SDL_SCANCODE_BACKSPACE:
            return "backspace";
        case SDL_SCANCODE_DELETE:
            return "delete";
        case SDL_SCANCODE_INSERT:
            return "insert";
        case SDL_SCANCODE_HOME:
            return "home";
        case SDL_SCANCODE_END:
            return "end";
        case SDL_SCANCODE_PAGEUP:
            return "pageUp";
        case SDL_SCANCODE_PAGEDOWN:
            return "pageDown";
        case SDL_SCANCODE_UP:
            return "upArrow";
        case SDL_SCANCODE_DOWN:
            return "downArrow";
        case SDL_SCANCODE_LEFT:
            return "leftArrow";
        case SDL_SCANCODE_RIGHT:
            return "rightArrow";
        case SDL_SCANCODE_LSHIFT:
            return "leftShift";
        case SDL_SCANCODE_RSHIFT:
            return "rightShift";
        case SDL_SCANCODE_LCTRL:
            return "leftCtrl";
        case SDL_SCANCODE_RCTRL:
            return "rightCtrl";
        case SDL_SCANCODE_LALT:
            return "leftAlt";
        case SDL_SCANCODE_RALT:
            return "rightAlt";
        case SDL_SCANCODE_KP_ENTER:
            return "numpadEnter";
        case SDL_SCANCODE_KP_PLUS:
            return "numpadPlus";
        case SDL_SCANCODE_KP_MINUS:
            return "numpadMinus";
        case SDL_SCANCODE_KP_MULTIPLY:
            return "numpadMultiply";
        case SDL_SCANCODE_KP_DIVIDE:
            return "numpadDivide";
        case SDL_SCANCODE_KP_PERIOD:
            return "numpadPeriod";
        default:
            return std::nullopt;
    }
}

// Gives the input events for one SDL event, in the order they must be queued; an empty result
// means the event is ignored. Positions are turned from SDL's downward y to an upward one.
std::vector<InputEvent> SdlInput::Translate(const SDL_Event& event, int windowHeight) {
    // In a window 720 high, SDL's y of 700 becomes 20, and the top edge 0 becomes 720.
    const auto flipY = [windowHeight](float y) { return static_cast<float>(windowHeight) - y; };
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL repeat the key-down; only the first press counts as a change.
            if (event.key.repeat != 0) {
                return {};
            }
            auto name = KeyName(event.key.keysym.scancode);
            if (!name) {
                return {};
            }
            return {InputEvent::Button(m_KeyboardId, *name, event.type == SDL_KEYDOWN)};
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return {};  // the finger events carry touches
            }
            return {InputEvent::Pointer(
                m_MouseId, {static_cast<float>(event.motion.x), flipY(static_cast<float>(event.motion.y))})};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches. Letting them through would report one
            // tap twice, as a touch and as a click.
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return {};
            }
            const char* name = event.button.button == SDL_BUTTON_LEFT     ? "leftButton"
                               : event.button.button == SDL_BUTTON_RIGHT  ? "rightButton"
                               : event.button.button == SDL_BUTTON_MIDDLE ? "middleButton"
                                                                          : nullptr;
            if (name == nullptr) {
                return {};
            }
            // The position goes ahead of the button, so the press or release is seen where it
            // happened even if no motion event came before it.
            return {InputEvent::Pointer(m_MouseId, {static_cast<float>(event.button.x),
                                                    flipY(static_cast<float>(event.button.y))}),
                    InputEvent::Button(m_MouseId, name, event.type == SDL_MOUSEBUTTONDOWN)};
        }
        // Wheel steps are scaled to the platform's units per notch. They are amounts, not
        // positions, so y is not flipped.
        case SDL_MOUSEWHEEL:
            return {InputEvent::Scroll(m_MouseId,
                                       {static_cast<float>(event.wheel.x) * Mouse::d_ScrollUnitsPerNotch,
                                        static_cast<float>(event.wheel.y) * Mouse::d_ScrollUnitsPerNotch})};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives fractions of the window from its top left.
            int windowWidth = 0;
            if (SDL_Window* window = SDL_GetMouseFocus()) {
                SDL_GetWindowSize(window, &windowWidth, nullptr);
            }
            if (windowWidth == 0) {
                windowWidth = windowHeight;
            }
            // With a height of 720, a finger at y 0.25 is 180 from the top and so 540 from the
            // bottom.
            const Vector2 position(event.tfinger.x * static_cast<float>(windowWidth),
                                   flipY(event.tfinger.y * static_cast<float>(windowHeight)));
            auto finger = m_Fingers.find(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                // Takes the lowest index no finger holds, as SDL's finger ids may be any number:
                // with 0 and 2 in use the new finger gets 1. The index stays with the finger until
                // it lifts.
                int index = 0;
                while (std::any_of(m_Fingers.begin(), m_Fingers.end(),
                                   [index](const auto& entry) { return entry.second == index; })) {
                    ++index;
                }
                m_Fingers[event.tfinger.fingerId] = index;
                return {
                    InputEvent::Touch(m_TouchscreenId, index, Touchscreen::ETouchPhase::eBegan, position)};
            }
            // Motion or lifting of a finger whose press was not recorded has no index to report
            // under.
            if (finger == m_Fingers.end()) {
                return {};
            }
            const int index = finger->second;
            if (event.type == SDL_FINGERUP) {
                // Frees the index for the next finger; it was copied above because the erase ends
                // the iterator.
                m_Fingers.erase(finger);
                return {
                    InputEvent::Touch(m_TouchscreenId, index, Touchscreen::ETouchPhase::eEnded, position)};
            }
            return {InputEvent::Touch(m_TouchscreenId, index, Touchscreen::ETouchPhase::eMoved, position)};
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // SDL names the pad by its joystick instance id, the key Handle stored it under.
            // Events from pads that were not opened are dropped.
            auto pad = m_Pads.find(event.cbutton.which);
            if (pad == m_Pads.end()) {
                return {};
            }
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const int id = pad->second.m_DeviceId;
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
                    // A d-pad event names one direction, but the stick needs all four, so the
                    // current state is read from the controller. Up and right together give (1,
                    // 1), and opposite directions cancel to 0.
                    SDL_GameController* c = pad->second.m_Controller;
                    const auto held = [c](SDL_GameControllerButton b) {
                        return c != nullptr && SDL_GameControllerGetButton(c, b) != 0 ? 1.0f : 0.0f;
                    };
                    const Vector2 dpad(
                        held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                        held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
                    return {InputEvent::Stick(id, "dpad", dpad)};
                }
                default:
                    break;
            }
            const char* name = ButtonName(event.cbutton.button);
            if (name == nullptr) {
                return {};
            }
            return {InputEvent::Button(id, name, down)};
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto pad = m_Pads.find(event.caxis.which);
            // The axis number indexes m_Axes below, so it is checked before use.
            if (pad == m_Pads.end() || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) {
                return {};
            }
            Pad& p = pad->second;
            // SDL reports one axis at a time while a stick event carries both, so the last value
            // is kept. After x 0.5, an event with y -1 gives the left stick (0.5, 1).
            p.m_Axes[event.caxis.axis] = AxisValue(event.caxis.value);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's y grows downwards; the game's sticks point up for positive y.
                    return {InputEvent::Stick(
                        p.m_DeviceId, "leftStick",
                        {p.m_Axes[SDL_CONTROLLER_AXIS_LEFTX], -p.m_Axes[SDL_CONTROLLER_AXIS_LEFTY]})};
                case SDL_CONTROLLER_AXIS_RIGHTX:
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    return {InputEvent::Stick(
                        p.m_DeviceId, "rightStick",
                        {p.m_Axes[SDL_CONTROLLER_AXIS_RIGHTX], -p.m_Axes[SDL_CONTROLLER_AXIS_RIGHTY]})};
                // SDL reports triggers from 0 at rest to 32767 when fully pulled, so these values
                // run from 0 to 1.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    return {InputEvent::Control(p.m_DeviceId, "leftTrigger", p.m_Axes[event.caxis.axis])};
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    return {InputEvent::Control(p.m_DeviceId, "rightTrigger", p.m_Axes[event.caxis.axis])};
                default:
                    return {};
            }
        }
        default:
            return {};
    }
}

// Entry point for each SDL event. A pad has to pass through the added branch before its buttons
// and axes mean anything to Translate.
void SdlInput::Handle(const SDL_Event& event, int windowHeight) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, which is a device index, good only for opening it; every later
        // event, the removal included, uses the instance id. That is why the map is keyed by the
        // instance id read from the opened controller.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller == nullptr) {
            return;
        }
        const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        const char* name = SDL_GameControllerName(controller);
        InputDevice* device =
            InputSystem::AddDevice({"SDL", "Gamepad", name != nullptr ? name : "Gamepad", {}});
        // Without a platform device there is no id to report under, so the controller is closed
        // and not stored.
        if (device == nullptr) {
            SDL_GameControllerClose(controller);
            return;
        }
        m_Pads[instance] = Pad{controller, device->GetDeviceId(), {}};
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto pad = m_Pads.find(event.cdevice.which);
        if (pad != m_Pads.end()) {
            // The device id is read from the entry and the controller closed before the erase
            // destroys both.
            InputSystem::QueueEvent(InputEvent::DeviceRemoved(pad->second.m_DeviceId));
            SDL_GameControllerClose(pad->second.m_Controller);
            m_Pads.erase(pad);
        }
        return;
    }
    // Queued in the order given, which keeps a click's position ahead of its button.
    for (InputEvent& input : Translate(event, windowHeight)) {
        InputSystem::QueueEvent(std::move(input));
    }
}

}  // namespace zp
