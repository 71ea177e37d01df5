// The game's own help set: the thirteen helps of the match screen (shooting, the shot clock,
// challenge lives, chalk boosts, ball in hand, the aim highlight) with the handlers that show them
// on the help spotlight while the match is paused. Made once by the global settings' creation step
// (GlobalsGame::ms_HelpSystem); while a match runs it holds the match's display (through
// IHelpSystemHudView) and the match's pause function, shared by every instance.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"
#include "ui/help/HelpSystem.h"
#include "ui/help/HelpSystemSpotlight.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zp {

class IHelpSystemHudView;

class HelpSystemPool : public HelpSystem {
public:
    // Pauses (true) or resumes (false) the game by the given requester name.
    using PauseGameCallback = std::function<void(const std::string&, bool)>;

    // Where the "Got it" button sits; any other value puts it at the bottom right.
    enum class EHelpGotItButtonPositions { eTopLeft = 0, eBottomLeft = 1 };

    // The requester the match is paused under while a help shows.
    static constexpr const char* d_PauseRequesterName = "HelpSystem";
    // A ball-in-hand spot above this layout y puts its text below the ball.
    static constexpr float d_BallInHandTextBelowAboveY = 0.3f;
    // The vertical shift, at 16:9, of the helps laid out against the screen's lower edge.
    static constexpr float d_AspectYOffsetAt16By9 = -0.355f;

    // One help of the table and what its handler shows.
    struct HelpRow {
        const char* m_Name;
        int m_RepeatCount;
        float m_TriggerDelayInSeconds;
        const char* m_OverlayTrigger;
        int m_TextColourIndex;
        EHelpGotItButtonPositions m_GotItButton;
        bool m_AspectOffset;  // the second offset is the aspect's vertical shift
    };
    static constexpr int d_NumHelps = 13;
    static const std::array<HelpRow, d_NumHelps>& GetHelpRows();

    // The spotlight may be null when the engine carries none; nothing can show then.
    explicit HelpSystemPool(HelpSystemSpotlight* helpSystemSpotlight);

    HelpSystemSpotlight* GetSpotlight() const { return ms_HelpSystemView.Get(); }

    static void SetFrontEndMode() {}
    static void SetGameMode(IHelpSystemHudView* gameHud, PauseGameCallback pauseGameCallback);
    static void Release();
    static IHelpSystemHudView* GetGameHud() { return ms_GameHud; }
    static bool HasPauseGameCallback() { return static_cast<bool>(ms_PauseGameCallout); }

    // Shows one help on the overlay and pauses the match until it is dismissed.
    static bool HelpTrigger_Spotlight(const std::string& overlayTriggerName, int textColourIndex,
                                      const Vector3& positionOffset1, const Vector3& positionOffset2,
                                      const Vector3& positionOffset3, EHelpGotItButtonPositions gotItButtonPosition,
                                      EndedCallback helpEndedCallback);
    // The overlay's ended callback: the scheduler's, then the match resumes.
    static void HelpEndedCallback();
    // (0, p - f p, 0) with f the screen's aspect over 16:9: nothing on a 16:9 screen.
    static Vector3 GetYOffsetAdjustDueToAspectRatio(float yOffsetAt16By9);
    static Vector3 CalcGotItButtonPositionInScreenFracs(EHelpGotItButtonPositions position);

    // The handlers of the table; each returns whether it showed its help.
    static bool HelpTriggerPool_ChalkBoosts(const HelpMessageInfo& info, const std::string& data, EndedCallback ended);
    static bool HelpTriggerPool_ShootButton(const HelpMessageInfo& info, const std::string& data, EndedCallback ended);
    static bool HelpTriggerPool_ChallengeLives(const HelpMessageInfo& info, const std::string& data,
                                               EndedCallback ended);
    static bool HelpTriggerPool_ChallengeAgainstTheClock(const HelpMessageInfo& info, const std::string& data,
                                                         EndedCallback ended);
    static bool HelpTriggerPool_ShotClock(const HelpMessageInfo& info, const std::string& data, EndedCallback ended);
    static bool HelpTriggerPool_BreakShot(const HelpMessageInfo& info, const std::string& data, EndedCallback ended);
    // The ball's world position "x:y:z" (en-US) puts the spot on it.
    static bool HelpTriggerPool_BallInHand(const HelpMessageInfo& info, const std::string& data, EndedCallback ended);
    // Shown only in the shooting mode; the success help's text is the object ball's position.
    static bool HelpTriggerPool_AimHighlightSuccess(const HelpMessageInfo& info, const std::string& data,
                                                    EndedCallback ended);
    static bool HelpTriggerPool_AimHighlightChalkable(const HelpMessageInfo& info, const std::string& data,
                                                      EndedCallback ended);
    static bool HelpTriggerPool_AimHighlightFailed(const HelpMessageInfo& info, const std::string& data,
                                                   EndedCallback ended);

protected:
    std::vector<HelpMessageInfo> GetHelpMessageInfos() override { return m_HelpMessageInfos; }

private:
    // Shows the table's row of the help, with a first offset where the handler has one.
    static bool ShowRow(const HelpMessageInfo& info, const Vector3& firstOffset, EndedCallback ended,
                        const char* overlayTriggerOverride = nullptr);
    // The layout point over a world position given as "x:y:z"; false without a display or for a
    // text that is not three numbers.
    static bool DataToHudSpace(const std::string& data, Vector3& hudSpacePos);

    std::vector<HelpMessageInfo> m_HelpMessageInfos;

    // A handle: the view may go before the help set (a test's world, the end of the run).
    static Handle<HelpSystemSpotlight> ms_HelpSystemView;
    static IHelpSystemHudView* ms_GameHud;
    static PauseGameCallback ms_PauseGameCallout;
    static EndedCallback ms_HelpEndedCallback;
};

}  // namespace zp
