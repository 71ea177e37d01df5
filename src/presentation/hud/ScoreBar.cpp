/*
 * Keeps two players' scores, ranks and names, the frame target and the side at the table, and
 * passes each change on to the widget that shows it. Bind ties the widgets to scene objects and
 * works out the name width that SetPlayerName uses, so it belongs before the names are set. A side
 * chosen while the bar is off waits in the pending fields until Tick applies it. Player index 0
 * means the left side and any other index the right.
 */
#include "presentation/hud/ScoreBar.h"

#include "app/root/Engine.h"
#include "platform/scene/Transform.h"
#include "presentation/hud/HudPlayerNameAndInfo.h"

namespace zp {

namespace {
// A remembered side is applied once its delay has counted down below this.
constexpr float d_PlayerPlayingApplyBelowSeconds = 0.09f;
}  // namespace

// Each widget's name is also the path Bind looks it up by, so a name changed here must change in
// the scene as well.
ScoreBar::ScoreBar()
    : m_PlayerScoreTextTTs{HudWidget("ScoreP1"), HudWidget("ScoreP2")},
      m_PlayerNameTextTTs{HudWidget("NameP1"), HudWidget("NameP2")},
      m_MedalTTs{HudWidget("MedalP1"), HudWidget("MedalP2")} {
    for (std::size_t i = 0; i < 2; ++i) {
        m_PlayerScoreTextTTs[i].SetText(0, "0");
    }
    m_ScoreSeparatorTT.SetText(0, ":");
}

int ScoreBar::Bind(Transform* root) {
    float notchXSizeFrac = 0.0f;
    // The size the notch call fills in is not used; only the yes or no matters, and only the bar's
    // local y is moved.
    if (root != nullptr && Engine::GetNotchedDetect_NotchOnLeft(notchXSizeFrac)) {
        Vector3 position = root->GetLocalPosition();
        position.y = m_YPosForiPhoneX;
        root->SetLocalPosition(position);
    }
    m_PlayerNameMaxWidthScreenFracAR =
        HudPlayerNameAndInfo::MaxNameWidthForAspect(root, m_PlayerNameMaxWidthScreenFrac);
    int bound = 0;
    for (HudWidget* part : AllTexts()) {
        bound += part->BindByPath(root, part->GetName()) ? 1 : 0;
    }
    return bound;
}

// Bind, TurnOnOffManually and SetVisible all work through this list, so a part left out of it
// would be neither bound nor switched.
std::array<HudWidget*, 9> ScoreBar::AllTexts() {
    return {&m_PlayerScoreTextTTs[0],
            &m_PlayerScoreTextTTs[1],
            &m_PlayerNameTextTTs[0],
            &m_PlayerNameTextTTs[1],
            &m_ScoreSeparatorTT,
            &m_BarLeftTT,
            &m_BarRightTT,
            &m_MedalTTs[0],
            &m_MedalTTs[1]};
}

void ScoreBar::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    for (HudWidget* text : AllTexts()) {
        text->TurnOnOffManually(bOn);
        text->SetVisible(bOn);
    }
    m_VisibleFlag = bOn;
    if (bOn) {
        // The loop above turned on every part, medals included, so the medal of a player without a
        // rank has to be turned off again afterwards.
        for (std::size_t i = 0; i < 2; ++i) {
            if (m_Ranks[i] <= 0) {
                m_MedalTTs[i].TurnOnOffManually(false);
            }
        }
    }
}

// The on flag is left alone, so a hidden bar that is on still applies a side at once and still
// ticks.
void ScoreBar::SetVisible(bool visibleFlag) {
    m_VisibleFlag = visibleFlag;
    for (HudWidget* text : AllTexts()) {
        text->SetVisible(visibleFlag);
    }
}

void ScoreBar::SetPlayerPlaying(int playerIndex) {
    if (m_OnFlag) {
        ApplyPlayerPlaying(playerIndex);
        return;
    }
    // A second call while the bar is off overwrites the first, so only the latest side is shown
    // later.
    m_PlayerPlayingPending = true;
    m_PlayerPlayingIndex = playerIndex;
    m_PlayerPlayingDelayInSeconds = 0.0f;
}

// Clearing the pending flag first means a side applied directly also cancels one still waiting.
void ScoreBar::ApplyPlayerPlaying(int playerIndex) {
    m_PlayerPlayingPending = false;
    m_PlayerPlayingIndex = playerIndex;
    m_BarLeftTT.Trigger(playerIndex == 0 ? "Active" : "InActive");
    m_BarRightTT.Trigger(playerIndex == 0 ? "InActive" : "Active");
}

void ScoreBar::Tick(float timeDeltaInSeconds) {
    if (!m_OnFlag || !m_PlayerPlayingPending) {
        return;
    }
    m_PlayerPlayingDelayInSeconds -= timeDeltaInSeconds;
    // The delay starts at 0, so a first step of 0.016 s gives -0.016, which is below 0.09, and the
    // side is applied on that step.
    if (m_PlayerPlayingDelayInSeconds < d_PlayerPlayingApplyBelowSeconds) {
        ApplyPlayerPlaying(m_PlayerPlayingIndex);
    }
}

void ScoreBar::SetPlayerName(int playerIndex, const std::string& playerName) {
    HudWidget& text = m_PlayerNameTextTTs[Side(playerIndex)];
    text.SetText(0, HudPlayerNameAndInfo::FormatPlayerName(playerName, text, m_PlayerNameMaxWidthScreenFracAR));
}

// Returns the text on the widget, which is the name as FormatPlayerName returned it and may differ
// from the one passed in.
std::string ScoreBar::GetPlayerName(int playerIndex) const {
    return m_PlayerNameTextTTs[Side(playerIndex)].GetText(0);
}

void ScoreBar::SetRank(int playerIndex, int rank) {
    m_Ranks[Side(playerIndex)] = rank;
    // Rank 1 picks mesh 0, rank 2 mesh 1. A rank of 0 or less has no mesh, and TurnOnOffManually
    // turns that medal off.
    if (rank > 0) {
        m_MedalTTs[Side(playerIndex)].SetMesh(rank - 1);
    }
}

int ScoreBar::GetRank(int playerIndex) const {
    return m_Ranks[Side(playerIndex)];
}

void ScoreBar::SetFirstToFrames(int firstToFrames) {
    m_FirstToFrames = firstToFrames;
    // Only a negative target counts as none; 0 would read "(0)".
    m_ScoreSeparatorTT.SetText(
        0, firstToFrames < 0 ? std::string(":") : "(" + std::to_string(firstToFrames) + ")");
}

void ScoreBar::SetScore(int playerIndex, int score) {
    m_PlayerScores[Side(playerIndex)] = score;
    m_PlayerScoreTextTTs[Side(playerIndex)].SetText(0, std::to_string(score));
}

int ScoreBar::GetScore(int playerIndex) const {
    return m_PlayerScores[Side(playerIndex)];
}

int ScoreBar::ScoreInc(int playerIndex, bool testButDontChange) {
    const int next = m_PlayerScores[Side(playerIndex)] + 1;
    if (!testButDontChange) {
        SetScore(playerIndex, next);
    }
    return next;
}

float ScoreBar::GetNearnessToMatchEndFrac(int playerIndex) const {
    const int score = m_PlayerScores[Side(playerIndex)];
    // With a target of 5, a score of 3 leaves 2 frames and gives 3/5 = 0.6, while 4 leaves 1 and
    // gives 1. For scores of 0 or more, this test also keeps the divisor below at 2 or higher.
    if (m_FirstToFrames - score < 2) {
        return 1.0f;
    }
    return static_cast<float>(score) / static_cast<float>(m_FirstToFrames);
}

}  // namespace zp
