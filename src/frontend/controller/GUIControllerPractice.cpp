// GUIController's offline ways into a match that need only a few choices: the list steps of simple
// practice, practice against the computer and hand to hand (each turns a pressed table line into a
// stored choice and the next state), the two-player menu's step, and the options screen that
// practice and hand to hand share, whose play button reads the match options.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "profile/progress/UserReview.h"
#include "screens/framework/IScreenView.h"
#include "ui/buttons/IButtonView.h"

#include <cctype>
#include <string>
#include <string_view>

namespace zp {

namespace {

// The number an opponent line's button name carries after its first four characters ("Rank3").
constexpr std::size_t d_OpponentRankPrefixLength = 4;

std::string OnOff(bool flag) {
    return flag ? "On" : "Off";
}

// Only text is folded to lower case, so the second argument must already be lower case: "OFF"
// matches "off", but nothing containing a letter could match "Off". Comparing the lengths first
// keeps the index valid for both strings.
bool EqualsIgnoringCase(const std::string& text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters because std::tolower() is undefined for negative values other than EOF,
        // which a plain char can hold for non-ASCII text.
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerCase[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- List steps ----

void GUIController::GameTypeChosen(const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed,
                                   GlobalsGame::EGameTypes& eChoice, const char* wayName,
                                   EStates eNextState) {
    // No pressed line means there is nothing to do: the stored choice and the state stay as they
    // are. The three game type steps rely on this and pass their argument straight through.
    if (!tableLineButtonPressed.has_value()) {
        return;
    }
    // eChoice refers to the caller's own member, which lets one function fill the game type of
    // simple practice, practice or hand to hand. The flags are stripped from the button name
    // before conversion, because the bare name is what stands for the type.
    eChoice = GlobalsGame::ConvertGameTypeStrToGameType(
        ZanthUtils::RemoveButtonFlags(tableLineButtonPressed->m_ButtonName));
    Log::Info(std::string("frontend: ") + wayName + " game type " + GetGameTypeEnumName(eChoice));
    SetState(eNextState);
}

void GUIController::VenueChosen(const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed,
                                const char* wayName, EStates eNextState) {
    // A press is also ignored while a sub-state is running, so the venue cannot change and the
    // screen cannot be left underneath it.
    if (m_eSubStateCurrent != ESubStates::eNone || !tableLineButtonPressed.has_value()) {
        return;
    }
    // Practice and hand to hand share this one member, so the venue chosen last is the one it
    // holds, whichever way it was reached.
    m_StadiumTemplateName = ZanthUtils::RemoveButtonFlags(tableLineButtonPressed->m_ButtonName);
    Log::Info(std::string("frontend: ") + wayName + " venue " + m_StadiumTemplateName);
    SetState(eNextState);
}

void GUIController::ProcessScreen_SinglePlayer_SimplePrac_GameTypeSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    // The venue was set with the mode by the main menu's button; there are no options to choose.
    GameTypeChosen(tableLineButtonPressed, m_SimplePractice_GameType, "simple practice",
                   EStates::eGoingIntoGame_WaitingForFadeToFinish);
}

void GUIController::ProcessScreen_SinglePlayer_Prac_GameTypeSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    // The next step is the opponent list, then the venue, then the shared options screen; each
    // step stores its choice before it calls SetState().
    GameTypeChosen(tableLineButtonPressed, m_SinglePlayerGameType, "practice",
                   EStates::eSinglePlayer_Prac_OpponentSelect);
}

void GUIController::ProcessScreen_SinglePlayer_Prac_OpponentSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    if (!tableLineButtonPressed.has_value()) {
        return;
    }
    // With "Rank3" the name is longer than the four-character prefix, the rest is "3" and the rank
    // becomes 3. "Rank" alone fails the length test, and "Rank0" is turned down because ranks
    // start at 1.
    const std::string name = ZanthUtils::RemoveButtonFlags(tableLineButtonPressed->m_ButtonName);
    int rank = 0;
    if (name.size() <= d_OpponentRankPrefixLength ||
        !ZanthUtils::GetNumberOffStartOfString(std::string_view(name).substr(d_OpponentRankPrefixLength),
                                               rank) ||
        rank < 1) {
        // Not an opponent line: the choice stays as it was and the list stays up.
        Log::Warning("frontend: practice opponent line without a rank: " + name);
        return;
    }
    // Both members are written only after the rank has been accepted, so name and rank come from
    // the same line. The shown name is the button's text, while the rank comes from the button's
    // name.
    m_SinglePlayerOppName = tableLineButtonPressed->m_ButtonText;
    m_SinglePlayerOppRank = rank;
    Log::Info("frontend: practice opponent " + m_SinglePlayerOppName + ", rank " + std::to_string(rank));
    SetState(EStates::eSinglePlayer_Prac_LocationSelect);
}

void GUIController::ProcessScreen_SinglePlayer_Prac_LocationSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    VenueChosen(tableLineButtonPressed, "practice", EStates::eSinglePlayer_Prac_Options);
}

void GUIController::ProcessScreen_MultiPlayer_HandToHand_GameTypeSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    GameTypeChosen(tableLineButtonPressed, m_MultiPlayer_HandToHand_GameType, "hand to hand",
                   EStates::eMultiPlayer_HandToHand_LocationSelect);
}

void GUIController::ProcessScreen_MultiPlayer_Std_LocationSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    // Despite the "Std" in the method's name, this is the venue step of hand to hand and leads to
    // that mode's options.
    VenueChosen(tableLineButtonPressed, "hand to hand", EStates::eMultiPlayer_HandToHand_GameOptions);
}

// ---- Two-player menu ----

void GUIController::ProcessScreen_MultiPlayer_MainMenu() {
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone:
            // The review request is ticked only while no sub-state runs, so a second prompt is not
            // raised while the first is waiting for an answer.
            if (Engine::ms_UserReview != nullptr &&
                Engine::ms_UserReview->Tick() == UserReview::EReviewRequestStatus::eRequestTriggered) {
                MainMenu_UserReviewPromptShow(ESubStates::eMultiPlayer_MainMenu_UserReviewPopupOn);
            }
            break;
        case ESubStates::eMultiPlayer_MainMenu_UserReviewPopupOn:
            // Takes the answer and goes back to sub-state eNone once the request is done with.
            MainMenu_UserReviewPromptProcess();
            break;
        default:
            break;
    }
}

// ---- Options screen ----

bool GUIController::StdOptions_Is9Or10Ball(GlobalsGame::EGameTypes eGameType) {
    return eGameType == GlobalsGame::EGameTypes::e9Ball || eGameType == GlobalsGame::EGameTypes::e10Ball;
}

// Reads a number from the first two characters: "7 frames" gives "7 ", is trimmed to "7" and
// returns 7, and "11 frames" returns 11. An empty value, a leading blank or a letter, as in "Off",
// gives nullopt. A number of three digits would be cut to two.
std::optional<int> GUIController::StdOptions_ReadFirstToFrames(const std::string& selectorValue) {
    std::string firstTwo = selectorValue.substr(0, 2);
    while (!firstTwo.empty() && firstTwo.back() == ' ') {
        firstTwo.pop_back();
    }
    if (firstTwo.empty()) {
        return std::nullopt;
    }
    for (char c : firstTwo) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
    }
    // At this point the text is one or two digits, so std::stoi() can neither throw nor overflow.
    return std::stoi(firstTwo);
}

std::optional<int> GUIController::StdOptions_ReadShotClock(const std::string& selectorValue) {
    // "Off" has to be caught before the number is read, since its letters would make the value
    // unreadable. Zero seconds therefore stands for no shot clock, while "30 secs" gives 30.
    if (EqualsIgnoringCase(selectorValue, "off")) {
        return 0;
    }
    return StdOptions_ReadFirstToFrames(selectorValue);
}

// A missing screen, button or text gives nullopt, which the caller keeps apart from a real "off".
// The comparison is exact: "On" is true and other text, "ON" included, is false. The index says
// which of the button's texts shows the setting.
std::optional<bool> GUIController::StdOptions_ReadToggle(const std::string& buttonName, int textIndex) const {
    IScreenView* screen = GetScreenViewCurrent();
    IButtonView* button = screen != nullptr ? screen->ButtonGetFromName(buttonName) : nullptr;
    if (button == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::string> text = button->GetText(textIndex);
    if (!text.has_value()) {
        return std::nullopt;
    }
    return *text == "On";
}

void GUIController::ProcessButtonPresses_StdOpionsScreen(const std::string& buttonPressedName,
                                                         EStates eNextState) {
    if (buttonPressedName != d_StdOptions_Play) {
        return;
    }
    IScreenView* screen = GetScreenViewCurrent();
    // A control the screen lacks, or a value that is not one, keeps that option as it was: the
    // match still starts with sound options rather than none.
    const auto keep = [](const char* control) {
        Log::Warning(std::string("frontend: options: unreadable ") + control);
    };
    // With no current screen both selectors read as nullopt, and the toggles do too through
    // StdOptions_ReadToggle(), so one path deals with a missing screen and a missing control.
    const auto selectorValue = [screen](const char* selectorName) -> std::optional<std::string> {
        return screen != nullptr ? screen->SelectorGetValue(selectorName) : std::nullopt;
    };
    const auto readFlag = [&](const char* control, int textIndex, bool& flag) {
        if (const std::optional<bool> on = StdOptions_ReadToggle(control, textIndex)) {
            flag = *on;
        } else {
            keep(control);
        }
    };

    const std::optional<std::string> firstTo = selectorValue(d_StdOptions_FirstToFrames);
    const std::optional<int> frames =
        firstTo.has_value() ? StdOptions_ReadFirstToFrames(*firstTo) : std::nullopt;
    // Zero is a readable number but no match length, so it keeps the earlier value. The shot clock
    // below does accept zero, as that is its "off".
    if (frames.has_value() && *frames > 0) {
        m_StdOptionsScreen_FirstToFrames = *frames;
    } else {
        keep(d_StdOptions_FirstToFrames);
    }
    readFlag(d_StdOptions_BreakSwap, 0, m_StdOptionsScreen_WinnerBreaksFlag);
    readFlag(d_StdOptions_Lag, 1, m_StdOptionsScreen_LagForBreakFlag);
    // The game type decides which three-fouls control is read, as 9-ball and 10-ball have one of
    // their own. Asking for the other one would put the option at the mercy of a control meant for
    // another game.
    const bool nineOrTenBall = StdOptions_Is9Or10Ball(m_StdOptionsGameType);
    readFlag(nineOrTenBall ? d_StdOptions_ThreeFouls9And10Ball : d_StdOptions_ThreeFouls8Ball, 1,
             m_StdOptionsScreen_ThreeFoulsFlag);
    if (nineOrTenBall) {
        readFlag(d_StdOptions_ThreePoints9And10Ball, 1, m_StdOptionsScreen_ThreePointsFlag);
    } else {
        // Set to false rather than kept: an "On" left from a 9-ball match would otherwise carry
        // over into a game that has no three-points control here.
        m_StdOptionsScreen_ThreePointsFlag = false;
    }
    const std::optional<std::string> clock = selectorValue(d_StdOptions_ShotClock);
    const std::optional<int> seconds = clock.has_value() ? StdOptions_ReadShotClock(*clock) : std::nullopt;
    if (seconds.has_value()) {
        m_StdOptionsScreen_ShotClockTimeInSeconds = *seconds;
    } else {
        keep(d_StdOptions_ShotClock);
    }

    Log::Info(std::string("frontend: options ") + GetGameTypeEnumName(m_StdOptionsGameType) + ": first to " +
              std::to_string(m_StdOptionsScreen_FirstToFrames) + ", winner breaks " +
              OnOff(m_StdOptionsScreen_WinnerBreaksFlag) + ", lag " +
              OnOff(m_StdOptionsScreen_LagForBreakFlag) + ", three fouls " +
              OnOff(m_StdOptionsScreen_ThreeFoulsFlag) + ", three points " +
              OnOff(m_StdOptionsScreen_ThreePointsFlag) + ", shot clock " +
              std::to_string(m_StdOptionsScreen_ShotClockTimeInSeconds));
    // Comes last, so the next state finds all the options already stored.
    SetState(eNextState);
}

}  // namespace zp
