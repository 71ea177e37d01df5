/*
 * Checks the helpers for time, hashing, random text and rectangles. Where a result depends on a
 * clock, the tests pass fixed time points for exact values and ask the real clock only for a lower
 * bound. Hashes are compared with published digests and with each other, while random strings are
 * judged by length, character set and difference, since their content cannot be predicted. Calls
 * that can refuse their arguments return an optional, and nullopt is the expected answer for bad
 * ones.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <set>
#include <string>

#include "app/utils/ZanthUtils.h"

namespace zp {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

TEST(ClockTest, EpochCountsCutOffTheFraction) {
    const system_clock::time_point at = sys_days{2024y / January / 2} + 1500ms;
    // One day is 86,400,000 ms, plus the 1,500 ms added above, counted from the start of 2024 in
    // UTC.
    EXPECT_EQ(ZanthUtils::CalcTimeEpochMilli2024(at), 86'401'500);
    // Counted from 1970: 1,704,067,200 s up to 2024, plus 86,400 for the day and 1 for the 1.5 s,
    // whose half is dropped.
    EXPECT_EQ(ZanthUtils::CalcTimeEpochSeconds(at), 1'704'153'601);
    // Two readings within one millisecond agree.
    EXPECT_EQ(ZanthUtils::CalcTimeEpochMilli2024(at + 999us), ZanthUtils::CalcTimeEpochMilli2024(at));
    EXPECT_EQ(ZanthUtils::CalcTimeEpochMilli2024(sys_days{2024y / January / 1}), 0);
}

TEST(ClockTest, NowIsAfterTheStartOf2024) {
    EXPECT_GT(ZanthUtils::CalcTimeEpochMilli2024(), 0);
    EXPECT_GT(ZanthUtils::CalcTimeEpochSeconds(), 1'704'067'200);
}

TEST(CalendarTest, FirstTuesdayOfTheMonth) {
    // October 2024 begins on a Tuesday, January 2025 on a Wednesday, June 2025 on a Sunday.
    EXPECT_EQ(ZanthUtils::GetDateOfFirstTuesdayInMonth(10, 2024), 2024y / October / 1);
    // From Wednesday the 1st the next Tuesday is six days on, the 7th, which is the latest date a
    // first Tuesday can have.
    EXPECT_EQ(ZanthUtils::GetDateOfFirstTuesdayInMonth(1, 2025), 2025y / January / 7);
    EXPECT_EQ(ZanthUtils::GetDateOfFirstTuesdayInMonth(6, 2025), 2025y / June / 3);
    // Months run from 1 to 12; the values on either side give no date.
    EXPECT_EQ(ZanthUtils::GetDateOfFirstTuesdayInMonth(0, 2025), std::nullopt);
    EXPECT_EQ(ZanthUtils::GetDateOfFirstTuesdayInMonth(13, 2025), std::nullopt);
}

struct SpanCase {
    ZanthUtils::TimeSpan span;
    const char* expected;
    friend void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.expected; }
};

class TimespanTextTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(TimespanTextTest, ReadsAsWords) {
    EXPECT_EQ(ZanthUtils::ConvertTimespanToHumanReadableString(GetParam().span), GetParam().expected);
}

// The largest fitting unit is used and the rest is cut off, so 1 day 5 hours reads "1 Day". Weeks
// start at 15 whole days: 14 days 23 hours is still "14 Days", while 15 days divide by 7 to "2
// Weeks". Anything under a minute, zero and negative spans included, reads "1 Minute".
INSTANTIATE_TEST_SUITE_P(
    Spans, TimespanTextTest,
    ::testing::Values(SpanCase{days{15}, "2 Weeks"}, SpanCase{days{21}, "3 Weeks"},
                      SpanCase{days{14} + hours{23}, "14 Days"}, SpanCase{days{2}, "2 Days"},
                      SpanCase{days{1} + hours{5}, "1 Day"}, SpanCase{hours{2} + 30min, "2 Hours"},
                      SpanCase{hours{1} + 59min, "1 Hour"}, SpanCase{1min + 59s, "1 Minute"},
                      SpanCase{59min, "59 Minutes"}, SpanCase{59s, "1 Minute"},
                      SpanCase{ZanthUtils::TimeSpan{0}, "1 Minute"}, SpanCase{-days{3}, "1 Minute"}));

struct Md5Case {
    const char* text;
    const char* hex;
    friend void PrintTo(const Md5Case& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
};

class Md5SumTest : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5SumTest, HashesTheWholeText) {
    // The helper returns an optional. Comparing it with plain text also fails when it holds
    // nothing.
    EXPECT_EQ(ZanthUtils::Md5Sum(GetParam().text), GetParam().hex);
}

// The test suite of RFC 1321, appendix A.5.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5SumTest,
    ::testing::Values(Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                      Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
                      Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      Md5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                              "d174ab98d277d9f5a5611c2c9f419d9f"},
                      Md5Case{
                          "1234567890123456789012345678901234567890123456789012345678901234567890123456789"
                          "0",
                          "57edf4a22be3c955ac49da2e2107b67a"}));

TEST(Md5SumTest, LimitCountsCharactersAndHashesUtf8Bytes) {
    const std::string whole = *ZanthUtils::Md5Sum("message digest");
    // A limit of zero or less means no limit, and so does one that reaches or passes the 14
    // characters of the text.
    EXPECT_EQ(ZanthUtils::Md5Sum("message digest", 0), whole);
    EXPECT_EQ(ZanthUtils::Md5Sum("message digest", -3), whole);
    EXPECT_EQ(ZanthUtils::Md5Sum("message digest", 14), whole);
    EXPECT_EQ(ZanthUtils::Md5Sum("message digest", 100), whole);
    // Three characters leave "abc", so this is the digest listed for "abc" above.
    EXPECT_EQ(ZanthUtils::Md5Sum("abcdef", 3), "900150983cd24fb0d6963f7d28e17f72");
    // "\u00e9" is one character but two UTF-8 bytes: a limit of 2 keeps "\u00e9a".
    EXPECT_EQ(ZanthUtils::Md5Sum("\u00e9abc", 2), ZanthUtils::Md5Sum("\u00e9a"));
    EXPECT_NE(ZanthUtils::Md5Sum("\u00e9a"), ZanthUtils::Md5Sum("\u00e9"));
}

TEST(RandomStringTest, LengthAndCharacterSet) {
    const std::optional<std::string> token = ZanthUtils::GetRandomAlphanumericString(16);
    // ASSERT ends the test here on a failure, so the dereferences below never touch an empty
    // optional.
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->size(), 16u);
    for (const char c : *token) {
        // The cast is needed because isalnum is undefined for negative values other than EOF, and
        // plain char may be signed.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    }
    const std::optional<std::string> digits = ZanthUtils::GetRandomNumericString(12);
    ASSERT_TRUE(digits.has_value());
    EXPECT_EQ(digits->find_first_not_of("0123456789"), std::string::npos);
    // Length zero is a valid request and gives an empty string, unlike the negative length refused
    // further down.
    EXPECT_EQ(ZanthUtils::GetRandomNumericString(0), "");
    // With a single character to draw from, the result is predictable and can be compared exactly.
    EXPECT_EQ(ZanthUtils::GetRandomStringUsingCharset(5, "x"), "xxxxx");
    // A set of non-ASCII characters gives whole characters.
    EXPECT_EQ(ZanthUtils::GetRandomStringUsingCharset(3, "\u00e9"), "\u00e9\u00e9\u00e9");
}

TEST(RandomStringTest, DrawsDiffer) {
    std::set<std::string> tokens;
    for (int i = 0; i < 20; ++i) {
        // A failed draw becomes "". Two failures, like two equal tokens, collapse into one set
        // entry and bring the size below 20.
        tokens.insert(ZanthUtils::GetRandomAlphanumericString(16).value_or(""));
    }
    EXPECT_EQ(tokens.size(), 20u);
}

TEST(RandomStringTest, BadArgumentsGiveNothing) {
    EXPECT_EQ(ZanthUtils::GetRandomNumericString(-1), std::nullopt);
    // 1 << 28 is 268,435,456 characters. The length has an upper bound as well, and passing it
    // gives nullopt instead of a huge string.
    EXPECT_EQ(ZanthUtils::GetRandomNumericString(1 << 28), std::nullopt);
    // An empty set offers nothing to draw from.
    EXPECT_EQ(ZanthUtils::GetRandomStringUsingCharset(4, ""), std::nullopt);
}

TEST(GeometryTest, PointOnAnyEdgeIsInside) {
    // The arguments are x, y, width and height, so the edges lie at x = 1 and 4 and at y = 2 and
    // 6.
    const Rect rect(1.0f, 2.0f, 3.0f, 4.0f);
    for (const Vector2 p : {Vector2(1.0f, 2.0f), Vector2(4.0f, 6.0f), Vector2(1.0f, 6.0f),
                            Vector2(4.0f, 2.0f), Vector2(2.5f, 4.0f)}) {
        EXPECT_TRUE(ZanthUtils::IsPointInsideRect(p, rect)) << p.x << "," << p.y;
    }
    // Each point lies just 0.01 beyond one edge with its other coordinate well inside, so each of
    // the four comparisons is tested alone.
    for (const Vector2 p :
         {Vector2(0.99f, 3.0f), Vector2(4.01f, 3.0f), Vector2(2.0f, 1.99f), Vector2(2.0f, 6.01f)}) {
        EXPECT_FALSE(ZanthUtils::IsPointInsideRect(p, rect)) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace zp
