// Trophies over a real profile file: a grant is stored, new until seen, and survives a restart;
// split trophies and the 8-ball folding; repeated, unknown and switched-off grants; the server
// list, the missing list and the reset; the unseen list shrinking as trophies are looked at; the
// definitions file.
#include "profile/progress/Achievements.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "profile/profile_Fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

using Info = Achievements::AchievementInfo;
using Types = std::vector<std::string>;

// One trophy split by game type and two without types. The last number is the notification mesh
// index. The lists the tests expect follow the order given here.
std::vector<Info> Definitions() {
    return {{"Trophy_Singleplayer", Types{"8Ball", "9Ball", "10Ball"}, 0},
            {"Trophy_BreakAndRun", std::nullopt, 2},
            {"Trophy_Legend", std::nullopt, 8}};
}

// The trophy badge counts the test's trophies.
class TrophyCount : public GlobalsGameServices {
public:
    // Refers to the fixture's pointer and not to the object behind it, because Start replaces that
    // object. While there is none, the count is reported as unknown and not as 0.
    explicit TrophyCount(std::unique_ptr<Achievements>& achievements) : m_Achievements(achievements) {}
    std::optional<int> GetNumAchievementsUnseen() override {
        return m_Achievements ? std::optional<int>(m_Achievements->GetNumAchievementsUnseen()) : std::nullopt;
    }

private:
    std::unique_ptr<Achievements>& m_Achievements;
};

class AchievementsTest : public ::testing::Test {
protected:
    // Grants are refused while ms_AchivementsActive is false, so it is switched on for the whole
    // fixture and put back in TearDown.
    void SetUp() override {
        Engine::ms_AchivementsActive = true;
        GlobalsGame::InstallServices(std::make_unique<TrophyCount>(m_Achievements));
        GlobalsGame::ms_ButtonDotSystem_Achievements = std::make_unique<ButtonDotSystem>(
            ButtonDotSystem::EDotCountTypes::eAchievementsUnseen, std::string());
    }
    void TearDown() override {
        // The installed services refer to a member of this fixture, so they must leave the static
        // slot before the fixture is destroyed.
        GlobalsGame::InstallServices(nullptr);
        GlobalsGame::ms_ButtonDotSystem_Achievements.reset();
        Engine::ms_AchivementsActive = false;
    }

    // A start of the program: the profile's start-up check, then the trophies' Init.
    Achievements& Start() {
        // The old trophies go first: they were built over the profile that m_File.Start destroys
        // and replaces.
        m_Achievements.reset();
        m_File.Start();
        m_Achievements = std::make_unique<Achievements>(m_File.Profile());
        // Runs after the profile's start-up check, so the trophies' keys are registered late and
        // show up in GetPostInitEntries.
        m_Achievements->Init(Definitions());
        return *m_Achievements;
    }
    bool Grant(const std::string& name, std::optional<std::string> type = std::nullopt) {
        return m_Achievements->RegisterAchievementAchieved("ACHIEVEMENT#AWARDED", name, type, 0.0f, false);
    }
    void ExpectBadgeDirty(bool dirty) {
        EXPECT_EQ(GlobalsGame::ms_ButtonDotSystem_Achievements->isDirty(), dirty);
    }
    // After a read the badge is expected to be up to date, until a grant or a seen mark makes it
    // dirty again. This is why tests read it before they expect it not to be dirty.
    int Badge() { return GlobalsGame::ms_ButtonDotSystem_Achievements->DotCountTryGet(); }

    // Declared before m_Achievements and so destroyed after it, as the trophies work on this
    // file's profile.
    test::ProfileOnFile m_File;
    std::unique_ptr<Achievements> m_Achievements;
};

// Follows one trophy through three starts on the same file: granted, then still unseen after a
// restart, then seen and still seen after another. Both flags and the unseen list must come back
// from the store.
TEST_F(AchievementsTest, AGrantIsStoredNewUntilSeenAndSurvivesARestart) {
    Start();
    EXPECT_EQ(m_Achievements->GetNumAchievementsUnseen(), 0);
    EXPECT_TRUE(Grant("Trophy_BreakAndRun"));
    EXPECT_TRUE(m_Achievements->HasAchievementBeenAchieved("Trophy_BreakAndRun", std::nullopt));
    EXPECT_TRUE(m_Achievements->HasAchievementBeenAchievedButNotSeen("Trophy_BreakAndRun"));
    EXPECT_EQ(m_Achievements->GetAchievementsUnseenList(), Types{"Trophy_BreakAndRun"});

    Start();  // a new store over the same file
    EXPECT_TRUE(m_Achievements->HasAchievementBeenAchieved("Trophy_BreakAndRun", std::nullopt));
    EXPECT_EQ(m_Achievements->GetAchievementsUnseenList(), Types{"Trophy_BreakAndRun"});
    // The grant is refused because the flag read back from the file is already set, not because
    // this new object remembers an earlier call.
    EXPECT_FALSE(Grant("Trophy_BreakAndRun"));

    EXPECT_EQ(Badge(), 1);
    ExpectBadgeDirty(false);
    m_Achievements->MarkAchievementAsSeen("Trophy_BreakAndRun", std::nullopt);
    EXPECT_TRUE(m_Achievements->HasAchievementBeenSeen("Trophy_BreakAndRun", std::nullopt));
    EXPECT_EQ(m_Achievements->GetNumAchievementsUnseen(), 0);  // the list shrinks as trophies are seen
    ExpectBadgeDirty(true);
    // Reading the count works it out anew from the unseen list, which went from one trophy to
    // none.
    EXPECT_EQ(Badge(), 0);

    Start();
    EXPECT_TRUE(m_Achievements->HasAchievementBeenAchieved("Trophy_BreakAndRun", std::nullopt));
    EXPECT_TRUE(m_Achievements->HasAchievementBeenSeen("Trophy_BreakAndRun", std::nullopt));
    EXPECT_EQ(m_Achievements->GetNumAchievementsUnseen(), 0);
}

TEST_F(AchievementsTest, EachKeyIsRegisteredOnceAcrossRestarts) {
    Start();
    const std::size_t lateKeys = m_File.Profile().GetPostInitEntries().size();
    // Three definitions: 2 flags each for the base names and 2 per game type of the split one.
    EXPECT_EQ(lateKeys, 2u * (3 + 3));
    // A second Init on the same object, and a grant after it, must not register any of the twelve
    // keys again.
    m_Achievements->Init(Definitions());
    Grant("Trophy_Legend");
    Start();
    Start();
    // Every start makes a new profile, which registers the same twelve keys over a file that may
    // already hold values for them.
    EXPECT_EQ(m_File.Profile().GetPostInitEntries().size(), lateKeys);
}

TEST_F(AchievementsTest, SplitTrophiesFoldEveryEightBallKindIntoOneFlag) {
    Start();
    struct Step {
        std::optional<std::string> m_Type;
        bool m_Granted;
        Types m_Unseen;
    };
    // The steps build on one another. "8BallUPA" sets the 8-ball flag, so "8Ball" and
    // "8BallBattle" are repeats and refused, while "9Ball" has a flag of its own. The grant
    // without a type is refused because the first step also set the flag of the base name.
    const Step steps[] = {
        {"8BallUPA", true, {"Trophy_Singleplayer_8Ball"}},
        {"8Ball", false, {"Trophy_Singleplayer_8Ball"}},
        {"8BallBattle", false, {"Trophy_Singleplayer_8Ball"}},
        {"9Ball", true, {"Trophy_Singleplayer_8Ball", "Trophy_Singleplayer_9Ball"}},
        {std::nullopt, false, {"Trophy_Singleplayer_8Ball", "Trophy_Singleplayer_9Ball"}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Grant("Trophy_Singleplayer", step.m_Type), step.m_Granted) << step.m_Type.value_or("none");
        EXPECT_EQ(m_Achievements->GetAchievementsUnseenList(), step.m_Unseen) << step.m_Type.value_or("none");
    }
    // A typed grant sets two flags, the base name's and the folded type's. Nothing is kept under
    // the unfolded name, although asking for "8BallUPA" below answers true because the question is
    // folded as well.
    EXPECT_TRUE(m_File.Profile().GetBool("Engine", "Trophy_Singleplayer"));
    EXPECT_TRUE(m_File.Profile().GetBool("Engine", "Trophy_Singleplayer_8Ball"));
    EXPECT_FALSE(m_File.Profile().GetBool("Engine", "Trophy_Singleplayer_8BallUPA"));
    EXPECT_TRUE(m_Achievements->HasAchievementBeenAchieved("Trophy_Singleplayer", "8BallUPA"));
    EXPECT_FALSE(m_Achievements->HasAchievementBeenAchieved("Trophy_Singleplayer", "10Ball"));

    // The names that start with "8Ball" become "8Ball". "Battle" and "Ball8" share only a part of
    // such a name and pass through unchanged, and no type stays no type.
    const std::pair<std::optional<std::string>, std::optional<std::string>> folding[] = {
        {"8Ball", "8Ball"},   {"8BallUPA", "8Ball"}, {"8BallBattle", "8Ball"}, {"9Ball", "9Ball"},
        {"10Ball", "10Ball"}, {"Battle", "Battle"},  {"Ball8", "Ball8"},       {std::nullopt, std::nullopt},
    };
    for (const auto& [given, folded] : folding) {
        EXPECT_EQ(Achievements::Convert8BallGameTypeName(given), folded) << given.value_or("none");
    }

    // Seen marks are folded in the same way, so the entry listed as "_8Ball" is the one that goes,
    // and it stays gone after the restart.
    m_Achievements->MarkAchievementAsSeen("Trophy_Singleplayer", "8BallUPA");
    EXPECT_EQ(m_Achievements->GetAchievementsUnseenList(), Types{"Trophy_Singleplayer_9Ball"});
    Start();
    EXPECT_EQ(m_Achievements->GetAchievementsUnseenList(), Types{"Trophy_Singleplayer_9Ball"});
}

TEST_F(AchievementsTest, RefusedGrantsChangeNothingButTheListenerHearsThem) {
    std::vector<std::string> heard;
    const auto listen = [&heard](Achievements& achievements) {
        // Writes each call as "text|name|type|delay", with "-" for no type and the delay cut to
        // whole seconds, so that one string comparison checks all four arguments.
        achievements.SetAchievementAchievedCallback([&heard](const std::string& text, const std::string& name,
                                                             const std::optional<std::string>& type,
                                                             float delay) {
            heard.push_back(text + "|" + name + "|" + type.value_or("-") + "|" + std::to_string(int(delay)));
        });
    };
    m_File.Start();
    Achievements notInitialised(m_File.Profile());
    listen(notInitialised);
    // Before Init a grant is refused and the listener is not told: the list checked further down
    // has no entry for it.
    EXPECT_FALSE(notInitialised.RegisterAchievementAchieved("T", "Trophy_Legend", std::nullopt, 0.0f, true));

    Start();
    listen(*m_Achievements);
    EXPECT_EQ(Badge(), 0);
    // An unknown trophy is refused, but the listener still hears of it, with the type already
    // folded from "8BallUPA" to "8Ball".
    EXPECT_FALSE(m_Achievements->RegisterAchievementAchieved("T", "Trophy_Unknown", "8BallUPA", 2.0f, true));
    Engine::ms_AchivementsActive = false;
    EXPECT_FALSE(Grant("Trophy_Legend"));
    Engine::ms_AchivementsActive = true;
    // One entry in all. The grant made while trophies were switched off was refused without a call
    // to the listener.
    EXPECT_EQ(heard, Types{"T|Trophy_Unknown|8Ball|2"});
    EXPECT_FALSE(m_Achievements->HasAchievementBeenAchieved("Trophy_Legend", std::nullopt));
    EXPECT_EQ(m_Achievements->GetNumAchievementsUnseen(), 0);
    EXPECT_EQ(m_Achievements->GetNumNotificationsPending(), 0u);
    // Badge() was read before the refused grants, so a badge that is still not dirty shows that
    // none of them touched the count.
    ExpectBadgeDirty(false);

    // After Release grants still work and still mark the badge, but the listener's list no longer
    // grows.
    m_Achievements->Release();
    EXPECT_TRUE(Grant("Trophy_Legend"));
    EXPECT_EQ(heard.size(), 1u);
    ExpectBadgeDirty(true);
    EXPECT_EQ(Badge(), 1);
}

TEST_F(AchievementsTest, ServerListMissingListAndReset) {
    Start();
    EXPECT_EQ(m_Achievements->GetAchievementsAchievedCS(), "");
    // A split trophy is listed once per game type and not under its base name, so three
    // definitions give five entries.
    EXPECT_EQ(m_Achievements->GetAchievementsNotYetAchieved(),
              (Types{"Trophy_Singleplayer_8Ball", "Trophy_Singleplayer_9Ball", "Trophy_Singleplayer_10Ball",
                     "Trophy_BreakAndRun", "Trophy_Legend"}));
    Grant("Trophy_Legend");
    Grant("Trophy_Singleplayer", "10Ball");
    Grant("Trophy_Singleplayer", "8BallUPA");
    // The order is that of the definitions, not of the grants: "Trophy_Legend" was granted first
    // and comes last. The server list shortens "Trophy_" to "T_", while the missing list keeps the
    // full names.
    EXPECT_EQ(m_Achievements->GetAchievementsAchievedCS(),
              "T_Singleplayer_8Ball,T_Singleplayer_10Ball,T_Legend");
    EXPECT_EQ(m_Achievements->GetAchievementsNotYetAchieved(),
              (Types{"Trophy_Singleplayer_9Ball", "Trophy_BreakAndRun"}));

    m_Achievements->MarkAchievementAsSeen("Trophy_Legend", std::nullopt);
    // Clears the achieved and the seen flags, including the base flag of a split trophy. The two
    // still listed as unseen are the 8-ball and 10-ball ones, since "Trophy_Legend" was marked as
    // seen just before.
    m_Achievements->ClearAllAchievements();
    EXPECT_EQ(m_Achievements->GetAchievementsAchievedCS(), "");
    EXPECT_FALSE(m_Achievements->HasAchievementBeenSeen("Trophy_Legend", std::nullopt));
    EXPECT_FALSE(m_File.Profile().GetBool("Engine", "Trophy_Singleplayer"));
    // The unseen list is left for ClearAchievementsUnseen, which keeps the flags.
    EXPECT_EQ(m_Achievements->GetNumAchievementsUnseen(), 2);
    m_Achievements->ClearAchievementsUnseen();
    EXPECT_EQ(m_Achievements->GetNumAchievementsUnseen(), 0);
    EXPECT_TRUE(Grant("Trophy_Legend"));
    // Emptying the list is not the same as seeing: the trophy granted just before leaves the list,
    // but its flags still say achieved and not seen.
    m_Achievements->ClearAchievementsUnseen();
    EXPECT_TRUE(m_Achievements->HasAchievementBeenAchievedButNotSeen("Trophy_Legend"));
}

TEST(AchievementDefinitionsTest, ParsesTheFileAndSkipsBadLines) {
    std::vector<std::string> problems;
    const auto definitions = Achievements::ParseDefinitions(
        "# comment\n"
        "Trophy_A,3\r\n"
        "\n"
        " Trophy_B , 4 , 8Ball;9Ball \n"
        "Trophy_C,1,\n"
        "Trophy_../x,1\n"
        "Trophy_D,-1\n"
        "Trophy_E,1x\n"
        "Trophy_F,1,8Ball;\n"
        "Trophy_A,5\n"
        "Trophy_G\n",
        &problems);
    // A, B and C remain. The comment and the blank line are skipped without a problem, the "\r"
    // and the spaces around fields are dropped, and the empty third field of C counts as no game
    // types.
    ASSERT_EQ(definitions.size(), 3u);
    EXPECT_EQ(definitions[0].m_AchievementName, "Trophy_A");
    // Still 3 and not 5: the first definition of a name stands, and the later line for "Trophy_A"
    // is reported as a problem.
    EXPECT_EQ(definitions[0].m_NotificationMeshIndex, 3);
    EXPECT_FALSE(definitions[0].m_GameTypeNames);
    EXPECT_EQ(definitions[1].m_AchievementName, "Trophy_B");
    EXPECT_EQ(definitions[1].m_GameTypeNames, (Types{"8Ball", "9Ball"}));
    EXPECT_FALSE(definitions[2].m_GameTypeNames);
    // One for each refused line: the name with a path in it, the negative index, "1x", the empty
    // type after "8Ball;", the repeated "Trophy_A" and the line without an index.
    EXPECT_EQ(problems.size(), 6u);
}

TEST(AchievementDefinitionsTest, TheShippedFileDefinesTheGamesTrophies) {
    const auto file = Achievements::ShippedDefinitionsFile();
    ASSERT_TRUE(file);
    std::vector<std::string> problems;
    const auto definitions = Achievements::LoadDefinitionsFile(*file, &problems);
    ASSERT_TRUE(definitions);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Adding a trophy to the shipped file or removing one means changing this number too.
    EXPECT_EQ(definitions->size(), 18u);
    for (const char* name : {"Trophy_BreakAndRun", "Trophy_OnlineTop100", "Trophy_Legend", "Trophy_Rank9"}) {
        EXPECT_TRUE(std::any_of(
            definitions->begin(), definitions->end(),
            [name](const Achievements::AchievementInfo& info) { return info.m_AchievementName == name; }))
            << name;
    }
}

}  // namespace
}  // namespace zp
