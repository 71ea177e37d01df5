// The shipped challenge packs: read from data/challenges, loaded into the built-in pack records,
// and each card well formed, so that every challenge task the match plays has a shipped card;
// and what a missing list, a missing data file or an unsafe pack key gives.
#include "app/globals/GlobalsGame.h"

#include "../root/engine_test_support.h"
#include "platform/base_TempDir.h"
#include "platform/codec/TextSplit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace zp {
namespace {

// Built from the source directory given at compile time, so the test finds the packs whatever
// directory it is run from.
const std::filesystem::path d_ShippedPacks = std::filesystem::path(ZP_SOURCE_DIR) / "data" / "challenges";

// Card fields are read trimmed.
std::string_view Trimmed(std::string_view field) {
    // A field of nothing but spaces, or an empty one, gives an empty view, which avoids arithmetic
    // on npos. For " XP5 " the first index is 1 and the last 3, so three characters are kept. The
    // view points into the caller's text and must not outlive it.
    const std::size_t first = field.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view()
                                           : field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// Loading packs fills static members of GlobalsGame, so they are cleared on both sides of each
// test.
class ShippedPacksTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalsGame::ResetClassState(); }
    void TearDown() override { GlobalsGame::ResetClassState(); }
};

TEST_F(ShippedPacksTest, EveryLineHasItsDataAndEveryTaskIsShipped) {
    std::string list;
    std::vector<std::string> data;
    // Captures from before the read until after the load, so that a warning from either step, such
    // as a list line without its file, fails the test.
    test::LogCapture log;
    ASSERT_TRUE(GlobalsGame::ReadShippedChallPacks(d_ShippedPacks, list, data));
    GlobalsGame::ChallPacksDataLocal_Load(list, data);
    EXPECT_TRUE(log.Lines(LogLevel::eWarning).empty());

    EXPECT_EQ(GlobalsGame::ms_ChallPacksListLocal, list);
    ASSERT_EQ(GlobalsGame::ms_ChallPacksLocal.size(), 4u);
    // The names are field 1 and field 11 of the line put together, in list order; -1 marks a pack
    // without a version, and "Ghost9Ball1" is the one with version 1.
    const std::vector<std::string> names = {"Starter8Ball-1", "Ghost9Ball1", "Championship10Ball-1",
                                            "MonthlyMixture-1"};
    std::set<std::string> tasks;
    const std::set<std::string_view> gameTypes = {"8Ball", "8BallUPA", "Battle", "9Ball", "10Ball"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const GlobalsGame::ChallPackDataLocalForm& pack = GlobalsGame::ms_ChallPacksLocal[i];
        SCOPED_TRACE(pack.m_ChallPackName);
        EXPECT_EQ(pack.m_ChallPackName, names[i]);
        const std::vector<std::string_view> line = TextSplit::Split(pack.m_ChallPackInfo, ',');
        // Has to stop the test on a mismatch, because fields 7, 11 and 13 are read by index
        // further on.
        ASSERT_EQ(line.size(), GlobalsGame::d_ChallPackListNumFields);
        // Ten fields per card, as many cards as the line's "NumParts".
        const std::vector<std::string_view> fields = TextSplit::Split(pack.m_ChallPackData, ',');
        ASSERT_EQ(fields.size() % 10, 0u) << pack.m_ChallPackData;
        // The card count is derived from the data and compared as text with field 7: thirty fields
        // make three cards, so the line must say "3".
        EXPECT_EQ(std::to_string(fields.size() / 10), std::string(line[7]));
        // Steps from card to card. Within a card, field 0 is the task, field 1 the game type, and
        // fields 2 to 7 must start with their own prefix; the last two are not checked.
        for (std::size_t card = 0; card < fields.size(); card += 10) {
            tasks.insert(std::string(Trimmed(fields[card])));
            EXPECT_TRUE(gameTypes.contains(Trimmed(fields[card + 1]))) << fields[card + 1];
            const std::pair<std::size_t, const char*> prefixed[] = {
                {2, "XP"}, {3, "Lives"}, {4, "Rank"}, {5, "Time"}, {6, "FirstTo"}, {7, "Chalks"}};
            for (const auto& [at, prefix] : prefixed) {
                EXPECT_TRUE(Trimmed(fields[card + at]).starts_with(prefix)) << fields[card + at];
            }
        }
        // The key names the data file, with the version only when there is one.
        EXPECT_EQ(GlobalsGame::GetChallPackKey(pack.m_ChallPackInfo),
                  line[11] == "-1" ? std::string(line[1]) : std::string(line[1]) + std::string(line[11]));
    }
    // Compared as whole sets, so this fails for a task that no card uses as well as for a misspelt
    // or new one.
    EXPECT_EQ(tasks, (std::set<std::string>{"CLR", "CLK", "GST", "BON", "OPP", "CHAMP"}));

    // The repeating pack carries a placeholder date; the others have no end.
    const std::vector<std::string_view> monthly =
        TextSplit::Split(GlobalsGame::ms_ChallPacksLocal[3].m_ChallPackInfo, ',');
    const std::optional<GlobalsGame::DateTime> placeholder = GlobalsGame::ParseListDate(monthly[13]);
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(GlobalsGame::IsRepeatingPlaceholder(*placeholder));
}

TEST_F(ShippedPacksTest, MissingFilesAndUnsafeKeys) {
    test::ScopedTempDir dir;
    // Both outputs start with old content, so the checks show that a failed read empties them
    // rather than leaving them as they were.
    std::string list = "stale";
    std::vector<std::string> data = {"stale"};
    EXPECT_FALSE(GlobalsGame::ReadShippedChallPacks(dir.Path(), list, data));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(data.empty());

    // Four lines for four outcomes: a file that exists, one that does not, a key that would lead
    // out of the directory, and a line too short to have a version. The stream is a temporary, so
    // the file is closed and complete before it is read.
    std::ofstream(dir.Path() / GlobalsGame::d_ChallPacksListFileName)
        << "1,Here,a,b,c,d,e,f,g,h,i,2\n2,Absent,a,b,c,d,e,f,g,h,i,-1\n3,../"
           "Here,a,b,c,d,e,f,g,h,i,2\n4,Short\n";
    std::ofstream(dir.Path() / "Chall_Here2.txt") << "CLR,8Ball\n";
    test::LogCapture log;
    ASSERT_TRUE(GlobalsGame::ReadShippedChallPacks(dir.Path(), list, data));
    // A line without data keeps an empty entry. List lines and data are paired by position, so
    // dropping the entry would give later packs the wrong cards.
    EXPECT_EQ(data, (std::vector<std::string>{"CLR,8Ball\n", "", "", ""}));
    // One warning each for the absent file, the refused key and the short line.
    EXPECT_EQ(log.Count(LogLevel::eWarning, "no data file"), 3);

    GlobalsGame::ChallPacksDataLocal_Load(list, data);
    ASSERT_EQ(GlobalsGame::ms_ChallPacksLocal.size(), 4u);
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[0].m_ChallPackData, "CLR,8Ball");
    EXPECT_EQ(GlobalsGame::ms_ChallPacksLocal[3].m_ChallPackName, "Short");
    // The short line is reported once when loaded, yet its pack still exists and has its name.
    EXPECT_EQ(log.Count(LogLevel::eWarning, "has 2 fields of 16"), 1);
}

}  // namespace
}  // namespace zp
