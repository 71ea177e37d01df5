// The head-up display's state machine: the two-tap shot input for every kind of seat, the
// questions asked before a shot, the buttons read while a shot is prepared and the shot clock's
// expiry signals. Set-up and layouts are in Hud.cpp.
#include "presentation/hud/Hud.h"

#include "app/root/Engine.h"
#include "platform/codec/NumberText.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/buttons/MenuButtonMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zp {

std::optional<std::string> Hud::GetCommunicationDataOneShot(const std::string& dataName) {
    return m_CommunicationDataTable.GetOneShot(dataName);
}

std::optional<std::string> Hud::PeekCommunicationData(const std::string& dataName) const {
    return m_CommunicationDataTable.Peek(dataName);
}

// --- A person's presses ---

bool Hud::PressButton(EButtons button, float xFrac, float yFrac) {
    // Only the shoot button takes a position, because where it is tapped later becomes the tip's
    // position on the cue ball; the fractions are clamped so that a tap just off the edge counts
    // as the edge. A value outside the enumeration falls through to false.
    switch (button) {
        case EButtons::eShoot:
            return m_ShootButton.Press(std::clamp(xFrac, 0.0f, 1.0f), std::clamp(yFrac, 0.0f, 1.0f));
        case EButtons::eViewToggle:
            return m_ShootModeToggleButton.Press();
        case EButtons::eChalk:
            return m_ChalkButton.Press();
        case EButtons::eSettings:
            return m_SettingsButton.Press();
        case EButtons::ePush:
            return m_PushButton.Press();
        case EButtons::eHandControlBack:
            return m_HandControlBackButton.Press();
    }
    return false;
}

bool Hud::PressRackSlot(int slotNumber) {
    // Slots are numbered from 1 for the caller and from 0 in the rack, so slot 1 presses
    // GetSlot(0). Zero, negative numbers and numbers past the rack's ball count are refused before
    // the index is formed.
    if (slotNumber < 1 || slotNumber > m_HudBallsShooting.GetNumBalls()) {
        return false;
    }
    return m_HudBallsShooting.GetSlot(slotNumber - 1).Press();
}

bool Hud::PressPocket(const std::string& pocketColliderName) {
    // A name that is not one of the six pockets would otherwise aim silently at the foot-left one.
    if (!ConvertPocketColliderToEPocket(pocketColliderName)) {
        return false;
    }
    // The name is kept only until the end of the next unpaused step, where TickUnpaused clears it,
    // so a press made in a state that does not look at pockets is dropped instead of acting later.
    // While the display is paused it stays.
    m_PocketPressed = pocketColliderName;
    return true;
}

bool Hud::PressSettingsFanOutButton(const std::string& buttonName) {
    // Names are taken only while the fan-out is open. The accepted one waits in
    // m_SettingsFanOutPressed until ProcessSettings uses it, or drops it because the settings
    // button or the fan-out itself was pressed first.
    if (!m_SettingsSubMenuActive ||
        (buttonName != "ButtonSFXVol" && buttonName != "ButtonMusicVol" && buttonName != "ButtonExit")) {
        return false;
    }
    m_SettingsFanOutPressed = buttonName;
    return true;
}

bool Hud::HoldBallInHand(float xFrac, float zFrac) {
    // The finite check has to come before the clamp: std::clamp hands a NaN back unchanged, which
    // would then become the cue ball's position.
    if (!m_BallInHandCueBallGrabbedFlag || !std::isfinite(xFrac) || !std::isfinite(zFrac)) {
        return false;
    }
    // This holds for one unpaused step only, since TickUnpaused resets it at its end; whoever
    // carries the ball must call again each frame, even when the position has not changed.
    m_BallInHandHoldPos = Vector2(std::clamp(xFrac, 0.0f, 1.0f), std::clamp(zFrac, 0.0f, 1.0f));
    return true;
}

// --- Per frame ---

void Hud::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
    m_HudPlayerNameAndInfo.Pause(requestersName, pauseFlag);
    // The rack gets the controller's combined state, not this requester's flag, so this must
    // follow the update of m_PauseController above. The other parts are given the requester's name
    // and flag.
    m_HudBallsShooting.Pause(m_PauseController.GetIsPaused());
    for (HudWidget* button : {&m_ShootModeToggleButton, &m_ChalkButton, &m_SettingsButton, &m_ShootButton,
                              &m_PushButton, &m_HandControlBackButton}) {
        if (MenuButtonMesh* real = button->GetButton()) {
            real->Pause(requestersName, pauseFlag);
        }
    }
    if (MultiButtonSelector* selector = m_SettingsSelector.Get()) {
        selector->Pause(requestersName, pauseFlag);
    }
    if (ManualAim* aimer = m_ManualAimer.Get()) {
        aimer->Pause(requestersName, pauseFlag);
    }
    if (BallHighlighter* highlighter = m_BallHighlighter3D.Get()) {
        highlighter->Pause(requestersName, pauseFlag);
    }
}

void Hud::Tick() {
    if (!m_Initialised) {
        return;
    }
    // Pop-ups, bonus chalks and the score bar keep going while the display is paused; only the
    // name bar's text cycle and the shot input below stop.
    ProcessPendingInfoPopUps();
    BonusChalks_Process();
    m_ScoreBar.Tick(DeltaTime());
    if (!IsPaused()) {
        m_HudPlayerNameAndInfo.ProcessTextChange(Now());
        TickUnpaused();
    }
}

bool Hud::ClearToTakeShot() const {
    // The cue must be showing in both modes that accept a person's tap. In the person's own
    // shooting view both taps are open, the first in ePlayerPlaying and the second in
    // ePowerBarRunning. For the other modes the answer is false, which leaves the shoot button
    // unclickable.
    const bool cueFullyVisible = m_Cue.IsShowing();
    if (m_eHudModeCurrent == EHudMode::eHud_User_Shooting) {
        return cueFullyVisible && (m_eMyStateCurrent == MyStates::ePlayerPlaying ||
                                   m_eMyStateCurrent == MyStates::ePowerBarRunning);
    }
    // In a golden-chalk escape the computer makes the first tap; the person's second tap needs the
    // button too.
    return m_eHudModeCurrent == EHudMode::eHud_User_AISnookerEscape_Shooting && cueFullyVisible &&
           m_eMyStateCurrent == MyStates::ePowerBarRunning;
}

// Buttons, settings and clock run first in each state. The switch then handles the state as it was
// on entry: a state set inside a case gets its first step on the next tick, so a first tap now
// means the power bar starts to climb one frame later.
void Hud::TickUnpaused() {
    ProcessPushAndHandBackButtons();
    ProcessSettings();
    if (m_TimerClockTimeInSeconds > 0) {
        ProcessShotClock();
    }
    m_ShootButton.SetClickableState(ClearToTakeShot(), true);
    switch (m_eMyStateCurrent) {
        case MyStates::ePlayerPlaying:
            ProcessPlayerPlaying();
            break;
        case MyStates::ePowerBarRunning:
            // The bar moves before the second tap is read, so the power of the shot includes this
            // frame's step.
            ProcessPowerBar();
            if (HasShotBeenPlayed()) {
                SetState(MyStates::eCueHittingCueball);
            }
            break;
        case MyStates::eCueWaitingBeforeHittingCueball:
            // Waits for the answer to the missing-chalk question. Either answer leads back to
            // ePlayerPlaying, so the person has to tap again. After "Continue" the asked flag
            // stays set and that tap goes through; after another reply it is cleared and the next
            // tap asks once more.
            if (m_WaitingForGameControllerReply) {
                if (*m_WaitingForGameControllerReply != "Continue") {
                    m_AutoAimNotAppliedAskedFlag = false;
                }
                SetState(MyStates::ePlayerPlaying);
            }
            break;
        case MyStates::eCueHittingCueball:
            // The cue's forward swing: the fraction starts at 1 and falls by 10 a second, so the
            // cue reaches the ball after 0.1 seconds. The pull-back is power times fraction: with
            // power 0.6, halfway through, it is 0.3.
            m_CueBallHitFrac -= 10.0f * DeltaTime();
            if (m_CueBallHitFrac <= 0.0f) {
                m_CueBallHitFrac = 0.0f;
                // Entering eBallsMoving reports the hit and, for a computer seat, replaces
                // m_ShotPowerFrac with the seat's planned power. The button fill drawn just below
                // therefore already shows that value, while the pull-back is 0 because the
                // fraction is 0.
                SetState(MyStates::eBallsMoving);
            }
            SetCuePullBack(m_ShotPowerFrac * m_CueBallHitFrac);
            SetShootButtonFill(m_ShotPowerFrac);
            break;
        case MyStates::eChalkBoost_WaitingForReplyFromApplyQuestion:
            ProcessWaitingForChalkBoostReply();
            break;
        case MyStates::eDormant:
        case MyStates::eBallsMoving:
            break;
    }
    m_PocketPressed.reset();
    m_BallInHandHoldPos.reset();
}

void Hud::ProcessPushAndHandBackButtons() {
    if (m_PushButton.HasButtonBeenPressed()) {
        if (m_PushShotAvailableFlag) {
            // One button both calls and cancels the push, so its text names what the next press
            // will do, not the present state: once the push is called it reads "Cancel PUSH".
            m_PushShotActiveFlag = !m_PushShotActiveFlag;
            m_PushButton.SetText(0, m_PushShotActiveFlag ? "Cancel PUSH" : "Call Push");
            SetPushButtonCalledLook(m_PushShotActiveFlag);
            m_HudPlayerNameAndInfo.SetPushShotInProgress(m_PushShotActiveFlag);
            Post("PushShotStatus", m_PushShotActiveFlag ? "On" : "Off");
        }
        // Giving the shot back works once: the button goes off and the flag is cleared, so a
        // further press cannot send it again.
        if (m_PushShotGiveItBackActiveFlag) {
            Post("PushShotStatus", "GiveItBack");
            m_PushButton.TurnOnOffManually(false);
            m_PushShotGiveItBackActiveFlag = false;
        }
    }
    if (m_HandControlBackButton.HasButtonBeenPressed()) {
        Post("HandControlBackStatus", "GiveItBack");
        m_HandControlBackButton.TurnOnOffManually(false);
    }
}

void Hud::ProcessSettings() {
    MultiButtonSelector* selector = m_SettingsSelector.Get();
    if (m_SettingsButton.HasButtonBeenPressed()) {
        if (selector != nullptr) {
            if (m_SettingsSubMenuActive) {
                selector->TriggerEnd();
            } else {
                selector->TriggerStart();
            }
        }
        // The open flag flips even without a selector, so that the fan-out buttons can still be
        // pressed by name. Any name posted earlier is dropped, and the return keeps this press
        // from also choosing an entry in the same step.
        m_SettingsSubMenuActive = !m_SettingsSubMenuActive;
        m_SettingsFanOutPressed.reset();
        return;
    }
    if (!m_SettingsSubMenuActive) {
        return;
    }
    // A press on the fan-out itself, else one posted by name.
    std::optional<std::string> pressed = selector != nullptr ? selector->GetNameOfButtonPressed() : std::nullopt;
    // The selector's own press wins. The posted name is taken only when there is none, and is
    // cleared as it is read; in the other case the reset further down discards it. Either way one
    // choice closes the fan-out.
    if (!pressed) {
        pressed = std::exchange(m_SettingsFanOutPressed, std::nullopt);
    }
    if (pressed) {
        Post("SettingsButtonPressed", *pressed);
        if (selector != nullptr) {
            selector->TriggerEnd();
        }
        m_SettingsFanOutPressed.reset();
        m_SettingsSubMenuActive = false;
    }
}

void Hud::ProcessShotClock() {
    // The timer is stepped first so that the fill fraction read below belongs to this frame.
    // Remaining seconds are full time times fill: a 30 second clock with fill 0.01 has 0.3 seconds
    // left.
    m_HudPlayerNameAndInfo.ProcessTimer(DeltaTime(), Now());
    const float full = m_HudPlayerNameAndInfo.GetTimeInSeconds();
    const float remaining = full * m_HudPlayerNameAndInfo.GetFillFrac();
    switch (m_eHudModeCurrent) {
        case EHudMode::eHud_User_AISnookerEscape_PreShot:
        case EHudMode::eHud_AI_PreShot:
        case EHudMode::eHud_VirtualRemote_PreShot:
        case EHudMode::eHud_VirtualRemote_PreShot_PlanView:
            // Warns in the last half second while a computer or virtual remote seat is still in
            // its pre-shot view. The post is repeated on each step for as long as the condition
            // holds, so its reader must cope with repeats.
            if (remaining < 0.5f) {
                Post("ShotClockNearlyExpired", "True");
            }
            break;
        default:
            break;
    }
    // The expiry uses a small margin of 0.01 seconds instead of an exact zero. The test on the
    // full time keeps an unset clock, whose time is -1, from counting as expired.
    if (full > 0.0f && remaining < 0.01f) {
        Post(m_TimerClockIsAgainstTheClockTimerFlag ? "ChallengeClockExpired" : "ShotClockExpired", "True");
    }
}

void Hud::ProcessPlayerPlaying() {
    const float now = Now();
    // 1. Shot-clock help, once after set-up.
    if (IsHumanHud() && !m_ShotClockHelpTriggered && m_HudPlayerNameAndInfo.GetTimeInSeconds() >= 0.0f &&
        m_HudPlayerNameAndInfo.GetFillFrac() < 0.75f) {
        // The flag makes the help appear once. It is due when a quarter of the time has gone,
        // after 7.5 seconds on a 30 second clock; a negative full time means that no clock has
        // been set.
        m_ShotClockHelpTriggered = true;
        TriggerHelp(m_TimerClockIsAgainstTheClockTimerFlag ? "ID_ChallengeAgainstTheClock" : "ID_ShotClock");
    }
    // 2. Carrying the cue ball.
    if (m_BallInHandCueBallGrabbedFlag) {
        ProcessBallInHand();
    }
    // 3, 4. The free camera follows a touch gesture in the shooting view.
    ProcessFreeCamera(now);
    // 5. A pocket chosen in the plan view.
    if (m_eHudModeCurrent == EHudMode::eHud_User_PlanView && !m_BreakShotFlag) {
        const std::optional<std::string> pocket = HasPocketBeenClickedOrTouched();
        if (const std::optional<GameAI::EPockets> ePocket =
                pocket ? ConvertPocketColliderToEPocket(*pocket) : std::nullopt) {
            Post("NewPocketToAimAt", GameAI::GetPocketName(*ePocket));
        }
    }
    // 6. View toggle.
    if (m_ShootModeToggleButton.HasButtonBeenPressed()) {
        Post("ViewToggle", "Pressed");
    }
    // 7. Chalk.
    if (m_ChalkButton.HasButtonBeenPressed()) {
        ProcessChalkButton();
        // Asking about a chalk boost changes the state. Without this return a first tap in the
        // same step could overwrite it and start the power bar while the question is open.
        if (m_eMyStateCurrent != MyStates::ePlayerPlaying) {
            return;
        }
    }
    // 8. The first tap.
    if (HasShotStarted()) {
        MyStates next = MyStates::ePowerBarRunning;
        // A person whose aim would only succeed with chalk, and who still has some, is asked
        // before the shot. The flag is set with the question so that it comes up once per ball
        // unless the reply clears it.
        if (IsHumanHud() && !m_AutoAimNotAppliedAskedFlag &&
            m_AutoAimType == GameAI::EAutoAimTypes::eSuccessRequiresChalk && SilverChalks_GetNumFree() > 0) {
            Post("CueNotChalked", "True");
            // An old reply must be removed before the wait begins, or
            // eCueWaitingBeforeHittingCueball would end on its next step with an answer to some
            // earlier question.
            m_WaitingForGameControllerReply.reset();
            m_AutoAimNotAppliedAskedFlag = true;
            next = MyStates::eCueWaitingBeforeHittingCueball;
        }
        SetState(next);
        return;
    }
    // 9. The manual aimer's requests.
    ProcessManualAim();
    // 10. A press on the cue switches manual aim.
    ProcessCueClick();
    // 11. A ball of the rack chosen.
    if (!m_BreakShotFlag) {
        if (std::optional<std::string> ballName = m_HudBallsShooting.HasBallBeenClicked()) {
            Post("HudBallPressed", *ballName);
        }
    }
}

// A free silver chalk is used at once and play goes on in the same state. With none left, an
// active chalk boost is offered and the state waits for the reply; with neither, the press does
// nothing.
void Hud::ProcessChalkButton() {
    if (SilverChalks_GetNumFree() > 0) {
        MenuButtonMesh* button = m_ChalkButton.GetButton();
        m_ChalkButton.SetClickableState(false, false);
        if (button != nullptr) {
            // Layer 0 stops and layer 1 plays "ClickedOn" in one call (a trigger call resets the
            // triggers of the one before, a stop's included); "ClickedOn" restarts layer 1.
            // Chalk mode ends when that layer is back at rest. The button lives below the
            // display's own object, so the display outlives the callback.
            button->CameoTrigger(std::vector<std::string>{"Stop", "ClickedOn"}, true, d_ChalkClickedOnLayer,
                                 [this](int layer, const std::string& data) {
                                     ChalkClickedAnimationEndCallback(layer, data);
                                 },
                                 {}, 0.0f);
        } else {
            // A stand-in has no animation to wait for.
            m_ChalkButton.Trigger("ClickedOn");
            SetChalkMode(false);
        }
        if (SilverChalks_GetNumFree() > 0) {
            Post("ChalkButton", "Free");
            SilverChalks_Add(-1);
            m_ChalkButton.SetText(0, SilverChalks_GetNumberText(false));
        }
    } else if (ChalkBoostsActiveCheck()) {
        Post("ChalkBoost", "Ask");
        SetState(MyStates::eChalkBoost_WaitingForReplyFromApplyQuestion);
    }
}

void Hud::ProcessWaitingForChalkBoostReply() {
    if (!m_WaitingForGameControllerReply) {
        return;
    }
    const std::string reply = *m_WaitingForGameControllerReply;
    if (reply == "ChalkBoost_Apply") {
        // The five chalks are the chalk boost's content: granted only when the wallet really gives
        // up one boost.
        std::int32_t left = 0;
        if (ChalkBoostsActiveCheck() && m_Wallet != nullptr && m_Wallet->ChalkBoostsTryUse(1, left)) {
            BonusChalks_Trigger(d_NumChalksPerChalkBoost, EBonusChalks_Modes::eChalkBoost);
            GetHudChalkBoosts().UpdateDisplayFromInventoryDecrease();
        }
        m_WaitingForGameControllerReply.reset();
        SetState(MyStates::ePlayerPlaying);
    } else if (reply == "ChalkBoost_BuyNow") {
        Post("ChalkBoostBuyNow", "Ask");
        // Only the reply is cleared here and the state stays as it is, so the display goes on
        // waiting for the next reply after the request to buy.
        m_WaitingForGameControllerReply.reset();
    } else {
        SetState(MyStates::ePlayerPlaying);
    }
}

void Hud::ProcessPowerBar() {
    const float dt = DeltaTime();
    const float now = Now();
    // The bar climbs at 0.8 a second, so 0 to full takes 1.25 seconds, stays there for 1.3
    // seconds, and falls at 1.6 a second, reaching 0.05 after about 0.6 seconds. It then climbs
    // again, and this repeats until the second tap.
    switch (m_ShotPowerBarDirection) {
        case EPowerBarDirection::eUp:
            m_ShotPowerFrac += 0.8f * dt;
            // The cue's pull-back has its own fraction, which only grows while the bar climbs and
            // is never reduced on the way down, so the cue stays drawn back while the power
            // swings.
            m_ShotCuePullBackFrac = std::clamp(m_ShotCuePullBackFrac + 0.8f * dt, 0.0f, 1.0f);
            if (m_ShotPowerFrac >= 1.0f) {
                m_ShotPowerFrac = 1.0f;
                m_ShotPowerBarDirection = EPowerBarDirection::eAtTop;
                m_ShotPowerBarAtTopStartTime = now;
            }
            break;
        case EPowerBarDirection::eAtTop:
            if (now - m_ShotPowerBarAtTopStartTime > 1.3f) {
                m_ShotPowerBarDirection = EPowerBarDirection::eDown;
            }
            break;
        case EPowerBarDirection::eDown:
            m_ShotPowerFrac -= 1.6f * dt;
            if (m_ShotPowerFrac <= 0.05f) {
                m_ShotPowerFrac = 0.05f;
                m_ShotPowerBarDirection = EPowerBarDirection::eUp;
            }
            break;
    }
    if (now > m_PowerBarShowHelpTime) {
        // The next time is counted from the last due time, not from now: with the first help 7
        // seconds after the bar starts, the next ones are due at 22 and 37 seconds.
        m_PowerBarShowHelpTime += 15.0f;
        TriggerHelp("ID_ShootButton1");
    }
    SetCuePullBack(m_ShotCuePullBackFrac);
    SetShootButtonFill(m_ShotPowerFrac);
}

// --- Taps ---

void Hud::TakeSeatTipPosition() {
    // The seat pointer is used without a check here; HasShotStarted, which calls this, has already
    // returned when it is null.
    m_PoolPlayerCurrent->GetShotToPlayCueBallHitPos(m_CueBallMarkerXFrac, m_CueBallMarkerYFrac);
}

bool Hud::HumanFirstTap() {
    if (!m_ShootButton.HasButtonBeenPressed()) {
        return false;
    }
    // In a lag the sideways tip position is fixed at the centre, 0.5, wherever the tap lands; the
    // height still follows the tap.
    const float xFrac = m_LaggingInProgessFlag ? 0.5f : m_ShootButton.GetButtonPressedXFrac();
    const float yFrac = m_ShootButton.GetButtonPressedYFrac();
    m_CueBallMarkerXFrac = xFrac;
    m_CueBallMarkerYFrac = yFrac;

    const float aspect = Engine::GetAspectRatioActual();
    const float adj = Engine::GetAspectRatioAdjustmentFrac();
    // The pressed fraction 0 to 1 becomes an offset of -1 to 1 from the button's centre, then is
    // scaled by the radius and the screen's shape. A tap at 0.5 puts the marker on the centre, one
    // at 1 two scaled radii to the right.
    const float markerX = m_ShootButtonPos.x + 2.0f * (2.0f * m_ShootButton.GetButtonPressedXFrac() - 1.0f) *
                                                   d_ShootButtonRadiusXAsScreenFrac * aspect;
    const float markerY =
        m_ShootButtonPos.y + 2.0f * (2.0f * yFrac - 1.0f) * d_ShootButtonRadiusYAsScreenFrac * adj;
    PlaceShootButtonMarker(Vector3(markerX, markerY, m_ShootButtonPos.z));

    // Turns the marker's place into screen fractions, the unit of the obscured points: a markerY
    // of -0.5 gives 0.25, and a markerX at the display's centre gives 0.5.
    const float sx = 0.5f + (markerX - d_HudCentreX) / (2.0f * aspect);
    const float sy = 0.5f + markerY / 2.0f;
    for (const Vector2& point : m_CueballObscuredDueToOtherBalls_Points) {
        // Points whose x is not above 0 are skipped. A tap too close to one of the others is
        // refused, and the state stays ePlayerPlaying so the person can tap elsewhere.
        if (point.x > 0.0f) {
            const float dx = sx - point.x;
            const float dy = sy - point.y;
            if (std::sqrt(dx * dx + dy * dy) < d_TapRefusalDistanceAsScreenFrac) {
                return false;
            }
        }
    }
    // The last test is the cushion: a tap below the darkened height on the screen is refused as
    // well, because the cue could not reach that part of the ball.
    return sy >= m_CueballObscuredDueToCushion_DarkenPointAsScreenYFrac;
}

bool Hud::HasShotStarted() {
    if (m_PoolPlayerCurrent == nullptr) {
        return false;
    }
    switch (m_HudTypeCurrent) {
        case EHudType::eHumanPlayer:
            if (m_eHudModeCurrent == EHudMode::eHud_User_AISnookerEscape_Shooting) {
                if (!m_PoolPlayerCurrent->AIShotStartedFirstTap()) {
                    return false;
                }
                TakeSeatTipPosition();
                return true;
            }
            return HumanFirstTap();
        case EHudType::eCPUPlayer:
        case EHudType::eVirtualNetworkPlayer:
            // The mode is tested before the seat is asked, so a seat is not polled for its first
            // tap until its own shooting view is on.
            if ((m_eHudModeCurrent != EHudMode::eHud_AI_Shooting &&
                 m_eHudModeCurrent != EHudMode::eHud_VirtualRemote_Shooting) ||
                !m_PoolPlayerCurrent->AIShotStartedFirstTap()) {
                return false;
            }
            TakeSeatTipPosition();
            return true;
        case EHudType::eNetworkPlayer:
            return m_eHudModeCurrent == EHudMode::eHud_Remote_Shooting &&
                   m_PoolPlayerCurrent->NetworkShotStartedFirstTap();
    }
    return false;
}

bool Hud::HasShotBeenPlayed() {
    if (m_PoolPlayerCurrent == nullptr) {
        return false;
    }
    switch (m_HudTypeCurrent) {
        case EHudType::eHumanPlayer:
            // This also covers the golden-chalk escape, where the first tap came from the computer
            // but the second is the person's press.
            return m_ShootButton.HasButtonBeenPressed();
        case EHudType::eCPUPlayer:
        case EHudType::eVirtualNetworkPlayer:
            return m_PoolPlayerCurrent->AIShotStartedSecondTap();
        case EHudType::eNetworkPlayer:
            return m_PoolPlayerCurrent->NetworkShotStartedSecondTap();
    }
    return false;
}

// --- States ---

void Hud::StartNextBall() {
    // The shot clock starts afresh for each ball, whereas an against-the-clock timer runs on over
    // the whole challenge and must not be reset here.
    if (m_TimerClockTimeInSeconds >= 0 && !m_TimerClockIsAgainstTheClockTimerFlag) {
        m_HudPlayerNameAndInfo.ResetTimerBackToStart();
    }
    m_ManualAimUserActivated = false;
    m_AutoAimNotAppliedAskedFlag = false;
    ProcessManualAimOnOff(true);
    SetState(MyStates::ePlayerPlaying);
}

void Hud::ResetShotPower() {
    SetCuePullBack(0.0f);
    SetShootButtonFill(0.0f);
    m_ShotPowerBarDirection = EPowerBarDirection::eUp;
    m_ShotPowerFrac = 0.0f;
    m_ShotCuePullBackFrac = 0.0f;
}

// Runs the entry work of the new state and stores it last, so code called from a case still sees
// the old state. Setting the current state again repeats its entry work, which is how
// StartNextBall clears the power for a new ball.
void Hud::SetState(MyStates eMyStateNew) {
    switch (eMyStateNew) {
        case MyStates::ePlayerPlaying:
            ResetShotPower();
            m_ShootButton.Trigger("PulseStart");
            m_CommunicationDataTable.Clear();
            m_ShootButtonMarker.SetVisible(false);
            m_PocketWaitingForRelease = false;
            m_HudPlayerNameAndInfo.SetTimeRunning(true);
            break;
        case MyStates::ePowerBarRunning:
            m_PushButton.TurnOnOffManually(false);
            m_HandControlBackButton.TurnOnOffManually(false);
            m_ManualAimUserActivated = false;
            ProcessManualAimOnOff(true);
            if (IsHumanHud()) {
                m_ShootButtonMarker.SetVisible(true);
            }
            m_ShootModeToggleButton.SetVisible(false);
            m_HighlightType = EHighlightTypes::eNone;
            if (BallHighlighter* highlighter = m_BallHighlighter3D.Get()) {
                highlighter->Stop();
            }
            m_BallInHandCueBallGrabbedFlag = false;
            m_ShootButton.Trigger("PowerBarRunning");
            Post("PowerBarRunning", "True");
            m_PowerBarShowHelpTime = Now() + 7.0f;
            break;
        case MyStates::eCueHittingCueball:
            m_HudPlayerNameAndInfo.SetTimeRunning(false);
            // The person's choice is cleared here because ProcessManualAimOnOff(true) leaves it
            // alone in the free camera view.
            m_ManualAimUserActivated = false;
            ProcessManualAimOnOff(true);
            SetPocketMarkerOn(false, GameAI::EPockets::eNoPocket);
            SetChalkMode(false);
            m_ShootButton.StopAllAnimations();
            m_CueBallHitFrac = 1.0f;
            break;
        case MyStates::eBallsMoving:
            PostCueBallHit();
            break;
        case MyStates::eDormant:
        case MyStates::eCueWaitingBeforeHittingCueball:
        case MyStates::eChalkBoost_WaitingForReplyFromApplyQuestion:
            break;
    }
    m_eMyStateCurrent = eMyStateNew;
}

void Hud::PostCueBallHit() {
    float power = m_ShotPowerFrac;
    // A computer or virtual network seat has already decided its power, so that value replaces the
    // one the bar showed at the second tap. A person's shot keeps the bar's value.
    if (m_PoolPlayerCurrent != nullptr && m_PoolPlayerCurrent->IsCPUOrVirtualNetworkClient()) {
        power = m_PoolPlayerCurrent->GetShotToPlayCueBallHitPowerFrac();
        m_ShotPowerFrac = power;
    }
    // The seat's break strength is the match controller's, where the strike is made.
    Post("CueBallHit", "True:" + NumberText::FormatGeneral(power) + ":" +
                           NumberText::FormatGeneral(m_CueBallMarkerXFrac) + ":" +
                           NumberText::FormatGeneral(m_CueBallMarkerYFrac));
}

// --- Manual aim ---

bool Hud::ShouldManualAimBeOnDueToAimType(GameAI::EAutoAimTypes eAutoAimType) const {
    // A lag never has manual aim, even if the break flag is set, and a break always does
    // otherwise. Besides these, it is on for each aim type other than the two plain successes, so
    // eSuccessRequiresChalk turns it on too.
    if (m_LaggingInProgessFlag) {
        return false;
    }
    return (eAutoAimType != GameAI::EAutoAimTypes::eSuccess &&
            eAutoAimType != GameAI::EAutoAimTypes::eSuccessWithAimingErrorForAI) ||
           m_BreakShotFlag;
}

void Hud::ProcessManualAimOnOff(bool forceOff) {
    ManualAim* aimer = m_ManualAimer.Get();
    if (!forceOff && m_eHudModeCurrent == EHudMode::eHud_User_PlanView) {
        // The plan view only hides the aimer and ghost ball and leaves the active flag set, so
        // going back to the shooting view shows them again without a new start or delay.
        if (m_ManualAimActiveFlag) {
            if (aimer != nullptr) {
                aimer->SetVisible(false);
            }
            SetGhostBallVisible(false);
        }
        return;
    }
    if (!forceOff && m_eHudModeCurrent == EHudMode::eHud_User_Shooting) {
        const bool wanted = ShouldManualAimBeOnDueToAimType(m_AutoAimType) || m_ManualAimUserActivated;
        if (wanted) {
            Post("ManualAimActive", "True");
            if (aimer != nullptr) {
                if (!m_ManualAimActiveFlag) {
                    aimer->Trigger(m_BreakShotFlag ? 0.0f : d_ManualAimStartDelayInSeconds);
                }
                aimer->SetVisible(true);
            }
            if (HudGhostBall* ghostBall = m_HudGhostBall.Get(); ghostBall != nullptr && !m_ManualAimActiveFlag) {
                const bool successType = m_AutoAimType == GameAI::EAutoAimTypes::eSuccess ||
                                         m_AutoAimType == GameAI::EAutoAimTypes::eSuccessWithAimingErrorForAI;
                ghostBall->Trigger(-1.0f, successType || m_BreakShotFlag ? 0 : 6, 0.0f);
            }
            // Set only after both start checks above, which use the old value to trigger the aimer
            // and the ghost ball once, on the change from off to on. Set any earlier, it would
            // keep them from starting.
            m_ManualAimActiveFlag = true;
            SetGhostBallVisible(m_AutoAimType != GameAI::EAutoAimTypes::eJawSnookeredOnObjectBall);
            return;
        }
    } else if (m_eHudModeCurrent != EHudMode::eHud_User_Shooting_FreeCam) {
        // Leaving the shooting view drops the person's own switch to manual aim, but the free
        // camera keeps it, so that aim comes back on returning from there.
        m_ManualAimUserActivated = false;
    }
    if (m_ManualAimActiveFlag) {
        Post("ManualAimActive", "False");
        if (aimer != nullptr) {
            aimer->Stop();
        }
        if (HudGhostBall* ghostBall = m_HudGhostBall.Get()) {
            ghostBall->Stop();
        }
        m_ManualAimActiveFlag = false;
        m_GhostBallVisible = false;
    }
}

void Hud::ProcessManualAim() {
    ManualAim* aimer = m_ManualAimer.Get();
    if (!m_ManualAimActiveFlag || aimer == nullptr) {
        return;
    }
    bool requested = false;
    // Left wins when both directions are asked for at once. Fine movement and spin are checked
    // separately, so one step can send a request of each kind.
    if (aimer->FineControlLeftRequest()) {
        Post("ManualAim_MovementFine", "Left");
        requested = true;
    } else if (aimer->FineControlRightRequest()) {
        Post("ManualAim_MovementFine", "Right");
        requested = true;
    }
    if (aimer->SpinControlLeftRequest()) {
        Post("ManualAim_MovementSpin", "Left");
        requested = true;
    } else if (aimer->SpinControlRightRequest()) {
        Post("ManualAim_MovementSpin", "Right");
        requested = true;
    }
    // A shot aimed by hand is not questioned for missing chalk.
    if (requested) {
        m_AutoAimNotAppliedAskedFlag = true;
    }
}

}  // namespace zp
