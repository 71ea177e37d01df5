/*
 * Runs a player's name bar: a cycle of short texts, a rank medal and a shot timer with colour,
 * blinking and sound. PlayerToTheTable stores the seat and picks a mode, SetMode builds the list
 * of texts for it, and ProcessTextChange shows them in turn. ProcessTimer counts down and derives
 * the fill, from which the colour, blink, alerts and expiry tests follow. m_VisibleFlag holds the
 * requested visibility, while blinking changes only the widgets.
 */
#include "presentation/hud/HudPlayerNameAndInfo.h"

#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "simulation/seats/PoolPlayer.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// On a 30 s timer, blinking starts below 4.5 s.
constexpr float d_BlinkBelowFillFrac = 0.15f;

Color Blend(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

}  // namespace

float HudPlayerNameAndInfo::MaxNameWidthForAspect(const Transform* root, float maxWidthScreenFrac) {
    const MeshAspectRatioOrthoAdjuster* adjuster =
        root != nullptr ? root->GetSceneObject().GetComponent<MeshAspectRatioOrthoAdjuster>() : nullptr;
    const float aspect =
        adjuster != nullptr ? adjuster->GetAspectRatioToUseAfterClamping() : Engine::GetAspectRatioActual();
    // The width limit grows in proportion to the aspect ratio; at the reference ratio it equals
    // maxWidthScreenFrac.
    return aspect * (maxWidthScreenFrac / Engine::d_AspectRatio);
}

std::string HudPlayerNameAndInfo::FormatPlayerName(const std::string& playerName, const HudWidget& nameText,
                                                   float maxWidthForAspect) {
    const TextureText2D3D* text = nameText.GetTextureText();
    TextMesh* mesh = text != nullptr ? text->GetTextMesh() : nullptr;
    TextMeshWidthCalculator* calculator = Engine::ms_TextMeshWidthCalculator.get();
    // Without a text mesh or calculator nothing can be measured, so the name is returned in full.
    if (mesh == nullptr || calculator == nullptr) {
        return playerName;
    }
    return ZanthUtils::PlayerNameFormatter(
        playerName,
        [calculator, mesh](std::string_view t) { return calculator->CalcTextWidthAsScreenWidthFrac(t, *mesh); },
        maxWidthForAspect);
}

int HudPlayerNameAndInfo::Bind(Transform* root) {
    m_ScaleAdjustGO = root;
    // SetMode fits names to this width, so Bind has to run before the first mode is set.
    m_PlayerNameMaxWidthScreenFracAR = MaxNameWidthForAspect(root, m_PlayerNameMaxWidthScreenFrac);
    int bound = 0;
    for (HudWidget* part : {&m_BarFillTT, &m_BG, &m_NameText1, &m_NameText2, &m_RankMedalTT}) {
        bound += part->BindByPath(root, part->GetName()) ? 1 : 0;
    }
    return bound;
}

void HudPlayerNameAndInfo::InitOnLevelLoad(int timerTimeInSeconds, bool againstTheClockTimer,
                                           bool onlineGameFlag) {
    m_AgainstTheClockTimer = againstTheClockTimer;
    m_OnlineGameFlag = onlineGameFlag;
    m_TimeInSeconds = static_cast<float>(timerTimeInSeconds);
    m_TimeInSecondsCurr = m_TimeInSeconds;
    SetFillFrac(1.0f);
    m_BarFillTT.SetVisible(false);
    // Seconds left at which the alert sound begins.
    m_AlertSFX_TimeRemainingStartTime = againstTheClockTimer ? 20.0f : 5.0f;
}

void HudPlayerNameAndInfo::StartMatch() {
    // With the seat cleared, the next player at the table counts as a seat change, which forces
    // the texts to be rebuilt.
    m_PoolPlayerCurrent = nullptr;
    m_ModeCurrent = EModes::eNone;
}

bool HudPlayerNameAndInfo::IsSpectator() const {
    return m_PoolPlayerCurrent != nullptr && m_PoolPlayerCurrent->IsNetworkOrVirtualNetwork();
}

void HudPlayerNameAndInfo::PlayerToTheTable(const PoolPlayer* poolPlayer, bool breakShotFlag,
                                            bool laggingFlag) {
    // Compared before the seat is overwritten below. SetMode and IsSpectator both read the new
    // seat, so the assignment has to come before them.
    const bool seatChanged = poolPlayer != m_PoolPlayerCurrent;
    m_LaggingInProgressFlag = laggingFlag;
    m_BreakShotFlag = breakShotFlag;
    m_PoolPlayerCurrent = poolPlayer;
    const EModes mode = laggingFlag ? EModes::eLag : (breakShotFlag ? EModes::eBreak : EModes::eNormal);
    // Forcing is needed on a seat change because the mode may be the same while the name differs.
    // The same player staying in normal play keeps the current text undisturbed.
    SetMode(mode, IsSpectator(), laggingFlag || breakShotFlag || seatChanged);
    SetRankMedal(poolPlayer != nullptr ? poolPlayer->GetPlayerRank() : 0, false);
    m_BarFillTT.SetColour(m_Colour1);
    m_TimerRunningFlag = false;
}

void HudPlayerNameAndInfo::SetPushShotInProgress(bool activeFlag) {
    // Not forced, so repeating the call with the same flag does not restart the texts.
    SetMode(activeFlag ? EModes::ePush : EModes::eNormal, IsSpectator(), false);
}

void HudPlayerNameAndInfo::SetBallInHandActive(bool activeFlag) {
    // During a break or lag the bar keeps that shot's own text.
    if (activeFlag && !m_BreakShotFlag && !m_LaggingInProgressFlag) {
        SetMode(EModes::eBallInHand, IsSpectator(), true);
    }
}

void HudPlayerNameAndInfo::SetMode(EModes eMode, bool onlineSpectatorFlag, bool forceFlag) {
    if (!forceFlag && eMode == m_ModeCurrent) {
        return;
    }
    m_TextToDisplayInNameBar.clear();
    const std::string fullName =
        m_PoolPlayerCurrent != nullptr ? m_PoolPlayerCurrent->GetPlayerName() : std::string();
    const std::string name = GetPlayerNameForBar(fullName);
    auto add = [this](std::string text, float hold = 1.0f) {
        m_TextToDisplayInNameBar.push_back(TextEntryForm{std::move(text), hold});
    };
    auto waitingFor = [&](const char* what) {
        add("Waiting for");
        add(name);
        add(what);
    };
    switch (eMode) {
        case EModes::eLag:
            onlineSpectatorFlag ? waitingFor("to Lag") : (add(name), add("LAGGING"));
            break;
        case EModes::eBreak:
            onlineSpectatorFlag ? waitingFor("to Break") : (add(name), add("BREAK SHOT"));
            break;
        case EModes::ePush:
            onlineSpectatorFlag ? waitingFor("to Push") : (add("PUSH SHOT"), add(name));
            break;
        case EModes::eNormal:
            // The player's own normal turn has a single entry, the unshortened name, which
            // ProcessTextChange shows once and then leaves up.
            onlineSpectatorFlag ? waitingFor("to play") : add(fullName, 5.0f);
            break;
        case EModes::eBallInHand:
            add("BALL IN HAND");
            add(name);
            break;
        case EModes::eNone:
            break;
    }
    // A next time of 0 makes the first text due at once, and the index of -1 steps to 0. If the
    // bar is off, this state waits for the first ProcessTextChange after it is turned on.
    m_TextStingsNextStringTime = 0.0f;
    m_TextStingsIndex = -1;
    m_ModeCurrent = eMode;
    // The engine's time, so the first text holds for its whole time from now.
    ProcessTextChange(Engine::ms_TimeUpdateStartTime);
}

void HudPlayerNameAndInfo::ProcessTextChange(float now) {
    if (!m_OnFlag || m_TextToDisplayInNameBar.empty()) {
        return;
    }
    // A negative next time marks a lone text as already shown.
    if (m_TextToDisplayInNameBar.size() == 1 && m_TextStingsNextStringTime < 0.0f) {
        return;
    }
    if (now < m_TextStingsNextStringTime) {
        return;
    }
    const int count = static_cast<int>(m_TextToDisplayInNameBar.size());
    m_TextStingsIndex = (m_TextStingsIndex + 1) % count;
    const TextEntryForm& entry = m_TextToDisplayInNameBar[static_cast<std::size_t>(m_TextStingsIndex)];
    m_TextStingsNextStringTime = count == 1 ? -1.0f : now + entry.HoldTimeInSeconds;
    // Two name widgets take turns: the text goes into the one whose turn it is, which is switched
    // on as the other goes off. The index then flips for the next change.
    HudWidget& showing = m_TextStingsTTIndex == 0 ? m_NameText1 : m_NameText2;
    HudWidget& other = m_TextStingsTTIndex == 0 ? m_NameText2 : m_NameText1;
    showing.SetText(0, entry.Text);
    showing.TurnOnOffManually(true);
    other.TurnOnOffManually(false);
    m_TextStingsTTIndex = 1 - m_TextStingsTTIndex;
    m_TextShown = entry.Text;
}

void HudPlayerNameAndInfo::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    // A negative total time means there is no timer, so the fill stays off while the rest of the
    // bar shows.
    m_BarFillTT.TurnOnOffManually(bOn && m_TimeInSeconds >= 0.0f);
    if (!bOn) {
        m_RankMedalTT.TurnOnOffManually(false);
        m_AudioAlert_NextPulseTime = Engine::ms_TimeUpdateStartTime;
        // The cycle's texts are switched by the cycle, which stops while off: switched off here,
        // or the last one would stay on the screen.
        m_NameText1.TurnOnOffManually(false);
        m_NameText2.TurnOnOffManually(false);
    }
    m_BG.TurnOnOffManually(bOn);
    // Switching in either direction clears an earlier hide request and anything a blink left
    // hidden.
    m_VisibleFlag = true;
    SetVisibleHW(true);
    m_RankMedalTT.SetVisible(true);
}

void HudPlayerNameAndInfo::SetVisible(bool visibleFlag) {
    m_VisibleFlag = visibleFlag;
    SetVisibleHW(visibleFlag);
}

void HudPlayerNameAndInfo::SetVisibleHW(bool visibleFlag) {
    m_BarFillTT.SetVisible(visibleFlag && m_TimeInSeconds >= 0.0f);
    m_BG.SetVisible(visibleFlag);
    m_NameText1.SetVisible(visibleFlag);
    m_NameText2.SetVisible(visibleFlag);
}

void HudPlayerNameAndInfo::SetTimeRunning(bool runningFlag) {
    // Applies the requested visibility again, in case a blink left the bar in its hidden half.
    SetVisible(m_VisibleFlag);
    m_TimerRunningFlag = runningFlag;
}

void HudPlayerNameAndInfo::ResetTimerBackToStart() {
    // Only fill and time are restored here; the colour follows at the next ProcessTimer step that
    // runs.
    SetFillFrac(1.0f);
    m_TimeInSecondsCurr = m_TimeInSeconds;
}

void HudPlayerNameAndInfo::SetFillFrac(float fillFrac) {
    m_FillFrac = fillFrac;
    m_BarFillTT.SetFloat("_FillFrac", fillFrac);
}

std::string HudPlayerNameAndInfo::GetPlayerNameForBar(const std::string& playerName) const {
    return FormatPlayerName(playerName, m_NameText1, m_PlayerNameMaxWidthScreenFracAR);
}

void HudPlayerNameAndInfo::SetNormalScale() {
    if (m_ScaleAdjustGO != nullptr) {
        m_ScaleAdjustGO->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    }
}

void HudPlayerNameAndInfo::SetNormalSmallHudScale() {
    if (m_ScaleAdjustGO != nullptr) {
        m_ScaleAdjustGO->SetLocalScale(Vector3(d_SmallHudScale, d_SmallHudScale, d_SmallHudScale));
    }
}

void HudPlayerNameAndInfo::SetRankMedal(int rank, bool setBGAsWell) {
    (void)setBGAsWell;  // the medal has no background of its own
    if (rank <= 0) {
        m_RankMedalTT.TurnOnOffManually(false);
        return;
    }
    // Ranks start at 1 and meshes at 0, so rank 1 uses mesh 0.
    m_RankMedalTT.SetMesh(rank - 1);
    m_RankMedalTT.TurnOnOffManually(true);
}

bool HudPlayerNameAndInfo::IsModeValidForTimerToActuallyRun() const {
    if (m_ModeCurrent == EModes::eBreak) {
        return m_OnlineGameFlag;
    }
    // Relies on the order in which EModes is declared: a mode placed after eBreak lets the timer
    // run, and one placed before it does not.
    return m_ModeCurrent > EModes::eBreak;
}

void HudPlayerNameAndInfo::ProcessTimer(float timeDeltaInSeconds, float now) {
    // An against-the-clock timer runs even when SetTimeRunning has not started it. The test for a
    // total of zero or less also protects the division below.
    if (m_PauseController.GetIsPaused() || !(m_TimerRunningFlag || m_AgainstTheClockTimer) ||
        m_TimeInSeconds <= 0.0f || !IsModeValidForTimerToActuallyRun()) {
        return;
    }
    m_TimeInSecondsCurr = std::max(0.0f, m_TimeInSecondsCurr - timeDeltaInSeconds);
    SetFillFrac(m_TimeInSecondsCurr / m_TimeInSeconds);

    Color colour = m_Colour1;
    // Tested from the lowest threshold up, which relies on threshold 3 < 2 < 1. Each blend starts
    // at 0 on its upper threshold and reaches 1 on its lower one, so the colour does not jump;
    // midway between thresholds 1 and 2 it is an even mix of colours 1 and 2.
    if (m_FillFrac < m_ChangeThreshold3) {
        colour = m_Colour3;
    } else if (m_FillFrac < m_ChangeThreshold2) {
        colour = Blend(m_Colour2, m_Colour3,
                       (m_ChangeThreshold2 - m_FillFrac) / (m_ChangeThreshold2 - m_ChangeThreshold3));
    } else if (m_FillFrac < m_ChangeThreshold1) {
        colour = Blend(m_Colour1, m_Colour2,
                       (m_ChangeThreshold1 - m_FillFrac) / (m_ChangeThreshold1 - m_ChangeThreshold2));
    }
    m_BarFillTT.SetColour(colour);

    if (m_FillFrac < d_BlinkBelowFillFrac && m_VisibleFlag) {
        // Flips every half second of remaining time: 3.2 s gives 6 and shows, 2.9 s gives 5 and
        // hides. At 0 s the bar is shown.
        const bool shown = static_cast<long>(std::floor(m_TimeInSecondsCurr * 2.0f)) % 2 == 0;
        // SetVisible would store the hidden half in m_VisibleFlag, and the test above would then
        // end the blinking with the bar hidden.
        SetVisibleHW(shown);
        m_RankMedalTT.SetVisible(shown);
    }
    ProcessAudioTimerAlert(now);
}

void HudPlayerNameAndInfo::ProcessAudioTimerAlert(float now) {
    // Fill times total is the seconds left. Alerts stay silent above the start time, below 1%
    // fill, and until the next pulse is due.
    if (m_FillFrac < 0.01f || m_FillFrac * m_TimeInSeconds > m_AlertSFX_TimeRemainingStartTime ||
        now <= m_AudioAlert_NextPulseTime) {
        return;
    }
    // Counted even when there is no audio object to play the sound.
    ++m_NumTimerAlerts;
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(d_TimerAlertSFX, 1.0f, -1, false, 1.0f);
    }
    // Against the clock the pulses speed up: the gap is 1.2 s with 20 s left and 0.4 s with 4 s
    // left. Otherwise it stays at 0.6 s.
    m_AudioAlert_NextPulseTime =
        m_AgainstTheClockTimer ? now + (m_TimeInSecondsCurr / 20.0f) + 0.2f : now + 0.6f;
}

bool HudPlayerNameAndInfo::HasTimeExpired() const {
    // Expired means under a hundredth of a second left; a total of zero or less never expires.
    return m_TimeInSeconds > 0.0f && m_TimeInSeconds * m_FillFrac < 0.01f;
}

bool HudPlayerNameAndInfo::HasTimeExpiredEnoughThatTheShotNeedsToBePlayed() const {
    // Trips at half a second left, ahead of HasTimeExpired.
    return m_TimeInSeconds * m_FillFrac < 0.5f;
}

float HudPlayerNameAndInfo::GetTimeRemainingFrac() const {
    // An untimed turn, marked by a negative total, reports a full bar whatever the fill holds.
    return m_TimeInSeconds < 0.0f ? 1.0f : m_FillFrac;
}

}  // namespace zp
