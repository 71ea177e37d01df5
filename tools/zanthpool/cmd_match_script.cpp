// `zanthpool match --script FILE`: a whole match of a person (seat 0) against the computer (seat 1),
// played headless through the scene flow, the person's side driven by a script of timed head-up
// display commands, presses, pop-up buttons and slider moves. It prints JSON lines (the scenes,
// the controller's states, each script line as it runs, each visit's end) and the return record,
// and exits 0 once the match is back in the front end.
#include "Commands.h"
#include "InputReplayScript.h"
#include "JsonLine.h"
#include "MatchSceneFlow.h"
#include "cmd_match_cpu.h"
#include "cmd_sim_shot_judge.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"
#include "platform/codec/PrintableText.h"
#include "platform/log/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"
#include "ui/popups/MessagePopUp.h"

#include <fmt/format.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zp::tool {
namespace {

using EGameTypes = GameAITypes::EGameTypes;
using S = GameController::EGameControllerStates;

constexpr double d_FrameSeconds = 1.0 / 60.0;
// Game time a scripted match may take before the run gives up.
constexpr double d_MaxMatchSeconds = 7200.0;
// How long one line may wait for its condition.
constexpr double d_MaxWaitSeconds = 1800.0;

constexpr const char* d_ScriptHelp =
    R"(Match script (--script FILE): one item per line, words separated by blanks; '#' starts a
comment. Seat 0 is a person driven by the script, seat 1 the computer. Set-up lines come first:
  game 8Ball|8BallUPA|Battle|9Ball|10Ball   the game (default 9Ball)
  seed W,Z                     the shared random seed (default 1,2)
  rank N                       the computer's rank, 1 (weakest) to 9 (default 1)
  frames N                     racks to win the match, 1 to 9 (default 1)
  autook on|off                press OK on the match's own messages (default on)
Then timed lines, run in order: WHEN ACTION [VALUES...]. WHEN is +S (S seconds of game time after
the previous line), turn+S (S seconds after the person's next turn at the table begins, or at once
when it is under way) or popup+S (S seconds after a pop-up with buttons is on screen); "turn" and
"popup" alone mean +0.
  hud KEY VALUE                post the display's one-shot command KEY (e.g. hud HudBallPressed 9,
                               hud NewPocketToAimAt eFootLeft, hud ManualAimActive True)
  press shoot|view|chalk|settings|push|handback [X Y]   tap a display button (X Y: where on
                               the shoot button's ball face, fractions)
  shoot POWER TIPX TIPY        tap the shoot button at the tip position, then again when the
                               power bar reaches POWER (fractions)
  rack N                       tap slot N of the display's ball rack
  pocket NAME                  tap a pocket (FootLeft ... HeadRight) in the plan view
  fanout NAME                  a settings button: ButtonSFXVol, ButtonMusicVol or ButtonExit
  popup BUTTON                 press a button of the pop-up on screen (PopupButtonOK, ...)
  slider NAME FRAC start|held|released   move a slider of the pop-up on screen
  grab                         pick up the cue ball in hand
  drag XF ZF                   hold the picked-up ball over (XF across, ZF along) the table for
                               one frame; three frames without a drag put it down
A line that cannot run (no such button showing, nothing to pick up) ends the run with exit 1.
The run ends when the match is back in the front end: exit 0, with the return record printed as
{"return":{"code":...}}; exit 1 when it does not end within 2 hours of game time; exit 2 for a
bad script, reported as FILE:LINE: message.)";

enum class EWhen { eAfterPrevious, eTurn, ePopUp };

struct ScriptLine {
    int m_Line = 0;
    EWhen m_When = EWhen::eAfterPrevious;
    double m_Delay = 0.0;
    std::string m_Action;
    std::vector<std::string> m_Values;
    std::string m_Text;
};

struct MatchScript {
    EGameTypes m_Game = EGameTypes::e9Ball;
    RandomSimple::RandomSimpleSeed m_Seed{1u, 2u};
    int m_Rank = 1;
    int m_Frames = 1;
    bool m_AutoOk = true;
    std::vector<ScriptLine> m_Lines;
};

struct ActionRow {
    const char* m_Name;
    int m_MinValues;
    int m_MaxValues;
    const char* m_Usage;
};

constexpr ActionRow d_Actions[] = {
    {"hud", 2, 2, "KEY VALUE"},
    {"press", 1, 3, "shoot|view|chalk|settings|push|handback [X Y]"},
    {"shoot", 3, 3, "POWER TIPX TIPY"},
    {"rack", 1, 1, "N"},
    {"pocket", 1, 1, "FootLeft|FootRight|MiddleLeft|MiddleRight|HeadLeft|HeadRight"},
    {"fanout", 1, 1, "ButtonSFXVol|ButtonMusicVol|ButtonExit"},
    {"popup", 1, 1, "BUTTON"},
    {"slider", 3, 3, "NAME FRAC start|held|released"},
    {"grab", 0, 0, "(no values)"},
    {"drag", 2, 2, "XF ZF"},
};

std::optional<Hud::EButtons> ButtonNamed(const std::string& name) {
    static constexpr std::pair<const char*, Hud::EButtons> d_Buttons[] = {
        {"shoot", Hud::EButtons::eShoot}, {"view", Hud::EButtons::eViewToggle},
        {"chalk", Hud::EButtons::eChalk}, {"settings", Hud::EButtons::eSettings},
        {"push", Hud::EButtons::ePush},   {"handback", Hud::EButtons::eHandControlBack},
    };
    for (const auto& [text, button] : d_Buttons) {
        if (name == text) {
            return button;
        }
    }
    return std::nullopt;
}

std::optional<ESliderGrabStatus> GrabNamed(const std::string& name) {
    if (name == "start") {
        return ESliderGrabStatus::eGrab_Start;
    }
    if (name == "held") {
        return ESliderGrabStatus::eGrab_Held;
    }
    if (name == "released") {
        return ESliderGrabStatus::eGrab_Released;
    }
    return std::nullopt;
}

std::optional<float> Fraction(const std::string& text) {
    const std::optional<float> value = input_replay::ParseFloat(text);
    return value && *value >= 0.0f && *value <= 1.0f ? value : std::nullopt;
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

class ScriptParser {
public:
    std::optional<input_replay::ParseError> Parse(std::istream& in) {
        return input_replay::ForEachScriptLine(in, [this](int number, const std::vector<std::string>& words) {
            m_Line = number;
            return ParseLine(words);
        });
    }
    MatchScript& Script() { return m_Script; }

private:
    std::optional<std::string> ParseLine(const std::vector<std::string>& words) {
        if (IsSetup(words[0])) {
            if (!m_Script.m_Lines.empty()) {
                return fmt::format("\"{}\" is a set-up line: it must come before the first timed line",
                                   words[0]);
            }
            return ParseSetup(words);
        }
        return ParseTimed(words);
    }

    static bool IsSetup(const std::string& word) {
        return word == "game" || word == "seed" || word == "rank" || word == "frames" || word == "autook";
    }

    std::optional<std::string> ParseSetup(const std::vector<std::string>& words) {
        if (words.size() != 2) {
            return fmt::format("{} takes one value", words[0]);
        }
        const std::string& value = words[1];
        if (words[0] == "game") {
            const auto game = SimShotJudge::GameTypeFromString(value);
            if (!game) {
                return fmt::format("unknown game \"{}\" (use 8Ball, 8BallUPA, Battle, 9Ball or 10Ball)",
                                   value);
            }
            m_Script.m_Game = *game;
        } else if (words[0] == "seed") {
            const std::optional<RandomSimple::RandomSimpleSeed> seed = ParseMatchSeedText(value);
            if (!seed) {
                return fmt::format("seed expects two unsigned 32-bit numbers W,Z, got \"{}\"", value);
            }
            m_Script.m_Seed = *seed;
        } else if (words[0] == "rank" || words[0] == "frames") {
            const std::optional<int> n = input_replay::ParseInt(value);
            if (!n || *n < 1 || *n > 9) {
                return fmt::format("{} is a whole number from 1 to 9, got \"{}\"", words[0], value);
            }
            (words[0] == "rank" ? m_Script.m_Rank : m_Script.m_Frames) = *n;
        } else {
            if (value != "on" && value != "off") {
                return fmt::format("autook is on or off, got \"{}\"", value);
            }
            m_Script.m_AutoOk = value == "on";
        }
        return std::nullopt;
    }

    std::optional<std::string> ParseTimed(const std::vector<std::string>& words) {
        ScriptLine line;
        line.m_Line = m_Line;
        line.m_Text = Join(words);
        std::string when = words[0];
        std::string delay;
        if (when.rfind("turn", 0) == 0) {
            line.m_When = EWhen::eTurn;
            delay = when.substr(4);
        } else if (when.rfind("popup", 0) == 0) {
            line.m_When = EWhen::ePopUp;
            delay = when.substr(5);
        } else if (when.rfind('+', 0) == 0) {
            delay = when;
        } else {
            return fmt::format("\"{}\" is neither a set-up item nor a time (+S, turn+S or popup+S)", when);
        }
        if (!delay.empty()) {
            const std::optional<float> seconds =
                delay.front() == '+' ? input_replay::ParseFloat(delay.substr(1)) : std::nullopt;
            if (!seconds || *seconds < 0.0f || *seconds > d_MaxWaitSeconds) {
                return fmt::format("\"{}\": the delay is +S with S seconds from 0 to {}", when,
                                   d_MaxWaitSeconds);
            }
            line.m_Delay = *seconds;
        }
        if (words.size() < 2) {
            return "a timed line needs an action after its time";
        }
        line.m_Action = words[1];
        line.m_Values.assign(words.begin() + 2, words.end());
        const ActionRow* row = nullptr;
        for (const ActionRow& candidate : d_Actions) {
            if (line.m_Action == candidate.m_Name) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            return fmt::format(
                "unknown action \"{}\" (use hud, press, shoot, rack, pocket, fanout, popup, "
                "slider, grab or drag)",
                line.m_Action);
        }
        const auto count = static_cast<int>(line.m_Values.size());
        if (count < row->m_MinValues || count > row->m_MaxValues) {
            return fmt::format("{} takes {}", row->m_Name, row->m_Usage);
        }
        if (std::optional<std::string> problem = CheckValues(line)) {
            return problem;
        }
        m_Script.m_Lines.push_back(std::move(line));
        return std::nullopt;
    }

    static std::optional<std::string> CheckValues(const ScriptLine& line) {
        const std::vector<std::string>& v = line.m_Values;
        const std::string& a = line.m_Action;
        if (a == "press") {
            if (!ButtonNamed(v[0])) {
                return fmt::format(
                    "unknown button \"{}\" (use shoot, view, chalk, settings, push or handback)", v[0]);
            }
            if (v.size() == 2) {
                return "press takes X and Y together, or neither";
            }
            if (v.size() == 3 && (!Fraction(v[1]) || !Fraction(v[2]))) {
                return "press: X and Y are fractions from 0 to 1";
            }
        } else if (a == "shoot") {
            for (const std::string& value : v) {
                if (!Fraction(value)) {
                    return fmt::format("shoot: \"{}\" is not a fraction from 0 to 1", value);
                }
            }
            if (*Fraction(v[0]) <= 0.0f) {
                return "shoot: the power must be above 0";
            }
        } else if (a == "rack") {
            const std::optional<int> n = input_replay::ParseInt(v[0]);
            if (!n || *n < 1 || *n > 15) {
                return fmt::format("rack: \"{}\" is not a slot from 1 to 15", v[0]);
            }
        } else if (a == "fanout") {
            if (v[0] != "ButtonSFXVol" && v[0] != "ButtonMusicVol" && v[0] != "ButtonExit") {
                return fmt::format("fanout: unknown button \"{}\"", v[0]);
            }
        } else if (a == "slider") {
            if (!Fraction(v[1])) {
                return fmt::format("slider: \"{}\" is not a fraction from 0 to 1", v[1]);
            }
            if (!GrabNamed(v[2])) {
                return fmt::format("slider: \"{}\" is not start, held or released", v[2]);
            }
        } else if (a == "drag") {
            if (!Fraction(v[0]) || !Fraction(v[1])) {
                return "drag: XF and ZF are fractions from 0 to 1";
            }
        }
        return std::nullopt;
    }

    MatchScript m_Script;
    int m_Line = 0;
};

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : PrintableText::Of(text, 200)) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

class ScriptDriver {
public:
    explicit ScriptDriver(const MatchScript& script) : m_Script(script) {}

    int Run() {
        Runtime runtime(std::make_unique<FixedStepClock>(d_FrameSeconds));
        runtime.SetPacing(false);
        RegisterMatchScenes(runtime, [this](const std::string& name) { OnSceneLoaded(name); });
        AttachMatchFrameSystems(runtime);
        m_World = &runtime.GetWorld();
        runtime.GetSceneManager().LoadScene(0);
        const auto maxFrames = static_cast<long>(d_MaxMatchSeconds / d_FrameSeconds);
        for (long frame = 0; frame < maxFrames && !m_Failed && !m_BackInFrontEnd; ++frame) {
            runtime.RunFrame();
            if (!m_Failed && !m_BackInFrontEnd) {
                Step();
            }
        }
        if (m_Controller != nullptr) {
            m_Controller->SetStateChangeListener(nullptr);
            m_Controller->SetVisitListener(nullptr);
            m_Controller = nullptr;
        }
        runtime.Quit();
        if (m_Failed) {
            std::cerr << "zanthpool match: " << m_Problem << "\n";
            return 1;
        }
        if (!m_BackInFrontEnd || !m_Return) {
            std::cerr << "zanthpool match: the match did not end within " << d_MaxMatchSeconds
                      << " seconds of game time\n";
            return 1;
        }
        return 0;
    }

private:
    void OnSceneLoaded(const std::string& name) {
        JsonLine::Print("{\"scene\":{\"frame\":" + std::to_string(Time::GetFrameCount()) + ",\"name\":\"" +
                        name + "\"}}");
        m_Route.OnSceneLoaded(*m_World, name);
    }

    void OnControllerFound(GameController& controller) {
        m_Controller = &controller;
        m_Controller->SetStateChangeListener([this](S from, S to) { OnStateChange(from, to); });
        m_Controller->SetVisitListener([](const GameController::VisitRecord& visit) {
            JsonLine::Print(fmt::format(
                "{{\"visit\":{{\"frame\":{},\"player\":{},\"judgement\":\"{}\",\"next\":{},"
                "\"ball_in_hand\":{}}}}}",
                Time::GetFrameCount(), visit.m_PlayerIndex, SimShotJudge::JudgementName(visit.m_Judgement),
                visit.m_NextPlayerIndex, visit.m_BallInHand ? "true" : "false"));
        });
    }

    GlobalsGame::GameStartInfo BuildStartInfo() const {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        PoolPlayer::PlayerInfo person("Player 1", 0, 5, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f,
                                      false, Side::Right, {});
        PoolPlayer::PlayerInfo computer("CPU", 1, m_Script.m_Rank, PoolPlayer::EPlayerTypes::eCPU, false,
                                        true, 1.0f, false, Side::Right,
                                        GameAI::GetCPUOpponentAbilityInfo(m_Script.m_Rank));
        GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU, m_Script.m_Game,
                                        "Match", "PreGermany", m_Script.m_Frames, false, false, true, false,
                                        0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), std::move(person), std::move(computer), {},
                                          m_Script.m_Seed);
    }

    void OnStateChange(S from, S to) {
        JsonLine::Print("{\"state\":{\"frame\":" + std::to_string(Time::GetFrameCount()) + ",\"from\":\"" +
                        GameController::GetStateName(from) + "\",\"to\":\"" +
                        GameController::GetStateName(to) + "\"}}");
        if (to == S::eModalGameStateMessageBoxOn) {
            m_MessagePressed = false;
        }
        if (to == S::eGamePlayerPlaying && m_Controller->GetPlayerIndexCurrent() == 0) {
            ++m_TurnsStarted;
        }
        if (to == S::eReturningToFrontEnd && !m_Return) {
            m_Return = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
            if (!m_Return) {
                Fail("the match ended without a return record");
                return;
            }
            std::string data;
            if (m_Return->m_ReturningToFrontKeyValueData) {
                for (const auto& [key, value] : *m_Return->m_ReturningToFrontKeyValueData) {
                    data += (data.empty() ? "" : ",") + Quoted(key) + ":" + Quoted(value);
                }
            }
            JsonLine::Print("{\"return\":{\"frame\":" + std::to_string(Time::GetFrameCount()) +
                            ",\"code\":\"" +
                            GameController::GetReturnCodeName(m_Return->m_ReturningToFrontReturnCode) +
                            "\",\"data\":{" + data + "}}}");
            m_Controller->SetStateChangeListener(nullptr);
            m_Controller->SetVisitListener(nullptr);
            m_Controller = nullptr;
        }
    }

    void Fail(std::string problem) {
        if (!m_Failed) {
            m_Failed = true;
            m_Problem = std::move(problem);
        }
    }

    bool PersonsTurn() const {
        Hud* hud = m_Controller->GetHud();
        return m_Controller->GetState() == S::eGamePlayerPlaying &&
               m_Controller->GetPlayerIndexCurrent() == 0 && hud != nullptr &&
               hud->GetState() == Hud::MyStates::ePlayerPlaying;
    }

    static bool PopUpOnScreen() {
        return Engine::ms_MessagePopupHandler != nullptr && Engine::ms_MessagePopupHandler->IsModalShowing();
    }

    void Step() {
        if (m_Controller == nullptr) {
            return;
        }
        if (m_Script.m_AutoOk && m_Controller->GetState() == S::eModalGameStateMessageBoxOn &&
            !m_MessagePressed && Engine::ms_MessagePopupHandler != nullptr && !WaitingForPopUpLine()) {
            m_MessagePressed = Engine::ms_MessagePopupHandler->PressButtonOnActiveModalPopUp("PopupButtonOK");
        }
        if (m_Shot) {
            DriveShot();
            return;
        }
        if (m_Next >= m_Script.m_Lines.size()) {
            return;
        }
        const ScriptLine& line = m_Script.m_Lines[m_Next];
        const double now = Time::GetTime();
        if (!m_ConditionMetAt) {
            bool met = true;
            if (line.m_When == EWhen::eTurn) {
                met = PersonsTurn();
            } else if (line.m_When == EWhen::ePopUp) {
                met = PopUpOnScreen();
            }
            if (met) {
                m_ConditionMetAt = now;
            } else if (now - m_PreviousLineTime > d_MaxWaitSeconds) {
                Fail(fmt::format("line {} waited {} seconds for its {}", line.m_Line, d_MaxWaitSeconds,
                                 line.m_When == EWhen::eTurn ? "turn" : "pop-up"));
                return;
            } else {
                return;
            }
        }
        if (now < *m_ConditionMetAt + line.m_Delay) {
            return;
        }
        // A turn line whose turn ended during its delay waits for the next one.
        if (line.m_When == EWhen::eTurn && !PersonsTurn()) {
            m_ConditionMetAt.reset();
            return;
        }
        JsonLine::Print(fmt::format("{{\"line\":{{\"frame\":{},\"number\":{},\"text\":{}}}}}",
                                    Time::GetFrameCount(), line.m_Line, Quoted(line.m_Text)));
        if (std::optional<std::string> problem = RunLine(line)) {
            Fail(fmt::format("line {}: {}", line.m_Line, *problem));
            return;
        }
        ++m_Next;
        m_ConditionMetAt.reset();
        m_PreviousLineTime = now;
    }

    bool WaitingForPopUpLine() const {
        return m_Next < m_Script.m_Lines.size() && m_Script.m_Lines[m_Next].m_When == EWhen::ePopUp;
    }

    std::optional<std::string> RunLine(const ScriptLine& line) {
        Hud* hud = m_Controller->GetHud();
        MessagePopUp* popups = Engine::ms_MessagePopupHandler;
        const std::vector<std::string>& v = line.m_Values;
        const std::string& a = line.m_Action;
        if (a == "popup") {
            if (popups == nullptr || !popups->PressButtonOnActiveModalPopUp(v[0])) {
                return "no pop-up on screen has a button " + v[0];
            }
            return std::nullopt;
        }
        if (a == "slider") {
            if (popups == nullptr ||
                !popups->MoveSliderOnActiveModalPopUp(v[0], *Fraction(v[1]), *GrabNamed(v[2]))) {
                return "no pop-up on screen has a slider " + v[0];
            }
            return std::nullopt;
        }
        if (hud == nullptr) {
            return "the game scene has no head-up display";
        }
        if (a == "hud") {
            hud->PostCommand(v[0], v[1]);
        } else if (a == "press") {
            const float x = v.size() == 3 ? *Fraction(v[1]) : 0.5f;
            const float y = v.size() == 3 ? *Fraction(v[2]) : 0.5f;
            if (!hud->PressButton(*ButtonNamed(v[0]), x, y)) {
                return "the " + v[0] + " button is not showing";
            }
        } else if (a == "shoot") {
            m_Shot = PendingShot{*Fraction(v[0]), *Fraction(v[1]), *Fraction(v[2]), false, line.m_Line};
            DriveShot();
        } else if (a == "rack") {
            if (!hud->PressRackSlot(*input_replay::ParseInt(v[0]))) {
                return "the rack has no slot " + v[0];
            }
        } else if (a == "pocket") {
            if (!hud->PressPocket(v[0])) {
                return "unknown pocket " + v[0];
            }
        } else if (a == "fanout") {
            if (!hud->PressSettingsFanOutButton(v[0])) {
                return "the settings buttons are not open";
            }
        } else if (a == "grab") {
            if (!m_Controller->BallMoveByHandGrab(m_Controller->GetCueBallHandle())) {
                return "there is no ball in hand to pick up";
            }
        } else if (a == "drag") {
            if (!hud->HoldBallInHand(*Fraction(v[0]), *Fraction(v[1]))) {
                return "no ball is picked up";
            }
        }
        return std::nullopt;
    }

    void DriveShot() {
        Hud* hud = m_Controller->GetHud();
        if (hud == nullptr || !m_Shot) {
            return;
        }
        if (!m_Shot->m_FirstTapDone) {
            if (!PersonsTurn()) {
                Fail(fmt::format("line {}: it is not the person's turn to shoot", m_Shot->m_Line));
                return;
            }
            m_Shot->m_FirstTapDone = hud->PressButton(Hud::EButtons::eShoot, m_Shot->m_TipX, m_Shot->m_TipY);
            if (!m_Shot->m_FirstTapDone) {
                Fail(fmt::format("line {}: the shoot button is not showing", m_Shot->m_Line));
            }
            return;
        }
        if (hud->GetState() != Hud::MyStates::ePowerBarRunning) {
            // The tap was refused (a ball in the cue's way) or a question came up: the shot is over.
            if (hud->GetState() != Hud::MyStates::eCueHittingCueball) {
                m_Shot.reset();
            }
            return;
        }
        if (hud->GetShotPowerFrac() + 1e-6f >= m_Shot->m_Power && hud->PressButton(Hud::EButtons::eShoot)) {
            m_Shot.reset();
        }
    }

    struct PendingShot {
        float m_Power = 0.0f;
        float m_TipX = 0.5f;
        float m_TipY = 0.5f;
        bool m_FirstTapDone = false;
        int m_Line = 0;
    };

    const MatchScript& m_Script;
    World* m_World = nullptr;
    GameController* m_Controller = nullptr;
    bool m_BackInFrontEnd = false;
    MatchSceneRoute m_Route{{[this] { return BuildStartInfo(); },
                             [this](GameController& controller) { OnControllerFound(controller); },
                             [this] { m_BackInFrontEnd = true; },
                             [this](const std::string& problem) { Fail(problem); }}};
    bool m_MessagePressed = false;
    int m_TurnsStarted = 0;
    std::size_t m_Next = 0;
    std::optional<double> m_ConditionMetAt;
    double m_PreviousLineTime = 0.0;
    std::optional<PendingShot> m_Shot;
    std::optional<GlobalsGame::ReturnFromGameInfo> m_Return;
    bool m_Failed = false;
    std::string m_Problem;
};

int RunMatchScript(const std::string& path) {
    Log::MarkMainThread();
    const input_replay::ScriptFile file = input_replay::ReadScriptFile(path, "match script");
    if (!file.m_Text) {
        std::cerr << "zanthpool match: " << file.m_Problem << "\n";
        return file.m_ExitCode;
    }
    std::istringstream in(*file.m_Text);
    ScriptParser parser;
    if (std::optional<input_replay::ParseError> error = parser.Parse(in)) {
        std::cerr << fmt::format("zanthpool match: {}:{}: {}\n", PrintableText::Of(path, 200), error->m_Line,
                                 PrintableText::Of(error->m_Message, 300));
        return 2;
    }
    int exitCode = 0;
    {
        const ScopedMatchServices services;
        ScriptDriver driver(parser.Script());
        exitCode = driver.Run();
    }
    return exitCode;
}

}  // namespace

std::function<int()> SetUpMatchWithScript(CLI::App& app) {
    std::function<int()> plain = SetUpMatch(app);
    CLI::App* match = app.get_subcommand("match");
    auto path = std::make_shared<std::string>();
    CLI::Option* game = match->get_option("--game");
    // The script names its own game.
    game->required(false);
    CLI::Option* script = match->add_option(
        "--script", *path, "Play a whole match of seat 0 (a person) against the computer from a script file");
    for (const CLI::Option* other : match->get_options()) {
        if (other != script && other->get_name() != "--help" && other->get_name() != "-h" &&
            !other->get_name().empty()) {
            script->excludes(const_cast<CLI::Option*>(other));
        }
    }
    match->footer(d_ScriptHelp);
    return [plain, path, game]() -> int {
        if (!path->empty()) {
            return RunMatchScript(*path);
        }
        if (game->count() == 0) {
            std::cerr << "zanthpool match: --game is required (or --script FILE)\n";
            return 2;
        }
        return plain();
    };
}

}  // namespace zp::tool
