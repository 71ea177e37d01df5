// The global conversion tables: game types and badges, venues and the day rule, opponents,
// ball sets, breaking rules and competition names.
#include "app/globals/GlobalsGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace zp {
namespace {

using EGameTypes = GlobalsGame::EGameTypes;
using EBreakingSide = GlobalsGame::EBreakingSide;

// Each row pins four facts about one game type, so renumbering an enumerator fails here even when
// the conversions still agree with each other. The text must lead back to the same type, which
// keeps stored texts readable.
TEST(GlobalsTablesTest, GameTypeToTextAndBack) {
    // The values are stored in records and profiles, the texts in profiles and sent to the lobby.
    const std::tuple<EGameTypes, int, const char*, const char*> rows[] = {
        {EGameTypes::e8Ball, 1, "8Ball", "Badge_GameType_8Ball"},
        {EGameTypes::e8Ball_UPA, 2, "8BallUPA", "Badge_GameType_8Ball_USA"},
        {EGameTypes::e8BallBattle, 3, "Battle", "Badge_GameType_Battle"},
        {EGameTypes::e9Ball, 4, "9Ball", "Badge_GameType_9Ball"},
        {EGameTypes::e10Ball, 5, "10Ball", "Badge_GameType_10Ball"},
    };
    // eNone has no row because it does not survive a round trip: its text is "8Ball", and that
    // text reads back as e8Ball.
    EXPECT_EQ(static_cast<int>(EGameTypes::eNone), 0);
    for (const auto& [type, value, text, badge] : rows) {
        EXPECT_EQ(static_cast<int>(type), value) << text;
        // FindGameType gives an optional. Comparing it with a plain value holds only when a value
        // is present and equal, so this also proves that the text was found.
        EXPECT_EQ(GlobalsGame::FindGameType(text), type);
        EXPECT_EQ(GlobalsGame::ConvertGameTypeToGameTypeStr(type), text);
        EXPECT_EQ(GlobalsGame::ConvertGameTypeStrToGameType(text), type);
        EXPECT_EQ(GlobalsGame::ConvertGameTypeToBadgeTextureName(type), badge);
        EXPECT_EQ(GlobalsGame::ConvertGameTypeStrToBadgeTextureName(text), badge);
    }
    // No game and values outside the enumeration read as 8-ball.
    EXPECT_EQ(GlobalsGame::ConvertGameTypeToGameTypeStr(EGameTypes::eNone), "8Ball");
    EXPECT_EQ(GlobalsGame::ConvertGameTypeToGameTypeStr(static_cast<EGameTypes>(42)), "8Ball");
    EXPECT_EQ(GlobalsGame::ConvertGameTypeToBadgeTextureName(EGameTypes::eNone), "Badge_GameType_8Ball");
}

TEST(GlobalsTablesTest, GameTypeTextIsExactAndUnknownTextIsEightBall) {
    // The list covers wrong case, an inner space, a trailing space and an empty text.
    // "8BallBattle" looks like the enumerator e8BallBattle, but the stored text of that type is
    // "Battle", so it is refused too.
    for (const char* text : {"8ball", "9BALL", "battle", "10 Ball", "", "Snooker", "8Ball ", "8BallBattle",
                             "eNone"}) {
        // Refused where it is asked (the commands), 8-ball where a text is read from a record.
        EXPECT_EQ(GlobalsGame::FindGameType(text), std::nullopt) << text;
        // After this conversion "Snooker" and "8Ball" look the same. A caller that has to tell a
        // bad text from a real one needs FindGameType.
        EXPECT_EQ(GlobalsGame::ConvertGameTypeStrToGameType(text), EGameTypes::e8Ball) << text;
        EXPECT_EQ(GlobalsGame::ConvertGameTypeStrToBadgeTextureName(text), "Badge_GameType_8Ball") << text;
    }
}

TEST(GlobalsTablesTest, VenueTableMatchesTemplateNamesExactly) {
    EXPECT_EQ(GlobalsGame::ConvertTemplateNameToVenueName("PreGarageBigDay"), "Garage");
    EXPECT_EQ(GlobalsGame::ConvertTemplateNameToLocationTextureName("PreGarageBigDay"), "FE_Location_Garage");
    EXPECT_EQ(GlobalsGame::ConvertTemplateNameToVenueName("PrePoolHall"), "New York Pool Hall");
    EXPECT_EQ(GlobalsGame::ConvertTemplateNameToLocationTextureName("PrePoolHall"),
              "FE_Location_Poolhallone");
    EXPECT_EQ(GlobalsGame::ConvertTemplateNameToVenueName("PrePenthouse"), "Megastar Mansion");
    // Every stadium template has its own row.
    for (const char* name : GlobalsGame::m_StadiumNames) {
        // "Pool Hall" is the answer for a template without a row, so getting it here would mean a
        // stadium was added without its venue. "New York Pool Hall" is a different text and
        // passes.
        EXPECT_NE(GlobalsGame::ConvertTemplateNameToVenueName(name), "Pool Hall") << name;
    }
    // Lookups need the exact name, so wrong case or a trailing space counts as unknown. The two
    // fallbacks do not belong to one venue: the name becomes "Pool Hall" while the picture is the
    // garage's.
    for (const char* name : {"prepoolhall", "PrePoolHall ", "", "PreUnknown"}) {
        EXPECT_EQ(GlobalsGame::ConvertTemplateNameToVenueName(name), "Pool Hall") << name;
        EXPECT_EQ(GlobalsGame::ConvertTemplateNameToLocationTextureName(name), "FE_Location_Garage") << name;
    }
}

// Builds a time on one fixed day, so that the venue tests depend only on the hour and minute given
// and not on the machine's clock. Fields that are not set stay zero.
std::tm LocalTime(int hour, int minute) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, while the day of the month starts at 1.
    time.tm_year = 125;
    time.tm_mon = 5;
    time.tm_mday = 1;
    time.tm_hour = hour;
    time.tm_min = minute;
    return time;
}

TEST(GlobalsTablesTest, GarageVenueFollowsTheLocalHour) {
    // The cases sit on both sides of each change: 7:59 is night and 8:00 is day, 19:59 is day and
    // 20:00 is night. Day is therefore 8 <= hour < 20, and the minutes play no part.
    const struct {
        int m_Hour;
        int m_Minute;
        const char* m_Template;
    } cases[] = {
        {0, 0, "PreGarageBig"},      {7, 59, "PreGarageBig"}, {8, 0, "PreGarageBigDay"},
        {19, 59, "PreGarageBigDay"}, {20, 0, "PreGarageBig"}, {23, 59, "PreGarageBig"},
    };
    for (const auto& c : cases) {
        // The garage answers for stadium 1 and also for the 0 and negative numbers tried here, so
        // a bad low number still gives a usable template.
        for (int stadium : {-5, 0, 1}) {
            EXPECT_EQ(GlobalsGame::GetStadiumTemplateName(stadium, LocalTime(c.m_Hour, c.m_Minute)),
                      c.m_Template)
                << c.m_Hour << ":" << c.m_Minute << " stadium " << stadium;
        }
    }
}

TEST(GlobalsTablesTest, StadiumNumbersAboveOnePickTheirTemplateAndClampToTheLast) {
    // One fixed night hour is enough here, because this test is about the stadium number. The day
    // rule has its own test above.
    const std::tm night = LocalTime(22, 0);
    EXPECT_EQ(GlobalsGame::GetStadiumTemplateName(2, night), "PreGamesRoom");
    EXPECT_EQ(GlobalsGame::GetStadiumTemplateName(7, night), "PreStadium_One");
    // Stadium 8 is the last template. Number 12 gives the same one, so high numbers stop at the
    // end of the table instead of reading past it.
    EXPECT_EQ(GlobalsGame::GetStadiumTemplateName(8, night), "PrePenthouse");
    EXPECT_EQ(GlobalsGame::GetStadiumTemplateName(12, night), "PrePenthouse");
    // This is the largest 32-bit int. Code that adds to the number before limiting it would
    // overflow here.
    EXPECT_EQ(GlobalsGame::GetStadiumTemplateName(2147483647, night), "PrePenthouse");
}

TEST(GlobalsTablesTest, OpponentNamesByRank) {
    // The name for rank 0 is the yardstick, so the shared name can be reworded without changing
    // this test. Ranks 1, 9 and -4 must give the same one.
    const std::string other = GlobalsGame::ConvertRankToCPUOpponentName(0);
    EXPECT_FALSE(other.empty());
    EXPECT_EQ(GlobalsGame::ConvertRankToCPUOpponentName(1), other);
    EXPECT_EQ(GlobalsGame::ConvertRankToCPUOpponentName(9), other);
    EXPECT_EQ(GlobalsGame::ConvertRankToCPUOpponentName(-4), other);
    std::map<std::string, int> seen;
    for (int rank = 2; rank <= 8; ++rank) {
        const std::string name = GlobalsGame::ConvertRankToCPUOpponentName(rank);
        EXPECT_NE(name, other) << rank;
        // The map holds the names met so far. Ranks 2 to 8 must give seven names that differ from
        // each other as well as from the shared one.
        EXPECT_EQ(seen.count(name), 0u) << name;
        seen[name] = rank;
    }
}

TEST(GlobalsTablesTest, ComputerBreakingSideAndBreakCueByRank) {
    const EBreakingSide L = EBreakingSide::Left;
    const EBreakingSide R = EBreakingSide::Right;
    // The sides follow no simple formula, so every rank from 0 to 8 is listed. The entries for -1,
    // 9 and 10 show that ranks outside that range break from the right.
    const std::pair<int, EBreakingSide> sides[] = {{-1, R}, {0, L}, {1, L}, {2, R}, {3, L}, {4, L},
                                                   {5, R},  {6, L}, {7, R}, {8, R}, {9, R}, {10, R}};
    for (const auto& [rank, side] : sides) {
        EXPECT_EQ(GlobalsGame::GetBreakingSideCPU(rank), side) << rank;
    }
    // Rank 4 has no break cue and rank 5 has one. There is no upper limit within the tested range,
    // so 9 and 10 have it as well.
    for (int rank = -1; rank <= 10; ++rank) {
        EXPECT_EQ(GlobalsGame::GetBreakCueAvailableCPU(rank), rank >= 5) << rank;
    }
    // The comparison is exact, without a tolerance, so a strength reached by arithmetic could fail
    // on its last bit.
    EXPECT_EQ(GlobalsGame::GetBreakStrengthFrac(true), 1.0f);
    EXPECT_EQ(GlobalsGame::GetBreakStrengthFrac(false), 0.85f);
}

TEST(GlobalsTablesTest, CompetitionLabels) {
    // The game is found anywhere in the name and in any case. "8ballupa" also contains "8ball", so
    // the longer match has to win, while "8BallWPA" is plain 8-ball. The trailing space belongs to
    // the label, and a name without a known game gives an empty text without it.
    const std::pair<const char*, const char*> rows[] = {
        {"pool_comp_weekly8BallWPA", "8Ball "},
        {"pool_comp_8ballupa_rep_0001", "8Ball USA "},
        {"pool_comp_MONTHLY8BALL", "8Ball "},
        {"pool_comp_9ball_cup", "9Ball "},
        {"pool_comp_10ball_cup", "10Ball "},
        {"pool_comp_snooker", ""},
        {"", ""},
    };
    for (const auto& [name, label] : rows) {
        EXPECT_EQ(GlobalsGame::GetGameTypeStrFromCompetitionName(name), label) << name;
    }
}

TEST(GlobalsTablesTest, CompetitionTextureNames) {
    // The first ten characters, the length of "pool_comp_", are replaced by "OnlineComp_". A
    // repeating name also loses its last five: "x8ballupa_rep_0425" becomes "x8ballupa_rep", and
    // "ab_rep_" becomes "ab". Each accented letter here is two bytes in UTF-8 but one UTF-16 code
    // unit.
    const std::pair<const char*, const char*> rows[] = {
        {"pool_comp_spring9ball", "OnlineComp_spring9ball"},
        // A repeating competition: the underscore and the four characters after "_rep" go.
        {"pool_comp_x8ballupa_rep_0425", "OnlineComp_x8ballupa_rep"},
        // Names from the server that are too short for the cuts give what is left.
        {"pool_comp_", "OnlineComp_"},
        {"pool", "OnlineComp_"},
        {"", "OnlineComp_"},
        {"pool_comp__rep_", "OnlineComp_"},
        {"_rep_", "OnlineComp_"},
        {"pool_comp_ab_rep_", "OnlineComp_ab"},
        // Cut in UTF-16 code units, so a name with accents stays whole text.
        {"pool_comp_\xC3\xA9t\xC3\xA9", "OnlineComp_\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& [name, texture] : rows) {
        EXPECT_EQ(GlobalsGame::GetCompetitionTextureName(name), texture) << name;
    }
}

// --- Tables that read the profile and the wallet ---

class ProfileSpy : public GlobalsGameServices {
public:
    // Keys are "thread/name". A missing key gives nullopt rather than false, which lets the tests
    // tell an unset setting from one that is off. The explicit optional is needed because nullopt
    // and a plain bool have no common type for the conditional.
    std::optional<bool> GetProfileBool(std::string_view thread, std::string_view name) override {
        const auto it = m_Bools.find(std::string(thread) + "/" + std::string(name));
        return it == m_Bools.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    std::optional<int> GetProfileInt(std::string_view thread, std::string_view name) override {
        const auto it = m_Ints.find(std::string(thread) + "/" + std::string(name));
        return it == m_Ints.end() ? std::nullopt : std::optional<int>(it->second);
    }
    bool SetProfileInt(std::string_view thread, std::string_view name, int value) override {
        m_Ints[std::string(thread) + "/" + std::string(name)] = value;
        return true;
    }
    // The wallet owns at most one product, the one named in m_Owned.
    bool WalletOwnsNonConsumable(std::string_view purchaseType) override { return purchaseType == m_Owned; }

    std::map<std::string, bool> m_Bools;
    std::map<std::string, int> m_Ints;
    std::string m_Owned;
};

// GlobalsGame reaches the profile and wallet through services shared by the whole test program, so
// each test gets a fresh spy and removes it afterwards.
class GlobalsProfileTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto spy = std::make_unique<ProfileSpy>();
        // The pointer is taken before the move, because the unique_ptr can no longer be relied on
        // to hold the spy afterwards.
        m_Spy = spy.get();
        GlobalsGame::InstallServices(std::move(spy));
    }
    void TearDown() override { GlobalsGame::InstallServices(nullptr); }

    // Not owned. It is for use in the test bodies only, between SetUp and TearDown.
    ProfileSpy* m_Spy = nullptr;
};

TEST_F(GlobalsProfileTablesTest, BallSetsAreStoredPerGameFamily) {
    GlobalsGame::SetBallSetIndex8Ball(3);
    GlobalsGame::SetBallSetIndex9Ball(5);
    // Indexing the map adds a 0 for a missing key, so a value stored under another name shows up
    // here as 0 instead of 3.
    EXPECT_EQ(m_Spy->m_Ints["Global/BallSetIndex8Ball"], 3);
    EXPECT_EQ(m_Spy->m_Ints["Global/BallSetIndex9Ball"], 5);
    // The three 8-ball games share one index and everything else uses the other. eNone therefore
    // reads the 9-ball set here, although the text and badge conversions treat it as 8-ball.
    const std::pair<EGameTypes, int> rows[] = {{EGameTypes::e8Ball, 3},       {EGameTypes::e8Ball_UPA, 3},
                                               {EGameTypes::e8BallBattle, 3}, {EGameTypes::e9Ball, 5},
                                               {EGameTypes::e10Ball, 5},      {EGameTypes::eNone, 5}};
    for (const auto& [type, index] : rows) {
        EXPECT_EQ(GlobalsGame::GetBallSetIndex(type), index) << static_cast<int>(type);
    }
}

TEST_F(GlobalsProfileTablesTest, PlayersBreakCueAndSideFollowTheWalletAndTheSetting) {
    EXPECT_FALSE(GlobalsGame::GetBreakCueAvailable());
    EXPECT_FALSE(GlobalsGame::GetPairingGameSpecficBool());
    // The purchase shows in the very next call, so ownership must be asked for each time and not
    // remembered from the first answer.
    m_Spy->m_Owned = "kelvara.breakcue";
    EXPECT_TRUE(GlobalsGame::GetBreakCueAvailable());
    EXPECT_TRUE(GlobalsGame::GetPairingGameSpecficBool());

    // The setting has not been stored yet, and an unset toggle counts as left. Only a stored true
    // moves the break to the right.
    EXPECT_EQ(GlobalsGame::GetBreakingSide(), EBreakingSide::Left);
    EXPECT_EQ(GlobalsGame::GetPairingGameSpecficString(), "Left");
    m_Spy->m_Bools["Global/Settings_Button_BreakSideToggle"] = true;
    EXPECT_EQ(GlobalsGame::GetBreakingSide(), EBreakingSide::Right);
    EXPECT_EQ(GlobalsGame::GetPairingGameSpecficString(), "Right");
}

TEST(GlobalsTablesWithoutProfileTest, DefaultsWhenNoProfileIsThere) {
    // Cleared here as well, so that the result does not depend on which tests ran before.
    GlobalsGame::InstallServices(nullptr);
    EXPECT_EQ(GlobalsGame::GetBallSetIndex(EGameTypes::e9Ball), 0);
    EXPECT_FALSE(GlobalsGame::GetBreakCueAvailable());
    EXPECT_EQ(GlobalsGame::GetBreakingSide(), EBreakingSide::Left);
}

}  // namespace
}  // namespace zp
