// The repeating calendar: list dates, the activation day, first Tuesdays, and this month's windows
// of repeating packs and competitions across months of 28, 29, 30 and 31 days, placeholder years
// around 1991, a missing server date and a window that ends before it starts.
#include "app/globals/GlobalsGame.h"

#include "../root/engine_test_support.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using DateTime = GlobalsGame::DateTime;
using namespace std::chrono;

// Takes day, month, year in the order of the list dates, the reverse of Day in the counter tests.
// The hour is added to midnight, which lets a case sit just before a day changes: D(4, 8, 2025,
// 23) is an hour before 5 August.
DateTime D(int day, unsigned month, int year, int hour = 0) {
    return DateTime{sys_days{std::chrono::year{year} / std::chrono::month{month} /
                             std::chrono::day{static_cast<unsigned>(day)}}} +
           hours{hour};
}

// The pack cases compare windows through this text; the competition cases compare the DateTime
// values themselves, where the hour matters.
std::string Text(DateTime date) {
    return GlobalsGame::FormatRepeatingEndDate(date);
}

class RepeatingCalendarTest : public ::testing::Test {
protected:
    // GlobalsGame keeps state between calls, such as which backward windows it has already logged,
    // so a test that counts warnings needs a fresh start whatever ran before it.
    void SetUp() override { GlobalsGame::ResetClassState(); }
    void TearDown() override { GlobalsGame::ResetClassState(); }
};

// A valid date has two digits for day and month, four for the year, and - or / between them. A
// time after a space is accepted but dropped: "29-02-1988 10:30" gives midnight.
TEST_F(RepeatingCalendarTest, ListDatesAreReadStrictly) {
    EXPECT_EQ(GlobalsGame::ParseListDate("31-12-2020"), D(31, 12, 2020));
    EXPECT_EQ(GlobalsGame::ParseListDate("06/01/2026"), D(6, 1, 2026));
    EXPECT_EQ(GlobalsGame::ParseListDate("29-02-1988 10:30"), D(29, 2, 1988));
    // The capture has to exist before the first bad date is read, or its warning would be missed.
    test::LogCapture log;
    for (const char* bad :
         {"", "None", "31-02-2026", "29-02-1990", "31-04-1990", "00-01-2020", "01-13-2020", "1-2-2026",
          "2026-01-06", "aa-bb-cccc", "31-12-20201", "+1-12-2020", " 31-12-2020"}) {
        EXPECT_EQ(GlobalsGame::ParseListDate(bad), std::nullopt) << bad;
    }
    // One warning for each of the 13 strings above, the empty one and "None" included; adding a
    // string there means raising this number.
    EXPECT_EQ(log.Count(LogLevel::eWarning, "refused the date"), 13);
}

// The whole of 31 December 1991 still counts as a placeholder, even at 23:00; the first ordinary
// date is 1 January 1992.
TEST_F(RepeatingCalendarTest, PlaceholdersAreDatesInOrBefore1991) {
    EXPECT_TRUE(GlobalsGame::IsRepeatingPlaceholder(D(1, 1, 1970)));
    EXPECT_TRUE(GlobalsGame::IsRepeatingPlaceholder(D(31, 12, 1991, 23)));
    EXPECT_FALSE(GlobalsGame::IsRepeatingPlaceholder(D(1, 1, 1992)));
    EXPECT_FALSE(GlobalsGame::IsRepeatingPlaceholder(D(31, 12, 2020)));
}

// The activation date is 4 August 2025 and that whole day is still before the start. September
// 2024 shows that the year counts and not just month and day, and an absent server date reads as
// not yet active.
TEST_F(RepeatingCalendarTest, RepeatingStartsTheDayAfterTheActivationDate) {
    EXPECT_FALSE(GlobalsGame::GetPastRepeatingChallengesActivationDate(D(4, 8, 2025, 23)));
    EXPECT_TRUE(GlobalsGame::GetPastRepeatingChallengesActivationDate(D(5, 8, 2025)));
    EXPECT_TRUE(GlobalsGame::GetPastRepeatingChallengesActivationDate(D(1, 1, 2026)));
    EXPECT_FALSE(GlobalsGame::GetPastRepeatingChallengesActivationDate(D(1, 9, 2024)));
    EXPECT_FALSE(GlobalsGame::GetPastRepeatingChallengesActivationDate(std::nullopt));
}

// The result lies between the 1st and the 7th: 1 January 2026 is a Thursday, so the first Tuesday
// is five days later, the 6th. A month outside 1 to 12 gives nullopt.
TEST_F(RepeatingCalendarTest, FirstTuesdayOfTheMonth) {
    EXPECT_EQ(GlobalsGame::GetDateOfFirstTuesdayInMonth(2, 2028), D(1, 2, 2028));  // the 1st is a Tuesday
    EXPECT_EQ(GlobalsGame::GetDateOfFirstTuesdayInMonth(4, 2026), D(7, 4, 2026));  // the 1st is a Wednesday
    EXPECT_EQ(GlobalsGame::GetDateOfFirstTuesdayInMonth(1, 2026), D(6, 1, 2026));
    EXPECT_EQ(GlobalsGame::GetDateOfFirstTuesdayInMonth(13, 2026), std::nullopt);
    EXPECT_EQ(GlobalsGame::GetDateOfFirstTuesdayInMonth(0, 2026), std::nullopt);
}

TEST_F(RepeatingCalendarTest, RepeatingPackWindows) {
    struct Case {
        const char* m_What;
        DateTime m_Placeholder;
        // Holds two values, weeks times 100 plus the order used for sorting: 210 is two weeks and
        // order 10, 101 is one week and order 1. With no hundreds, as in 5 or 99, the window ends
        // on the next month's first Tuesday. The division drops towards zero, so -199 gives -1
        // week and order -99.
        std::int32_t m_SortOrder;
        // Also decides the year of the window: a December pack seen in January 2026 belongs to
        // 2025, while a June pack seen in May 2026 belongs to 2026.
        DateTime m_Server;
        DateTime m_Start, m_End;
        std::int32_t m_SortOrderOut;
        bool m_Current;
    };
    // Day 1 moves to the month's first Tuesday, so 1 December 1990 becomes 2 December 2025. A
    // placeholder of 29 February is moved to the 28th before the weeks are added: 28 February 2026
    // plus 7 days is 7 March, and in leap year 2028 the 29th plus 7 is also 7 March.
    const Case cases[] = {
        {"day 1 is the first Tuesday; December seen in January is last year's", D(1, 12, 1990), 3,
         D(10, 1, 2026), D(2, 12, 2025), D(6, 1, 2026), 3, false},
        {"two weeks", D(15, 3, 1990), 210, D(20, 3, 2026), D(15, 3, 2026), D(29, 3, 2026), 10, true},
        {"31-day month, one week over its end", D(31, 1, 1990), 100, D(2, 2, 2026), D(31, 1, 2026),
         D(7, 2, 2026), 0, true},
        {"30-day month", D(30, 4, 1991), 101, D(30, 4, 2026), D(30, 4, 2026), D(7, 5, 2026), 1, true},
        {"29 February in a common year is the 28th", D(29, 2, 1988), 100, D(1, 3, 2026), D(28, 2, 2026),
         D(7, 3, 2026), 0, true},
        {"29 February in a leap year", D(29, 2, 1988), 100, D(1, 3, 2028), D(29, 2, 2028), D(7, 3, 2028), 0,
         true},
        {"28-day month to the first Tuesday of March", D(20, 2, 1990), 5, D(27, 2, 2026), D(20, 2, 2026),
         D(3, 3, 2026), 5, true},
        {"December runs to January's first Tuesday", D(10, 12, 1990), 0, D(31, 12, 2025), D(10, 12, 2025),
         D(6, 1, 2026), 0, true},
        {"the end day counts", D(15, 3, 1990), 100, D(22, 3, 2026), D(15, 3, 2026), D(22, 3, 2026), 0, true},
        {"the start day counts", D(15, 3, 1990), 100, D(15, 3, 2026), D(15, 3, 2026), D(22, 3, 2026), 0,
         true},
        {"before the start", D(15, 3, 1990), 100, D(14, 3, 2026, 23), D(15, 3, 2026), D(22, 3, 2026), 0,
         false},
        {"a June pack in May is this year's, not yet started", D(10, 6, 1990), 99, D(20, 5, 2026),
         D(10, 6, 2026), D(7, 7, 2026), 99, false},
        {"-199 keeps its sign: one week backwards", D(15, 3, 1990), -199, D(10, 3, 2026), D(15, 3, 2026),
         D(8, 3, 2026), -99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        DateTime start{};
        DateTime end{};
        // No case expects 77, so an output that was never written shows up as a failure.
        std::int32_t sortOrderOut = 77;
        ASSERT_TRUE(GlobalsGame::RepeatingChallenge_CalcStartAndEndDates(
            c.m_Placeholder, c.m_SortOrder, c.m_Server, start, end, sortOrderOut));
        EXPECT_EQ(Text(start), Text(c.m_Start));
        EXPECT_EQ(Text(end), Text(c.m_End));
        EXPECT_EQ(sortOrderOut, c.m_SortOrderOut);
        // Uses the computed window, not the table's. Whole days count at both ends: 15 and 22
        // March are inside, 14 March at 23:00 is not. In the -199 case the server date lies
        // between end and start and is still not current.
        EXPECT_EQ(GlobalsGame::IsRepeatingWindowCurrent(start, end, c.m_Server), c.m_Current);
    }
}

// -205 is two weeks back and order -5, so the window starts on 15 March and ends on 1 March. Every
// day of the month is tried, those between the two dates included, and 31 calls leave a single
// warning.
TEST_F(RepeatingCalendarTest, BackwardWindowIsNeverCurrentAndLoggedOncePerLine) {
    test::LogCapture log;
    for (int day = 1; day <= 31; ++day) {
        DateTime start{};
        DateTime end{};
        std::int32_t sortOrderOut = 0;
        ASSERT_TRUE(GlobalsGame::RepeatingChallenge_CalcStartAndEndDates(
            D(15, 3, 1990), -205, D(day, 3, 2026), start, end, sortOrderOut));
        EXPECT_EQ(start, D(15, 3, 2026));
        EXPECT_EQ(end, D(1, 3, 2026));  // two weeks before the start
        EXPECT_EQ(sortOrderOut, -5);
        EXPECT_FALSE(GlobalsGame::IsRepeatingWindowCurrent(start, end, D(day, 3, 2026)));
    }
    EXPECT_EQ(log.Count(LogLevel::eWarning, "ends before it starts"), 1);
    // Another line is another report.
    DateTime start{};
    // Only the placeholder's day differs from the loop, 20 instead of 15, with the same sort order
    // and a server date used before. The second warning shows that the day is part of what marks a
    // line as already reported.
    DateTime end{};
    std::int32_t sortOrderOut = 0;
    GlobalsGame::RepeatingChallenge_CalcStartAndEndDates(D(20, 3, 1990), -205, D(1, 3, 2026), start, end,
                                                         sortOrderOut);
    EXPECT_EQ(log.Count(LogLevel::eWarning, "ends before it starts"), 2);
}

TEST_F(RepeatingCalendarTest, RepeatingCompetitionWindows) {
    struct Case {
        const char* m_What;
        // The order matches neither call: the competition function takes the server date first,
        // the pack function takes it third.
        DateTime m_StartPlaceholder, m_EndPlaceholder, m_Server;
        DateTime m_Start, m_End;
    };
    // A length of exactly one day stands for "until the next month's first Tuesday"; other lengths
    // are kept. So 29 February to 1 March 1988 becomes 28 February to 3 March 2026, while 10 June
    // 09:00 to 13 June 09:00 is three days, counted from midnight of 10 June. A start on day 1
    // moves to the first Tuesday, as for packs.
    const Case cases[] = {
        {"one day: to the next month's first Tuesday; January seen in November is next year's", D(1, 1, 1990),
         D(2, 1, 1990), D(20, 11, 2025), D(6, 1, 2026), D(3, 2, 2026)},
        {"a length of a week and a half day is kept", D(10, 6, 1990), D(17, 6, 1990, 12), D(15, 6, 2026),
         D(10, 6, 2026), D(17, 6, 2026, 12)},
        {"the start placeholder's time of day is dropped", D(10, 6, 1990, 9), D(13, 6, 1990, 9),
         D(15, 6, 2026), D(10, 6, 2026), D(13, 6, 2026)},
        {"29 February in a common year is the 28th", D(29, 2, 1988), D(1, 3, 1988), D(10, 2, 2026),
         D(28, 2, 2026), D(3, 3, 2026)},
        {"29 February in a leap year", D(29, 2, 1988), D(2, 3, 1988), D(10, 2, 2028), D(29, 2, 2028),
         D(2, 3, 2028)},
        {"30-day month", D(30, 9, 1991), D(5, 10, 1991), D(1, 9, 2026), D(30, 9, 2026), D(5, 10, 2026)},
        {"December runs into the next year", D(31, 12, 1990), D(1, 1, 1991), D(1, 12, 2026), D(31, 12, 2026),
         D(5, 1, 2027)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        DateTime start{};
        DateTime end{};
        ASSERT_TRUE(GlobalsGame::RepeatingCompetition_CalcStartAndEndDates(c.m_Server, c.m_StartPlaceholder,
                                                                           c.m_EndPlaceholder, start, end));
        // Compared as full time points, so the kept half day, 17 June at 12:00, and the dropped
        // 09:00 of a start are both checked.
        EXPECT_EQ(start, c.m_Start);
        EXPECT_EQ(end, c.m_End);
    }
}

TEST_F(RepeatingCalendarTest, WithoutAServerDateNothingIsComputed) {
    // The outputs get recognisable values first, because a call that returns false must leave them
    // as they were. That holds for the sort order too, although 210 could be split without a date.
    DateTime start = D(1, 1, 2000);
    DateTime end = D(2, 1, 2000);
    std::int32_t sortOrderOut = 42;
    EXPECT_FALSE(GlobalsGame::RepeatingChallenge_CalcStartAndEndDates(D(15, 3, 1990), 210, std::nullopt,
                                                                      start, end, sortOrderOut));
    EXPECT_FALSE(GlobalsGame::RepeatingCompetition_CalcStartAndEndDates(std::nullopt, D(1, 1, 1990),
                                                                        D(2, 1, 1990), start, end));
    EXPECT_EQ(start, D(1, 1, 2000));
    EXPECT_EQ(end, D(2, 1, 2000));
    EXPECT_EQ(sortOrderOut, 42);
}

}  // namespace
}  // namespace zp
