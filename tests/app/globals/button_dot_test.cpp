// The four new-content counters over tables of packs and competitions with seen and unseen
// items: built-in packs new until seen; downloaded packs by end date, editor-only flag and this
// month's repeating window; online competitions by activity, game type, start and end, per
// player and per repeating year; trophies. A count without its data is -1 and stays dirty; a
// seen flag is registered once however often it is counted.
#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "app/root/PersistentDataAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

using EType = ButtonDotSystem::EDotCountTypes;
using DateTime = ButtonDotSystem::DateTime;

// Gives midnight at the start of the day, so Day(2026, 3, 10) is 10 March 2026, 00:00. The
// conversion to sys_days does not refuse a day past the month's end but runs on into the next
// month, so pass dates that exist.
DateTime Day(int year, unsigned month, unsigned day) {
    return DateTime(
        std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)));
}

// The services the counters reach: seen flags, cached downloads, the server date, trophies.
class CounterServices : public GlobalsGameServices {
public:
    // A key that was never registered or seen gives nullopt, which differs from a registered flag
    // that is still false.
    std::optional<bool> GetProfileBool(std::string_view threadName, std::string_view name) override {
        const auto found = m_Bools.find(Key(threadName, name));
        return found != m_Bools.end() ? std::optional<bool>(found->second) : std::nullopt;
    }
    // The call is counted each time, but try_emplace leaves an existing value alone, so
    // registering a flag again never turns a seen item back into an unseen one.
    void RegisterProfileBool(std::string_view threadName, std::string_view name) override {
        ++m_Registrations[Key(threadName, name)];
        m_Bools.try_emplace(Key(threadName, name), false);
    }
    // Only notes the request, as name and age in one string such as "ChallPacksList/60". No data
    // arrives by itself; a test plays the finished download by filling m_Cache.
    void RequestCachedData(const std::string& dataName, int maxAgeInSeconds) override {
        m_Requests.push_back(dataName + "/" + std::to_string(maxAgeInSeconds));
    }
    std::optional<std::string> GetCachedDataText(const std::string& dataName) override {
        const auto found = m_Cache.find(dataName);
        return found != m_Cache.end() ? std::optional<std::string>(found->second) : std::nullopt;
    }
    void RequestServerDate() override { m_Requests.emplace_back("date"); }
    std::optional<DateTime> GetServerDate() override { return m_ServerDate; }
    std::optional<int> GetNumAchievementsUnseen() override { return m_Trophies; }

    // Takes the item name without its ending: See("SinglePlayer", "Chall_March") sets
    // "SinglePlayer/Chall_March_Seen". It writes the flag directly, so m_Registrations does not
    // change.
    void See(std::string_view threadName, const std::string& name) {
        m_Bools[Key(threadName, name + "_Seen")] = true;
    }
    static std::string Key(std::string_view threadName, std::string_view name) {
        return std::string(threadName) + "/" + std::string(name);
    }

    std::map<std::string, bool> m_Bools;
    // Reading this map with [] adds a zero entry for an unknown key; use count() to ask whether a
    // key was registered at all.
    std::map<std::string, int> m_Registrations;
    std::map<std::string, std::string> m_Cache;
    std::vector<std::string> m_Requests;
    // The expected counts in the pack and competition tables are worked out for this day, so
    // changing it changes which rows are running.
    std::optional<DateTime> m_ServerDate = Day(2026, 3, 10);
    std::optional<int> m_Trophies;
};

// The player's online identity, for the per-player competition flags.
class IdentityProfile : public PersistentDataAccess {
public:
    // Answers for the name "UniqueID" under any thread name and slot, and gives an empty string
    // for every other name.
    std::string GetString(std::string_view, std::string_view name, int) const override {
        return name == "UniqueID" ? m_UniqueID : std::string();
    }
    int32_t GetInt(std::string_view, std::string_view, int) const override { return 0; }
    bool GetBool(std::string_view, std::string_view, int) const override { return false; }
    bool SetString(std::string_view, std::string_view, int, std::string_view) override { return true; }
    bool SetInt(std::string_view, std::string_view, int, int32_t) override { return true; }
    bool SetBool(std::string_view, std::string_view, int, bool, bool) override { return true; }
    bool GetInvalidChecksumDetectedAndReset() override { return false; }
    bool DeleteAllPreferences() override { return true; }

    std::string m_UniqueID;
};

// A downloaded pack list line: sort order, name, version, end date and editor-only flag in their
// fields (0, 1, 11, 13, 14), the rest filler.
std::string PackLine(const std::string& sortOrder, const std::string& name, const std::string& version,
                     const std::string& endDate, const std::string& editorOnly = "0") {
    // Nine fillers take fields 2 to 10, so the version lands in field 11; one more 0 puts the end
    // date in 13 and the flag in 14. Adding or dropping a filler shifts the fields behind it and
    // makes the table rows test something else.
    return sortOrder + "," + name + ",Title,Info,2,8Ball,0,4,15m,8,400," + version + ",0," + endDate + "," +
           editorOnly + ",0";
}

class ButtonDotTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto services = std::make_unique<CounterServices>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty.
        m_Services = services.get();
        GlobalsGame::InstallServices(std::move(services));
        Engine::ms_PlayerIdentity.Install(m_Identity);
    }
    void TearDown() override {
        // Both installs are global, so they are taken out again here; otherwise the next test
        // would start with this one's identity and services. m_Services must not be used once the
        // services are replaced.
        Engine::ms_PlayerIdentity.Install({});
        GlobalsGame::InstallServices(nullptr);
        GlobalsGame::ResetCalendarReports();
    }

    // Not owned: GlobalsGame receives the services in SetUp, and the tests reach them through this
    // pointer to set data and read what was recorded.
    CounterServices* m_Services = nullptr;
    std::shared_ptr<IdentityProfile> m_Identity = std::make_shared<IdentityProfile>();
};

// Reads the real pack list from the source tree, so the total of 4 and the names below must follow
// when a shipped pack is added, removed or renamed.
TEST_F(ButtonDotTest, BuiltInPacksAreNewUntilSeenWhateverTheirDates) {
    std::string list;
    std::vector<std::string> data;
    ASSERT_TRUE(GlobalsGame::ReadShippedChallPacks(
        std::filesystem::path(ZP_SOURCE_DIR) / "data" / "challenges", list, data));
    // The added line has only two fields and must not raise the count above the four real packs.
    ButtonDotSystem counter(EType::eChallengesLocalUnseen, list + "\nShort,Line\n");
    EXPECT_TRUE(counter.isDirty());
    EXPECT_EQ(counter.DotCountTryGet(), 4);
    EXPECT_FALSE(counter.isDirty());
    for (const char* name :
         {"Chall_Starter8Ball", "Chall_Ghost9Ball1", "Chall_Championship10Ball", "Chall_MonthlyMixture"}) {
        EXPECT_EQ(
            m_Services->m_Registrations[CounterServices::Key("SinglePlayer", std::string(name) + "_Seen")], 1)
            << name;
    }
    // Setting the flag behind the counter's back does not make it dirty, so the next read still
    // gives the old 4; only the trigger leads to a new count of 3.
    m_Services->See("SinglePlayer", "Chall_Ghost9Ball1");
    EXPECT_EQ(counter.DotCountTryGet(), 4) << "a clean count is kept until it is triggered";
    counter.DotCountTrigger();
    EXPECT_TRUE(m_Services->m_Requests.empty()) << "the built-in list needs no download";
    EXPECT_EQ(counter.DotCountTryGet(), 3);
    // Two real counts ran, the first one and the one after the trigger. The cached read between
    // them registers nothing, and a pack already seen is still registered when counted.
    EXPECT_EQ(m_Services->m_Registrations[CounterServices::Key("SinglePlayer", "Chall_Ghost9Ball1_Seen")], 2)
        << "asked at each count; the binding registers a key only once";
}

TEST_F(ButtonDotTest, DownloadedPacksCountByEndDateFlagsAndThisMonthsWindow) {
    // A list passed to a counter of downloaded packs is dropped, as the empty local list on the
    // next line shows.
    ButtonDotSystem counter(EType::eChallengesServerUnseen, "ignored");
    EXPECT_EQ(counter.GetChallPackListLocal(), "");
    counter.DotCountTrigger();
    EXPECT_EQ(m_Services->m_Requests, (std::vector<std::string>{"ChallPacksList/60", "date"}));
    // The result stays dirty at -1, so the counter tries again at the next read. That is why the
    // first full count below needs no trigger after the cache is filled.
    EXPECT_EQ(counter.DotCountTryGet(), -1) << "no download yet";
    EXPECT_TRUE(counter.isDirty());

    struct Pack {
        std::string m_Line;
        bool m_New;  // counted on 10 March 2026 while unseen
        std::string m_Why;
    };
    // For repeating packs the hundreds of the sort order are weeks: 305 means 3 weeks, so 2 March
    // runs to 23 March, and -205 goes two weeks back to 16 February. Below 100 the pack runs to
    // the next month's first Tuesday, here 7 April. In the editor field the bit of value 2 hides a
    // pack, so 2 and 3 are hidden and 1 is not. Five rows are new on 10 March.
    const std::vector<Pack> packs = {
        {PackLine("10", "Open", "-1", "30-12-2026"), true, "ends after the server date, no version"},
        {PackLine("10", "Versioned", "2", "30-12-2026"), true, "the version joins the name"},
        {PackLine("10", "Ended", "-1", "01-01-2026"), false, "ended"},
        {PackLine("10", "Today", "-1", "10-03-2026"), false, "ends on the server date"},
        {PackLine("10", "Editor", "-1", "30-12-2026", "2"), false, "editor only"},
        {PackLine("10", "EditorAndMore", "-1", "30-12-2026", "3"), false, "editor-only bit among others"},
        {PackLine("10", "OtherFlag", "-1", "30-12-2026", "1"), true, "another flag bit"},
        {PackLine("305", "March", "-1", "02-03-1990"), true, "repeats: 2 to 23 March this year"},
        {PackLine("10", "MarchToApril", "-1", "03-03-1991"), true, "repeats: to April's first Tuesday"},
        {PackLine("10", "June", "-1", "15-06-1990"), false, "repeats, but in June"},
        {PackLine("-205", "Backwards", "-1", "02-03-1990"), false, "a window that ends before it starts"},
        {PackLine("10", "BadDate", "-1", "31-02-2026"), false, "a date that does not exist"},
        {PackLine("x", "BadSortOrder", "-1", "02-03-1990"), false, "a sort order that is no number"},
        {"10,Short,a,b", false, "fewer than 5 fields"},
        {"10,Truncated,a,b,c,d,e,f,g,h,i,-1,0", false, "no end date field"},
    };
    // The blank first line, the carriage returns and the spaces added at the end must neither
    // count as packs nor spoil a row's fields.
    std::string list = "\r\n";
    for (const Pack& pack : packs) {
        list += pack.m_Line + "\r\n";
    }
    m_Services->m_Cache["ChallPacksList"] = list + "  ";
    // Summed from the table, so a new row needs no change here; the fixed 4 near the end of the
    // test does not follow by itself.
    int expected = 0;
    for (const Pack& pack : packs) {
        expected += pack.m_New ? 1 : 0;
    }
    EXPECT_EQ(counter.DotCountTryGet(), expected);
    for (const Pack& pack : packs) {
        // Count each pack alone, so a wrong answer names its line.
        m_Services->m_Cache["ChallPacksList"] = pack.m_Line;
        // A new counter starts dirty and so counts at once without a trigger. The flags registered
        // by the full count are still false, so they hide nothing here.
        EXPECT_EQ(ButtonDotSystem(EType::eChallengesServerUnseen, "").DotCountTryGet(), pack.m_New ? 1 : 0)
            << pack.m_Why;
    }

    // The loop above left only the last row in the cache, so the whole list is put back first.
    m_Services->m_Cache["ChallPacksList"] = list;
    // Version 2 is joined to the name, giving Chall_Versioned2, while version -1 adds nothing,
    // giving Chall_March. With both seen, Open, OtherFlag and MarchToApril remain.
    m_Services->See("SinglePlayer", "Chall_Versioned2");
    m_Services->See("SinglePlayer", "Chall_March");
    counter.DotCountTrigger();
    EXPECT_EQ(counter.DotCountTryGet(), expected - 2);

    // Before repeating packs were switched on, a placeholder date is an end date long past.
    m_Services->m_ServerDate = Day(2025, 8, 4);
    // 4 August 2025 is the activation day itself, when repeating is still off, so the 1990 and
    // 1991 rows have simply ended. Ended and Today now lie in the future and count, while
    // Versioned stays seen.
    counter.DotCountTrigger();
    EXPECT_EQ(counter.DotCountTryGet(), 4);  // Open, OtherFlag, Ended and Today
    // The list is still cached, but without a server date no end date can be judged, so the result
    // is -1 and not 0.
    m_Services->m_ServerDate.reset();
    counter.DotCountTrigger();
    EXPECT_EQ(counter.DotCountTryGet(), -1) << "no server date";
}

TEST_F(ButtonDotTest, OnlineCompetitionsCountPerPlayerGameTypeAndRepeatingYear) {
    ButtonDotSystem counter(EType::eOnlineServerUnseen, "");
    counter.DotCountTrigger();
    EXPECT_EQ(m_Services->m_Requests, (std::vector<std::string>{"OnlineCompsList/60", "date"}));
    EXPECT_EQ(counter.DotCountTryGet(), -1);
    // The fields are id, activity (0 runs, 1 does not), end, game type and an optional start. R7
    // starts on day 1, which moves to the first Tuesday, 3 March 2026; its length of one day means
    // up to the next month's first Tuesday, 7 April.
    m_Services->m_Cache["OnlineCompsList"] =
        "pool_comp_A1,0,30:12:2026,8Ball\n"             // running: new
        "pool_comp_B2,1,30:12:2026,8Ball\n"             // inactive
        "pool_comp_C3,0,01:01:2026,9Ball\n"             // ended
        "pool_comp_D4,0,30:12:2026,9Ball\n"             // seen by this player
        "pool_comp_E5,0,30:12:2026,9Ball,01:01:2026\n"  // started: new
        "pool_comp_F6,0,30:12:2026,9Ball,01:05:2026\n"  // not started yet
        "pool_comp_R7,0,02:03:1990,8Ball,01:03:1990\n"  // repeats: 3 March to 7 April, new this year
        "other_comp_Z9,0,30:12:2026,8Ball\n"            // another game's
        "pool_comp_,0,30:12:2026,8Ball\n"               // no id
        "pool_comp_BD,0,31:02:2026,8Ball\n"             // a date that does not exist
        "pool_comp_S,0\n";                              // too short
    // The player's id ends each flag name, and a repeating competition has the year before it:
    // Comp_D4_U1, but Comp_R7_2026_U1. So neither last year's R7 flag nor U2's A1 flag hides
    // anything from U1.
    m_Identity->m_UniqueID = "U1";
    m_Services->See("Online", "Comp_D4_U1");
    m_Services->See("Online", "Comp_R7_2025_U1");  // last year's round of the repeating one
    m_Services->See("Online", "Comp_A1_U2");       // another player's flag
    // A1 and R7 are the 8Ball ones. For 9Ball only E5 is left, as C3 has ended, D4 is seen and F6
    // starts in May, which makes 3 without a filter.
    EXPECT_EQ(counter.DotCountTryGet("8Ball"), 2);
    EXPECT_TRUE(counter.isDirty()) << "a filtered count is not cached";
    EXPECT_EQ(counter.DotCountTryGet("9Ball"), 1);
    EXPECT_EQ(counter.DotCountTryGet(), 3);
    // Asks with count(), since [] would create the entry. The key must carry the server date's
    // year, 2026, not the placeholder's 1990.
    EXPECT_EQ(m_Services->m_Registrations.count(CounterServices::Key("Online", "Comp_R7_2026_U1_Seen")), 1u);

    // From here the cached total and the fresh filtered count differ on purpose: the total stays 3
    // until the trigger, while 8Ball already drops to A1 alone.
    m_Services->See("Online", "Comp_R7_2026_U1");
    EXPECT_EQ(counter.DotCountTryGet(), 3) << "cached";
    EXPECT_EQ(counter.DotCountTryGet("8Ball"), 1) << "a filtered count is never read from the cache";
    counter.DotCountTrigger();
    EXPECT_EQ(counter.DotCountTryGet(), 2);

    // Without an id the seen flags no longer hide anything, so D4 and R7 come back beside A1 and
    // E5.
    m_Identity->m_UniqueID.clear();  // no online identity: every running competition counts
    counter.DotCountTrigger();
    EXPECT_EQ(counter.DotCountTryGet(), 4);
}

// The first read finds no trophy number and stays dirty at -1, so the 2 is picked up without a
// trigger. That result is then cached, and the later change to 1 shows only after one.
TEST_F(ButtonDotTest, TrophiesCountTheUnseenOnesOnceThereAreTrophies) {
    ButtonDotSystem counter(EType::eAchievementsUnseen, "");
    EXPECT_EQ(counter.DotCountTryGet(), -1);
    m_Services->m_Trophies = 2;
    EXPECT_EQ(counter.DotCountTryGet(), 2);
    m_Services->m_Trophies = 1;
    EXPECT_EQ(counter.DotCountTryGet(), 2);
    // Trophies need neither a list nor the server date, so triggering this counter requests
    // nothing.
    counter.DotCountTrigger();
    EXPECT_TRUE(m_Services->m_Requests.empty());
    EXPECT_EQ(counter.DotCountTryGet(), 1);
}

}  // namespace
}  // namespace zp
