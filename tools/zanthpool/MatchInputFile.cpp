#include "MatchInputFile.h"

#include "platform/codec/PrintableText.h"

#include <fmt/format.h>

#include <sstream>
#include <string_view>

namespace zp::tool {

namespace {

using namespace input_replay;

// The run settings of `input-replay` that a match has its own answer to, and why.
struct RefusedRun {
    const char* m_Event;
    const char* m_Reason;
};
constexpr RefusedRun d_RefusedRuns[] = {
    {"touch", "whether the device has a touch screen is the game's own"},
    {"trackpad", "whether the device has a track pad is the game's own"},
    {"step", "a match runs at 60 frames a second"},
    {"virtualmouse", "the root object has its own virtual mouse"},
    {"poll", "the match reads the logical buttons it needs itself"},
    {"mousemode", "the mouse mode is the game's setting"},
    {"wait", "the game's widgets wait for no touches themselves"},
};

// Why a line has no place in a match, or nothing when it has.
std::optional<std::string> Refusal(const std::vector<std::string>& words) {
    if (words.size() < 3) {
        return std::nullopt;  // the parser says what a line needs
    }
    const std::string& device = words[1];
    const std::string& event = words[2];
    if (device == "scene") {
        return fmt::format(
            "\"scene {}\" builds input-replay's own scene; a match has its own (the display's cameras and "
            "buttons), so an input file for it holds device lines only",
            event);
    }
    if (device != "run") {
        return std::nullopt;
    }
    for (const RefusedRun& refused : d_RefusedRuns) {
        if (event == refused.m_Event) {
            return fmt::format("\"run {}\" makes no sense in a match: {} (it keeps \"run screen\" and \"run end\")",
                               event, refused.m_Reason);
        }
    }
    return std::nullopt;
}

}  // namespace

MatchInputFile::MatchInputFile() : m_State(std::make_unique<ReplayState>()) {}

MatchInputFile::~MatchInputFile() {
    if (m_Started) {
        Stop();
    }
}

MatchInputFile::Loaded MatchInputFile::Load(const std::string& path) {
    const ScriptFile file = ReadScriptFile(path, "replay file");
    if (!file.m_Text) {
        return {nullptr, file.m_Problem, file.m_ExitCode};
    }
    return FromText(*file.m_Text, PrintableText::Of(path, 200));
}

MatchInputFile::Loaded MatchInputFile::FromText(const std::string& text, const std::string& shownName) {
    // The refused lines are found in a pass of their own, so the parser stays the one of
    // `input-replay`; the first bad line of either pass is the one reported.
    std::optional<ParseError> refused;
    bool namesScreen = false;
    bool touches = false;
    {
        std::istringstream in(text);
        refused = ForEachScriptLine(in, [&](int, const std::vector<std::string>& words) {
            if (words.size() >= 3) {
                namesScreen = namesScreen || (words[1] == "run" && words[2] == "screen");
                touches = touches || words[1] == "touch";
            }
            return Refusal(words);
        });
    }
    std::unique_ptr<MatchInputFile> file(new MatchInputFile());
    std::istringstream in(text);
    std::optional<ParseError> bad = file->m_Parser.Parse(in);
    if (refused && (!bad || refused->m_Line <= bad->m_Line)) {
        bad = refused;
    }
    if (bad) {
        return {nullptr,
                fmt::format("{}:{}: {}", shownName, bad->m_Line, PrintableText::Of(bad->m_Message, 300)), 2};
    }
    ReplayState& state = *file->m_State;
    for (const TimedAction& action : file->m_Parser.GetSetup(ESetupGroup::eSetting)) {
        action.m_Action(state);
    }
    if (namesScreen) {
        file->m_ScreenSize = std::make_pair(static_cast<int>(state.m_Width), static_cast<int>(state.m_Height));
    }
    // The file's touch screen is there only for a file that touches it.
    state.m_Touch = touches;
    return {std::move(file), std::string(), 0};
}

void MatchInputFile::Start() {
    ReplayState& state = *m_State;
    m_RejectedAtStart = InputSystem::GetRejectedEventCount();
    AftvRemoteDevice::SetNativeKeyLists(&state.m_NativeHeld, &state.m_NativeThisFrame);
    if (state.m_Touch) {
        InputSystem::AddDevice({"Headless", "Touchscreen", "Replay Screen", {}},
                               static_cast<int>(EDevice::eTouch));
    }
    for (const TimedAction& action : m_Parser.GetSetup(ESetupGroup::eDevice)) {
        action.m_Action(state);
    }
    // From here on every event goes through the queue, read by the input system at its frame.
    state.m_Started = true;
    m_Started = true;
}

void MatchInputFile::Feed(int frame) {
    ReplayState& state = *m_State;
    state.m_NativeThisFrame.clear();
    const std::vector<TimedAction>& actions = m_Parser.GetActions();
    while (m_Next < actions.size() && actions[m_Next].m_Frame <= frame) {
        actions[m_Next].m_Action(state);
        ++m_Next;
    }
}

void MatchInputFile::Stop() {
    AftvRemoteDevice::UseEngineNativeKeyLists();
    m_Started = false;
}

std::uint64_t MatchInputFile::GetRejectedEventCount() const {
    return InputSystem::GetRejectedEventCount() - m_RejectedAtStart;
}

}  // namespace zp::tool
