// The trophy cabinet as its shipped screen builds it: the list it registers at creation is the
// shipped definitions file's; turned on, won trophies are lit and the others show their outline; a
// trophy won since the last visit is celebrated once (the award effect on the trophy and its
// "Flash"), and a new game type of a trophy already seen celebrates on the trophy itself.
#include "trophies_fixture.h"

#include "frontend_screens/trophies/TrophyCabinet.h"
#include "platform/anim/Animator.h"
#include "screens/framework/MenuScreen.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {
namespace {

class TrophyCabinetTest : public TrophiesFixture {
protected:
    void SetUp() override {
        SceneObject& screen = CopyOfTemplate("TrophyCabinetScreen");
        m_Screen = screen.GetComponent<MenuScreen>();
        m_Cabinet = screen.GetComponentInChildren<TrophyCabinet>();
        ASSERT_NE(m_Screen, nullptr);
        ASSERT_NE(m_Cabinet, nullptr);
        m_Cabinet->SetParticleEffectHandler(m_Handler);
        Frame();
    }

    TextureText2D3D& Part(const std::string& name) {
        SceneObject* object = m_Runtime.GetWorld().FindObject("TrophyCabinet/Cabinet/" + name, true);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<TextureText2D3D>();
    }
    bool Lit(const std::string& name) { return Part(name).IsTurnedOn(); }
    bool Flashing(const std::string& name) {
        return Part(name).GetSceneObject().GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
            "Flash");
    }
    void Visit() {
        m_Screen->TurnOn(true, "");
        Frame(2);
    }
    void Leave() {
        m_Screen->TurnOn(false, "");
        FramesFor(1.0);  // faded out, the effects over
    }
    void Win(const std::string& name, const std::optional<std::string>& type = std::nullopt) {
        ASSERT_TRUE(Trophies().RegisterAchievementAchieved("", name, type, 0.0f, false)) << name;
    }
    // The award effect playing on this trophy, in front of it by the cabinet's offset (the effect
    // rides on the trophy, so a flashing trophy's swell moves it a little).
    bool EffectOn(const std::string& name) {
        const SceneObject* effect = ActiveEffect();
        if (effect == nullptr) {
            return false;
        }
        const Vector3 trophy = Part(name).GetTransform().GetPosition();
        const Vector3 at = effect->GetTransform().GetPosition();
        return std::abs(at.x - trophy.x) < 1e-3f && std::abs(at.y - trophy.y) < 1e-3f &&
               std::abs(at.z - (trophy.z + TrophyCabinet::d_AwardedEffectZOffset)) < 0.1f;
    }

    MenuScreen* m_Screen = nullptr;
    TrophyCabinet* m_Cabinet = nullptr;
};

TEST_F(TrophyCabinetTest, RegistersTheShippedDefinitionsAtCreation) {
    std::vector<std::string> problems;
    const auto shipped = Achievements::LoadDefinitionsFile(
        DataFolder() / std::string(Achievements::d_DefinitionsFileName), &problems);
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(problems.empty());
    ASSERT_TRUE(Trophies().IsInitialised());
    const std::vector<Achievements::AchievementInfo>& registered = Trophies().GetAchievements();
    ASSERT_EQ(registered.size(), shipped->size());
    ASSERT_EQ(registered.size(), 18u);
    for (std::size_t i = 0; i < shipped->size(); ++i) {
        const Achievements::AchievementInfo& want = (*shipped)[i];
        EXPECT_EQ(registered[i].m_AchievementName, want.m_AchievementName) << i;
        EXPECT_EQ(registered[i].m_GameTypeNames, want.m_GameTypeNames) << want.m_AchievementName;
        EXPECT_EQ(registered[i].m_NotificationMeshIndex, want.m_NotificationMeshIndex)
            << want.m_AchievementName;
    }
    // Every name is known: each can be granted, a per-type one for its first type.
    for (const Achievements::AchievementInfo& info : *shipped) {
        const std::optional<std::string> type =
            info.m_GameTypeNames ? std::optional<std::string>(info.m_GameTypeNames->front()) : std::nullopt;
        EXPECT_TRUE(Trophies().RegisterAchievementAchieved("", info.m_AchievementName, type, 0.0f, false))
            << info.m_AchievementName;
    }
    EXPECT_FALSE(
        Trophies().RegisterAchievementAchieved("", "Trophy_NoSuchTrophy", std::nullopt, 0.0f, false));
}

TEST_F(TrophyCabinetTest, ATrophyWonSinceTheLastVisitIsCelebratedOnceThenJustLit) {
    Win("Trophy_Legend");
    Win("Trophy_Rank3");
    Visit();
    EXPECT_TRUE(Lit("Trophy_Legend"));
    EXPECT_FALSE(Lit("Trophy_Legend_Indent"));
    EXPECT_TRUE(Flashing("Trophy_Legend"));
    EXPECT_TRUE(Flashing("Trophy_Rank3"));
    EXPECT_EQ(ActiveEffects(), 2) << "one award effect a new trophy";
    EXPECT_FALSE(Lit("Trophy_Major"));
    EXPECT_TRUE(Lit("Trophy_Major_Indent"));
    EXPECT_FALSE(Flashing("Trophy_Major"));
    EXPECT_TRUE(Trophies().HasAchievementBeenSeen("Trophy_Legend", std::nullopt));
    EXPECT_EQ(Trophies().GetNumAchievementsUnseen(), 0) << "the new-trophy count is cleared by a visit";

    Leave();
    EXPECT_FALSE(Lit("Trophy_Legend"));
    EXPECT_FALSE(Lit("Trophy_Major_Indent"));
    EXPECT_EQ(ActiveEffects(), 0);
    Visit();
    EXPECT_TRUE(Lit("Trophy_Legend"));
    EXPECT_FALSE(Flashing("Trophy_Legend")) << "seen before: no flash";
    EXPECT_EQ(ActiveEffects(), 0) << "seen before: no effect";
}

TEST_F(TrophyCabinetTest, ANewGameTypeOfATrophySeenBeforeCelebratesOnTheTrophy) {
    Win("Trophy_Singleplayer", "8Ball");
    Visit();
    // The first win of a per-type trophy: its effect comes from the trophy itself, once.
    EXPECT_EQ(ActiveEffects(), 1);
    EXPECT_TRUE(EffectOn("Trophy_Singleplayer"));
    EXPECT_TRUE(Lit("Trophy_Singleplayer_8Ball"));
    EXPECT_FALSE(Lit("Trophy_Singleplayer_8Ball_Indent"));
    EXPECT_TRUE(Flashing("Trophy_Singleplayer_8Ball"));
    EXPECT_FALSE(Lit("Trophy_Singleplayer_9Ball"));
    EXPECT_TRUE(Lit("Trophy_Singleplayer_9Ball_Indent"));
    Leave();

    Win("Trophy_Singleplayer", "9Ball");
    Visit();
    EXPECT_EQ(ActiveEffects(), 1);
    EXPECT_TRUE(EffectOn("Trophy_Singleplayer")) << "on the main trophy, not on the 9-ball picture";
    EXPECT_TRUE(Flashing("Trophy_Singleplayer_9Ball"));
    EXPECT_FALSE(Flashing("Trophy_Singleplayer_8Ball"));
    EXPECT_FALSE(Flashing("Trophy_Singleplayer")) << "the trophy itself is not new";
    EXPECT_TRUE(Lit("Trophy_Singleplayer_9Ball"));
    EXPECT_FALSE(Lit("Trophy_Singleplayer_9Ball_Indent"));
    EXPECT_TRUE(Lit("Trophy_Singleplayer_10Ball_Indent"));
    EXPECT_TRUE(Trophies().HasAchievementBeenSeen("Trophy_Singleplayer_9Ball", std::nullopt));

    Leave();
    for (const char* part :
         {"Trophy_Singleplayer_8Ball", "Trophy_Singleplayer_9Ball", "Trophy_Singleplayer_10Ball_Indent"}) {
        EXPECT_FALSE(Lit(part)) << "turned off with the screen: " << part;
    }
    Visit();
    EXPECT_EQ(ActiveEffects(), 0);
}

TEST_F(TrophyCabinetTest, AVisitClearsTheNewTrophyCountEvenForWhatTheScreenDoesNotShow) {
    // A game type the cabinet has no picture for: granted and counted as new, never marked seen,
    // yet the count the badge shows is gone after a visit (the stored flag stays).
    Win("Trophy_Singleplayer", "Battle");
    Win("Trophy_BreakAndRun");
    EXPECT_EQ(Trophies().GetNumAchievementsUnseen(), 2);
    Visit();
    EXPECT_EQ(Trophies().GetNumAchievementsUnseen(), 0);
    EXPECT_TRUE(Trophies().HasAchievementBeenSeen("Trophy_BreakAndRun", std::nullopt));
    EXPECT_FALSE(Trophies().HasAchievementBeenSeen("Trophy_Singleplayer_Battle", std::nullopt));
}

}  // namespace
}  // namespace zp::test
