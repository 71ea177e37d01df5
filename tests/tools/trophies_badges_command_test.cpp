// `zanthpool trophies` and `zanthpool badges`: the trophies a profile has won, new until seen, and
// the four new-content counts, read from the profile directory a game left; a new directory has
// nothing won; a directory a game holds is refused.
#include "ToolRunner.h"

#include "app/root/Engine.h"
#include "platform/base_TempDir.h"
#include "platform/files/DirectoryLock.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"

#include <gtest/gtest.h>

#include <string>

namespace zp {
namespace {

using testtool::RunZanthpool;

// A game's start on the directory's profile, then its grants; the store is closed on return.
void PlayAndGrant(const std::filesystem::path& dir) {
    auto opened = SqlitePrefStore::Open(dir / "preferences.sqlite");
    ASSERT_TRUE(opened.m_Store) << opened.m_Error;
    PersistentDataContainer profile(*opened.m_Store,
                                    [](std::string_view, std::string_view, std::string_view) {});
    PersistentDataGame::DefineEngineKeys(profile);
    PersistentDataGame::DefineAllKeysAndSetDefaultValues(profile);
    profile.Init();
    const auto file = Achievements::ShippedDefinitionsFile();
    ASSERT_TRUE(file);
    Achievements achievements(profile);
    achievements.Init(*Achievements::LoadDefinitionsFile(*file, nullptr));
    Engine::ms_AchivementsActive = true;
    EXPECT_TRUE(achievements.RegisterAchievementAchieved("ACHIEVEMENT#AWARDED", "Trophy_BreakAndRun",
                                                         std::nullopt, 0.0f, true));
    EXPECT_TRUE(achievements.RegisterAchievementAchieved("", "Trophy_Singleplayer", "9Ball", 0.0f, false));
    achievements.MarkAchievementAsSeen("Trophy_Singleplayer", "9Ball");
    Engine::ms_AchivementsActive = false;
    // The player has looked at one built-in pack (its screen registers the flag first).
    profile.SetPersistentDataFieldPostInit(
        {"SinglePlayer", "Chall_Ghost9Ball1_Seen", "Bool", "False", false});
    ASSERT_TRUE(profile.SetBool("SinglePlayer", "Chall_Ghost9Ball1_Seen", true));
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

TEST(TrophiesCommandTest, ListsWhatAGameWonAndWhatIsStillNew) {
    test::ScopedTempDir dir;
    PlayAndGrant(dir.Path());
    const auto result = RunZanthpool("trophies --profile-dir " + Quoted(dir.Path()));
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    for (const char* line : {"Trophy_BreakAndRun won new\n", "Trophy_Singleplayer_9Ball won seen\n",
                             "Trophy_Singleplayer_8Ball not-won\n", "Trophy_Legend not-won\n",
                             "trophies: 2 of 22 won, 1 new, in "}) {
        EXPECT_NE(result.m_Stdout.find(line), std::string::npos) << line << "\n" << result.m_Output;
    }
    // Read only: a second listing finds the same.
    EXPECT_EQ(RunZanthpool("trophies --profile-dir " + Quoted(dir.Path())).m_Stdout, result.m_Stdout);
}

TEST(TrophiesCommandTest, ANewDirectoryHasNothingWonAndAHeldOneIsRefused) {
    test::ScopedTempDir dir;
    const auto empty = RunZanthpool("trophies --profile-dir " + Quoted(dir.Path() / "none"));
    EXPECT_EQ(empty.m_ExitCode, 0) << empty.m_Output;
    EXPECT_NE(empty.m_Stdout.find("trophies: 0 of 22 won, 0 new"), std::string::npos) << empty.m_Output;

    PlayAndGrant(dir.Path());
    DirectoryLock::Result held = DirectoryLock::TryLock(dir.Path());
    ASSERT_TRUE(held.m_Lock) << held.m_Problem;
    const auto refused = RunZanthpool("trophies --profile-dir " + Quoted(dir.Path()));
    EXPECT_EQ(refused.m_ExitCode, 1);
    EXPECT_NE(refused.m_Stdout.find("is locked"), std::string::npos) << refused.m_Output;
}

TEST(BadgesCommandTest, CountsTheBuiltInPacksAndTrophiesNotYetSeen) {
    test::ScopedTempDir dir;
    const auto fresh = RunZanthpool("badges --profile-dir " + Quoted(dir.Path()));
    ASSERT_EQ(fresh.m_ExitCode, 0) << fresh.m_Output;
    for (const char* line : {"built-in challenge packs: 4\n", "trophies: 0\n"}) {
        EXPECT_NE(fresh.m_Stdout.find(line), std::string::npos) << line << "\n" << fresh.m_Output;
    }

    PlayAndGrant(dir.Path());
    const auto result = RunZanthpool("badges --profile-dir " + Quoted(dir.Path()));
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    for (const char* line :
         {"built-in challenge packs: 3\n",
          "downloaded challenge packs: -1 (not counted: needs the downloaded list and the server's date)\n",
          "online competitions: -1 (not counted: needs the downloaded list and the server's date)\n",
          "trophies: 1\n"}) {
        EXPECT_NE(result.m_Stdout.find(line), std::string::npos) << line << "\n" << result.m_Output;
    }
    // Counting registers the seen flags once: a second count leaves the profile's late keys as they were.
    const auto keys = [&dir] {
        auto opened = SqlitePrefStore::Open(dir.Path() / "preferences.sqlite");
        return opened.m_Store->GetString(PersistentDataContainer::d_PostInitKey);
    };
    const std::string before = keys();
    EXPECT_EQ(RunZanthpool("badges --profile-dir " + Quoted(dir.Path())).m_Stdout, result.m_Stdout);
    EXPECT_EQ(keys(), before);
    EXPECT_NE(before.find("Chall_Starter8Ball_Seen"), std::string::npos);
}

}  // namespace
}  // namespace zp
