// `zanthpool match --script FILE`: a whole match of a person (seat 0) against the computer (seat 1),
// played headless through the match driver, the person's side driven by a script of timed head-up
// display commands, presses, pop-up buttons and slider moves (read by MatchScript.cpp). It prints
// JSON lines (the scenes, the controller's states, each script line as it runs, each visit's end)
// and the return record, and exits 0 once the match is back in the front end.
#include "Commands.h"
#include "InputReplayScript.h"
#include "JsonLine.h"
#include "MatchScript.h"
#include "cmd_sim_shot_judge.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "harness/MatchDriver.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"
#include "platform/codec/PrintableText.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"
#include "ui/popups/MessagePopUp.h"

#include <fmt/format.h>

#include <array>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zp::tool {
namespace {

using S = GameController::EGameControllerStates;
using match_script::d_MaxWaitSeconds;
using match_script::EWhen;
using match_script::Fraction;
using match_script::MatchScript;
using match_script::ScriptLine;

// Game time a scripted match may take before the run gives up.
constexpr double d_MaxMatchSeconds = 7200.0;

// Shown below the options in the help of the match command. The 2 hours named at its end are
// d_MaxMatchSeconds (7200 s) written out by hand, so a change to that constant has to be made here
// as well.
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
bad script, reported as FILE:LINE: message (a script that cannot be read, or has no timed line,
as FILE: message).)";

// In the order of match_script::d_ButtonNames and d_GrabNames.
constexpr std::array<Hud::EButtons, 6> d_Buttons = {Hud::EButtons::eShoot, Hud::EButtons::eViewToggle,
                                                    Hud::EButtons::eChalk, Hud::EButtons::eSettings,
                                                    Hud::EButtons::ePush,  Hud::EButtons::eHandControlBack};
constexpr std::array<ESliderGrabStatus, 3> d_Grabs = {
    ESliderGrabStatus::eGrab_Start, ESliderGrabStatus::eGrab_Held, ESliderGrabStatus::eGrab_Released};

// The name's position in d_ButtonNames picks the entry at the same position in d_Buttons, so the
// two lists must change together or a script would press another button. The result of IndexOf is
// used unchecked: the name has to be one from the list.
Hud::EButtons ButtonNamed(const std::string& name) {
    return d_Buttons[*match_script::IndexOf(match_script::d_ButtonNames, name)];
}

// Works as ButtonNamed does, with the same demand that the name is in its list.
ESliderGrabStatus GrabNamed(const std::string& name) {
    return d_Grabs[*match_script::IndexOf(match_script::d_GrabNames, name)];
}

// Script text in a message, made printable and cut.
Json Shown(const std::string& text) {
    return PrintableText::Of(text, 200);
}

// Plays the script as the driver's client. OnFrame runs the lines in order, DriveShot carries a
// shot over the frames between its two taps, and OnStateChange takes the return record, without
// which Run does not report success.
class ScriptClient : public harness::MatchDriver::Client {
public:
    // Keeps a reference only, so the parsed script has to outlive the client.
    explicit ScriptClient(const MatchScript& script) : m_Script(script) {}

    // Maps the driver's end to the exit code. The callbacks reach the driver through m_Driver,
    // which points at a local object and is therefore set only while driver.Run is under way.
    int Run() {
        harness::MatchDriver driver(*this);
        m_Driver = &driver;
        // The limit is handed over as a count of frames, rounded down: with frames of 0.5 s, 7200
        // s would be 14400 frames.
        const harness::MatchDriver::EEnd end =
            driver.Run(static_cast<long>(d_MaxMatchSeconds / harness::MatchDriver::d_FrameSeconds));
        m_Driver = nullptr;
        if (end == harness::MatchDriver::EEnd::eFailed) {
            std::cerr << "zanthpool match: " << driver.GetProblem() << "\n";
            return 1;
        }
        // Reaching the front end is not enough: a finished run without a stored return record is
        // also reported as not ended.
        if (end != harness::MatchDriver::EEnd::eFinished || !m_Return) {
            std::cerr << "zanthpool match: the match did not end within " << d_MaxMatchSeconds
                      << " seconds of game time\n";
            return 1;
        }
        return 0;
    }

    void OnSceneLoaded(const std::string& name) override {
        JsonLine::Print({{"scene", {{"frame", Time::GetFrameCount()}, {"name", name}}}});
    }

    // The return record has to be stored by now, since OnStateChange takes it earlier, on the way
    // out of the match.
    void OnBackInFrontEnd() override { m_Driver->Finish(); }

    void OnVisit(GameController&, const GameController::VisitRecord& visit) override {
        JsonLine::Print({{"visit",
                          {{"frame", Time::GetFrameCount()},
                           {"player", visit.m_PlayerIndex},
                           {"judgement", SimShotJudge::JudgementName(visit.m_Judgement)},
                           {"next", visit.m_NextPlayerIndex},
                           {"ball_in_hand", visit.m_BallInHand}}}});
    }

    // Builds both seats from the script: the person gets index 0, which PersonsTurn relies on, and
    // the computer index 1. The script's rank is used twice, as the computer's rank and to look up
    // its ability, and the two have to stay the same.
    GlobalsGame::GameStartInfo BuildStartInfo() override {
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

    void OnStateChange(GameController&, S from, S to) override {
        JsonLine::Print({{"state",
                          {{"frame", Time::GetFrameCount()},
                           {"from", GameController::GetStateName(from)},
                           {"to", GameController::GetStateName(to)}}}});
        // The test of m_Return makes this happen once, so a second change into the same state
        // neither prints another record nor releases the controller again.
        if (to == S::eReturningToFrontEnd && !m_Return) {
            m_Return = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
            if (!m_Return) {
                m_Driver->Fail("the match ended without a return record");
                return;
            }
            // Starts as an empty object so that a record without key and value data prints
            // "data":{} and not null.
            Json data = Json::object();
            if (m_Return->m_ReturningToFrontKeyValueData) {
                for (const auto& [key, value] : *m_Return->m_ReturningToFrontKeyValueData) {
                    data[PrintableText::Of(key, 200)] = Shown(value);
                }
            }
            JsonLine::Print(
                {{"return",
                  {{"frame", Time::GetFrameCount()},
                   {"code", GameController::GetReturnCodeName(m_Return->m_ReturningToFrontReturnCode)},
                   {"data", data}}}});
            // Comes last, once the record has been loaded and printed; a missing record fails the
            // run above and never gets here.
            m_Driver->ReleaseController();
        }
    }

    // The match's own messages are answered unless the next line waits for a pop-up to answer.
    bool AnswersMessages() const override {
        // With autook on and "popup+1 popup PopupButtonOK" as the next line, this is false from
        // the moment that line is next until it has run, so the pop-up is left for the script. The
        // bounds test has to come first, because m_Next equals the number of lines once the script
        // is used up, and messages are then answered again.
        return m_Script.m_AutoOk &&
               !(m_Next < m_Script.m_Lines.size() && m_Script.m_Lines[m_Next].m_When == EWhen::ePopUp);
    }

    // Runs at most one script line a frame, in three stages: wait for the line's condition, wait
    // out its delay, then run it. Lines with +0 therefore run on successive frames, not all in
    // one.
    void OnFrame(GameController& controller) override {
        // A shot under way holds back the script. The delay of the line after a shoot line thus
        // starts when the shot is over, not when the shoot line ran.
        if (m_Shot) {
            DriveShot(controller);
            return;
        }
        if (m_Next >= m_Script.m_Lines.size()) {
            return;
        }
        const ScriptLine& line = m_Script.m_Lines[m_Next];
        const double now = Time::GetTime();
        // A line with a plain +S has no condition and is met on the first frame it is looked at.
        // If that is at 10.0 s, a +2 line runs on the first frame at or after 12.0 s.
        if (!m_ConditionMetAt) {
            bool met = true;
            if (line.m_When == EWhen::eTurn) {
                met = PersonsTurn(controller);
            } else if (line.m_When == EWhen::ePopUp) {
                met = PopUpOnScreen();
            }
            if (met) {
                m_ConditionMetAt = now;
            } else if (now - m_PreviousLineTime > d_MaxWaitSeconds) {
                // Only turn and pop-up lines can get here, hence the choice between two words. The
                // wait is counted from the start of the previous line, so the time a shot took is
                // part of it; for the first line it is counted from game time 0.
                m_Driver->Fail(fmt::format("line {} waited {} seconds for its {}", line.m_Line,
                                           d_MaxWaitSeconds,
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
        if (line.m_When == EWhen::eTurn && !PersonsTurn(controller)) {
            // The whole delay starts over: if a turn+3 line loses its turn after 2 s, it waits 3 s
            // into the next one. m_PreviousLineTime is left alone, so the limit on the wait for a
            // turn keeps counting.
            m_ConditionMetAt.reset();
            return;
        }
        // Printed before the line runs, so the output also shows a line that then fails.
        JsonLine::Print(
            {{"line",
              {{"frame", Time::GetFrameCount()}, {"number", line.m_Line}, {"text", Shown(line.m_Text)}}}});
        if (std::optional<std::string> problem = RunLine(controller, line)) {
            m_Driver->Fail(fmt::format("line {}: {}", line.m_Line, *problem));
            return;
        }
        // Moving on clears the condition as well; otherwise the next line would take over this
        // line's start time and could run too early.
        ++m_Next;
        m_ConditionMetAt.reset();
        m_PreviousLineTime = now;
    }

private:
    // Asks both the controller and the display, so it is false while the display is in another
    // state, such as a running power bar. Turn lines and the first tap of a shot both depend on
    // this.
    static bool PersonsTurn(GameController& controller) {
        Hud* hud = controller.GetHud();
        return controller.GetState() == S::eGamePlayerPlaying && controller.GetPlayerIndexCurrent() == 0 &&
               hud != nullptr && hud->GetState() == Hud::MyStates::ePlayerPlaying;
    }

    static bool PopUpOnScreen() {
        return Engine::ms_MessagePopupHandler != nullptr && Engine::ms_MessagePopupHandler->IsModalShowing();
    }

    // Carries out one line and returns the problem, or nothing when it was done. It indexes and
    // dereferences the values without checks, so a line must arrive with the right number of
    // values, and with fractions and numbers that parse.
    std::optional<std::string> RunLine(GameController& controller, const ScriptLine& line) {
        Hud* hud = controller.GetHud();
        MessagePopUp* popups = Engine::ms_MessagePopupHandler;
        const std::vector<std::string>& v = line.m_Values;
        const std::string& a = line.m_Action;
        // The pop-up actions are handled ahead of the display check, so they also work when the
        // controller has no display.
        if (a == "popup") {
            if (popups == nullptr || !popups->PressButtonOnActiveModalPopUp(v[0])) {
                return "no pop-up on screen has a button " + v[0];
            }
            return std::nullopt;
        }
        if (a == "slider") {
            if (popups == nullptr ||
                !popups->MoveSliderOnActiveModalPopUp(v[0], *Fraction(v[1]), GrabNamed(v[2]))) {
                return "no pop-up on screen has a slider " + v[0];
            }
            return std::nullopt;
        }
        if (hud == nullptr) {
            return "the game scene has no head-up display";
        }
        if (a == "hud") {
            // No result is looked at here, so a hud line does not fail the run by itself.
            hud->PostCommand(v[0], v[1]);
        } else if (a == "press") {
            // Three values mean the button name plus X and Y; with the name alone the tap lands in
            // the middle, at 0.5, 0.5.
            const float x = v.size() == 3 ? *Fraction(v[1]) : 0.5f;
            const float y = v.size() == 3 ? *Fraction(v[2]) : 0.5f;
            if (!hud->PressButton(ButtonNamed(v[0]), x, y)) {
                return "the " + v[0] + " button is not showing";
            }
        } else if (a == "shoot") {
            // The first tap is made in this same frame, and later frames continue from OnFrame.
            // DriveShot reports its own failures to the driver, so this branch returns no problem
            // even when the tap failed.
            m_Shot = PendingShot{*Fraction(v[0]), *Fraction(v[1]), *Fraction(v[2]), false, line.m_Line};
            DriveShot(controller);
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
            if (!controller.BallMoveByHandGrab(controller.GetCueBallHandle())) {
                return "there is no ball in hand to pick up";
            }
        } else if (a == "drag") {
            // One call holds the ball for one frame. As OnFrame runs one line a frame, a row of +0
            // drag lines holds it without a gap.
            if (!hud->HoldBallInHand(*Fraction(v[0]), *Fraction(v[1]))) {
                return "no ball is picked up";
            }
        }
        return std::nullopt;
    }

    // One step of a shot for each frame: the first tap starts the power bar, then the bar is
    // watched until it reaches the wanted power, and the second tap shoots. Clearing m_Shot is
    // what hands control back to the script.
    void DriveShot(GameController& controller) {
        Hud* hud = controller.GetHud();
        if (hud == nullptr || !m_Shot) {
            return;
        }
        if (!m_Shot->m_FirstTapDone) {
            // Checked for the first tap only; after it the display leaves the state that
            // PersonsTurn asks for.
            if (!PersonsTurn(controller)) {
                m_Driver->Fail(fmt::format("line {}: it is not the person's turn to shoot", m_Shot->m_Line));
                return;
            }
            m_Shot->m_FirstTapDone = hud->PressButton(Hud::EButtons::eShoot, m_Shot->m_TipX, m_Shot->m_TipY);
            if (!m_Shot->m_FirstTapDone) {
                m_Driver->Fail(fmt::format("line {}: the shoot button is not showing", m_Shot->m_Line));
            }
            // The bar is first looked at on the next frame.
            return;
        }
        if (hud->GetState() != Hud::MyStates::ePowerBarRunning) {
            // The tap was refused (a ball in the cue's way) or a question came up: the shot is over.
            if (hud->GetState() != Hud::MyStates::eCueHittingCueball) {
                // Dropping the shot is not a failure: the script goes on with its next line. While
                // the cue is hitting the ball the shot is kept instead, which holds the next line
                // back until the display leaves that state.
                m_Shot.reset();
            }
            return;
        }
        // The bar moves in steps, so the tap comes on the first frame at or past the target: for
        // 0.6 and readings of 0.58 and 0.61 it shoots at 0.61. The small allowance lets a reading
        // of 0.5999995 count as 0.6. A refused tap leaves the shot pending, to be tried again on
        // the next frame.
        if (hud->GetShotPowerFrac() + 1e-6f >= m_Shot->m_Power && hud->PressButton(Hud::EButtons::eShoot)) {
            m_Shot.reset();
        }
    }

    // What a shoot line asked for, kept between frames; m_Line is there for the failure messages.
    struct PendingShot {
        float m_Power = 0.0f;
        float m_TipX = 0.5f;
        float m_TipY = 0.5f;
        bool m_FirstTapDone = false;
        int m_Line = 0;
    };

    const MatchScript& m_Script;
    harness::MatchDriver* m_Driver = nullptr;
    // Index of the line that is waiting or running; it equals the number of lines when the script
    // is used up.
    std::size_t m_Next = 0;
    // When the current line's condition was met, in game time; unset while the line still waits
    // for it.
    std::optional<double> m_ConditionMetAt;
    // Game time at which the last completed line ran, the start of the limit on waiting.
    double m_PreviousLineTime = 0.0;
    std::optional<PendingShot> m_Shot;
    std::optional<GlobalsGame::ReturnFromGameInfo> m_Return;
};

// A match script's text; a script that cannot be read is a bad script (exit 2), whatever the reason.
std::optional<std::string> ReadMatchScript(const std::string& path) {
    // The problem is printed here, so the caller only has to turn an empty result into exit code
    // 2.
    const input_replay::ScriptFile file = input_replay::ReadScriptFile(path, "match script");
    if (!file.m_Text) {
        std::cerr << "zanthpool match: " << file.m_Problem << "\n";
    }
    return file.m_Text;
}

int RunMatchScript(const std::string& path) {
    Log::MarkMainThread();
    const std::optional<std::string> text = ReadMatchScript(path);
    if (!text) {
        return 2;
    }
    std::istringstream in(*text);
    MatchScript script;
    if (std::optional<input_replay::ParseError> error = match_script::Parse(in, script)) {
        const std::string where = error->m_Line > 0 ? ":" + std::to_string(error->m_Line) : "";
        std::cerr << fmt::format("zanthpool match: {}{}: {}\n", PrintableText::Of(path, 200), where,
                                 PrintableText::Of(error->m_Message, 300));
        return 2;
    }
    ScriptClient client(script);
    return client.Run();
}

}  // namespace

// Builds on the plain match command: SetUpMatch adds it first, then --script is put on top, and
// the returned function picks between the two when it is called.
std::function<int()> SetUpMatchWithScript(CLI::App& app) {
    std::function<int()> plain = SetUpMatch(app);
    CLI::App* match = app.get_subcommand("match");
    // Shared because the option writes to this string during parsing, after this function has
    // returned; the returned function holds a copy of the pointer and so keeps it alive.
    auto path = std::make_shared<std::string>();
    CLI::Option* game = match->get_option("--game");
    // The script names its own game.
    game->required(false);
    CLI::Option* script = match->add_option(
        "--script", *path, "Play a whole match of seat 0 (a person) against the computer from a script file");
    // Makes --script refuse to go with any other named option except help. Only options that exist
    // at this point are covered, so those of the match command have to be added before this loop.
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
        // Stands in for the required mark taken off --game above, which could not be lifted for
        // script runs alone.
        if (game->count() == 0) {
            std::cerr << "zanthpool match: --game is required (or --script FILE)\n";
            return 2;
        }
        return plain();
    };
}

}  // namespace zp::tool
