// The head-up display's score bar: both players' names, rank medals and frame scores, the
// "first to" target and which side is at the table. Owned and driven by the head-up display; the
// match controller reads the scores through it.
#pragma once

#include "presentation/hud/HudWidget.h"

#include <array>
#include <string>

namespace zp {

class Transform;

class ScoreBar {
public:
    // Its parts below its object in the game scene are named as their stand-ins: "ScoreP1",
    // "ScoreP2", "NameP1", "NameP2", "ScoreSeparator", "BarLeft", "BarRight", "MedalP1", "MedalP2".
    // Local y of the bar on a device with a notch on the left.
    static constexpr float d_YPosForiPhoneX = -0.84f;

    ScoreBar();

    // Binds every part to its object below root (the bar's object in the game scene), moves the
    // bar to its notch height on a device with a notch on the left; parts not found stay stand-ins.
    // Returns how many parts were bound.
    int Bind(Transform* root);

    void TurnOnOffManually(bool bOn);
    bool IsOn() const { return m_OnFlag; }
    void SetVisible(bool visibleFlag);
    bool IsVisible() const { return m_VisibleFlag; }

    // Marks the side at the table ("Active" on its half, "InActive" on the other); while the bar
    // is off the side is remembered and shown on the first step after it is turned on.
    void SetPlayerPlaying(int playerIndex);
    int GetPlayerPlayingIndex() const { return m_PlayerPlayingIndex; }
    // Once per frame while on: applies a remembered side.
    void Tick(float timeDeltaInSeconds);

    void SetPlayerName(int playerIndex, const std::string& playerName);
    std::string GetPlayerName(int playerIndex) const;
    void SetRank(int playerIndex, int rank);
    int GetRank(int playerIndex) const;

    // Negative: no target; the separator then reads ":", else "(" + frames + ")".
    void SetFirstToFrames(int firstToFrames);
    int GetFirstToFrames() const { return m_FirstToFrames; }

    void SetScore(int playerIndex, int score);
    int GetScore(int playerIndex) const;
    // Score + 1; unless testing, stored and shown.
    int ScoreInc(int playerIndex, bool testButDontChange);
    // 1 when the player needs fewer than 2 more frames (so always 1 with no target), else
    // frames won / frames to win.
    float GetNearnessToMatchEndFrac(int playerIndex) const;

    const HudWidget& GetScoreText(int playerIndex) const {
        return m_PlayerScoreTextTTs.at(Side(playerIndex));
    }
    const HudWidget& GetNameText(int playerIndex) const { return m_PlayerNameTextTTs.at(Side(playerIndex)); }
    const HudWidget& GetSeparator() const { return m_ScoreSeparatorTT; }
    const HudWidget& GetBarLeft() const { return m_BarLeftTT; }
    const HudWidget& GetBarRight() const { return m_BarRightTT; }
    const HudWidget& GetMedal(int playerIndex) const { return m_MedalTTs.at(Side(playerIndex)); }

    // The widest a name may be, as a share of the screen width at 16:9 (content may set it before
    // binding).
    float m_PlayerNameMaxWidthScreenFrac = 1.0f;
    float GetPlayerNameMaxWidthForAspect() const { return m_PlayerNameMaxWidthScreenFracAR; }

private:
    // Index 0 is the left side; any other index the right, as the bar's halves are drawn.
    static std::size_t Side(int playerIndex) { return playerIndex == 0 ? 0 : 1; }
    void ApplyPlayerPlaying(int playerIndex);
    // Every text mesh of the bar.
    std::array<HudWidget*, 9> AllTexts();
    float m_YPosForiPhoneX = d_YPosForiPhoneX;
    float m_PlayerNameMaxWidthScreenFracAR = 1.0f;

    std::array<HudWidget, 2> m_PlayerScoreTextTTs;
    std::array<HudWidget, 2> m_PlayerNameTextTTs;
    HudWidget m_ScoreSeparatorTT{"ScoreSeparator"};
    HudWidget m_BarLeftTT{"BarLeft"};
    HudWidget m_BarRightTT{"BarRight"};
    std::array<HudWidget, 2> m_MedalTTs;
    bool m_OnFlag = false;
    bool m_VisibleFlag = false;
    int m_FirstToFrames = -1;
    std::array<int, 2> m_PlayerScores{};
    bool m_PlayerPlayingPending = false;
    int m_PlayerPlayingIndex = -1;
    float m_PlayerPlayingDelayInSeconds = 0.0f;
    std::array<int, 2> m_Ranks{};
};

}  // namespace zp
