// The replay script of `zanthpool input-replay`: the file format (its help text), the state a run works
// on, and the parser that turns the file's lines into set-up and per-frame actions through a table of
// events (InputReplayScript.cpp). The command itself (cmd_input_replay.cpp) runs the actions frame by
// frame and prints what the game sees.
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

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zp::tool::input_replay {

using ETouchPhase = Touchscreen::ETouchPhase;
using EJoypadButtons = JoypadManager::EJoypadButtons;

// The limits of a replay file: its size and the last frame it may name (about 28 minutes at 60
// frames a second).
inline constexpr std::size_t d_MaxFileBytes = 4 << 20;
inline constexpr int d_MaxFrame = 100000;

inline constexpr const char* d_FormatHelp =
    R"(Replay file: one event per line, fields separated by blanks; '#' starts a comment.
  FRAME DEVICE EVENT [VALUES...]
FRAME 0 is the set-up before the first frame; events of frame N (1, 2, ...) are applied at the
start of frame N, before the joypad, virtual mouse and touch screen tick. Frames must not go
back. Positions are screen pixels from the bottom left; the run lasts to the last frame named.
A file is at most 4 MiB and names frames up to 100000.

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

// The numbers of a script: plain decimal text, no sign '+', finite (ParseFloat).
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

// Calls line with the number (from 1) and the words of every line that has any ('#' starts a
// comment); the first error it gives ends the reading, with its line number.
using ScriptLineReader =
    std::function<std::optional<std::string>(int lineNumber, const std::vector<std::string>& words)>;
std::optional<ParseError> ForEachScriptLine(std::istream& in, const ScriptLineReader& line);

// A script file read whole, at most d_MaxFileBytes; without text, the problem (the file name
// printable and cut) and the exit code: 2 for anything but a regular file (a directory, a pipe, a
// device) or a file too large, 1 for one that is missing or cannot be read.
struct ScriptFile {
    std::optional<std::string> m_Text;
    std::string m_Problem;
    int m_ExitCode = 0;
};
ScriptFile ReadScriptFile(const std::string& path, const std::string& kindOfFile);

// One line of the file, split into its words.
struct ReplayLine {
    int m_Frame = 0;
    std::string m_Device;
    std::string m_Event;
    std::vector<std::string> m_Values;
};

class ReplayParser {
public:
    ReplayParser();
    ~ReplayParser();

    // Reads the whole file; the first bad line ends it.
    std::optional<ParseError> Parse(std::istream& in);

    const std::vector<TimedAction>& GetSetup(ESetupGroup group) const {
        return m_Setup[static_cast<int>(group)];
    }
    const std::vector<TimedAction>& GetActions() const { return m_Actions; }
    int GetLastFrame() const { return m_LastFrame; }

    // The builders of the event table: each checks the values a row's generic checks leave to it
    // and adds the line's action. Public only for the table.
    using Result = std::optional<std::string>;
    Result RunScreen(const ReplayLine& line);
    Result RunSwitch(const ReplayLine& line);
    Result RunStep(const ReplayLine& line);
    Result RunPoll(const ReplayLine& line);
    Result RunMouseMode(const ReplayLine& line);
    Result RunWait(const ReplayLine& line);
    Result RunEnd(const ReplayLine& line);
    Result SceneCamera(const ReplayLine& line);
    Result SceneTouchCamera(const ReplayLine& line);
    Result SceneUntouchCamera(const ReplayLine& line);
    Result SceneUntouchCameras(const ReplayLine& line);
    Result SceneCollider(const ReplayLine& line);
    Result SceneButton(const ReplayLine& line);
    Result SceneDestroy(const ReplayLine& line);
    Result SceneArea(const ReplayLine& line);
    Result SceneRemoveArea(const ReplayLine& line);
    Result TouchCancel(const ReplayLine& line);
    Result TouchPhase(const ReplayLine& line);
    Result NativeKey(const ReplayLine& line);
    Result DeviceAdd(const ReplayLine& line);
    Result DeviceRemove(const ReplayLine& line);
    Result DeviceButton(const ReplayLine& line);
    Result GamepadSet(const ReplayLine& line);
    Result DeviceStick(const ReplayLine& line);
    Result MouseMove(const ReplayLine& line);
    Result MouseButton(const ReplayLine& line);
    Result MouseValue(const ReplayLine& line);
    Result MouseScroll(const ReplayLine& line);

    // A device like the one the run will have, to check control names against; null when the
    // file has not added it (or has removed it).
    InputDevice* Prototype(EDevice kind) const;

private:
    Result ParseLine(const std::vector<std::string>& words);
    void Add(Action action, ESetupGroup group = ESetupGroup::eScene);

    void Remember(EDevice kind, const InputDeviceDescription& description);
    void Forget(EDevice kind) { m_Prototypes.erase(kind); }

    int m_Frame = 0;
    int m_LastFrame = 0;
    std::vector<TimedAction> m_Setup[3];
    std::vector<TimedAction> m_Actions;
    std::set<std::string> m_CameraNames;
    std::set<std::string> m_ColliderNames;
    // Parse-time picture of the devices, so bad references are found before anything runs.
    std::map<EDevice, std::unique_ptr<InputDevice>> m_Prototypes;
};

}  // namespace zp::tool::input_replay
