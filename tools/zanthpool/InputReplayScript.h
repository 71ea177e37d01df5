// The replay script of `zanthpool input-replay`: the file format (its help text), the state a run works
// on, and the parser that turns the file's lines into set-up and per-frame actions. The command itself
// (cmd_input_replay.cpp) runs the actions frame by frame and prints what the game sees.
#pragma once

#include "input/AftvRemoteDevice.h"
#include "input/JoypadManager.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "input/VirtualMouseComponent.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Touchscreen.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zp::tool::input_replay {

using ETouchPhase = Touchscreen::ETouchPhase;
using EJoypadButtons = JoypadManager::EJoypadButtons;

inline constexpr const char* d_FormatHelp =
    R"(Replay file: one event per line, fields separated by blanks; '#' starts a comment.
  FRAME DEVICE EVENT [VALUES...]
FRAME 0 is the set-up before the first frame; events of frame N (1, 2, ...) are applied at the
start of frame N, before the joypad, virtual mouse and touch screen tick. Frames must not go
back. Positions are screen pixels from the bottom left; the run lasts to the last frame named.

  0 run screen W H             screen size (default 800 600)
  0 run touch on|off           the device has a touch screen (default on)
  0 run trackpad on|off        a track pad on a device without touch (default off)
  0 run step SECONDS           seconds per frame (default 0.0166667)
  0 run virtualmouse on|off    put the virtual mouse on the engine object (default off)
  0 run poll BUTTON...         logical buttons to report, e.g. eSelect eDpadUp (default all)
  N run mousemode inactive|normal|trackpad
  N run wait                   start the wait for no touches
  N run end                    run at least to frame N
  N scene camera NAME ortho HALFHEIGHT X Y Z   camera at X Y Z looking along +z
  N scene camera NAME persp FOV X Y Z
  N scene touchcamera NAME MASK...   register for clicks (MASK: a number or layer=L)
  N scene untouchcamera NAME | scene untouchcameras
  N scene box NAME LAYER X Y Z SX SY SZ    box collider (a size may be 0: a flat button)
  N scene sphere NAME LAYER X Y Z R
  N scene button NAME [press|hold]  ask each frame for clicks on collider NAME; press (the
                                    default): press start only, clears, then waits for no
                                    touches; hold: any phase, clears, no wait
  N scene destroy NAME
  N scene area X Y W H | scene removearea HANDLE   (handles count from 0 as added)
  N touch down|move|up FINGER X Y | touch cancel FINGER
  N mouse add|remove | mouse move X Y | mouse down|up | mouse value V | mouse scroll NOTCHES
  N keyboard add [ADJUST...] | keyboard remove | keyboard down|up KEY
  N gamepad add|remove | gamepad down|up CONTROL | gamepad set CONTROL VALUE
  N gamepad stick CONTROL X Y        (CONTROL of a stick: leftStick, rightStick, dpad)
  N joystick add [CONTROL...] | joystick remove | joystick down|up CONTROL | joystick stick X Y
  N remote add|remove | remote down|up CONTROL
  N native down|up CODE              the root object's native key lists (Android key codes)
Keyboard ADJUST: "name" adds a key, "-name" removes one, "-prefix*" removes a group (-numpad*).
A joystick added without controls gets the Android TV set (selectButton, dPadUpButton, ...,
numPad0-9, menuButton, backButton, playPauseButton, rewindButton, fastForwardButton).

Output, per frame: "frame N time=T", then indented lines as the frame's tick left them: slots,
areas, single, multi; then clicks (the buttons' questions, which may start a wait), wait,
vmouse (when on) and joypad (the polled buttons that are down, with the device that answered);
"-" where there is nothing.)";

enum class EDevice { eTouch = 1, eMouse, eKeyboard, eGamepad, eJoystick, eRemote };

inline const std::vector<std::string>& TvJoystickControls() {
    static const std::vector<std::string> controls = [] {
        std::vector<std::string> list = {"selectButton", "dPadUpButton", "dPadRightButton", "dPadDownButton",
                                         "dPadLeftButton"};
        for (int i = 0; i <= 9; ++i) {
            list.push_back("numPad" + std::to_string(i));
        }
        for (const char* name :
             {"menuButton", "backButton", "playPauseButton", "rewindButton", "fastForwardButton"}) {
            list.emplace_back(name);
        }
        return list;
    }();
    return controls;
}

struct ButtonQuery {
    std::string m_Name;
    bool m_Hold = false;
};

// Everything a run works on; actions of the file change it frame by frame.
struct ReplayState {
    // Set-up values.
    float m_Width = 800.0f;
    float m_Height = 600.0f;
    bool m_Touch = true;
    bool m_TrackPad = false;
    double m_Step = 1.0 / 60.0;
    bool m_VirtualMouseOn = false;
    std::vector<EJoypadButtons> m_Poll;

    World m_World;
    PlatformInputHost m_Host;
    std::unique_ptr<JoypadManager> m_Joypad;
    std::unique_ptr<TouchScreen> m_TouchScreen;
    VirtualMouseComponent* m_VirtualMouse = nullptr;
    std::map<std::string, Camera*> m_Cameras;
    std::map<std::string, Handle<Collider>> m_Colliders;
    std::vector<ButtonQuery> m_Buttons;
    std::vector<std::int32_t> m_Areas;
    std::vector<std::int32_t> m_NativeHeld;
    std::vector<std::int32_t> m_NativeThisFrame;
    bool m_Started = false;

    // Device changes go straight to the input system during set-up, through the queue after.
    void Input(InputEvent event) {
        if (m_Started) {
            InputSystem::QueueEvent(std::move(event));
            return;
        }
        InputSystem::GetEventQueue().Push(std::move(event));
        InputSystem::Update();
    }
};

using Action = std::function<void(ReplayState&)>;

struct TimedAction {
    int m_Frame;
    Action m_Action;
};

// What a set-up line does; set-up runs settings, then devices, then the scene, each in file order,
// as the front end's mouse mode depends on the devices and the scene needs the front end.
enum class ESetupGroup { eSetting, eDevice, eScene };

struct ParseError {
    int m_Line;
    std::string m_Message;
};

inline std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A layer mask: a decimal number, "0x" hexadecimal, or "layer=L".
inline std::optional<std::int32_t> ParseMask(std::string_view text) {
    if (text.rfind("layer=", 0) == 0) {
        std::optional<int> layer = ParseInt(text.substr(6));
        if (!layer || *layer < 0 || *layer > 31) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(1u << static_cast<unsigned>(*layer));
    }
    if (text.rfind("0x", 0) == 0) {
        std::uint32_t value = 0;
        std::string_view digits = text.substr(2);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    return ParseInt(text);
}

inline std::optional<EJoypadButtons> ParseJoypadButton(std::string_view name) {
    for (int i = 1; i < JoypadManager::d_JoypadButtonCount; ++i) {
        auto button = static_cast<EJoypadButtons>(i);
        if (name == JoypadManager::GetButtonName(button)) {
            return button;
        }
    }
    return std::nullopt;
}

inline std::optional<bool> ParseOnOff(std::string_view text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

class ReplayParser {
public:
    // Reads the whole file; the first bad line ends it.
    std::optional<ParseError> Parse(std::istream& in) {
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            if (std::size_t hash = text.find('#'); hash != std::string::npos) {
                text.erase(hash);
            }
            std::istringstream fields(text);
            std::vector<std::string> words;
            for (std::string word; fields >> word;) {
                words.push_back(word);
            }
            if (words.empty()) {
                continue;
            }
            if (std::optional<std::string> error = ParseLine(words)) {
                return ParseError{number, *error};
            }
        }
        return std::nullopt;
    }

    const std::vector<TimedAction>& GetSetup(ESetupGroup group) const {
        return m_Setup[static_cast<int>(group)];
    }
    const std::vector<TimedAction>& GetActions() const { return m_Actions; }
    int GetLastFrame() const { return m_LastFrame; }

private:
    std::optional<std::string> ParseLine(const std::vector<std::string>& words) {
        if (words.size() < 3) {
            return "a line needs FRAME DEVICE EVENT";
        }
        std::optional<int> frame = ParseInt(words[0]);
        if (!frame || *frame < 0) {
            return fmt::format("frame \"{}\" is not a whole number from 0", words[0]);
        }
        if (*frame < m_LastFrame) {
            return fmt::format("frame {} comes after frame {}: frames must not go back", *frame, m_LastFrame);
        }
        m_LastFrame = *frame;
        m_Frame = *frame;
        m_Words = &words;
        const std::string& device = words[1];
        const std::string& event = words[2];
        std::vector<std::string> values(words.begin() + 3, words.end());
        if (device == "run") {
            return ParseRun(event, values);
        }
        if (device == "scene") {
            return ParseScene(event, values);
        }
        if (device == "touch" || device == "mouse" || device == "keyboard" || device == "gamepad" ||
            device == "joystick" || device == "remote" || device == "native") {
            return ParseDevice(device, event, values);
        }
        return fmt::format(
            "unknown device \"{}\" (run, scene, touch, mouse, keyboard, gamepad, joystick, "
            "remote, native)",
            device);
    }

    void Add(Action action, ESetupGroup group = ESetupGroup::eScene) {
        if (m_Frame == 0) {
            m_Setup[static_cast<int>(group)].push_back({0, std::move(action)});
        } else {
            m_Actions.push_back({m_Frame, std::move(action)});
        }
    }

    std::optional<std::string> Count(const std::vector<std::string>& values, std::size_t wanted,
                                     const char* usage) const {
        if (values.size() != wanted) {
            return fmt::format("{} {} takes {} value(s): {}", (*m_Words)[1], (*m_Words)[2], wanted, usage);
        }
        return std::nullopt;
    }

    std::optional<std::string> SetupOnly() const {
        if (m_Frame != 0) {
            return fmt::format("run {} belongs to frame 0 (the set-up)", (*m_Words)[2]);
        }
        return std::nullopt;
    }

    // Reads the numbers of values[from..]; an error names the first that is not one.
    std::optional<std::string> Numbers(const std::vector<std::string>& values, std::size_t from,
                                       std::vector<float>& out) const {
        for (std::size_t i = from; i < values.size(); ++i) {
            std::optional<float> value = ParseFloat(values[i]);
            if (!value) {
                return fmt::format("\"{}\" is not a number", values[i]);
            }
            out.push_back(*value);
        }
        return std::nullopt;
    }

    std::optional<std::string> ParseRun(const std::string& event, const std::vector<std::string>& values) {
        if (event == "screen") {
            if (auto e = SetupOnly()) {
                return e;
            }
            if (auto e = Count(values, 2, "W H")) {
                return e;
            }
            std::optional<int> width = ParseInt(values[0]);
            std::optional<int> height = ParseInt(values[1]);
            if (!width || !height || *width <= 0 || *height <= 0 || *width > 100000 || *height > 100000) {
                return "screen size must be two whole numbers from 1 to 100000";
            }
            Add(
                [w = *width, h = *height](ReplayState& s) {
                    s.m_Width = static_cast<float>(w);
                    s.m_Height = static_cast<float>(h);
                },
                ESetupGroup::eSetting);
            return std::nullopt;
        }
        if (event == "touch" || event == "trackpad" || event == "virtualmouse") {
            if (auto e = SetupOnly()) {
                return e;
            }
            if (auto e = Count(values, 1, "on|off")) {
                return e;
            }
            std::optional<bool> on = ParseOnOff(values[0]);
            if (!on) {
                return fmt::format("\"{}\" is not on or off", values[0]);
            }
            Add(
                [event, on = *on](ReplayState& s) {
                    (event == "touch"      ? s.m_Touch
                     : event == "trackpad" ? s.m_TrackPad
                                           : s.m_VirtualMouseOn) = on;
                },
                ESetupGroup::eSetting);
            return std::nullopt;
        }
        if (event == "step") {
            if (auto e = SetupOnly()) {
                return e;
            }
            if (auto e = Count(values, 1, "SECONDS")) {
                return e;
            }
            std::optional<float> step = ParseFloat(values[0]);
            if (!step || *step <= 0.0f || *step > 1.0f) {
                return "step must be a number of seconds above 0 and at most 1";
            }
            Add([step = *step](ReplayState& s) { s.m_Step = static_cast<double>(step); },
                ESetupGroup::eSetting);
            return std::nullopt;
        }
        if (event == "poll") {
            if (auto e = SetupOnly()) {
                return e;
            }
            if (values.empty()) {
                return "run poll takes at least one logical button";
            }
            std::vector<EJoypadButtons> buttons;
            for (const std::string& name : values) {
                std::optional<EJoypadButtons> button = ParseJoypadButton(name);
                if (!button) {
                    return fmt::format("\"{}\" is not a logical button (eSelect ... eNameBuilderRandom)",
                                       name);
                }
                buttons.push_back(*button);
            }
            Add([buttons](ReplayState& s) { s.m_Poll = buttons; }, ESetupGroup::eSetting);
            return std::nullopt;
        }
        if (event == "mousemode" || event == "wait" || event == "end") {
            if (m_Frame == 0) {
                return fmt::format("run {} needs a frame from 1", event);
            }
            if (event == "end") {
                return Count(values, 0, "none");
            }
            if (event == "wait") {
                if (auto e = Count(values, 0, "none")) {
                    return e;
                }
                Add([](ReplayState& s) { s.m_TouchScreen->TouchWaitForNoTouches(); });
                return std::nullopt;
            }
            if (auto e = Count(values, 1, "inactive|normal|trackpad")) {
                return e;
            }
            std::optional<TouchScreen::EMouseModes> mode;
            if (values[0] == "inactive") {
                mode = TouchScreen::EMouseModes::eInActive;
            } else if (values[0] == "normal") {
                mode = TouchScreen::EMouseModes::eNormal;
            } else if (values[0] == "trackpad") {
                mode = TouchScreen::EMouseModes::eTrackPadWithTap;
            } else {
                return fmt::format("\"{}\" is not a mouse mode (inactive, normal, trackpad)", values[0]);
            }
            Add([mode = *mode](ReplayState& s) { s.m_TouchScreen->SetMouseMode(mode); });
            return std::nullopt;
        }
        return fmt::format("unknown run event \"{}\"", event);
    }

    std::optional<std::string> ParseScene(const std::string& event, const std::vector<std::string>& values) {
        if (event == "camera") {
            if (auto e = Count(values, 6, "NAME ortho|persp SIZE X Y Z")) {
                return e;
            }
            const std::string& name = values[0];
            if (m_CameraNames.count(name) != 0) {
                return fmt::format("camera \"{}\" already exists", name);
            }
            bool ortho = values[1] == "ortho";
            if (!ortho && values[1] != "persp") {
                return fmt::format("\"{}\" is not ortho or persp", values[1]);
            }
            std::vector<float> numbers;
            if (auto e = Numbers(values, 2, numbers)) {
                return e;
            }
            if (numbers[0] <= 0.0f || (!ortho && numbers[0] >= 180.0f)) {
                return ortho ? "the half height must be above 0"
                             : "the field of view must be above 0 and below 180";
            }
            m_CameraNames.insert(name);
            Add([name, ortho, numbers](ReplayState& s) {
                SceneObject& object = s.m_World.CreateObject(name);
                object.GetTransform().SetPosition({numbers[1], numbers[2], numbers[3]});
                Camera& camera = object.AddComponent<Camera>();
                camera.SetOrthographic(ortho);
                if (ortho) {
                    camera.SetOrthographicSize(numbers[0]);
                } else {
                    camera.SetFieldOfView(numbers[0]);
                }
                camera.SetNearClipPlane(0.1f);
                camera.SetFarClipPlane(1000.0f);
                s.m_Cameras[name] = &camera;
            });
            return std::nullopt;
        }
        if (event == "touchcamera") {
            if (values.size() < 2) {
                return "scene touchcamera takes NAME MASK...";
            }
            if (m_CameraNames.count(values[0]) == 0) {
                return fmt::format("no camera \"{}\"", values[0]);
            }
            std::vector<std::int32_t> masks;
            for (std::size_t i = 1; i < values.size(); ++i) {
                std::optional<std::int32_t> mask = ParseMask(values[i]);
                if (!mask) {
                    return fmt::format("\"{}\" is not a layer mask (a number, 0xHEX or layer=0..31)",
                                       values[i]);
                }
                masks.push_back(*mask);
            }
            Add([name = values[0], masks](ReplayState& s) {
                s.m_TouchScreen->TouchCameraAdd(s.m_Cameras[name], masks);
            });
            return std::nullopt;
        }
        if (event == "untouchcamera") {
            if (auto e = Count(values, 1, "NAME")) {
                return e;
            }
            if (m_CameraNames.count(values[0]) == 0) {
                return fmt::format("no camera \"{}\"", values[0]);
            }
            Add([name = values[0]](ReplayState& s) {
                s.m_TouchScreen->TouchCameraRemove(s.m_Cameras[name]);
            });
            return std::nullopt;
        }
        if (event == "untouchcameras") {
            if (auto e = Count(values, 0, "none")) {
                return e;
            }
            Add([](ReplayState& s) { s.m_TouchScreen->TouchCameraRemoveAll(); });
            return std::nullopt;
        }
        if (event == "box" || event == "sphere") {
            bool box = event == "box";
            if (auto e =
                    Count(values, box ? 8 : 6, box ? "NAME LAYER X Y Z SX SY SZ" : "NAME LAYER X Y Z R")) {
                return e;
            }
            const std::string& name = values[0];
            if (m_ColliderNames.count(name) != 0) {
                return fmt::format("collider \"{}\" already exists", name);
            }
            std::optional<int> layer = ParseInt(values[1]);
            if (!layer || *layer < 0 || *layer > 31) {
                return fmt::format("layer \"{}\" is not 0 to 31", values[1]);
            }
            std::vector<float> numbers;
            if (auto e = Numbers(values, 2, numbers)) {
                return e;
            }
            m_ColliderNames.insert(name);
            Add([name, box, layer = *layer, numbers](ReplayState& s) {
                SceneObject& object = s.m_World.CreateObject(name);
                object.SetLayer(layer);
                object.GetTransform().SetPosition({numbers[0], numbers[1], numbers[2]});
                Collider* collider = nullptr;
                if (box) {
                    collider = &object.AddComponent<BoxCollider>(Vector3::Zero(),
                                                                 Vector3(numbers[3], numbers[4], numbers[5]));
                } else {
                    collider = &object.AddComponent<SphereCollider>(Vector3::Zero(), numbers[3]);
                }
                s.m_Colliders[name] = Handle<Collider>(collider);
            });
            return std::nullopt;
        }
        if (event == "button") {
            if (values.empty() || values.size() > 2) {
                return "scene button takes NAME [press|hold]";
            }
            if (m_ColliderNames.count(values[0]) == 0) {
                return fmt::format("no collider \"{}\"", values[0]);
            }
            bool hold = values.size() == 2 && values[1] == "hold";
            if (values.size() == 2 && !hold && values[1] != "press") {
                return fmt::format("\"{}\" is not press or hold", values[1]);
            }
            Add([query = ButtonQuery{values[0], hold}](ReplayState& s) { s.m_Buttons.push_back(query); });
            return std::nullopt;
        }
        if (event == "destroy") {
            if (auto e = Count(values, 1, "NAME")) {
                return e;
            }
            if (m_ColliderNames.count(values[0]) == 0) {
                return fmt::format("no collider \"{}\"", values[0]);
            }
            Add([name = values[0]](ReplayState& s) {
                if (Collider* collider = s.m_Colliders[name].Get()) {
                    s.m_World.DestroyImmediate(collider->GetSceneObject());
                }
            });
            return std::nullopt;
        }
        if (event == "area") {
            if (auto e = Count(values, 4, "X Y W H")) {
                return e;
            }
            std::vector<float> numbers;
            if (auto e = Numbers(values, 0, numbers)) {
                return e;
            }
            Add([numbers](ReplayState& s) {
                s.m_Areas.push_back(
                    s.m_TouchScreen->TouchScreenAreaAdd({numbers[0], numbers[1], numbers[2], numbers[3]}));
            });
            return std::nullopt;
        }
        if (event == "removearea") {
            if (auto e = Count(values, 1, "HANDLE")) {
                return e;
            }
            std::optional<int> handle = ParseInt(values[0]);
            if (!handle) {
                return fmt::format("\"{}\" is not a whole number", values[0]);
            }
            // Removing a handle that names no area is allowed: the front end ignores it.
            Add([handle = *handle](ReplayState& s) {
                s.m_TouchScreen->TouchScreenAreaRemove(handle);
                std::erase(s.m_Areas, handle);
            });
            return std::nullopt;
        }
        return fmt::format("unknown scene event \"{}\"", event);
    }

    std::optional<std::string> NeedInputFrame() const {
        if (m_Frame == 0) {
            return fmt::format("{} {} needs a frame from 1 (frame 0 only sets up)", (*m_Words)[1],
                               (*m_Words)[2]);
        }
        return std::nullopt;
    }

    std::optional<std::string> ParseDevice(const std::string& device, const std::string& event,
                                           const std::vector<std::string>& values) {
        if (device == "touch") {
            return ParseTouch(event, values);
        }
        if (device == "native") {
            if (auto e = NeedInputFrame()) {
                return e;
            }
            if (auto e = Count(values, 1, "CODE")) {
                return e;
            }
            std::optional<int> code = ParseInt(values[0]);
            if (!code || (event != "down" && event != "up")) {
                return "native takes down|up CODE with a whole-number key code";
            }
            Add([down = event == "down", code = *code](ReplayState& s) {
                std::erase(s.m_NativeHeld, code);
                if (down) {
                    s.m_NativeHeld.push_back(code);
                    s.m_NativeThisFrame.push_back(code);
                }
            });
            return std::nullopt;
        }
        EDevice kind = device == "mouse"      ? EDevice::eMouse
                       : device == "keyboard" ? EDevice::eKeyboard
                       : device == "gamepad"  ? EDevice::eGamepad
                       : device == "joystick" ? EDevice::eJoystick
                                              : EDevice::eRemote;
        int id = static_cast<int>(kind);
        InputDevice* prototype = Prototype(kind);
        bool present = prototype != nullptr;
        if (event == "add") {
            if (present) {
                return fmt::format("{} is already added", device);
            }
            if (!values.empty() && kind != EDevice::eKeyboard && kind != EDevice::eJoystick) {
                return fmt::format("{} add takes no values", device);
            }
            InputDeviceDescription description = Describe(kind, values);
            Remember(kind, description);
            Add([description, id](ReplayState& s) { s.Input(InputEvent::DeviceAdded(description, id)); },
                ESetupGroup::eDevice);
            return std::nullopt;
        }
        if (!present) {
            return fmt::format("{} is not added (use \"{} add\" first)", device, device);
        }
        if (event == "remove") {
            if (auto e = Count(values, 0, "none")) {
                return e;
            }
            Forget(kind);
            Add([id](ReplayState& s) { s.Input(InputEvent::DeviceRemoved(id)); }, ESetupGroup::eDevice);
            return std::nullopt;
        }
        if (auto e = NeedInputFrame()) {
            return e;
        }
        if (kind == EDevice::eMouse) {
            return ParseMouse(event, values, id);
        }
        if (event == "down" || event == "up") {
            if (auto e = Count(values, 1, "CONTROL")) {
                return e;
            }
            if (prototype->TryGetChildControl<ButtonControl>(values[0]) == nullptr) {
                return fmt::format("{} has no button \"{}\"", device, values[0]);
            }
            Add([id, control = values[0], down = event == "down"](ReplayState& s) {
                s.Input(InputEvent::Button(id, control, down));
            });
            return std::nullopt;
        }
        if (event == "set" && kind == EDevice::eGamepad) {
            if (auto e = Count(values, 2, "CONTROL VALUE")) {
                return e;
            }
            std::optional<float> value = ParseFloat(values[1]);
            if (prototype->TryGetChildControl(values[0]) == nullptr || !value) {
                return fmt::format("gamepad set needs a control and a number (\"{}\" \"{}\")", values[0],
                                   values[1]);
            }
            Add([id, control = values[0], value = *value](ReplayState& s) {
                s.Input(InputEvent::Control(id, control, value));
            });
            return std::nullopt;
        }
        if (event == "stick" && (kind == EDevice::eGamepad || kind == EDevice::eJoystick)) {
            std::size_t first = kind == EDevice::eGamepad ? 1 : 0;
            if (auto e = Count(values, first + 2, kind == EDevice::eGamepad ? "CONTROL X Y" : "X Y")) {
                return e;
            }
            std::string control = kind == EDevice::eGamepad ? values[0] : "stick";
            if (prototype->TryGetChildControl<StickControl>(control) == nullptr) {
                return fmt::format("{} has no stick \"{}\"", device, control);
            }
            std::vector<float> numbers;
            if (auto e = Numbers(values, first, numbers)) {
                return e;
            }
            Add([id, control, numbers](ReplayState& s) {
                s.Input(InputEvent::Stick(id, control, {numbers[0], numbers[1]}));
            });
            return std::nullopt;
        }
        return fmt::format("unknown {} event \"{}\"", device, event);
    }

    std::optional<std::string> ParseTouch(const std::string& event, const std::vector<std::string>& values) {
        if (auto e = NeedInputFrame()) {
            return e;
        }
        int id = static_cast<int>(EDevice::eTouch);
        if (event == "cancel") {
            if (auto e = Count(values, 1, "FINGER")) {
                return e;
            }
            std::optional<int> finger = ParseInt(values[0]);
            if (!finger) {
                return fmt::format("finger \"{}\" is not a whole number", values[0]);
            }
            Add([id, finger = *finger](ReplayState& s) {
                s.Input(InputEvent::Touch(id, finger, ETouchPhase::eCanceled, {}));
            });
            return std::nullopt;
        }
        ETouchPhase phase = event == "down"   ? ETouchPhase::eBegan
                            : event == "move" ? ETouchPhase::eMoved
                            : event == "up"   ? ETouchPhase::eEnded
                                              : ETouchPhase::eNone;
        if (phase == ETouchPhase::eNone) {
            return fmt::format("unknown touch event \"{}\" (down, move, up, cancel)", event);
        }
        if (auto e = Count(values, 3, "FINGER X Y")) {
            return e;
        }
        std::optional<int> finger = ParseInt(values[0]);
        if (!finger) {
            return fmt::format("finger \"{}\" is not a whole number", values[0]);
        }
        std::vector<float> numbers;
        if (auto e = Numbers(values, 1, numbers)) {
            return e;
        }
        Add([id, finger = *finger, phase, numbers](ReplayState& s) {
            s.Input(InputEvent::Touch(id, finger, phase, {numbers[0], numbers[1]}));
        });
        return std::nullopt;
    }

    std::optional<std::string> ParseMouse(const std::string& event, const std::vector<std::string>& values,
                                          int id) {
        if (event == "move") {
            if (auto e = Count(values, 2, "X Y")) {
                return e;
            }
            std::vector<float> numbers;
            if (auto e = Numbers(values, 0, numbers)) {
                return e;
            }
            Add([id, numbers](ReplayState& s) {
                s.Input(InputEvent::Pointer(id, {numbers[0], numbers[1]}));
            });
            return std::nullopt;
        }
        if (event == "down" || event == "up") {
            if (auto e = Count(values, 0, "none")) {
                return e;
            }
            Add([id, down = event == "down"](ReplayState& s) {
                s.Input(InputEvent::Button(id, "leftButton", down));
            });
            return std::nullopt;
        }
        if (event == "value" || event == "scroll") {
            if (auto e = Count(values, 1, event == "value" ? "V" : "NOTCHES")) {
                return e;
            }
            std::vector<float> numbers;
            if (auto e = Numbers(values, 0, numbers)) {
                return e;
            }
            if (event == "value") {
                Add([id, v = numbers[0]](ReplayState& s) {
                    s.Input(InputEvent::Control(id, "leftButton", v));
                });
            } else {
                Add([id, notches = numbers[0]](ReplayState& s) {
                    s.Input(InputEvent::Scroll(id, {0.0f, notches * Mouse::d_ScrollUnitsPerNotch}));
                });
            }
            return std::nullopt;
        }
        return fmt::format("unknown mouse event \"{}\"", event);
    }

    static InputDeviceDescription Describe(EDevice kind, const std::vector<std::string>& values) {
        switch (kind) {
            case EDevice::eMouse:
                return {"Headless", "Mouse", "Replay Mouse", {}};
            case EDevice::eKeyboard:
                return {"Headless", "Keyboard", "Replay Keyboard", values};
            case EDevice::eGamepad:
                return {"Headless", "Gamepad", "Replay Gamepad", {}};
            case EDevice::eJoystick:
                return {"Android", "Joystick", "Replay TV Joystick",
                        values.empty() ? TvJoystickControls() : values};
            case EDevice::eRemote:
                return {AftvRemoteDevice::d_InterfaceName,
                        AftvRemoteDevice::d_DeviceClass,
                        AftvRemoteDevice::d_Product,
                        {}};
            case EDevice::eTouch:
                break;
        }
        return {"Headless", "Touchscreen", "Replay Screen", {}};
    }

    // A device like the one the run will have, to check control names against.
    InputDevice* Prototype(EDevice kind) const {
        auto it = m_Prototypes.find(kind);
        return it != m_Prototypes.end() ? it->second.get() : nullptr;
    }

    void Remember(EDevice kind, const InputDeviceDescription& description) {
        const InputLayout* layout =
            kind == EDevice::eRemote ? nullptr : InputSystem::FindLayout(description.m_DeviceClass);
        m_Prototypes[kind] =
            layout != nullptr ? layout->m_Factory(description) : std::make_unique<AftvRemoteDevice>();
    }

    void Forget(EDevice kind) { m_Prototypes.erase(kind); }

    int m_Frame = 0;
    int m_LastFrame = 0;
    const std::vector<std::string>* m_Words = nullptr;
    std::vector<TimedAction> m_Setup[3];
    std::vector<TimedAction> m_Actions;
    std::set<std::string> m_CameraNames;
    std::set<std::string> m_ColliderNames;
    // Parse-time picture of the devices, so bad references are found before anything runs.
    std::map<EDevice, std::unique_ptr<InputDevice>> m_Prototypes;
};

}  // namespace zp::tool::input_replay
