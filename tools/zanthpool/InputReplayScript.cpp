/*
 * Turns the text of an input script into actions that are run later, frame by frame, on a
 * ReplayState. Each line is split into words, looked up in a device table and an event table for
 * the checks common to its kind, and passed to a builder method that checks the values and stores
 * a lambda. Parsing does not touch the replay's state; the parser keeps its own record of cameras,
 * colliders and devices to refuse lines that name something not yet set up. This relies on frames
 * never going back. Throughout, an empty optional means success and a string is the error.
 */
#include "InputReplayScript.h"

#include "platform/codec/NumberText.h"
#include "platform/codec/PrintableText.h"
#include "platform/files/TextFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace zp::tool::input_replay {

// The file's numbers: plain decimal text, no sign '+' (the format never had one), finite.
std::optional<float> ParseFloat(std::string_view text) {
    // NumberText takes a leading '+', so it has to be refused before the call.
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    std::optional<float> value = NumberText::ParseFloat(text);
    // Stopping infinity and NaN here lets the builders use plain range comparisons; a NaN would
    // slip through tests such as "at or below 0".
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// Shares the '+' rule with ParseFloat. No range is applied, so a caller with limits, such as a
// layer from 0 to 31, tests them itself.
std::optional<int> ParseInt(std::string_view text) {
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    return NumberText::ParseInt(text);
}

// Hands each line with content to the callback and stops at the first error, adding the line
// number to it. "3 touch down 0 10 20 # tap" arrives as six words. Blank and comment lines are
// skipped but counted, so the number is the line's place in the file.
std::optional<ParseError> ForEachScriptLine(std::istream& in, const ScriptLineReader& line) {
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // The comment is cut before splitting, so a '#' can never be part of a name, even in the
        // middle of a word.
        if (std::size_t hash = text.find('#'); hash != std::string::npos) {
            text.erase(hash);
        }
        // Splitting at white space also drops a carriage return at the end of the line.
        std::istringstream fields(text);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        if (std::optional<std::string> error = line(number, words)) {
            return ParseError{number, *error};
        }
    }
    return std::nullopt;
}

// Reports failure in the result and not by an exception: the caller finds either the text or a
// message with an exit code. The code is 1 when the file is missing or cannot be read, and 2 when
// it is the wrong kind of file or too long.
ScriptFile ReadScriptFile(const std::string& path, const std::string& kindOfFile) {
    ScriptFile result;
    // Only the path shown in messages is made printable and cut to 200; the file is opened by the
    // full path.
    const std::string shownFile = PrintableText::Of(path, 200);
    // Capped, so an endless file is refused rather than read forever; only a regular file is opened.
    TextFile::Result file = TextFile::ReadWhole(path, d_MaxFileBytes);
    switch (file.m_Problem) {
        case TextFile::EProblem::eNone:
            result.m_Text = std::move(*file.m_Text);
            break;
        case TextFile::EProblem::eMissing:
        case TextFile::EProblem::eUnreadable:
            result.m_Problem = fmt::format("cannot read {} ({})", shownFile, file.m_Detail);
            result.m_ExitCode = 1;
            break;
        case TextFile::EProblem::eNotRegularFile:
            result.m_Problem = fmt::format("{} is {}, not a {}", shownFile, file.m_Detail, kindOfFile);
            result.m_ExitCode = 2;
            break;
        case TextFile::EProblem::eTooLarge:
            result.m_Problem = fmt::format("{} {}", shownFile, file.Describe());
            result.m_ExitCode = 2;
            break;
    }
    return result;
}

namespace {

// A layer mask: a decimal number, "0x" hexadecimal, or "layer=L".
std::optional<std::int32_t> ParseMask(std::string_view text) {
    // "layer=5" gives 1 << 5 = 32. The shift is done unsigned because layer 31 sets the top bit,
    // which becomes the sign bit of the signed mask.
    if (text.rfind("layer=", 0) == 0) {
        std::optional<int> layer = ParseInt(text.substr(6));
        if (!layer || *layer < 0 || *layer > 31) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(1u << static_cast<unsigned>(*layer));
    }
    // from_chars does not accept a "0x" prefix in base 16, so it is cut off first. Reading into an
    // unsigned value lets "0xFFFFFFFF" through as the mask with all 32 bits set (-1 when signed),
    // while "0x100000000" overflows and is refused.
    if (text.rfind("0x", 0) == 0) {
        std::uint32_t value = 0;
        std::string_view digits = text.substr(2);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // from_chars stops quietly at the first character it cannot use, so the end is compared
        // too; otherwise "0x1G" would pass as 1.
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    return ParseInt(text);
}

std::optional<EJoypadButtons> ParseJoypadButton(std::string_view name) {
    // Starts at 1, so the button with value 0 cannot be named in a script. Names are compared
    // exactly, including case.
    for (int i = 1; i < JoypadManager::d_JoypadButtonCount; ++i) {
        auto button = static_cast<EJoypadButtons>(i);
        if (name == JoypadManager::GetButtonName(button)) {
            return button;
        }
    }
    return std::nullopt;
}

std::optional<bool> ParseOnOff(std::string_view text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

// Reads the numbers of values[from..]; an error names the first that is not one.
std::optional<std::string> Numbers(const std::vector<std::string>& values, std::size_t from,
                                   std::vector<float>& out) {
    // Values read before a bad one stay in out; the builders return the error at once and drop the
    // vector. On success out holds values.size() - from numbers, and that is what lets builders
    // index it after the count check in ParseLine.
    for (std::size_t i = from; i < values.size(); ++i) {
        std::optional<float> value = ParseFloat(values[i]);
        if (!value) {
            return fmt::format("\"{}\" is not a number", values[i]);
        }
        out.push_back(*value);
    }
    return std::nullopt;
}

// The controls of a joystick added without a list of its own: five for selection and direction,
// ten number keys and five for menu and playback. The list is built once, on first use.
const std::vector<std::string>& TvJoystickControls() {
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

// Gives the description that both the parser's prototype and the replayed device are made from.
// Only a keyboard and a joystick use the values, as names of their controls. A joystick without
// values gets the TV list, while a keyboard without values gets an empty list.
InputDeviceDescription Describe(EDevice kind, const std::vector<std::string>& values) {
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

// --- The event table ---

// Which frames a line may name.
enum class EFrames {
    eAny,
    eSetupOnly,  // frame 0
    eFromOne,    // a run step after the set-up
    // Refuses frame 0 just as eFromOne does; the two differ only in the message.
    eInput,      // input from frame 1
};

// Whether the line's device must already be added (checked before the frame).
enum class EPresence { eAny, eAbsent, ePresent };

constexpr int d_AnyCount = -1;  // the builder checks the number of values itself

using Builder = ReplayParser::Result (ReplayParser::*)(const ReplayLine& line);

// One event: the checks every line of it gets, in this order (device, frame, number of values),
// then its builder.
struct EventRow {
    const char* m_Device;
    const char* m_Event;
    EPresence m_Presence;
    EFrames m_Frames;
    // The exact number of words after the event, or d_AnyCount. A builder whose row has a fixed
    // count may index m_Values up to it without a test of its own; lowering a count here would
    // make such a builder read past the end.
    int m_Count;
    // Shown only in the message about a wrong count, so rows with d_AnyCount leave it empty.
    const char* m_Usage;
    Builder m_Build;
};

// One device: its kind, and the checks and message of an event the table does not hold.
struct DeviceRow {
    const char* m_Device;
    // Picks the prototype and the id used in input events. The run, scene and native rows carry
    // eTouch only to fill the field: their presence is eAny and their builders do not use the
    // kind.
    EDevice m_Kind;
    EPresence m_Presence;
    EFrames m_Frames;
    int m_Count;
    const char* m_Usage;
    const char* m_Unknown;  // {0}: the device, {1}: the event
};

using P = EPresence;
using F = EFrames;
using R = ReplayParser;

// These checks stand in when the event word is unknown, so the first thing wrong is what gets
// reported. "3 mouse wiggle" without a mouse says that the mouse is not added; with one, it says
// that the event is unknown. The native message must stay free of placeholders, as NativeKey
// returns it unformatted.
constexpr DeviceRow d_Devices[] = {
    {"run", EDevice::eTouch, P::eAny, F::eAny, d_AnyCount, "", "unknown run event \"{1}\""},
    {"scene", EDevice::eTouch, P::eAny, F::eAny, d_AnyCount, "", "unknown scene event \"{1}\""},
    {"touch", EDevice::eTouch, P::eAny, F::eInput, d_AnyCount, "",
     "unknown touch event \"{1}\" (down, move, up, cancel)"},
    {"mouse", EDevice::eMouse, P::ePresent, F::eInput, d_AnyCount, "", "unknown {0} event \"{1}\""},
    {"keyboard", EDevice::eKeyboard, P::ePresent, F::eInput, d_AnyCount, "", "unknown {0} event \"{1}\""},
    {"gamepad", EDevice::eGamepad, P::ePresent, F::eInput, d_AnyCount, "", "unknown {0} event \"{1}\""},
    {"joystick", EDevice::eJoystick, P::ePresent, F::eInput, d_AnyCount, "", "unknown {0} event \"{1}\""},
    {"remote", EDevice::eRemote, P::ePresent, F::eInput, d_AnyCount, "", "unknown {0} event \"{1}\""},
    {"native", EDevice::eTouch, P::eAny, F::eInput, 1, "CODE",
     "native takes down|up CODE with a whole-number key code"},
};

// A new event needs a row here and a builder. Rows may share a builder, which then tells them
// apart by m_Event. Adding or removing a device is possible in any frame, but its input needs
// frame 1 or later. Touch has no add row and its presence is eAny, so a script uses it without
// adding it.
constexpr EventRow d_Events[] = {
    {"run", "screen", P::eAny, F::eSetupOnly, 2, "W H", &R::RunScreen},
    {"run", "touch", P::eAny, F::eSetupOnly, 1, "on|off", &R::RunSwitch},
    {"run", "trackpad", P::eAny, F::eSetupOnly, 1, "on|off", &R::RunSwitch},
    {"run", "virtualmouse", P::eAny, F::eSetupOnly, 1, "on|off", &R::RunSwitch},
    {"run", "step", P::eAny, F::eSetupOnly, 1, "SECONDS", &R::RunStep},
    {"run", "poll", P::eAny, F::eSetupOnly, d_AnyCount, "", &R::RunPoll},
    {"run", "mousemode", P::eAny, F::eFromOne, 1, "inactive|normal|trackpad", &R::RunMouseMode},
    {"run", "wait", P::eAny, F::eFromOne, 0, "none", &R::RunWait},
    {"run", "end", P::eAny, F::eFromOne, 0, "none", &R::RunEnd},

    {"scene", "camera", P::eAny, F::eAny, 6, "NAME ortho|persp SIZE X Y Z", &R::SceneCamera},
    {"scene", "touchcamera", P::eAny, F::eAny, d_AnyCount, "", &R::SceneTouchCamera},
    {"scene", "untouchcamera", P::eAny, F::eAny, 1, "NAME", &R::SceneUntouchCamera},
    {"scene", "untouchcameras", P::eAny, F::eAny, 0, "none", &R::SceneUntouchCameras},
    {"scene", "box", P::eAny, F::eAny, 8, "NAME LAYER X Y Z SX SY SZ", &R::SceneCollider},
    {"scene", "sphere", P::eAny, F::eAny, 6, "NAME LAYER X Y Z R", &R::SceneCollider},
    {"scene", "button", P::eAny, F::eAny, d_AnyCount, "", &R::SceneButton},
    {"scene", "destroy", P::eAny, F::eAny, 1, "NAME", &R::SceneDestroy},
    {"scene", "area", P::eAny, F::eAny, 4, "X Y W H", &R::SceneArea},
    {"scene", "removearea", P::eAny, F::eAny, 1, "HANDLE", &R::SceneRemoveArea},

    {"touch", "cancel", P::eAny, F::eInput, 1, "FINGER", &R::TouchCancel},
    {"touch", "down", P::eAny, F::eInput, 3, "FINGER X Y", &R::TouchPhase},
    {"touch", "move", P::eAny, F::eInput, 3, "FINGER X Y", &R::TouchPhase},
    {"touch", "up", P::eAny, F::eInput, 3, "FINGER X Y", &R::TouchPhase},

    {"native", "down", P::eAny, F::eInput, 1, "CODE", &R::NativeKey},
    {"native", "up", P::eAny, F::eInput, 1, "CODE", &R::NativeKey},

    {"mouse", "add", P::eAbsent, F::eAny, d_AnyCount, "", &R::DeviceAdd},
    {"mouse", "remove", P::ePresent, F::eAny, 0, "none", &R::DeviceRemove},
    {"mouse", "move", P::ePresent, F::eInput, 2, "X Y", &R::MouseMove},
    {"mouse", "down", P::ePresent, F::eInput, 0, "none", &R::MouseButton},
    {"mouse", "up", P::ePresent, F::eInput, 0, "none", &R::MouseButton},
    {"mouse", "value", P::ePresent, F::eInput, 1, "V", &R::MouseValue},
    {"mouse", "scroll", P::ePresent, F::eInput, 1, "NOTCHES", &R::MouseScroll},

    {"keyboard", "add", P::eAbsent, F::eAny, d_AnyCount, "", &R::DeviceAdd},
    {"keyboard", "remove", P::ePresent, F::eAny, 0, "none", &R::DeviceRemove},
    {"keyboard", "down", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},
    {"keyboard", "up", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},

    {"gamepad", "add", P::eAbsent, F::eAny, d_AnyCount, "", &R::DeviceAdd},
    {"gamepad", "remove", P::ePresent, F::eAny, 0, "none", &R::DeviceRemove},
    {"gamepad", "down", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},
    {"gamepad", "up", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},
    {"gamepad", "set", P::ePresent, F::eInput, 2, "CONTROL VALUE", &R::GamepadSet},
    {"gamepad", "stick", P::ePresent, F::eInput, 3, "CONTROL X Y", &R::DeviceStick},

    {"joystick", "add", P::eAbsent, F::eAny, d_AnyCount, "", &R::DeviceAdd},
    {"joystick", "remove", P::ePresent, F::eAny, 0, "none", &R::DeviceRemove},
    {"joystick", "down", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},
    {"joystick", "up", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},
    {"joystick", "stick", P::ePresent, F::eInput, 2, "X Y", &R::DeviceStick},

    {"remote", "add", P::eAbsent, F::eAny, d_AnyCount, "", &R::DeviceAdd},
    {"remote", "remove", P::ePresent, F::eAny, 0, "none", &R::DeviceRemove},
    {"remote", "down", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},
    {"remote", "up", P::ePresent, F::eInput, 1, "CONTROL", &R::DeviceButton},
};

// Returns a pointer into the constant table, valid for the whole program, or null for a word that
// is no device.
const DeviceRow* FindDevice(std::string_view device) {
    for (const DeviceRow& row : d_Devices) {
        if (device == row.m_Device) {
            return &row;
        }
    }
    return nullptr;
}

const EventRow* FindEvent(std::string_view device, std::string_view event) {
    for (const EventRow& row : d_Events) {
        if (device == row.m_Device && event == row.m_Event) {
            return &row;
        }
    }
    return nullptr;
}

// Dereferences the lookup without a test, so it is only for lines whose device ParseLine has
// already found.
EDevice KindOf(const ReplayLine& line) {
    return FindDevice(line.m_Device)->m_Kind;
}

// The kind's number serves as the device id. Lines can therefore name a device before it exists in
// the replay, and there is at most one device of each kind.
int IdOf(const ReplayLine& line) {
    return static_cast<int>(KindOf(line));
}

// Lists the names from the table, so a new device row shows up in the message without a change
// here.
std::string UnknownDevice(std::string_view device) {
    std::string names;
    for (const DeviceRow& row : d_Devices) {
        names += names.empty() ? "" : ", ";
        names += row.m_Device;
    }
    return fmt::format("unknown device \"{}\" ({})", device, names);
}

}  // namespace

ReplayParser::ReplayParser() = default;
ReplayParser::~ReplayParser() = default;

// The callback ignores the line number because ForEachScriptLine attaches it to the error. Nothing
// is reset here: actions, names and the last frame from the lines before an error, or from an
// earlier call, stay in the parser.
std::optional<ParseError> ReplayParser::Parse(std::istream& in) {
    return ForEachScriptLine(in,
                             [this](int, const std::vector<std::string>& words) { return ParseLine(words); });
}

// Runs the common checks in a fixed order, then calls the event's builder. The order decides which
// of several mistakes is reported, and the builders depend on it: they assume a known device, the
// right presence and the right number of values.
ReplayParser::Result ReplayParser::ParseLine(const std::vector<std::string>& words) {
    if (words.size() < 3) {
        return "a line needs FRAME DEVICE EVENT";
    }
    std::optional<int> frame = ParseInt(words[0]);
    if (!frame || *frame < 0 || *frame > d_MaxFrame) {
        return fmt::format("frame \"{}\" is not a whole number from 0 to {}", words[0], d_MaxFrame);
    }
    // Equal frames are allowed, so several lines can act in one frame. Since frames never go back,
    // m_Actions is filled in frame order without sorting, and a camera, collider or device
    // recorded by the parser was named in the same frame or an earlier one.
    if (*frame < m_LastFrame) {
        return fmt::format("frame {} comes after frame {}: frames must not go back", *frame, m_LastFrame);
    }
    m_LastFrame = *frame;
    // Add reads this member to file the action, so it must be set before the builder runs.
    m_Frame = *frame;
    const ReplayLine line{*frame, words[1], words[2],
                          std::vector<std::string>(words.begin() + 3, words.end())};

    const DeviceRow* device = FindDevice(line.m_Device);
    if (device == nullptr) {
        return UnknownDevice(line.m_Device);
    }
    // A missing event is not reported yet: the device's own checks take the place of the event's
    // first.
    const EventRow* event = FindEvent(line.m_Device, line.m_Event);
    const EPresence presence = event != nullptr ? event->m_Presence : device->m_Presence;
    const EFrames frames = event != nullptr ? event->m_Frames : device->m_Frames;
    const int count = event != nullptr ? event->m_Count : device->m_Count;
    const char* usage = event != nullptr ? event->m_Usage : device->m_Usage;

    // Tells whether the device is added at this point of the script, not in a running replay.
    const bool present = Prototype(device->m_Kind) != nullptr;
    if (presence == EPresence::eAbsent && present) {
        return fmt::format("{} is already added", line.m_Device);
    }
    if (presence == EPresence::ePresent && !present) {
        return fmt::format("{} is not added (use \"{} add\" first)", line.m_Device, line.m_Device);
    }
    if (frames == EFrames::eSetupOnly && m_Frame != 0) {
        return fmt::format("{} {} belongs to frame 0 (the set-up)", line.m_Device, line.m_Event);
    }
    if (frames == EFrames::eFromOne && m_Frame == 0) {
        return fmt::format("{} {} needs a frame from 1", line.m_Device, line.m_Event);
    }
    if (frames == EFrames::eInput && m_Frame == 0) {
        return fmt::format("{} {} needs a frame from 1 (frame 0 only sets up)", line.m_Device, line.m_Event);
    }
    if (count != d_AnyCount && line.m_Values.size() != static_cast<std::size_t>(count)) {
        return fmt::format("{} {} takes {} value(s): {}", line.m_Device, line.m_Event, count, usage);
    }
    if (event == nullptr) {
        // The message is a table field and not a literal, so fmt has to take it as a runtime
        // format string. The explicit {0} and {1} let a message use the event without the device.
        return fmt::format(fmt::runtime(device->m_Unknown), line.m_Device, line.m_Event);
    }
    return (this->*(event->m_Build))(line);
}

// The action runs long after the line is gone, so builders must capture what they need by value.
// In frame 0 the action joins the list of its group and keeps script order only within that group;
// from frame 1 the group is ignored and all actions share one list.
void ReplayParser::Add(Action action, ESetupGroup group) {
    if (m_Frame == 0) {
        m_Setup[static_cast<int>(group)].push_back({0, std::move(action)});
    } else {
        m_Actions.push_back({m_Frame, std::move(action)});
    }
}

// Null means that the device is not added at this point of the script. The parser keeps ownership,
// so the pointer is for use within the current line.
InputDevice* ReplayParser::Prototype(EDevice kind) const {
    auto it = m_Prototypes.find(kind);
    return it != m_Prototypes.end() ? it->second.get() : nullptr;
}

// Builds the parser's own copy of a device, which is consulted for presence and for the names of
// its controls. The layout's factory gets the same description as the replayed device, so a
// keyboard's listed controls exist in both. The remote is made directly, without a layout lookup.
void ReplayParser::Remember(EDevice kind, const InputDeviceDescription& description) {
    const InputLayout* layout =
        kind == EDevice::eRemote ? nullptr : InputSystem::FindLayout(description.m_DeviceClass);
    m_Prototypes[kind] =
        layout != nullptr ? layout->m_Factory(description) : std::make_unique<AftvRemoteDevice>();
}

// --- run ---

ReplayParser::Result ReplayParser::RunScreen(const ReplayLine& line) {
    std::optional<int> width = ParseInt(line.m_Values[0]);
    std::optional<int> height = ParseInt(line.m_Values[1]);
    // Whole numbers up to 100000 convert to float exactly, so the stored size is the written one.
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

// Serves three events. The last branch takes whatever is neither "touch" nor "trackpad", so a
// further event given to this builder would switch the virtual mouse.
ReplayParser::Result ReplayParser::RunSwitch(const ReplayLine& line) {
    std::optional<bool> on = ParseOnOff(line.m_Values[0]);
    if (!on) {
        return fmt::format("\"{}\" is not on or off", line.m_Values[0]);
    }
    Add(
        [event = line.m_Event, on = *on](ReplayState& s) {
            (event == "touch" ? s.m_Touch : event == "trackpad" ? s.m_TrackPad : s.m_VirtualMouseOn) = on;
        },
        ESetupGroup::eSetting);
    return std::nullopt;
}

ReplayParser::Result ReplayParser::RunStep(const ReplayLine& line) {
    std::optional<float> step = ParseFloat(line.m_Values[0]);
    // Zero is refused so that time moves on in each frame. The number is read as a float and then
    // widened, so "0.01" is stored as about 0.0099999998.
    if (!step || *step <= 0.0f || *step > 1.0f) {
        return "step must be a number of seconds above 0 and at most 1";
    }
    Add([step = *step](ReplayState& s) { s.m_Step = static_cast<double>(step); }, ESetupGroup::eSetting);
    return std::nullopt;
}

ReplayParser::Result ReplayParser::RunPoll(const ReplayLine& line) {
    if (line.m_Values.empty()) {
        return "run poll takes at least one logical button";
    }
    std::vector<EJoypadButtons> buttons;
    for (const std::string& name : line.m_Values) {
        std::optional<EJoypadButtons> button = ParseJoypadButton(name);
        if (!button) {
            return fmt::format("\"{}\" is not a logical button (eSelect ... eNameBuilderRandom)", name);
        }
        buttons.push_back(*button);
    }
    // Replaces the list rather than adding to it: with two poll lines the later one holds. One
    // unknown name refuses the whole line.
    Add([buttons](ReplayState& s) { s.m_Poll = buttons; }, ESetupGroup::eSetting);
    return std::nullopt;
}

ReplayParser::Result ReplayParser::RunMouseMode(const ReplayLine& line) {
    static const std::pair<const char*, TouchScreen::EMouseModes> d_Modes[] = {
        {"inactive", TouchScreen::EMouseModes::eInActive},
        {"normal", TouchScreen::EMouseModes::eNormal},
        {"trackpad", TouchScreen::EMouseModes::eTrackPadWithTap},
    };
    for (const auto& [name, mode] : d_Modes) {
        if (line.m_Values[0] == name) {
            // The mode is copied into the action and applied when its frame comes, as the parser
            // has no touch screen to set.
            Add([mode = mode](ReplayState& s) { s.m_TouchScreen->SetMouseMode(mode); });
            return std::nullopt;
        }
    }
    return fmt::format("\"{}\" is not a mouse mode (inactive, normal, trackpad)", line.m_Values[0]);
}

ReplayParser::Result ReplayParser::RunWait(const ReplayLine&) {
    Add([](ReplayState& s) { s.m_TouchScreen->TouchWaitForNoTouches(); });
    return std::nullopt;
}

// ParseLine has already put the frame into m_LastFrame before calling this, so there is no action
// to add.
ReplayParser::Result ReplayParser::RunEnd(const ReplayLine&) {
    return std::nullopt;  // the frame alone makes the run last to it
}

// --- scene ---

ReplayParser::Result ReplayParser::SceneCamera(const ReplayLine& line) {
    const std::vector<std::string>& values = line.m_Values;
    const std::string& name = values[0];
    if (m_CameraNames.count(name) != 0) {
        return fmt::format("camera \"{}\" already exists", name);
    }
    bool ortho = values[1] == "ortho";
    if (!ortho && values[1] != "persp") {
        return fmt::format("\"{}\" is not ortho or persp", values[1]);
    }
    // Starts at the third value, so numbers[0] is the size and numbers[1] to numbers[3] are the
    // position. "Main ortho 5 0 0 -10" gives a half height of 5 at (0, 0, -10).
    std::vector<float> numbers;
    if (auto e = Numbers(values, 2, numbers)) {
        return e;
    }
    // The size has two meanings: half the visible height for ortho, where any positive number will
    // do, and the field of view in degrees for persp, where 180 or more has no valid projection.
    if (numbers[0] <= 0.0f || (!ortho && numbers[0] >= 180.0f)) {
        return ortho ? "the half height must be above 0" : "the field of view must be above 0 and below 180";
    }
    // The name is taken only after all checks have passed. Later lines are checked against this
    // set because the camera itself does not exist until the action runs.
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

ReplayParser::Result ReplayParser::SceneTouchCamera(const ReplayLine& line) {
    const std::vector<std::string>& values = line.m_Values;
    if (values.size() < 2) {
        return "scene touchcamera takes NAME MASK...";
    }
    if (m_CameraNames.count(values[0]) == 0) {
        return fmt::format("no camera \"{}\"", values[0]);
    }
    // Each mask is checked now, so that a mistake is reported with its line and not in the middle
    // of a replay.
    std::vector<std::int32_t> masks;
    for (std::size_t i = 1; i < values.size(); ++i) {
        std::optional<std::int32_t> mask = ParseMask(values[i]);
        if (!mask) {
            return fmt::format("\"{}\" is not a layer mask (a number, 0xHEX or layer=0..31)", values[i]);
        }
        masks.push_back(*mask);
    }
    // The camera is looked up by name when the action runs. The line that creates it came earlier
    // and uses the same default group, so it stands ahead in the same list, in frame 0 too.
    Add([name = values[0], masks](ReplayState& s) {
        s.m_TouchScreen->TouchCameraAdd(s.m_Cameras[name], masks);
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::SceneUntouchCamera(const ReplayLine& line) {
    if (m_CameraNames.count(line.m_Values[0]) == 0) {
        return fmt::format("no camera \"{}\"", line.m_Values[0]);
    }
    // The name stays in m_CameraNames, so the camera can be given to the touch screen again later
    // but cannot be created a second time.
    Add([name = line.m_Values[0]](ReplayState& s) { s.m_TouchScreen->TouchCameraRemove(s.m_Cameras[name]); });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::SceneUntouchCameras(const ReplayLine&) {
    Add([](ReplayState& s) { s.m_TouchScreen->TouchCameraRemoveAll(); });
    return std::nullopt;
}

// Builds both shapes. After the name and the layer, a box has 8 - 2 = 6 numbers (position, then
// size) and a sphere 6 - 2 = 4 (position, then radius). The counts in the event table guarantee
// this, so numbers[5] is read only for a box.
ReplayParser::Result ReplayParser::SceneCollider(const ReplayLine& line) {
    const std::vector<std::string>& values = line.m_Values;
    const bool box = line.m_Event == "box";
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
        // Kept as a handle and not as a bare pointer, because the object may be destroyed during
        // the replay while the name stays in the map.
        s.m_Colliders[name] = Handle<Collider>(collider);
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::SceneButton(const ReplayLine& line) {
    const std::vector<std::string>& values = line.m_Values;
    if (values.empty() || values.size() > 2) {
        return "scene button takes NAME [press|hold]";
    }
    if (m_ColliderNames.count(values[0]) == 0) {
        return fmt::format("no collider \"{}\"", values[0]);
    }
    // Without a second value the button is a press query. Any second word other than "hold" or
    // "press" is refused by the test below.
    bool hold = values.size() == 2 && values[1] == "hold";
    if (values.size() == 2 && !hold && values[1] != "press") {
        return fmt::format("\"{}\" is not press or hold", values[1]);
    }
    // Each line appends a query, so naming the same collider twice, for instance once as press and
    // once as hold, gives two entries in script order.
    Add([query = ButtonQuery{values[0], hold}](ReplayState& s) { s.m_Buttons.push_back(query); });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::SceneDestroy(const ReplayLine& line) {
    if (m_ColliderNames.count(line.m_Values[0]) == 0) {
        return fmt::format("no collider \"{}\"", line.m_Values[0]);
    }
    Add([name = line.m_Values[0]](ReplayState& s) {
        // Whether the collider still exists is known only at this moment. The name is not released
        // at parsing, so a second destroy line passes the checks and is left to this test, and the
        // name cannot be used for a new collider.
        if (Collider* collider = s.m_Colliders[name].Get()) {
            s.m_World.DestroyImmediate(collider->GetSceneObject());
        }
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::SceneArea(const ReplayLine& line) {
    std::vector<float> numbers;
    if (auto e = Numbers(line.m_Values, 0, numbers)) {
        return e;
    }
    // The touch screen chooses the handle when the action runs, so the parser cannot know it. The
    // handles are collected in m_Areas in the order in which the areas were added.
    Add([numbers](ReplayState& s) {
        s.m_Areas.push_back(
            s.m_TouchScreen->TouchScreenAreaAdd({numbers[0], numbers[1], numbers[2], numbers[3]}));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::SceneRemoveArea(const ReplayLine& line) {
    // Only the form of the handle can be checked here, as areas get their handles during the
    // replay.
    std::optional<int> handle = ParseInt(line.m_Values[0]);
    if (!handle) {
        return fmt::format("\"{}\" is not a whole number", line.m_Values[0]);
    }
    // Removing a handle that names no area is allowed: the front end ignores it.
    Add([handle = *handle](ReplayState& s) {
        s.m_TouchScreen->TouchScreenAreaRemove(handle);
        std::erase(s.m_Areas, handle);
    });
    return std::nullopt;
}

// --- touch and native keys ---

ReplayParser::Result ReplayParser::TouchCancel(const ReplayLine& line) {
    std::optional<int> finger = ParseInt(line.m_Values[0]);
    if (!finger) {
        return fmt::format("finger \"{}\" is not a whole number", line.m_Values[0]);
    }
    // A cancel carries no position, so an empty one is sent. The finger may be any whole number;
    // the parser does not check that it is down.
    Add([id = IdOf(line), finger = *finger](ReplayState& s) {
        s.Input(InputEvent::Touch(id, finger, ETouchPhase::eCanceled, {}));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::TouchPhase(const ReplayLine& line) {
    // The table sends only down, move and up here, so what is neither of the first two is a lift.
    // Another touch event given to this builder would also end the touch.
    const ETouchPhase phase = line.m_Event == "down"   ? ETouchPhase::eBegan
                              : line.m_Event == "move" ? ETouchPhase::eMoved
                                                       : ETouchPhase::eEnded;
    std::optional<int> finger = ParseInt(line.m_Values[0]);
    if (!finger) {
        return fmt::format("finger \"{}\" is not a whole number", line.m_Values[0]);
    }
    std::vector<float> numbers;
    // Starts after the finger: "0 400 300" gives finger 0 and the numbers 400 and 300, the x and y
    // of the touch.
    if (auto e = Numbers(line.m_Values, 1, numbers)) {
        return e;
    }
    Add([id = IdOf(line), finger = *finger, phase, numbers](ReplayState& s) {
        s.Input(InputEvent::Touch(id, finger, phase, {numbers[0], numbers[1]}));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::NativeKey(const ReplayLine& line) {
    std::optional<int> code = ParseInt(line.m_Values[0]);
    if (!code) {
        return FindDevice("native")->m_Unknown;
    }
    Add([down = line.m_Event == "down", code = *code](ReplayState& s) {
        // Removing the code first keeps it at most once in the held list. After down 4, down 4, up
        // 4 the held list goes from one entry to one entry to none, while m_NativeThisFrame
        // receives the 4 at each down and is untouched by the up.
        std::erase(s.m_NativeHeld, code);
        if (down) {
            s.m_NativeHeld.push_back(code);
            s.m_NativeThisFrame.push_back(code);
        }
    });
    return std::nullopt;
}

// --- devices ---

ReplayParser::Result ReplayParser::DeviceAdd(const ReplayLine& line) {
    const EDevice kind = KindOf(line);
    // The count is left open in the table because a keyboard and a joystick may list their
    // controls; the other kinds must come without values.
    if (!line.m_Values.empty() && kind != EDevice::eKeyboard && kind != EDevice::eJoystick) {
        return fmt::format("{} add takes no values", line.m_Device);
    }
    InputDeviceDescription description = Describe(kind, line.m_Values);
    // Done while parsing, so that the lines that follow see the device as added. The event that
    // adds it in the replay waits for its frame.
    Remember(kind, description);
    Add([description, id = IdOf(line)](ReplayState& s) { s.Input(InputEvent::DeviceAdded(description, id)); },
        ESetupGroup::eDevice);
    return std::nullopt;
}

ReplayParser::Result ReplayParser::DeviceRemove(const ReplayLine& line) {
    // The parser's record changes at once, for the lines that follow, and the removal itself waits
    // for its frame. Both are needed to keep the two in step.
    Forget(KindOf(line));
    Add([id = IdOf(line)](ReplayState& s) { s.Input(InputEvent::DeviceRemoved(id)); }, ESetupGroup::eDevice);
    return std::nullopt;
}

ReplayParser::Result ReplayParser::DeviceButton(const ReplayLine& line) {
    // The prototype cannot be null, because each row that leads here demands a device already
    // added. Asking for a ButtonControl also refuses a control that exists but is of another type.
    if (Prototype(KindOf(line))->TryGetChildControl<ButtonControl>(line.m_Values[0]) == nullptr) {
        return fmt::format("{} has no button \"{}\"", line.m_Device, line.m_Values[0]);
    }
    Add([id = IdOf(line), control = line.m_Values[0], down = line.m_Event == "down"](ReplayState& s) {
        s.Input(InputEvent::Button(id, control, down));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::GamepadSet(const ReplayLine& line) {
    const std::vector<std::string>& values = line.m_Values;
    std::optional<float> value = ParseFloat(values[1]);
    // Any type of control will do here, unlike in DeviceButton, and the value has no range check.
    // One message covers both mistakes and quotes both words.
    if (Prototype(KindOf(line))->TryGetChildControl(values[0]) == nullptr || !value) {
        return fmt::format("gamepad set needs a control and a number (\"{}\" \"{}\")", values[0], values[1]);
    }
    Add([id = IdOf(line), control = values[0], value = *value](ReplayState& s) {
        s.Input(InputEvent::Control(id, control, value));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::DeviceStick(const ReplayLine& line) {
    // A gamepad names the stick; a joystick has the one.
    const bool gamepad = KindOf(line) == EDevice::eGamepad;
    // For "gamepad stick leftStick 0.5 -1" the numbers start at index 1, for "joystick stick 0.5
    // -1" at index 0. The table's counts of 3 and 2 leave two numbers in both cases.
    const std::size_t first = gamepad ? 1 : 0;
    const std::string control = gamepad ? line.m_Values[0] : "stick";
    if (Prototype(KindOf(line))->TryGetChildControl<StickControl>(control) == nullptr) {
        return fmt::format("{} has no stick \"{}\"", line.m_Device, control);
    }
    std::vector<float> numbers;
    if (auto e = Numbers(line.m_Values, first, numbers)) {
        return e;
    }
    Add([id = IdOf(line), control, numbers](ReplayState& s) {
        s.Input(InputEvent::Stick(id, control, {numbers[0], numbers[1]}));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::MouseMove(const ReplayLine& line) {
    std::vector<float> numbers;
    if (auto e = Numbers(line.m_Values, 0, numbers)) {
        return e;
    }
    Add([id = IdOf(line), numbers](ReplayState& s) {
        s.Input(InputEvent::Pointer(id, {numbers[0], numbers[1]}));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::MouseButton(const ReplayLine& line) {
    Add([id = IdOf(line), down = line.m_Event == "down"](ReplayState& s) {
        s.Input(InputEvent::Button(id, "leftButton", down));
    });
    return std::nullopt;
}

// Acts on the same control as MouseButton but sends a number instead of down or up, so a script
// can give the button a value in between.
ReplayParser::Result ReplayParser::MouseValue(const ReplayLine& line) {
    std::vector<float> numbers;
    if (auto e = Numbers(line.m_Values, 0, numbers)) {
        return e;
    }
    Add([id = IdOf(line), v = numbers[0]](ReplayState& s) {
        s.Input(InputEvent::Control(id, "leftButton", v));
    });
    return std::nullopt;
}

ReplayParser::Result ReplayParser::MouseScroll(const ReplayLine& line) {
    std::vector<float> numbers;
    if (auto e = Numbers(line.m_Values, 0, numbers)) {
        return e;
    }
    Add([id = IdOf(line), notches = numbers[0]](ReplayState& s) {
        // The script counts in wheel notches and the event in scroll units, hence the factor: 2
        // notches send twice the constant, and a negative number scrolls the other way. Only the
        // vertical part is set.
        s.Input(InputEvent::Scroll(id, {0.0f, notches * Mouse::d_ScrollUnitsPerNotch}));
    });
    return std::nullopt;
}

}  // namespace zp::tool::input_replay
