// The match controller's messages: modal game-state messages (states 7 and 8), non-modal
// messages that act at once, notices, the no-pause boxes, and the one dismissal callback that
// decides by the message's identifier what comes next; the coin purchase of chalk boosts.
#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "profile/device/Stats.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/popups/MessagePopUp.h"

#include <fmt/format.h>

#include <algorithm>

namespace zp {

namespace {

using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
using EPopUpTypes = MessagePopUpForm::EPopUpTypes;
using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

constexpr const char* d_ButtonOK = "PopupButtonOK";
// Used in two places: as the filter that lists the packs on offer, and as the test after a
// purchase that decides whether the HUD's boost display is refreshed. A product with another
// prefix can still be awarded, but it is not listed here as a pack.
constexpr const char* d_ChalkBoostProductPrefix = "kelvara.chalkboost";

// An absent text, such as the button name of a message that ended without a press, counts as not
// containing the word. The search is a case-sensitive substring search, so "Cancel" is also found
// inside a longer button name.
bool Contains(const std::optional<std::string>& text, std::string_view word) {
    return text && text->find(word) != std::string::npos;
}

// The value crosses from one enumeration to the other by its number, so both must keep the same
// numbering. Reordering one of them would put another game's badge on the messages without any
// compile error.
std::vector<BannerSetTextureInfo> BadgeBanner(GameAITypes::EGameTypes gameType) {
    return {BannerSetTextureInfo(GlobalsGame::ConvertGameTypeToBadgeTextureName(
        static_cast<GlobalsGame::EGameTypes>(static_cast<std::int32_t>(gameType))))};
}

bool IsTask(const GameController::MatchInfo& info, Task task) {
    return GameController::IsChallengeTask(info, {task});
}

}  // namespace

// --- Triggers ---

void GameController::ModalGameStateMessageBoxTrigger(const std::string& message,
                                                     const std::string& messageTypeIDString,
                                                     float delayInSeconds) {
    // The short form asks for no sound override and passes -1 as the auto-click time. A negative
    // time sets no automatic press, so outside a smoke test the box waits for the player.
    ModalGameStateMessageBoxTrigger(message, messageTypeIDString, EPopUpTypes::eWithOKButton,
                                    EMessageBoxPositions::eCentre, EMessageBoxSizes::eAutoSize, std::nullopt,
                                    delayInSeconds, -1.0f);
}

// Nothing is shown yet. The form is built and kept, the match is paused and state 7 is entered.
// ScheduleModalGameStateMessage shows the form later, and MessageBoxEndedCallback picks the
// follow-up from the identifier stored here, so a new identifier needs a branch there.
void GameController::ModalGameStateMessageBoxTrigger(
    const std::string& message, const std::string& messageTypeIDString, EPopUpTypes popupType,
    EMessageBoxPositions eMessageBoxPosition, EMessageBoxSizes eBoxSize,
    const std::optional<std::pair<std::string, float>>& sfxOverride, float delayInSeconds,
    float autoClickTimeInSeconds) {
    // Tested before any member changes, so a late message can neither pause the match nor replace
    // the state while the return to the front end is under way.
    if (m_ReturnToFrontEndStarted) {
        Log::Warning("GameController: message \"" + messageTypeIDString +
                     "\" after the match ended; dropped");
        return;
    }
    // The older messages end first, so none of their callbacks can see the new identifier; the
    // serial makes any callback of theirs that still arrives a stale one.
    ++m_GameStateMessageSerial;
    if (Engine::ms_MessagePopupHandler != nullptr) {
        Engine::ms_MessagePopupHandler->ForceEndAll();
    }
    m_GameStateMessageIDString = messageTypeIDString;
    m_GameStateMessageText = message;
    m_GameStateMessageModal = true;
    m_GameStateMessageAppearTime = Now() + delayInSeconds;

    // The lambda keeps its own copy of the serial. If this message has serial 5 and a later
    // trigger raises the member to 6, its callback compares 5 with 6 and does nothing. The plain
    // this it also holds means that the controller must outlive a pop-up that can still call back.
    const int serial = m_GameStateMessageSerial;
    auto form = std::make_shared<MessagePopUpForm>(
        message, popupType, eBoxSize, GlobalsGame::d_MessageBoxOffsetInScreenFracs, std::nullopt,
        BadgeBanner(m_MatchInfo.GetGameType()), MessagePopUpForm::TriggeredCallback(),
        MessagePopUpForm::EndedCallback([this, serial](const std::optional<std::string>& button, bool modal) {
            if (serial == m_GameStateMessageSerial) {
                MessageBoxEndedCallback(button, modal);
            }
        }));
    if (sfxOverride) {
        form->SetSfxOverride(sfxOverride->first, sfxOverride->second);
    }
    // The smoke test wins over the caller's time: OK is pressed after 1 second whatever was asked
    // for. Otherwise a time of 0 or more is used, and a negative one sets no automatic press.
    if (Engine::GetSmokeTestActive()) {
        form->SetButtonAutoClickTime(d_ButtonOK, 1.0f);
    } else if (autoClickTimeInSeconds >= 0.0f) {
        form->SetButtonAutoClickTime(d_ButtonOK, autoClickTimeInSeconds);
    }
    // The centre position needs no branch, because the form then keeps the offset given to its
    // constructor.
    if (eMessageBoxPosition == EMessageBoxPositions::eTopCentre) {
        form->SetPosition(0.0f, 0.4f);
    } else if (eMessageBoxPosition == EMessageBoxPositions::eBottomCentre) {
        form->SetPosition(0.0f, -0.4f);
    }
    // The form waits in this member until its appear time. Clearing the member earlier would make
    // ScheduleModalGameStateMessage take the message as read without showing it.
    m_GameStateMessagePopUpForm = std::move(form);
    // MessageBoxEndedCallback releases the pause under this same requester name, so the two calls
    // must keep using one constant.
    PauseGame(d_PauseRequesterModalMessageBox, true);
    SetState(EGameControllerStates::eModalGameStateMessageBoxWaitingToComeOn);
}

// State 7, once the appear time has passed.
void GameController::ScheduleModalGameStateMessage() {
    // State 8 is set before the message is shown or skipped. The follow-up sets a state of its
    // own, and when there is no handler it runs inside this method, so setting state 8 last would
    // overwrite its choice.
    SetState(EGameControllerStates::eModalGameStateMessageBoxOn);
    if (Engine::ms_MessagePopupHandler == nullptr || !m_GameStateMessagePopUpForm) {
        // Nobody can show or dismiss it: the match goes on as if its OK was pressed.
        Log::Info("GameController: no pop-up service, message \"" + m_GameStateMessageIDString +
                  "\" taken as read");
        // Passing the OK name with the modal flag makes the follow-up treat the message as
        // accepted rather than cancelled, and it releases the pause that the trigger took.
        MessageBoxEndedCallback(std::string(d_ButtonOK), true);
        return;
    }
    // Moving the form out leaves the member empty, so the same form cannot be scheduled a second
    // time.
    std::shared_ptr<MessagePopUpForm> form = std::move(m_GameStateMessagePopUpForm);
    if (m_Stadium != nullptr) {
        form->SetBGColour(m_Stadium->GetPopupBGColour());
    }
    m_GameStateMessageHandle = Engine::ms_MessagePopupHandler->Schedule(std::move(form));
}

// Unlike the modal trigger, this one neither pauses nor sets a state, and it leaves older pop-ups
// on screen. Raising the serial is enough to cut off their follow-ups. The result is the pop-up's
// handle, or -1 when the message was dropped or there is no handler to show it.
int GameController::NonModalMessageBoxTrigger(const std::string& message,
                                              const std::string& messageTypeIDString, EPopUpTypes popUpType,
                                              EMessageBoxSizes eBoxSize,
                                              std::optional<Vector2> offsetInScreenFracs) {
    if (m_ReturnToFrontEndStarted) {
        Log::Warning("GameController: message \"" + messageTypeIDString +
                     "\" after the match ended; dropped");
        return -1;
    }
    ++m_GameStateMessageSerial;
    m_GameStateMessageIDString = messageTypeIDString;
    m_GameStateMessageText = message;
    m_GameStateMessageModal = false;
    if (Engine::ms_MessagePopupHandler == nullptr) {
        // With no handler the follow-up runs right here, without a button name. An "EndOfVisit"
        // message, for instance, still leads on to the next visit.
        MessageBoxEndedCallback(std::nullopt, false);
        return -1;
    }
    const int serial = m_GameStateMessageSerial;
    MessagePopUpForm form(
        message, popUpType, eBoxSize,
        offsetInScreenFracs.value_or(GlobalsGame::d_MessageBoxOffsetInScreenFracs), std::nullopt,
        BadgeBanner(m_MatchInfo.GetGameType()), MessagePopUpForm::TriggeredCallback(),
        MessagePopUpForm::EndedCallback([this, serial](const std::optional<std::string>& button, bool modal) {
            if (serial == m_GameStateMessageSerial) {
                MessageBoxEndedCallback(button, modal);
            }
        }));
    // The scheduler calls the dismissal at once for a non-modal message, which may itself raise
    // the next message: the handle is kept only while this one is still the last.
    const int handle = MessageBoxScheduleWithBaizeColour(std::move(form));
    if (serial == m_GameStateMessageSerial) {
        m_GameStateMessageHandle = handle;
    }
    return handle;
}

// A notice carries no identifier, does not touch the serial and has empty callbacks. It can
// therefore appear while a game-state message is pending without disturbing that message's
// follow-up, and its dismissal changes nothing in the match.
int GameController::NonModalMessageBoxTriggerSimple(const std::string& message, EPopUpTypes popUpType,
                                                    EMessageBoxSizes eBoxSize,
                                                    float nonModalTimeVisibleInSeconds, float usableWidthFrac,
                                                    float textScaleFactor,
                                                    std::optional<Vector2> offsetInScreenFracs) {
    // Recorded before the handler is tested, so the last notice can be read back even when nothing
    // can be displayed.
    m_LastNoticeText = message;
    if (Engine::ms_MessagePopupHandler == nullptr) {
        Log::Info("GameController: notice \"" + message + "\"");
        return -1;
    }
    MessagePopUpForm form(message, popUpType, eBoxSize,
                          offsetInScreenFracs.value_or(GlobalsGame::d_MessageBoxOffsetInScreenFracs),
                          std::nullopt, BadgeBanner(m_MatchInfo.GetGameType()), {}, {}, usableWidthFrac,
                          textScaleFactor);
    // Zero or a negative time keeps the form's own display time. The coin purchase passes 0 and
    // the push-out notices pass -1 to that effect.
    if (nonModalTimeVisibleInSeconds > 0.0f) {
        form.SetNonModalTimeVisibleInSeconds(nonModalTimeVisibleInSeconds);
    }
    const int type = static_cast<int>(popUpType);
    // The test relies on the help box types being numbered without a gap between these two values.
    // A help box is scheduled with the colours it already has, while the other types take the
    // venue's background colour.
    if (type >= static_cast<int>(EPopUpTypes::eNonModalHelpBox) &&
        type <= static_cast<int>(EPopUpTypes::eNonModalHelpBoxBR_1Line)) {
        return Engine::ms_MessagePopupHandler->Schedule(std::move(form));
    }
    return MessageBoxScheduleWithBaizeColour(std::move(form));
}

// The colour has to be set before the form is moved into the handler. Without a stadium the form
// keeps its own colour, and -1 is returned when there is no handler.
int GameController::MessageBoxScheduleWithBaizeColour(MessagePopUpForm messagePopupForm) {
    if (Engine::ms_MessagePopupHandler == nullptr) {
        return -1;
    }
    if (m_Stadium != nullptr) {
        messagePopupForm.SetBGColour(m_Stadium->GetPopupBGColour());
    }
    return Engine::ms_MessagePopupHandler->Schedule(std::move(messagePopupForm));
}

// This only builds the form, without a badge banner. It reaches the screen once the caller passes
// it to ModalNoPauseGameMessageBoxTrigger.
MessagePopUpForm GameController::ModalNoPauseMessageBoxCreate(const std::string& message,
                                                              EPopUpTypes ePopUpType,
                                                              EMessageBoxSizes eBoxSize) {
    // The box's own callbacks decide; the common dismissal has nothing to do.
    return MessagePopUpForm(message, ePopUpType, eBoxSize, GlobalsGame::d_MessageBoxOffsetInScreenFracs,
                            std::nullopt, std::nullopt, {},
                            MessagePopUpForm::EndedCallback([](const std::optional<std::string>&, bool) {}));
}

// Neither the pause, the state, the serial nor the stored identifier is touched, so a game-state
// message in progress keeps its own follow-up.
int GameController::ModalNoPauseGameMessageBoxTrigger(MessagePopUpForm messagePopupForm) {
    return MessageBoxScheduleWithBaizeColour(std::move(messagePopupForm));
}

// --- Dismissal ---

void GameController::SetStartPlayerPlayingState(bool noDelay) {
    SetState(noDelay ? EGameControllerStates::eGameWaitingToStartPlayerPlayingNoDelay
                     : EGameControllerStates::eGameWaitingToStartPlayerPlaying,
             true);
}

void GameController::StartTheNextVisitAfterAMessage(bool modalFlag) {
    SetStartPlayerPlayingState(modalFlag);
}

// The local player is taken to be in seat 0 unless that seat is a network player or a virtual
// client, in which case seat 1 is used. The seat number also indexes m_UserStats_Players, so the
// statistics must be stored in seat order.
std::string GameController::LocalPlayerRatingText() const {
    const PoolPlayer& seat0 = Seat(0);
    const int local = seat0.IsNetwork() || seat0.IsVirtualNetworkClient() ? 1 : 0;
    return std::to_string(m_UserStats_Players[static_cast<std::size_t>(local)].GetBPIFrac1000());
}

// The frame is closed before the return begins. The breakdown follow-ups (de-sync, disconnection,
// inactivity) come through here, whereas "MatchFinished" and the challenge results start the
// return directly.
void GameController::EndFrameAndReturn(EGameEndedReturnCodes returnCode,
                                       std::optional<std::map<std::string, std::string>> keyValueData) {
    EndFrame();
    StartReturnToFrontEndGameState(returnCode, std::move(keyValueData));
}

// Modal and non-modal messages both end here. The common steps run first: the pause is released,
// touches are waited out and a match that is already leaving is filtered off. After that the
// stored identifier selects one branch, which sets the next state or starts the return.
void GameController::MessageBoxEndedCallback(const std::optional<std::string>& buttonPressedName,
                                             bool modalFlag) {
    using Codes = EGameEndedReturnCodes;
    using S = EGameControllerStates;
    // Released ahead of the early return below, so the pause is not left held when the match is
    // already on its way out.
    PauseGame(d_PauseRequesterModalMessageBox, false);
    // The touch that pressed the button should not carry on into the game as the start of an aim
    // or a shot.
    if (Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchWaitForNoTouches();
    }
    if (m_ReturnToFrontEndStarted) {
        // The match is already on its way out (the return ends every pop-up).
        return;
    }
    // This is a reference to the member, not a copy. A branch that raises another identified
    // message changes the text behind it, so the identifier must not be read after that.
    const std::string& id = m_GameStateMessageIDString;
    // Answers a HUD that waits for the player's decision and then gives play back. The text is
    // what the HUD acts on, so these words have to match what it expects.
    const auto reply = [this](const std::string& text) {
        if (m_Hud != nullptr) {
            m_Hud->EndWait(text);
        }
        SetState(S::eGamePlayerPlaying);
    };
    const bool cancel = Contains(buttonPressedName, "Cancel");

    if (id == "StartChallenge" || id == "StartHandToHand" || id == "StartBlueTooth" ||
        id == "StartStandAloneTestMode" || id == "StartOnlineMatch" || id == "SinglePlayerVsCPU") {
        if (m_Hud != nullptr) {
            m_Hud->TurnOnOffManually(true);
        }
        if (m_Stadium != nullptr && m_Stadium->GetAmbienceController() != nullptr) {
            m_Stadium->GetAmbienceController()->MatchStart();
        }
        SetStartPlayerPlayingState(modalFlag);
    } else if (id == "StartLagP1" || id == "StartLagP2") {
        if (m_Hud != nullptr) {
            m_Hud->TurnOnOffManually(true);
            m_Hud->StartLag();
        }
        if (m_Stadium != nullptr && m_Stadium->GetAmbienceController() != nullptr) {
            m_Stadium->GetAmbienceController()->GameSpecificEventTrigger("LagStart",
                                                                         m_NearnessToMatchEndFrac);
        }
        SetStartPlayerPlayingState(modalFlag);
    } else if (id == "EndLag") {
        // The lag has moved the balls, so they are racked again before the visit that follows.
        ReRackForANewBreak();
        if (m_Hud != nullptr) {
            m_Hud->TurnOnOffManually(true);
        }
        SetStartPlayerPlayingState(modalFlag);
    } else if (id == "EndOfVisit" || id == "BallInHand") {
        SetStartPlayerPlayingState(modalFlag);
    } else if (id == "WonFrame") {
        // What is counted per frame (referee, HUD, seats, extra lives, break-and-run flag) is
        // reset first, then the balls are racked, and only then does the next visit start.
        const GameAITypes::EGameTypes game = m_MatchInfo.GetGameType();
        m_Referee.StartOfFrame(game);
        if (m_Hud != nullptr) {
            // The same two tasks refill m_ExtraLivesCurrent further down. The two conditions must
            // stay alike, or the HUD would show a number of lives other than the one being
            // counted.
            const bool resetLives =
                IsTask(m_MatchInfo, Task::eGhost) || IsTask(m_MatchInfo, Task::eSimplePractice);
            m_Hud->StartOfFrame(game, resetLives);
        }
        for (auto& seat : m_PoolPlayers) {
            if (seat) {
                seat->StartFrame();
            }
        }
        if (IsTask(m_MatchInfo, Task::eGhost) || IsTask(m_MatchInfo, Task::eSimplePractice)) {
            m_ExtraLivesCurrent = m_MatchInfo.GetChallengeInfo()->GetNumExtraLivesPerFrame();
        }
        // Every frame can be run from its break, not only the match's first.
        m_BreakAndRunFlag = game != GameAITypes::EGameTypes::e8BallBattle;
        ReRackForANewBreak();
        if (m_Hud != nullptr) {
            m_Hud->TurnOnOffManually(true);
        }
        SetStartPlayerPlayingState(modalFlag);
    } else if (id == "MatchFinished") {
        // The stand-alone test mode goes straight into another match instead of returning to the
        // front end, so no result is handed over.
        if (m_MatchInfo.GetMatchMode() == EMatchModes::eStandAloneTestMode) {
            StartMatch(false);
            return;
        }
        // The results travel as text, "True" or "False", and the rating is added for network
        // matches only.
        std::map<std::string, std::string> data{{"WeWon", DidWeWinMatch() ? "True" : "False"}};
        if (m_NetworkMatch) {
            data["BPIFrac1000"] = LocalPlayerRatingText();
        }
        StartReturnToFrontEndGameState(Codes::eNormalEnd, std::move(data));
    } else if (id == "ChallengeSuccess") {
        if (m_MatchInfo.GetMatchMode() == EMatchModes::eStandAloneTestMode) {
            StartMatch(false);
            return;
        }
        StartReturnToFrontEndGameState(Codes::eNormalEnd,
                                       std::map<std::string, std::string>{{"ChallengeResult", "Success"}});
    } else if (id == "ChallengeFailed") {
        StartReturnToFrontEndGameState(Codes::eNormalEnd,
                                       std::map<std::string, std::string>{{"ChallengeResult", "Failed"}});
    } else if (id == "StdInGameMessage") {
        SetState(S::eGamePlayerPlaying);
    } else if (id == "CueNotChalked") {
        // Any button name without "Cancel" in it, and also no name at all, counts as going on.
        reply(cancel ? "Cancel" : "Continue");
    } else if (id == "ChalkBoost_ApplyQuestion") {
        if (cancel) {
            reply("Cancel");
        } else {
            reply("ChalkBoost_Apply");
            if (Engine::ms_Stats) {
                Engine::ms_Stats->RecordEvent("ChalkBoostApplied", "Mode",
                                              ConvertMatchModeToStr(m_MatchInfo));
            }
        }
    } else if (id == "ChalkBoost_ApplyQuestionBuy") {
        reply(cancel ? "Cancel" : "ChalkBoost_BuyNow");
    } else if (id == "ChalkBoost_ApplyQuestionBuyNow") {
        // The digit in the button's name is read again by ChalkBoostCoinPurchase to choose the
        // pack. A press on neither buy button closes the box without a purchase.
        if (!cancel &&
            (Contains(buttonPressedName, "CoinsBuy1") || Contains(buttonPressedName, "CoinsBuy2"))) {
            ChalkBoostCoinPurchase(*buttonPressedName);
        }
        // "Cancel" is the answer after a purchase too: buying does not apply a boost, and the new
        // stock reaches the HUD through HandleShopItemPurchased.
        reply("Cancel");
    } else if (id == "DeSync") {
        EndFrameAndReturn(Codes::eDesync, std::nullopt);
    } else if (id == "LostConnectionToServer" || id == "LobbyServerError") {
        EndFrameAndReturn(Codes::eGameServerDisconnect, std::nullopt);
    } else if (id == "OtherPlayerDisconnected") {
        if (m_NetworkMatch) {
            EndFrameAndReturn(Codes::eOtherSideDisconnected,
                              std::map<std::string, std::string>{{"BPIFrac1000", LocalPlayerRatingText()}});
        } else {
            EndFrameAndReturn(Codes::eWeDisconnected, std::nullopt);
        }
    } else if (id == "AntiCheatWeCheated_InactiveForcedOpponentToQuit") {
        EndFrameAndReturn(m_NetworkMatch ? Codes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit
                                         : Codes::eWeDisconnected,
                          std::nullopt);
    } else if (id == "InactiveTooManyTimes") {
        const NetworkBase* link = NetworkLink();
        // Both inactivity verdicts share one identifier, so the side at fault is read from the
        // link again when the message is dismissed.
        const bool againstUs = link != nullptr && link->GetPeerInactiveTooManyTimesState() ==
                                                      NetworkBase::EInactiveTooManyTimesStates::eTooMany_Us;
        if (againstUs) {
            EndFrameAndReturn(Codes::eAntiCheat_WeCheated_InactiveTooManyTimes, std::nullopt);
        } else {
            EndFrameAndReturn(Codes::eAntiCheat_TheyCheated_InactiveTooManyTimes,
                              std::map<std::string, std::string>{{"BPIFrac1000", LocalPlayerRatingText()}});
        }
    } else {
        // A message nobody knows how to follow up. Doing nothing would leave a modal game-state
        // message's states (7 and 8) with no way out, so the next visit starts from there.
        Log::Warning("GameController: no follow-up for message \"" + id + "\"");
        if (m_StateCurrent == S::eModalGameStateMessageBoxWaitingToComeOn ||
            m_StateCurrent == S::eModalGameStateMessageBoxOn) {
            SetStartPlayerPlayingState(modalFlag);
        }
    }
}

// Online and Bluetooth matches look at who sits in the winning seat, so m_PlayerIndexWinner must
// be set before this is asked. In the other two-seat modes "we" means seat 0. A challenge gives
// false here because its outcome is reported separately as "ChallengeResult".
bool GameController::DidWeWinMatch() const {
    switch (m_MatchInfo.GetMatchMode()) {
        case EMatchModes::eOnlineCompetition:
        case EMatchModes::eOnlineFriendly:
        case EMatchModes::eBluetoothFriendly: {
            const PoolPlayer& winner = Seat(m_PlayerIndexWinner);
            return !winner.IsNetwork() && !winner.IsVirtualNetworkClient();
        }
        case EMatchModes::eSinglePlayerAgainstCPU:
        case EMatchModes::eMultiPlayerHandToHand:
        case EMatchModes::eStandAloneTestMode:
            return m_PlayerIndexWinner == 0;
        case EMatchModes::eSinglePlayerChallenge:
            return false;
    }
    return false;
}

// --- The coin purchase of chalk boosts ---

void GameController::ChalkBoostCoinPurchase(const std::string& buttonPressedName) {
    GlobalsGameServices& shop = GlobalsGame::GetServices();
    const std::vector<std::string> products =
        shop.GetAvailableShopProductsFiltered(d_ChalkBoostProductPrefix);
    // Buttons and packs are paired by position: "Buy1" takes the first product of the filtered
    // list, anything else the second. With a single product on offer, the second button gives
    // index 1, which is not below the size of 1, so nothing is bought.
    const std::size_t index = buttonPressedName.find("Buy1") != std::string::npos ? 0 : 1;
    if (index >= products.size()) {
        // The shop offers fewer packs than the box showed: nothing to buy.
        Log::Warning(fmt::format("GameController: no chalk-boost product {0} in the shop ({1} offered)",
                                 index + 1, products.size()));
        return;
    }
    const std::string& product = products[index];
    const std::optional<int> price = shop.IAP_GetCostInCoins(product);
    // A price of 0 is accepted. A missing or negative one stops the purchase before the wallet is
    // touched.
    if (!price || *price < 0) {
        Log::Warning("GameController: the product \"" + product + "\" has no price in coins");
        return;
    }
    std::string notice;
    // The award follows only a spend that succeeded, so a refused payment hands out nothing.
    if (IAP_UsingCoinsPurchase(product, *price)) {
        HandleShopItemPurchased(product, true);
        notice = "Success!";
    } else {
        const int held =
            Engine::ms_WalletAndInventory ? Engine::ms_WalletAndInventory->CoinsGetNumCoins() : 0;
        // With a price of 500 and 380 coins held, the notice asks for 120 more. The lower limit of
        // 0 keeps the figure from going negative when the spend was refused although the coins
        // would have covered it.
        notice = fmt::format("Not enough coins!##{0} more coins required", std::max(*price - held, 0));
    }
    NonModalMessageBoxTriggerSimple(notice, EPopUpTypes::eNonModalSingleInstance, EMessageBoxSizes::eAutoSize,
                                    0.0f, 0.9f, 1.0f);
}

bool GameController::IAP_UsingCoinsPurchase(const std::string& productID, int priceInCoins) {
    // The comparison is strict, so a player who holds exactly the price can buy.
    if (!Engine::ms_WalletAndInventory || priceInCoins < 0 ||
        Engine::ms_WalletAndInventory->CoinsGetNumCoins() < priceInCoins) {
        return false;
    }
    // The spend itself may still be refused (the display's coin counter is off, or the wallet
    // says no): only a spend that happened is a purchase.
    bool spent = false;
    // Exactly one of the two routes is taken, the HUD's or the wallet's own. Calling both would
    // ask for the coins twice.
    if (m_Hud != nullptr) {
        spent = m_Hud->CoinsTryMakePurchase(priceInCoins);
    } else {
        std::int32_t left = 0;
        spent = Engine::ms_WalletAndInventory->CoinsTryMakePurchase(priceInCoins, left);
    }
    if (!spent) {
        Log::Warning("GameController: the wallet refused " + std::to_string(priceInCoins) + " coins for \"" +
                     productID + "\"");
    }
    return spent;
}

// Takes no payment itself, so it must be called only once the coins have been spent. The award
// comes before the HUD update, because the display is refreshed from the increased inventory.
void GameController::HandleShopItemPurchased(const std::string& productID, bool coinsPurchase) {
    GlobalsGame::GetServices().IAP_AwardPurchase(productID, coinsPurchase);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (productID.rfind(d_ChalkBoostProductPrefix, 0) == 0 && m_Hud != nullptr) {
        m_Hud->GetHudChalkBoosts().UpdateDisplayFromInventoryIncrease();
    }
    if (Engine::ms_Stats) {
        Engine::ms_Stats->RecordEvent("InAppPurchaseCoins", "Name", productID);
    }
}

}  // namespace zp
