// The match controller's human turn: every command the head-up display posts while a person is at
// the table, read once per frame in a fixed order, and the choices they lead to (the object ball by
// tap or rack press, the pocket, manual aim with its ghost ball, the cue-tip greyout and the rack
// rings, chalk and the chalk-boost questions).
#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"
#include "platform/render/SphereCollider.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/popups/MessagePopUp.h"

#include <cmath>

namespace zp {

namespace {

using EPopUpTypes = MessagePopUpForm::EPopUpTypes;
using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

// Splits the games into two kinds for the rest of the code: these three rule sets remap rack
// presses by ball group and ring a range of balls. The other games take a pressed number as it
// stands and ring just the lowest ball.
bool IsEightBallFamily(GameAITypes::EGameTypes game) {
    return game == GameAITypes::EGameTypes::e8Ball || game == GameAITypes::EGameTypes::e8Ball_UPA ||
           game == GameAITypes::EGameTypes::e8BallBattle;
}

// The highest object ball number of a game.
int HighestBallNumber(GameAITypes::EGameTypes game) {
    // Upper bound that BallHandleForRackPress puts on a number from the display. In nine-ball a
    // press of "12" is turned away here, before the container is asked for a handle; games not
    // named fall back to 15.
    switch (game) {
        case GameAITypes::EGameTypes::e9Ball:
            return 9;
        case GameAITypes::EGameTypes::e10Ball:
            return 10;
        default:
            return 15;
    }
}

}  // namespace

void GameController::Notice(const std::string& message) {
    NonModalMessageBoxTriggerSimple(message, EPopUpTypes::eNonModalSingleInstance,
                                    EMessageBoxSizes::eAutoSize, 0.0f, 0.9f, 1.0f);
}

// Runs one frame of the turn as a list of polls. The order matters: an early return leaves the
// later messages unread in this step, so a question or an expired clock takes precedence over a
// strike posted in the same frame.
void GameController::ProcessPlayer() {
    if (m_Hud == nullptr) {
        return;
    }
    Hud& hud = *m_Hud;
    // A command that changes the state ends the turn's step: what the display posted after it
    // belongs to a turn that is no longer running.
    const std::uint64_t stateChangesAtStart = m_StateChangeCount;
    // Compares a counter with its value at entry, so callers need not know which state a helper
    // moved to, nor whether it moved at all.
    const auto stateChanged = [this, stateChangesAtStart] {
        return m_StateChangeCount != stateChangesAtStart;
    };

    // 1. Push-out.
    if (m_PushShotAvailableFlag || m_PushShotCanGiveItBackAvailable) {
        if (const std::optional<std::string> push = hud.GetCommunicationDataOneShot("PushShotStatus")) {
            // Giving the table back is tested first, because both flags may be set together. With
            // just the give-back flag set, another text does nothing; with the push-out flag set,
            // whatever is not "On" withdraws the call.
            if (m_PushShotCanGiveItBackAvailable && *push == "GiveItBack") {
                // Cleared before the swap, so the offer cannot be taken up twice.
                m_PushShotCanGiveItBackAvailable = false;
                SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
                SendToPeer("PushOutGivenBack");
                // The name is asked for after SwapToOtherPlayer, so that the notice speaks of the
                // player coming to the table.
                NonModalMessageBoxTrigger(GetPlayerNameNatural() + " to play", "EndOfVisit");
            } else if (m_PushShotAvailableFlag) {
                m_PushShotActiveFlag = *push == "On";
                SendToPeer(m_PushShotActiveFlag ? "PushOutCalled" : "PushOutCancelled");
            }
        }
    }
    if (stateChanged()) {
        return;
    }
    // 2. Control given back.
    if (m_HandControlBackAvailableFlag) {
        const std::optional<std::string> back = hud.GetCommunicationDataOneShot("HandControlBackStatus");
        if (back && *back == "GiveItBack") {
            m_HandControlBackAvailableFlag = false;
            SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
            SendToPeer("ControlGivenBack");
            NonModalMessageBoxTrigger("Control given back##" + GetPlayerNameNatural() + " to play",
                                      "EndOfVisit");
        }
    }
    if (stateChanged()) {
        return;
    }
    // 3 to 5. Notices.
    if (hud.GetCommunicationDataOneShot("JawSnookered")) {
        Notice("Jaw Snookered!");
    }
    if (const std::optional<std::string> bonus = hud.GetCommunicationDataOneShot("BonusChalks_AtStartup")) {
        Notice("Applying " + *bonus + " Bonus Chalks");
    }
    if (hud.GetCommunicationDataOneShot("BonusChalks_ChalkBoost")) {
        Notice("Applying Chalk Boost##5 Extra Chalks");
    }
    // 6, 7. Questions and the challenge clock.
    if (hud.GetCommunicationDataOneShot("CueNotChalked")) {
        ModalGameStateMessageBoxTrigger("WARNING##Cue not chalked!", "CueNotChalked",
                                        EPopUpTypes::eWithOkAndCancelButtons, EMessageBoxPositions::eCentre,
                                        EMessageBoxSizes::eAutoSize, std::nullopt, 0.0f, -1.0f);
        // Button texts go in after the trigger, because the helper writes into the form and does
        // nothing while there is none. The return that follows keeps the remaining commands out of
        // the frame in which the question is raised.
        SetGameStateMessageButtonTexts({{"PopupButtonOK", "Play Shot"}, {"PopupButtonCancel", "No! Stop!"}});
        return;
    }
    if (hud.GetCommunicationDataOneShot("ChallengeClockExpired")) {
        ModalGameStateMessageBoxTrigger("Time Up!##Challenge Task failed.", "ChallengeFailed",
                                        EPopUpTypes::eWithOKButton, EMessageBoxPositions::eCentre,
                                        EMessageBoxSizes::eAutoSize,
                                        std::make_pair(std::string("Disconnect"), 1.0f), 0.0f, -1.0f);
        MatchFinished_PreMessage_Process();
        return;
    }
    // 8. Ball in hand.
    if (m_BallInHandActiveFlag) {
        // The argument tells the ball-in-hand step whether the table is seen from above. It can
        // change the state, hence the check straight after it.
        ProcessBallInHand(hud.GetHudMode() == Hud::EHudMode::eHud_User_PlanView);
        if (stateChanged()) {
            return;
        }
    }
    // 9, 10. The shot clock.
    if (hud.GetCommunicationDataOneShot("ShotClockExpired")) {
        // The other player is told before the expiry is handled, since handling it ends the go.
        SendToPeer("ShotClockExpired");
        ShotClock_HandleExpired();
        return;
    }
    hud.GetCommunicationDataOneShot("ShotClockNearlyExpired");
    // 11. Ball selection.
    if (!m_BallMoveByHandBallGrabbedFlag && !m_BallPositionEditorActiveFlag) {
        // Tapping a ball on the table counts in plan view and not on the break. The rack press
        // below has neither limit, so it also works from the shooting view.
        if (hud.GetHudMode() == Hud::EHudMode::eHud_User_PlanView && !m_BreakFlag) {
            ProcessBallClicked();
        }
        if (!m_BallMoveByHandBallGrabbedFlag) {
            if (const std::optional<std::string> pressed =
                    hud.GetCommunicationDataOneShot("HudBallPressed")) {
                // Both a selection and a refusal come back as a handle: zero or more is an object
                // ball in play, -1 covers each reason for refusal and changes nothing but the log.
                const int handle = BallHandleForRackPress(*pressed);
                if (handle >= 0) {
                    SelectNewBallToAimAt(handle);
                } else {
                    Log::Warning("GameController: \"HudBallPressed\" names no object ball in play: " +
                                 *pressed);
                }
            }
        }
    }
    // 12. Free camera.
    if (const std::optional<std::string> freeCam = hud.GetCommunicationDataOneShot("FreeCam")) {
        // "On" takes effect only while a single touch is running; without one the request is
        // dropped. "Off" needs no touch and puts the camera back behind the shot.
        const bool touchRunning =
            Engine::ms_TouchScreen != nullptr && Engine::ms_TouchScreen->IsSingleTouchActive();
        if (m_CameraController != nullptr) {
            if (*freeCam == "On" && touchRunning) {
                m_CameraController->SetBehindShotFreeCam(m_AimingAimPointBH);
            } else if (*freeCam == "Off") {
                m_CameraController->SetBehindShot(m_CueBallPositionBH, m_AimingAimPointBH);
            }
        }
    }
    // 13. The computer opponent's aim is not the person's.
    if (m_GameAI) {
        m_GameAI->GetCommunicationDataOneShot("SetAimPoint");
    }
    // 14, 15. Chalk boosts.
    if (hud.GetCommunicationDataOneShot("ChalkBoost")) {
        // A missing wallet counts as no boosts, which leads to the offer to buy rather than to the
        // question about applying one.
        const int boosts =
            Engine::ms_WalletAndInventory ? Engine::ms_WalletAndInventory->ChalkBoostsGetNum() : 0;
        if (boosts >= 1) {
            ModalGameStateMessageBoxTrigger(
                "NO CHALK!##You have " + std::to_string(boosts) + " ChalkBoosts remaining##Apply ChalkBoost?",
                "ChalkBoost_ApplyQuestion", EPopUpTypes::eWithOkAndCancelButtons,
                EMessageBoxPositions::eCentre, EMessageBoxSizes::eAutoXSize, std::nullopt, 0.0f, -1.0f);
            SetGameStateMessageButtonTexts({{"PopupButtonOK", "Yes"}, {"PopupButtonCancel", "No"}});
        } else {
            ModalGameStateMessageBoxTrigger("NO CHALK!##Get more ChalkBoosts?", "ChalkBoost_ApplyQuestionBuy",
                                            EPopUpTypes::eWithOkAndCancelButtons,
                                            EMessageBoxPositions::eCentre, EMessageBoxSizes::eAutoSize,
                                            std::nullopt, 0.0f, -1.0f);
            SetGameStateMessageButtonTexts({{"PopupButtonOK", "Boost"}, {"PopupButtonCancel", "Cancel"}});
        }
        return;
    }
    if (hud.GetCommunicationDataOneShot("ChalkBoostBuyNow")) {
        ModalGameStateMessageBoxTrigger(
            "", "ChalkBoost_ApplyQuestionBuyNow", EPopUpTypes::eShopChalkBoostsAmountSelect,
            EMessageBoxPositions::eCentre, EMessageBoxSizes::eDontAlter, std::nullopt, 0.0f, -1.0f);
        // The two chalk-boost packs of the coin shop, with their prices on the buttons.
        GlobalsGameServices& shop = GlobalsGame::GetServices();
        const std::vector<std::string> products = shop.GetAvailableShopProductsFiltered("kelvara.chalkboost");
        std::vector<std::pair<std::string, std::string>> prices;
        // Takes at most two packs, and index 0 and 1 become buttons 1 and 2. A pack without a
        // price is skipped but keeps its number, so the second price still lands on button 2 when
        // the first is missing.
        for (std::size_t i = 0; i < products.size() && i < 2; ++i) {
            if (const std::optional<int> price = shop.IAP_GetCostInCoins(products[i])) {
                prices.emplace_back("PopupButtonCoinsBuy" + std::to_string(i + 1), std::to_string(*price));
            }
        }
        SetGameStateMessageButtonTexts(prices);
        return;
    }
    // 16. Chalk.
    ProcessChalkMessage();
    if (stateChanged()) {
        return;
    }
    // 17. View toggle.
    if (hud.GetCommunicationDataOneShot("ViewToggle")) {
        // Each mode other than plan view switches to plan view, and plan view goes back to the
        // shooting view. Display and camera are changed together so that they show the same view.
        const bool toPlan = hud.GetHudMode() != Hud::EHudMode::eHud_User_PlanView;
        hud.SetHudMode(toPlan ? Hud::EHudMode::eHud_User_PlanView : Hud::EHudMode::eHud_User_Shooting);
        if (m_CameraController != nullptr) {
            toPlan ? m_CameraController->SetTablePlanView()
                   : m_CameraController->SetBehindShot(m_CueBallPositionBH, m_AimingAimPointBH);
        }
    }
    // 18. Manual aim.
    if (const std::optional<std::string> manual = hud.GetCommunicationDataOneShot("ManualAimActive")) {
        if (*manual == "True") {
            // Takes the starting angle from the current aim, so manual aim begins on the line
            // already shown. The arguments are x then z, measuring from +z towards +x, to match
            // the sine and cosine in CalcGhostBallPosition: a direction of (1, 0, 0) gives pi/2,
            // which turns back into (1, 0, 0).
            const Vector3 d = m_AimingAimPointBH - m_CueBallPositionBH;
            m_ManualAimAngleInRadians = std::atan2(d.x, d.z);
            // A step of zero keeps the angle but still recalculates the aim point and the greyout
            // for it.
            MoveManualAimer(0);
            m_ManualAimActiveFlag = true;
        } else {
            m_ManualAimActiveFlag = false;
        }
    }
    // Movement is read after the switch above, so a move posted in the same frame as "True"
    // already counts. A fine move is one step and a spin move is four; a text other than "Left"
    // turns the positive way.
    if (m_ManualAimActiveFlag && hud.GetHudMode() == Hud::EHudMode::eHud_User_Shooting) {
        if (const std::optional<std::string> fine =
                hud.GetCommunicationDataOneShot("ManualAim_MovementFine")) {
            MoveManualAimer(*fine == "Left" ? -1 : 1);
        }
        if (const std::optional<std::string> spin =
                hud.GetCommunicationDataOneShot("ManualAim_MovementSpin")) {
            MoveManualAimer(*spin == "Left" ? -4 : 4);
        }
    }
    // 19. A pocket chosen.
    if (const std::optional<std::string> pocketName = hud.GetCommunicationDataOneShot("NewPocketToAimAt")) {
        bool known = false;
        // eNoPocket serves as the end of the range, so the loop relies on the real pockets being
        // numbered from 0 up to it without gaps.
        for (int p = 0; p < static_cast<int>(GameAITypes::EPockets::eNoPocket); ++p) {
            const auto pocket = static_cast<GameAITypes::EPockets>(p);
            if (*pocketName == GameAITypes::GetPocketName(pocket)) {
                known = true;
                // A valid pocket name without an object ball selected is ignored without a
                // warning, and the manual choice is not recorded either.
                if (m_AimingObjectBallHandle >= 0) {
                    // From here on ApplyChalk and CalcAimTypeForBall keep this pocket instead of
                    // asking for the best one.
                    m_AimingPocketSelectedManually = true;
                    SetPocketAndCalcAimPoint(pocket, ESetBallAndPocketTypes::eNewPocketSelected);
                }
            }
        }
        if (!known) {
            Log::Warning("GameController: \"NewPocketToAimAt\" names no pocket: " + *pocketName);
        }
    }
    // 20. The strike.
    const std::optional<std::string> hit = hud.GetCommunicationDataOneShot("CueBallHit");
    if (!hit) {
        return;
    }
    const std::vector<std::string_view> fields = TextSplit::Split(*hit, ':');
    std::optional<float> power;
    std::optional<float> x;
    std::optional<float> y;
    // A strike has exactly four fields parted by colons, and the first is not read here:
    // "a:0.5:0:-0.2" gives power 0.5, x 0 and y -0.2. Another count leaves all three values empty
    // and fails the test below.
    if (fields.size() == 4) {
        power = NumberText::ParseFloat(fields[1]);
        x = NumberText::ParseFloat(fields[2]);
        y = NumberText::ParseFloat(fields[3]);
    }
    // The finite tests matter because a NaN or an infinity would otherwise pass through the power
    // curve into the shot.
    if (!power || !x || !y || !std::isfinite(*power) || !std::isfinite(*x) || !std::isfinite(*y)) {
        Log::Warning("GameController: \"CueBallHit\" is not a strike: " + *hit);
        return;
    }
    m_HitCueballPowerFrac = GetBreakStrikePowerFrac(*power, Seat(m_PlayerIndexCurrent));
    m_HitCueballXFrac = *x;
    m_HitCueballYFrac = *y;
    const ECueBallSpinLevels spin = GetCueBallSpinLevelForPlayer(Seat(m_PlayerIndexCurrent));
    // The curve softens the middle of the power range and leaves its ends alone: 0 stays 0, 1
    // stays 1 and 0.5 becomes about 0.38. The member keeps the power before the curve; the sound
    // and the shot both get the curved value.
    const float curved = std::pow(m_HitCueballPowerFrac, 1.4f);
    PlayCueHitsCueballSfx(curved);
    PlayShot(curved, m_HitCueballXFrac, m_HitCueballYFrac, false, spin);
    SetState(EGameControllerStates::eGamePlayerPlayingBallsInMotion);
}

// Handles the chalk command held by the current seat, not by the display. It uses m_Hud without a
// test and relies on ProcessPlayer having returned already when there is none.
void GameController::ProcessChalkMessage() {
    PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    const std::optional<std::string> chalk = seat.GetChalkMessage();
    if (!chalk) {
        return;
    }
    if (*chalk == "Free") {
        ApplyChalk();
        return;
    }
    if (*chalk == "Gold") {
        // Here the person's seat is given a snooker escape to work out: camera and display are
        // switched first, then the search is triggered, and the state change makes ProcessPlayer
        // stop after this call.
        if (m_CameraController != nullptr) {
            m_CameraController->SetFullTableTVShot();
        }
        m_Hud->SetHudMode(Hud::EHudMode::eHud_User_AISnookerEscape_PreShot);
        m_Hud->SetCPUProgressActive(true);
        seat.SnookerEscapeForHumanTrigger(IsQuickSpinRequired());
        SetState(EGameControllerStates::eGame_AITryout_PlayerPlaying);
        return;
    }
    // A test for the prefix, with the price following directly: "Buy50" asks for 50 coins. A bare
    // "Buy" gives an empty view, since taking a substring at the very end is allowed.
    if (chalk->rfind("Buy", 0) == 0) {
        const std::optional<std::int32_t> coins = NumberText::ParseInt(std::string_view(*chalk).substr(3));
        // Filled in by the purchase and shown on the display only when it succeeds. The price is
        // tested before the wallet is touched, so a bad one never reaches CoinsTryMakePurchase.
        std::int32_t left = 0;
        // A price that is not a positive number is not a purchase.
        if (coins && *coins > 0 && Engine::ms_WalletAndInventory &&
            Engine::ms_WalletAndInventory->CoinsTryMakePurchase(*coins, left)) {
            m_Hud->SetNumCoins(left);
            ApplyChalk();
        } else {
            // An unreadable price, a missing wallet and a refused purchase all end in this same
            // message, and no chalk is applied.
            ModalGameStateMessageBoxTrigger("Not enough coins!", "StdInGameMessage", 0.0f);
        }
        return;
    }
    Log::Warning("GameController: unknown chalk command: " + *chalk);
}

void GameController::ApplyChalk() {
    // Set even when no object ball is selected, and before the aim is worked out again below.
    m_ChalkAppliedFlag = true;
    if (m_AimingObjectBallHandle < 0) {
        return;
    }
    // A pocket the person chose is kept; otherwise the best pocket is asked for afresh now that
    // the cue is chalked.
    if (!m_AimingPocketSelectedManually) {
        m_AimingEPocket = m_GameAI->GetBestPocketForPot(m_CueBallHandle, m_AimingObjectBallHandle,
                                                        Seat(m_PlayerIndexCurrent));
    }
    SetPocketAndCalcAimPoint(m_AimingEPocket, ESetBallAndPocketTypes::eNewBallSelected);
}

void GameController::ShotClock_HandleExpired() {
    ProcessEndOfGo(true);
}

void GameController::SetGameStateMessageButtonTexts(
    const std::vector<std::pair<std::string, std::string>>& texts) {
    // The message waits in its form until it comes on; one refused after the match ended has none.
    if (!m_GameStateMessagePopUpForm) {
        return;
    }
    for (const auto& [button, text] : texts) {
        m_GameStateMessagePopUpForm->SetButtonText(button, text);
    }
}

void GameController::SendToPeer(const std::string& messageType) {
    // Callers may announce events without asking whether the match is played over a network; in a
    // local match this does nothing.
    if (!m_NetworkMatch) {
        return;
    }
    if (NetworkBase* link = NetworkLink()) {
        link->SendToPairedPlayerWithErrorReturn({messageType});
    }
}

// --- Selection ---

int GameController::BallNumberForRackPress(const std::string& pressText) const {
    // Reads the leading digits and ignores what follows them, so "12x" gives 12. Stopping at three
    // digits keeps the number below 1000, so adding 8 later cannot overflow. Without a digit the
    // result is 0, which BallHandleForRackPress refuses.
    std::size_t digits = 0;
    while (digits < pressText.size() && digits < 3 && pressText[digits] >= '0' && pressText[digits] <= '9') {
        ++digits;
    }
    const std::optional<std::int32_t> n =
        digits > 0 ? NumberText::ParseInt(pressText.substr(0, digits)) : std::nullopt;
    if (!n) {
        return 0;
    }
    if (!IsEightBallFamily(m_MatchInfo.GetGameType())) {
        return *n;
    }
    // For stripes the rack positions are shifted by eight: position 3 means ball 11 and position 7
    // means ball 15. Position 8 would become 16, so it is turned back into the eight ball.
    if (m_Referee.GetBallGroupForCurrentPlayer() == Referee::EBallGroups::eStripes) {
        return *n + 8 == 16 ? 8 : *n + 8;
    }
    return *n == 16 ? 8 : *n;
}

int GameController::BallHandleForRackPress(const std::string& pressText) const {
    // The number comes from the display's text: the cue ball, a number past the game's balls or a
    // ball already potted is no object ball to aim at.
    const int number = BallNumberForRackPress(pressText);
    if (number < 1 || number > HighestBallNumber(m_MatchInfo.GetGameType()) || !m_BallContainer) {
        return -1;
    }
    const int handle = m_BallContainer->GetBallHandleFromNumber(number);
    // The negative handle is ruled out first, so the container is not asked about a ball that does
    // not exist.
    if (handle < 0 || handle == m_CueBallHandle || !m_BallContainer->IsBallInPlay(handle)) {
        return -1;
    }
    return handle;
}

void GameController::ProcessBallClicked() {
    if (m_BreakFlag || Engine::ms_TouchScreen == nullptr || !m_BallContainer) {
        return;
    }
    // The two lists run in step: colliders[i] belongs to handles[i]. Both are filled together and
    // only for balls in play, which is how a clicked collider is traced back to its ball and why a
    // potted ball cannot be tapped.
    std::vector<const Collider*> colliders;
    std::vector<int> handles;
    for (int handle = 0; handle < m_BallContainer->GetNumBallsInContainer(); ++handle) {
        const auto* collider =
            static_cast<const SphereCollider*>(m_BallContainer->GetTouchColliderForBall(handle));
        if (collider != nullptr && m_BallContainer->IsBallInPlay(handle)) {
            colliders.push_back(collider);
            handles.push_back(handle);
        }
    }
    const std::vector<TouchScreen::TouchClickInfo> clicks =
        Engine::ms_TouchScreen->MouseButtonClicked(colliders, 0, true, false, true);
    if (clicks.empty()) {
        // No hit in this frame re-arms the selection. Until then a finger held on a ball counts as
        // one tap and does not select again every frame.
        m_BallClickWaitingForReleaseFlag = false;
        return;
    }
    if (m_BallClickWaitingForReleaseFlag) {
        return;
    }
    m_BallClickWaitingForReleaseFlag = true;
    for (const TouchScreen::TouchClickInfo& click : clicks) {
        const Collider* clicked = click.collider.Get();
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            if (colliders[i] != clicked) {
                continue;
            }
            const IBallView* ball = m_BallContainer->GetBall(handles[i]);
            const std::string name = ball != nullptr ? ball->GetName() : std::string();
            // The cue ball is no target, but the search goes on past it, so an object ball hit by
            // the same touch can still be chosen. The first one found ends the search.
            if (name.rfind("CueBall", 0) != 0) {
                SelectNewBallToAimAt(handles[i]);
                return;
            }
        }
    }
}

// --- Manual aim ---

void GameController::MoveManualAimer(int step) {
    // The angle accumulates, and a positive step turns it from +z towards +x. The aim point must
    // be renewed before the greyout, which depends on the line from the cue ball to that point.
    m_ManualAimAngleInRadians += static_cast<float>(step) * d_ManualAimStepInRadians;
    const Vector3 aimPoint = CalcGhostBallPosition();
    CalcCueBallGreyout(m_CueBallHandle, aimPoint);
}

// Casts a line from the cue ball along the manual angle and stops at whichever comes first, a ball
// or the cushion. Besides returning the point it stores it through SetAimPoint, so calling it
// changes the current aim.
Vector3 GameController::CalcGhostBallPosition() {
    const Vector3 u(std::sin(m_ManualAimAngleInRadians), 0.0f, std::cos(m_ManualAimAngleInRadians));
    const Vector3 cushion = m_GameAI->CalcBallHitPositionOnCushion(m_CueBallPositionBH, u);
    Vector3 ghost;
    int ballMet = -1;
    std::vector<LineCollisionInfo> inTheWay;
    const bool met = m_GameAI->CalcCueballToPointCollisionWithOtherBalls(m_CueBallPositionBH, cushion, ghost,
                                                                         ballMet, inTheWay);
    // Squared lengths are enough to compare distances: a ghost ball 0.8 away against a cushion 1.5
    // away is 0.64 against 2.25, so the ghost ball wins. The ghost position is looked at only when
    // a ball was really met.
    const bool ghostNearer =
        met && ballMet >= 0 &&
        (ghost - m_CueBallPositionBH).SqrMagnitude() < (cushion - m_CueBallPositionBH).SqrMagnitude();
    const Vector3 aimPoint = ghostNearer ? ghost : cushion;
    SetAimPoint(aimPoint);
    return aimPoint;
}

// Works out what hinders the cue behind the cue ball, in coordinates that turn with the shot, and
// passes it to the display.
void GameController::CalcCueBallGreyout(int cueballHandle, const Vector3& aimPointBH) {
    if (!m_BallContainer || cueballHandle < 0) {
        return;
    }
    const Vector3 cue = m_BallContainer->GetBallPosition(cueballHandle);
    const Vector3 u = (aimPointBH - cue).Normalized();
    std::vector<Vector2> points;
    for (int handle = 0; handle < m_BallContainer->GetNumBallsInContainer(); ++handle) {
        if (handle == cueballHandle || !m_BallContainer->IsBallInPlay(handle)) {
            continue;
        }
        const Vector3 d = m_BallContainer->GetBallPosition(handle) - cue;
        // The offset is split along and across the aim line, with positive values of the first
        // lying on the cue's side. Aiming along +z, a ball at offset (0.02, 0, -0.1) gives behind
        // 0.1 and side 0.02; one in front gives a negative value and is left out.
        const float behind = -Vector3::Dot(d, u);
        const float side = u.z * d.x - u.x * d.z;
        // A ball close behind the cue ball, within two radii of the cue's line, is in the cue's way.
        if (behind > 0.0f && behind < 0.75f && std::fabs(side) < 2.0f * d_BallRadius) {
            points.emplace_back(side, behind);
        }
    }
    const float cushion = m_GameAI->CalcCueingInterferenceDueToCushionFrac(cueballHandle, aimPointBH);
    if (m_Hud != nullptr) {
        // Sent even when the list is empty, so that a clear shot replaces the points of the
        // previous aim.
        m_Hud->SetCueingInterferencePoints(points, cushion);
    }
}

// --- Rack rings ---

HudBallsShooting::ERingTypes GameController::ConvertAimTypeToRingType(
    GameAITypes::EAutoAimTypes autoAimType) {
    using A = GameAITypes::EAutoAimTypes;
    // Shots that need chalk get a ring of their own; each result not listed here, including one
    // added later, shows as a failure.
    switch (autoAimType) {
        case A::eSuccess:
        case A::eSuccessWithAimingErrorForAI:
            return HudBallsShooting::ERingTypes::eSuccess;
        case A::eSuccessRequiresChalk:
            return HudBallsShooting::ERingTypes::eNeedsChalk;
        default:
            return HudBallsShooting::ERingTypes::eFailure;
    }
}

// Rates a pot on one ball without touching the current aim. Callers must have checked the
// container and the handle, as neither is tested here.
GameAITypes::EAutoAimTypes GameController::CalcAimTypeForBall(int ballHandle) const {
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    // A pocket chosen by hand is applied to whichever ball is rated, so the rings then answer for
    // that pocket alone.
    const GameAITypes::EPockets pocket =
        m_AimingPocketSelectedManually ? m_AimingEPocket
                                       : m_GameAI->GetBestPocketForPot(m_CueBallHandle, ballHandle, seat);
    const Vector3 objectPos = m_BallContainer->GetBallPosition(ballHandle);
    // The order is fixed by the data: the pocket's aiming position depends on where the object
    // ball lies, and the aim point needs both.
    const Vector3 pocketPos = m_GameAI->GetPocketAimingPositionBH(pocket, objectPos);
    const Vector3 aimPoint = GameAI::CalcPotBallAimPoint(objectPos, pocketPos);
    float difficulty = 0.0f;
    std::vector<LineCollisionInfo> inTheWay;
    return m_GameAI->CalcShotDifficultyFrac(m_CueBallHandle, ballHandle, aimPoint, pocket, seat, difficulty,
                                            inTheWay, false);
}

void GameController::SetupHudBallRings(bool chalkAppliedFlag) {
    using A = GameAITypes::EAutoAimTypes;
    using R = HudBallsShooting::ERingTypes;
    if (m_Hud == nullptr || !m_BallContainer) {
        return;
    }
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    const GameAITypes::EGameTypes game = m_MatchInfo.GetGameType();
    if (!IsEightBallFamily(game)) {
        const int lowest = m_BallContainer->GetHandleOfLowestBallOnTable();
        if (lowest < 0) {
            return;
        }
        const int number = m_BallContainer->GetBallNumAsInt(lowest);
        // Rings are advice for a person, so for a computer seat the ring is switched off before
        // any shot is rated.
        if (!seat.IsHuman()) {
            m_Hud->SetBallRingType(number, R::eOff, false);
            return;
        }
        A type = CalcAimTypeForBall(lowest);
        // On the break the ring shows success whatever the rating says. Otherwise applied chalk
        // lifts only a shot that lacked chalk; a failure stays a failure.
        if (m_BreakFlag || (chalkAppliedFlag && type == A::eSuccessRequiresChalk)) {
            type = A::eSuccess;
        }
        m_Hud->SetBallRingType(number, ConvertAimTypeToRingType(type), true);
        return;
    }
    const Referee::BallNumberRange range = m_Referee.Get8BallLegalBallNumberRange(m_PlayerIndexCurrent);
    if (!seat.IsHuman()) {
        // The test for n >= 1 guards against a range that starts at 0: the loop then does not run
        // at all, and no ball number below 1 reaches the display.
        for (int n = range.First(); n >= 1 && n <= range.Second(); ++n) {
            m_Hud->SetBallRingType(n, R::eOff, false);
        }
        m_Hud->SetBallRingType(8, R::eOff, false);
        return;
    }
    // Before the groups are settled no ring is changed, so the display keeps what it had. This
    // comes after the computer seat's branch, whose rings are switched off on an open table too.
    if (m_Referee.GetBallGroupForPlayer(m_PlayerIndexCurrent) == Referee::EBallGroups::eOpenTable) {
        return;
    }
    // The eight gets a rating only when it is the sole legal ball. Until then its ring is switched
    // off here, because the loop below covers just the legal range.
    const bool onlyTheEight = range.First() == 8 && range.Second() == 8;
    if (!onlyTheEight) {
        m_Hud->SetBallRingType(8, R::eOff, false);
    }
    for (int n = range.First(); n >= 1 && n <= range.Second(); ++n) {
        const int handle = m_BallContainer->GetBallHandleFromNumber(n);
        // Potted balls of the group still need a call, otherwise the ring from before they went
        // down would stay lit.
        if (handle < 0 || !m_BallContainer->IsBallInPlay(handle)) {
            m_Hud->SetBallRingType(n, R::eOff, false);
            continue;
        }
        const A type = CalcAimTypeForBall(handle);
        R ring = ConvertAimTypeToRingType(type);
        if (type == A::eSuccessRequiresChalk && chalkAppliedFlag) {
            ring = R::eSuccess;
        }
        m_Hud->SetBallRingType(n, ring, false);
    }
}

}  // namespace zp
