// The head-up display's name bar beside the player at the table: it cycles short texts about the
// visit ("BREAK SHOT", "Waiting for" name "to play" ...), shows the seat's rank medal and carries
// the shot clock as a fill bar that empties, changes colour, blinks in its last 15 % and beeps in
// its last seconds. Owned and driven by the head-up display, which reads the clock's expiry.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Color.h"
#include "presentation/hud/HudWidget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zp {

class PoolPlayer;
class Transform;

class HudPlayerNameAndInfo {
public:
    enum class EModes : std::int32_t {
        eNone = 0,
        eLag = 1,
        eBreak = 2,
        ePush = 3,
        eNormal = 4,
        eBallInHand = 5,
    };

    class TextEntryForm {
    public:
        std::string Text;
        float HoldTimeInSeconds = 1.0f;
    };

    // Binds the parts to their objects below root (the bar's object in the game scene): "BarFill",
    // "BG", "NameText1", "NameText2", "RankMedal", and root itself as the scale object. Parts not
    // found stay stand-ins; returns how many were bound.
    int Bind(Transform* root);

    // The widest a name may be for the screen's shape: aspect x (maxWidthScreenFrac / 16:9), with the
    // clamped aspect of root's screen adjuster when it has one, else the screen's.
    static float MaxNameWidthForAspect(const Transform* root, float maxWidthScreenFrac);
    // The name shortened to fit maxWidthForAspect on the text mesh of nameText; unchanged while the
    // part is a stand-in or no width calculator runs.
    static std::string FormatPlayerName(const std::string& playerName, const HudWidget& nameText,
                                        float maxWidthForAspect);

    void InitOnLevelLoad(int timerTimeInSeconds, bool againstTheClockTimer, bool onlineGameFlag);
    void StartMatch();
    void PlayerToTheTable(const PoolPlayer* poolPlayer, bool breakShotFlag, bool laggingFlag);
    void SetPushShotInProgress(bool activeFlag);
    void SetBallInHandActive(bool activeFlag);
    void TurnOnOffManually(bool bOn);
    void SetVisible(bool visibleFlag);
    void SetTimeRunning(bool runningFlag);
    void ResetTimerBackToStart();
    void SetRankMedal(int rank, bool setBGAsWell);
    std::string GetPlayerNameForBar(const std::string& playerName) const;
    // The scale object at 1 / at the small display's 0.7 in all axes.
    void SetNormalScale();
    void SetNormalSmallHudScale();
    // One unpaused step of a match with a shot clock; now is the frame start time.
    void ProcessTimer(float timeDeltaInSeconds, float now);
    // Steps the text cycle (engine time now).
    void ProcessTextChange(float now);
    void Pause(const std::string& requestersName, bool pauseFlag) {
        m_PauseController.Pause(requestersName, pauseFlag);
    }

    bool HasTimeExpired() const;
    bool HasTimeExpiredEnoughThatTheShotNeedsToBePlayed() const;
    float GetTimeRemainingFrac() const;
    bool IsModeValidForTimerToActuallyRun() const;
    float GetTimeInSeconds() const { return m_TimeInSeconds; }
    float GetTimeRemainingInSeconds() const { return m_TimeInSecondsCurr; }
    float GetFillFrac() const { return m_FillFrac; }
    bool IsTimerRunning() const { return m_TimerRunningFlag; }
    bool IsVisibleFlag() const { return m_VisibleFlag; }
    EModes GetMode() const { return m_ModeCurrent; }
    const std::vector<TextEntryForm>& GetTextCycle() const { return m_TextToDisplayInNameBar; }
    // The text the bar shows now (empty before the cycle's first step).
    std::string GetTextShown() const { return m_TextShown; }
    const HudWidget& GetFillBar() const { return m_BarFillTT; }
    const HudWidget& GetBackground() const { return m_BG; }
    const HudWidget& GetNameText(int index) const { return index == 0 ? m_NameText1 : m_NameText2; }
    const HudWidget& GetRankMedal() const { return m_RankMedalTT; }
    // Timer beeps ("Hud_TimerAlert") played so far (through the root object's sound service when
    // there is one).
    int GetNumTimerAlerts() const { return m_NumTimerAlerts; }
    float GetPlayerNameMaxWidthForAspect() const { return m_PlayerNameMaxWidthScreenFracAR; }

    static constexpr const char* d_TimerAlertSFX = "Hud_TimerAlert";
    static constexpr float d_SmallHudScale = 0.7f;

    Color m_Colour1{0.0f, 1.0f, 0.0f, 1.0f};
    float m_ChangeThreshold1 = 0.5f;
    Color m_Colour2{1.0f, 1.0f, 0.0f, 1.0f};
    float m_ChangeThreshold2 = 0.25f;
    Color m_Colour3{1.0f, 0.0f, 0.0f, 1.0f};
    float m_ChangeThreshold3 = 0.1f;
    // The widest a name may be, as a share of the screen width at 16:9 (content may set it
    // before binding).
    float m_PlayerNameMaxWidthScreenFrac = 1.0f;

private:
    void SetMode(EModes eMode, bool onlineSpectatorFlag, bool forceFlag);
    void SetVisibleHW(bool visibleFlag);
    void SetFillFrac(float fillFrac);
    void ProcessAudioTimerAlert(float now);
    bool IsSpectator() const;

    Transform* m_ScaleAdjustGO = nullptr;
    float m_PlayerNameMaxWidthScreenFracAR = 1.0f;
    HudWidget m_BarFillTT{"BarFill"};
    HudWidget m_BG{"BG"};
    HudWidget m_NameText1{"NameText1"};
    HudWidget m_NameText2{"NameText2"};
    HudWidget m_RankMedalTT{"RankMedal"};
    bool m_OnFlag = false;
    bool m_BreakShotFlag = false;
    bool m_LaggingInProgressFlag = false;
    bool m_OnlineGameFlag = false;
    EModes m_ModeCurrent = EModes::eNone;
    const PoolPlayer* m_PoolPlayerCurrent = nullptr;
    std::vector<TextEntryForm> m_TextToDisplayInNameBar;
    int m_TextStingsIndex = -1;
    int m_TextStingsTTIndex = 0;
    float m_TextStingsNextStringTime = -1.0f;
    std::string m_TextShown;
    float m_TimeInSeconds = -1.0f;
    float m_TimeInSecondsCurr = -1.0f;
    bool m_TimerRunningFlag = false;
    bool m_AgainstTheClockTimer = false;
    float m_FillFrac = 1.0f;
    bool m_VisibleFlag = true;
    PauseController m_PauseController;
    float m_AudioAlert_NextPulseTime = 0.0f;
    float m_AlertSFX_TimeRemainingStartTime = 5.0f;
    int m_NumTimerAlerts = 0;
};

}  // namespace zp
