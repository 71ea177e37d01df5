// `zanthpool input-replay FILE`: plays a table of timed input events through the headless input
// model, the joypad manager, the virtual mouse and the touch screen front end, with a small scene
// of cameras and colliders described in the same file, and prints what the game would see each
// frame: the pointer slots, the clicks on the named buttons, the touch areas, both gestures, the
// wait for no touches, the virtual mouse and the logical joypad buttons. Runs on a fixed-step
// clock, so the same file always prints the same lines. A bad line stops the run before any
// frame with its line number and exit code 2.
#include "Commands.h"

#include "InputReplayScript.h"

#include "platform/codec/PrintableText.h"

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace zp::tool {
namespace {

using namespace input_replay;

// Run reads and parses the whole script first, and only a clean parse reaches Replay, which builds
// one ReplayState and lets the parsed actions fill it. Setup actions run in three groups
// (settings, devices, scene), each once the objects it may need exist; the timed actions then run
// frame by frame, and PrintFrame reports the state after each frame's ticks. The input system,
// clock, screen and native key lists are process-wide, so Replay sets them before the first frame
// and puts them back at the end.
std::string Pair(const Vector2& v, const char* format = "{:.4f}") {
    return fmt::format("({},{})", fmt::format(fmt::runtime(format), v.x),
                       fmt::format(fmt::runtime(format), v.y));
}

// Needs m_TouchScreen and m_Joypad already built, since both are dereferenced unchecked; only the
// virtual mouse may be absent. A section with nothing to show still prints its line with "-",
// except the virtual mouse's, which is left out.
void PrintFrame(ReplayState& s, std::ostream& out) {
    TouchScreen& screen = *s.m_TouchScreen;
    out << fmt::format("frame {} time={:.6f}\n", Time::GetFrameCount(), Time::GetTime());

    std::string slots;
    const auto& list = screen.GetMouseTouches().GetSlots();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const MouseTouch& slot = list[i];
        slots += fmt::format(" {}:", i);
        if (!slot.IsActive()) {
            // An inactive slot can still carry a zoom: with zoomDelta 0.25 slot 2 prints "
            // 2:-zoom=0.250", otherwise just " 2:-".
            slots += slot.zoomDelta != 0.0f ? fmt::format("-zoom={:.3f}", slot.zoomDelta) : "-";
            continue;
        }
        slots += fmt::format("{}{}[{}", MouseTouch::GetPhaseName(slot.phase), Pair(slot.position, "{:.1f}"),
                             MouseTouch::GetTypeName(slot.touchType));
        if (slot.touchType == MouseTouch::ETouchType::eTouchScreen) {
            slots += fmt::format("#{}", slot.fingerId);
        }
        if (slot.zoomDelta != 0.0f) {
            slots += fmt::format(",zoom={:.3f}", slot.zoomDelta);
        }
        slots += "]";
    }
    out << "  slots" << slots << "\n";

    std::string areas;
    for (std::int32_t handle : s.m_Areas) {
        const TouchScreen::TouchScreenInfo& info = screen.TouchScreenGetInfo(handle);
        areas += fmt::format(" {}:{}", handle, MouseTouch::GetPhaseName(info.phase));
        areas += info.IsUntouched() ? "(untouched)" : Pair(info.position, "{:.1f}");
    }
    out << "  areas" << (areas.empty() ? " -" : areas) << "\n";

    TouchScreen::SingleTouchInfo single;
    TouchScreen::ESingleTouchModes singleMode = screen.SingleTouchGetCurrentMode(single);
    out << "  single " << TouchScreen::GetSingleTouchModeName(singleMode);
    if (singleMode != TouchScreen::ESingleTouchModes::eSingleTouch_Inactive) {
        out << " pos=" << Pair(single.Position) << " delta=" << Pair(single.SingleFingerDragDelta);
    }
    out << "\n";

    TouchScreen::MultiTouchInfo multi;
    TouchScreen::EMultiTouchModes multiMode = screen.MultiTouchGetCurrentMode(multi);
    out << "  multi " << TouchScreen::GetMultiTouchModeName(multiMode);
    // The other modes print their name alone; centre, drag and gap appear only while the gesture
    // begins or runs.
    if (multiMode == TouchScreen::EMultiTouchModes::eMultiTouch_Began ||
        multiMode == TouchScreen::EMultiTouchModes::eMultiTouch_Running) {
        out << fmt::format(" centre={} drag={} gap={:.4f} gapDelta={:.4f}", Pair(multi.m_CentrePos),
                           Pair(multi.TwoFingerDragDelta), multi.Gap, multi.GapDelta);
    }
    out << "\n";

    std::string clicks;
    for (const ButtonQuery& query : s.m_Buttons) {
        // Resolved by name again each frame; a null collider drops the query from this frame's
        // line instead of ending the run.
        const Collider* collider = s.m_Colliders[query.m_Name].Get();
        if (collider == nullptr) {
            continue;
        }
        // A hold query passes false, true, false and a plain one true, true, true. One query may
        // add several entries, one for each click returned.
        for (const auto& click : screen.MouseButtonClicked(collider, 0, !query.m_Hold, true, !query.m_Hold)) {
            clicks += fmt::format(" {}(x={:.3f},y={:.3f},z={:.3f},mask={})", query.m_Name, click.xFrac,
                                  click.yFrac, click.zFrac, click.layerMask);
        }
    }
    out << "  clicks" << (clicks.empty() ? " -" : clicks) << "\n";

    out << "  wait " << screen.GetWaitingForNoTouchesCount() << "\n";

    if (s.m_VirtualMouse != nullptr) {
        const VirtualMouseComponent& mouse = *s.m_VirtualMouse;
        Vector3 frac = mouse.GetMousePosFrac();
        out << fmt::format("  vmouse {} pos={} frac={} speed={:.4f}\n",
                           VirtualMouseComponent::GetStateName(mouse.GetState()),
                           Pair(mouse.GetVirtualMousePos()), Pair({frac.x, frac.y}),
                           mouse.GetMouseStepPerSecondCurrent());
    }

    std::string buttons;
    for (EJoypadButtons button : s.m_Poll) {
        JoypadManager::EDeviceTypes type = JoypadManager::EDeviceTypes::eNone;
        if (s.m_Joypad->CheckJoypadButtonPressed(button, type)) {
            buttons += fmt::format(" {}:{}", JoypadManager::GetButtonName(button),
                                   JoypadManager::GetDeviceTypeName(type));
        }
    }
    out << "  joypad" << (buttons.empty() ? " -" : buttons) << "\n";
}

int Replay(const ReplayParser& parser, std::ostream& out) {
    auto state = std::make_unique<ReplayState>();
    ReplayState& s = *state;
    // Starts at 1, so the button with value 0 is never polled. The order of m_Poll is also the
    // order of the names on the joypad line.
    for (int i = 1; i < JoypadManager::d_JoypadButtonCount; ++i) {
        s.m_Poll.push_back(static_cast<EJoypadButtons>(i));
    }
    InputSystem::Reset();
    AftvRemoteDevice::Initialize();
    // These are pointers into the state, so the lists must outlive their use by the device class;
    // the teardown detaches them before the state goes.
    AftvRemoteDevice::SetNativeKeyLists(&s.m_NativeHeld, &s.m_NativeThisFrame);
    // Settings come first because the lines below read the size, step and touch flags once; a
    // later change to those fields would not reach the screen or clock set up here.
    for (const TimedAction& action : parser.GetSetup(ESetupGroup::eSetting)) {
        action.m_Action(s);
    }
    Screen::ResetToDefaults();
    // The cast drops any fraction, while the touch screen below gets the unrounded values: a
    // height of 1080.5 gives 1080 here and 1080.5 there.
    Screen::SetResolution(static_cast<int>(s.m_Width), static_cast<int>(s.m_Height));
    Time::Reset(std::make_unique<FixedStepClock>(s.m_Step));
    s.m_Host.SetDeviceSupportsTouch(s.m_Touch, s.m_TrackPad);
    InputSystem::AddDevice({"Headless", "Touchscreen", "Replay Screen", {}},
                           static_cast<int>(EDevice::eTouch));
    s.m_Joypad = std::make_unique<JoypadManager>();
    s.m_Host.SetJoypadManager(s.m_Joypad.get());
    for (const TimedAction& action : parser.GetSetup(ESetupGroup::eDevice)) {
        action.m_Action(s);
    }
    // Created before the touch screen, so the host already knows the mouse when the touch screen
    // receives it. When off, m_VirtualMouse stays null, which the frame loop and PrintFrame test.
    if (s.m_VirtualMouseOn) {
        SceneObject& object = s.m_World.CreateObject("VirtualMouse");
        s.m_VirtualMouse = &object.AddComponent<VirtualMouseComponent>(&s.m_Host);
        s.m_VirtualMouse->TurnOnOffManually(true);
        s.m_Host.SetVirtualMouse(s.m_VirtualMouse);
    }
    s.m_TouchScreen = std::make_unique<TouchScreen>(s.m_Width, s.m_Height, s.m_Host);
    // Scene actions wait until the touch screen exists, so they can work on it through the state.
    for (const TimedAction& action : parser.GetSetup(ESetupGroup::eScene)) {
        action.m_Action(s);
    }
    s.m_Started = true;

    // A cursor that only moves forward, so actions must be sorted by frame, starting at 1 or
    // later. With frames 1, 1, 3, frame 1 runs two actions, frame 2 none and frame 3 one; an entry
    // for a frame already passed would hold back all after it.
    std::size_t next = 0;
    const auto& actions = parser.GetActions();
    for (int frame = 1; frame <= parser.GetLastFrame(); ++frame) {
        Time::BeginFrame();
        // Only the this-frame list is emptied, before the actions can add to it; m_NativeHeld
        // carries over between frames.
        s.m_NativeThisFrame.clear();
        while (next < actions.size() && actions[next].m_Frame == frame) {
            actions[next].m_Action(s);
            ++next;
        }
        // Updating after the actions lets their input count in this same frame. The joypad,
        // virtual mouse and touch screen then tick in that order, and printing comes last.
        InputSystem::Update();
        s.m_Joypad->Tick();
        if (s.m_VirtualMouse != nullptr) {
            s.m_VirtualMouse->Tick();
        }
        s.m_TouchScreen->Tick(Time::GetDeltaTime());
        PrintFrame(s, out);
    }
    out << fmt::format("frames {}\n", parser.GetLastFrame());
    // Rejected events are reported but do not change the exit code, which stays 0.
    std::uint64_t rejected = InputSystem::GetRejectedEventCount();
    if (rejected > 0) {
        out << fmt::format("rejected events {} (last: {})\n", rejected, InputSystem::GetLastRejection());
    }

    // The touch screen goes first, while the host it was given still exists, and the key lists are
    // detached before the state holding them is destroyed. After state.reset() the reference s
    // must not be used.
    s.m_TouchScreen.reset();
    AftvRemoteDevice::UseEngineNativeKeyLists();
    state.reset();
    InputSystem::Reset();
    Time::Reset();
    Screen::ResetToDefaults();
    return 0;
}

struct ReplayOptions {
    std::string m_File;
};

int Run(const ReplayOptions& options) {
    const std::string shownFile = PrintableText::Of(options.m_File, 200);
    const ScriptFile file = ReadScriptFile(options.m_File, "replay file");
    // Tests whether there is text, not its length; the exit code is the reader's own.
    if (!file.m_Text) {
        std::cerr << "zanthpool input-replay: " << file.m_Problem << "\n";
        return file.m_ExitCode;
    }
    const std::string& text = *file.m_Text;
    std::istringstream in(text);
    ReplayParser parser;
    if (std::optional<ParseError> parseError = parser.Parse(in)) {
        // The message quotes the file's words: escaped and cut, so the terminal sees one short line.
        std::cerr << fmt::format("zanthpool input-replay: {}:{}: {}\n", shownFile, parseError->m_Line,
                                 PrintableText::Of(parseError->m_Message, 300));
        return 2;
    }
    return Replay(parser, std::cout);
}

}  // namespace

// Only registers the command; the returned function must run after the command line is parsed. It
// shares ownership of the options, so the string that parsing writes into stays alive until Run
// reads it.
std::function<int()> SetUpInputReplay(CLI::App& app) {
    auto options = std::make_shared<ReplayOptions>();
    CLI::App* command = app.add_subcommand(
        "input-replay",
        "Play a table of timed input events headless and print the clicks, areas, gestures, "
        "virtual mouse and joypad buttons of every frame");
    command->add_option("FILE", options->m_File, "The replay file")->required();
    command->footer(d_FormatHelp);
    return [options] { return Run(*options); };
}

}  // namespace zp::tool
