// The head-up display's panels over a headless computer match: the game scene builds the real
// widgets undrawn, and at every visit the score bar's text widgets show the scores the visit
// reports, the names of the seats and the "first to" target, and the name bar shows the seat at
// the table.
#include "harness/MatchDriver.h"

#include "platform/random/GlobalRandom.h"
#include "presentation/hud/Hud.h"
#include "simulation/ai/GameAI.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::harness {
namespace {

using EGameTypes = GameAITypes::EGameTypes;

std::string Shown(const HudWidget& part) {
    const TextureText2D3D* text = part.GetTextureText();
    return text != nullptr ? text->GetText().value_or("") : "<no widget>";
}

class PanelsClient : public MatchDriver::Client {
public:
    GlobalsGame::GameStartInfo BuildStartInfo() override {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const auto seat = [](const char* name, int index) {
            return PoolPlayer::PlayerInfo(name, index, 9, PoolPlayer::EPlayerTypes::eCPU, false, false,
                                          GameAI::GetCPUOpponentBreakStrengthFrac(9), false, Side::Right,
                                          GameAI::GetCPUOpponentAbilityInfo(9));
        };
        GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU, EGameTypes::e9Ball,
                                        "Test", "PreGermany", 3, false, false, true, false, 0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), seat("Ann", 0), seat("Bob", 1), {}, {3u, 4u});
    }
    void OnVisit(GameController& controller, const GameController::VisitRecord& visit) override {
        Hud* hud = controller.GetHud();
        ASSERT_NE(hud, nullptr);
        const ScoreBar& bar = hud->m_ScoreBar;
        SCOPED_TRACE("visit " + std::to_string(++m_Visits));
        EXPECT_EQ(Shown(bar.GetScoreText(0)), std::to_string(visit.m_Scores[0]));
        EXPECT_EQ(Shown(bar.GetScoreText(1)), std::to_string(visit.m_Scores[1]));
        EXPECT_EQ(Shown(bar.GetNameText(0)), "Ann");
        EXPECT_EQ(Shown(bar.GetNameText(1)), "Bob");
        EXPECT_EQ(Shown(bar.GetSeparator()), "(3)");
        EXPECT_EQ(bar.GetPlayerPlayingIndex(), visit.m_PlayerIndex);
        // The name bar's texts: the seat at the table's name on one of its two text meshes.
        const HudPlayerNameAndInfo& nameBar = hud->GetHudPlayerNameAndInfo();
        const std::string name = visit.m_PlayerIndex == 0 ? "Ann" : "Bob";
        EXPECT_TRUE(Shown(nameBar.GetNameText(0)) == name || Shown(nameBar.GetNameText(1)) == name)
            << Shown(nameBar.GetNameText(0)) << " / " << Shown(nameBar.GetNameText(1));
        m_ScoreSeen = m_ScoreSeen || visit.m_Scores[0] + visit.m_Scores[1] > 0;
        if (m_ScoreSeen && m_Visits >= 10) {
            m_Driver->Finish();
        }
    }

    MatchDriver* m_Driver = nullptr;
    int m_Visits = 0;
    bool m_ScoreSeen = false;
};

TEST(HudMatchTest, TheScoreBarsWidgetsShowEachVisitsScores) {
    GlobalRandom::Seed(3u);
    PanelsClient client;
    MatchDriver driver(client);
    client.m_Driver = &driver;
    EXPECT_EQ(driver.Run(60L * 60L * 10L), MatchDriver::EEnd::eFinished);
    EXPECT_TRUE(client.m_ScoreSeen) << client.m_Visits << " visits";
}

}  // namespace
}  // namespace zp::harness
