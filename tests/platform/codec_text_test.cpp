// Number text and UTF-16 counting: the exact texts peers and stored records depend on.
#include "platform/codec/NumberText.h"
#include "platform/codec/Utf16.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace zp {
namespace {

// Shared by the formatting tests, where it becomes a word or null, and the parsing test, where it
// is the expected result.
constexpr float d_Inf = std::numeric_limits<float>::infinity();

// One float with its two texts: m_General has the fewest digits that read back to the same float,
// m_G9 has up to nine significant digits.
struct FloatTextCase {
    float m_Value;
    const char* m_General;
    const char* m_G9;
};

// The table pins where each form switches to an exponent. 1e8 is still plain and 1e9 is not;
// 0.0001 is plain in general form, but its nine-digit value 9.99999975E-05 falls below 0.0001 and
// takes an exponent. 123456789 is stored as 123456792: the general form needs eight digits and
// pads with a zero, while G9 shows the stored value.
TEST(NumberTextTest, FormatsFloatsInGeneralAndG9Form) {
    const FloatTextCase cases[] = {
        {1.5f, "1.5", "1.5"},
        {2.0f, "2", "2"},
        {-60.0f, "-60", "-60"},
        {0.1f, "0.1", "0.100000001"},
        {0.3f, "0.3", "0.300000012"},
        {1.0f / 3.0f, "0.33333334", "0.333333343"},
        {1234.5678f, "1234.5677", "1234.56775"},
        {0.06484632f, "0.06484632", "0.0648463219"},
        {0.0001f, "0.0001", "9.99999975E-05"},
        {1e-05f, "1E-05", "9.99999975E-06"},
        {-2.5e-07f, "-2.5E-07", "-2.49999999E-07"},
        {100000000.0f, "100000000", "100000000"},
        {123456789.0f, "123456790", "123456792"},
        {1e9f, "1E+09", "1E+09"},
        {16777216.0f, "16777216", "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235E+38", "3.40282347E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45", "1.40129846E-45"},
        {0.0f, "0", "0"},
        {-0.0f, "-0", "-0"},
        {d_Inf, "Infinity", "Infinity"},
        {-d_Inf, "-Infinity", "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN"},
    };
    for (const FloatTextCase& c : cases) {
        EXPECT_EQ(NumberText::FormatGeneral(c.m_Value), c.m_General) << c.m_General;
        EXPECT_EQ(NumberText::FormatG9(c.m_Value), c.m_G9) << c.m_General;
    }
}

// The switch to an exponent depends on the digit count as well as the size: 1e15 has one
// significant digit and becomes 1E+15, while a larger number with seventeen digits stays plain.
// That number ends in 8 because doubles of this size are two apart.
TEST(NumberTextTest, FormatsDoublesInGeneralForm) {
    EXPECT_EQ(NumberText::FormatGeneral(0.1), "0.1");
    EXPECT_EQ(NumberText::FormatGeneral(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(NumberText::FormatGeneral(1e14), "100000000000000");
    EXPECT_EQ(NumberText::FormatGeneral(1e15), "1E+15");
    EXPECT_EQ(NumberText::FormatGeneral(12345678901234567.0), "12345678901234568");
    EXPECT_EQ(NumberText::FormatGeneral(1e-5), "1E-05");
    EXPECT_EQ(NumberText::FormatGeneral(1e100), "1E+100");
}

TEST(NumberTextTest, GeneralAndG9TextsReadBackToTheSameBits) {
    // A spread of bit patterns over the whole float range, both signs.
    for (uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00012345u) {
        for (const uint32_t sign : {0u, 0x80000000u}) {
            const float value = std::bit_cast<float>(bits | sign);
            const auto general = NumberText::ParseFloat(NumberText::FormatGeneral(value));
            const auto g9 = NumberText::ParseFloat(NumberText::FormatG9(value));
            ASSERT_TRUE(general.has_value()) << NumberText::FormatGeneral(value);
            ASSERT_TRUE(g9.has_value()) << NumberText::FormatG9(value);
            // Bits are compared instead of values so that a lost sign or last-place error shows.
            // ASSERT ends the test at the first mismatch rather than printing thousands.
            ASSERT_EQ(std::bit_cast<uint32_t>(*general), bits | sign) << NumberText::FormatGeneral(value);
            ASSERT_EQ(std::bit_cast<uint32_t>(*g9), bits | sign) << NumberText::FormatG9(value);
        }
    }
}

// F4 always shows four decimals and never an exponent, and keeps the sign of a negative value that
// rounds to zero. D2 pads the digits to two without counting the sign, so -5 gives -05. The lowest
// int32 is included because its magnitude does not fit in an int32.
TEST(NumberTextTest, FormatsFixedAndTwoDigitForms) {
    EXPECT_EQ(NumberText::FormatF4(0.12345), "0.1235");
    EXPECT_EQ(NumberText::FormatF4(2.0), "2.0000");
    EXPECT_EQ(NumberText::FormatF4(-1.23456), "-1.2346");
    EXPECT_EQ(NumberText::FormatF4(0.00005), "0.0001");  // the binary value lies just above the half
    EXPECT_EQ(NumberText::FormatF4(0.03125), "0.0312");  // an exact half rounds to even
    EXPECT_EQ(NumberText::FormatF4(-0.00001), "-0.0000");
    EXPECT_EQ(NumberText::FormatF4(1e20), "100000000000000000000.0000");
    EXPECT_EQ(NumberText::FormatF4(std::nan("")), "NaN");

    EXPECT_EQ(NumberText::FormatD2(5), "05");
    EXPECT_EQ(NumberText::FormatD2(-5), "-05");
    EXPECT_EQ(NumberText::FormatD2(0), "00");
    EXPECT_EQ(NumberText::FormatD2(123), "123");
    EXPECT_EQ(NumberText::FormatD2(std::numeric_limits<int32_t>::min()), "-2147483648");
}

// This form uses a lower-case e, unlike the general form. JSON has no way to write infinity or NaN
// as numbers, so both become null.
TEST(NumberTextTest, FormatsShortestTextForJson) {
    EXPECT_EQ(NumberText::FormatShortest(1.5f), "1.5");
    EXPECT_EQ(NumberText::FormatShortest(0.1f), "0.1");
    EXPECT_EQ(NumberText::FormatShortest(1e-05f), "1e-05");
    EXPECT_EQ(NumberText::FormatShortest(100.0), "100");
    EXPECT_EQ(NumberText::FormatShortest(0.1), "0.1");
    EXPECT_EQ(NumberText::FormatShortest(1e21), "1e+21");
    EXPECT_EQ(NumberText::FormatShortest(d_Inf), "null");
    EXPECT_EQ(NumberText::FormatShortest(std::nan("")), "null");
}

// An empty m_Expected means the text must be refused. The type is 64-bit because the digit
// parser's table also uses this struct, with values beyond int32.
struct IntParseCase {
    const char* m_Text;
    std::optional<int64_t> m_Expected;
};

// White space around the number and one sign are accepted; anything else that is not an ASCII
// digit refuses the whole text. Values one past either int32 limit are refused, not clamped.
TEST(NumberTextTest, ParsesIntegersStrictly) {
    const IntParseCase cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-7\r\n", -7},
        {"+5", 5},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
        {"1,000", std::nullopt},
        {"\xD9\xA3", std::nullopt},  // an Arabic-Indic digit
    };
    for (const IntParseCase& c : cases) {
        const auto parsed = NumberText::ParseInt(c.m_Text);
        if (c.m_Expected) {
            // ASSERT guards the dereference on the next line; without it a refused text would read
            // an empty optional.
            ASSERT_TRUE(parsed.has_value()) << '"' << c.m_Text << '"';
            EXPECT_EQ(*parsed, *c.m_Expected) << '"' << c.m_Text << '"';
        } else {
            EXPECT_FALSE(parsed.has_value()) << '"' << c.m_Text << '"';
        }
    }
    // The 64-bit parser follows the same rules with wider limits: 2147483648, refused above by
    // ParseInt, is accepted here.
    EXPECT_EQ(NumberText::ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(NumberText::ParseInt64(" -9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(NumberText::ParseInt64("9223372036854775808").has_value());
    EXPECT_EQ(NumberText::ParseInt64("2147483648"), 2147483648LL);
}

// Wire fields of ids: digits only, within the length given.
TEST(NumberTextTest, ParsesDigitsOnlyWithinTheirLength) {
    // The limit of 10 counts digits and not size: 4294967295 has ten and passes although it
    // exceeds int32, while the eleven digits of 12345678901 are refused. Unlike ParseInt, no sign
    // or white space is allowed.
    const IntParseCase cases[] = {
        {"0", 0},           {"0042", 42},      {"4294967295", 4294967295LL}, {"12345678901", std::nullopt},
        {"", std::nullopt}, {"+5", std::nullopt}, {"-5", std::nullopt},       {" 5", std::nullopt},
        {"5 ", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const IntParseCase& c : cases) {
        EXPECT_EQ(NumberText::ParseDigits(c.m_Text, 10), c.m_Expected) << '"' << c.m_Text << '"';
    }
    // Past 18 digits a value could overflow: the limit holds whatever is asked.
    EXPECT_EQ(NumberText::ParseDigits("999999999999999999", 40), 999999999999999999LL);
    // Nineteen nines exceed the int64 maximum of about 9.22e18, while the eighteen nines above
    // fit.
    EXPECT_FALSE(NumberText::ParseDigits("9999999999999999999", 40).has_value());
}

// An empty m_Expected means the text must be refused. NaN cannot be a row because it does not
// equal itself.
struct FloatParseCase {
    const char* m_Text;
    std::optional<float> m_Expected;
};

// Too large and too small are treated differently: 1e39 is refused, but 1e-50 becomes zero. At the
// upper edge 3.4028235E+38 rounds to the largest float, while 3.4028236e38 lies past the rounding
// limit and overflows. Infinity is matched in full without regard to case; the short inf,
// hexadecimal floats and a type suffix are refused.
TEST(NumberTextTest, ParsesFloatsStrictly) {
    const FloatParseCase cases[] = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"1E-05", 1e-05f},
        {"1e+09", 1e9f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"+3", 3.0f},
        {"0.100000001", 0.1f},
        {"3.4028235E+38", std::numeric_limits<float>::max()},
        {"Infinity", d_Inf},
        {"-infinity", -d_Inf},
        {"1e-50", 0.0f},  // below the smallest float: zero, as the runtime reads it
        {"1e39", std::nullopt},
        {"3.4028236e38", std::nullopt},
        {"-1e999999999999", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5f", std::nullopt},
        {"inf", std::nullopt},
        {"0x1p3", std::nullopt},
        {"nan(1)", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.5.5", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const FloatParseCase& c : cases) {
        const auto parsed = NumberText::ParseFloat(c.m_Text);
        if (c.m_Expected) {
            ASSERT_TRUE(parsed.has_value()) << '"' << c.m_Text << '"';
            EXPECT_EQ(*parsed, *c.m_Expected) << '"' << c.m_Text << '"';
        } else {
            EXPECT_FALSE(parsed.has_value()) << '"' << c.m_Text << '"';
        }
    }
    const auto nan = NumberText::ParseFloat("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    const auto tiny = NumberText::ParseFloat("1e-40");  // a subnormal float is kept, not flushed
    ASSERT_TRUE(tiny.has_value());
    EXPECT_GT(*tiny, 0.0f);

    // Doubles have the same rules with their own range, so 1e39 is accepted here and overflow
    // begins between 1e308 and 1e309.
    EXPECT_EQ(NumberText::ParseDouble("0.1"), 0.1);
    EXPECT_EQ(NumberText::ParseDouble("1e308"), 1e308);
    EXPECT_FALSE(NumberText::ParseDouble("1e309").has_value());
    EXPECT_EQ(NumberText::ParseDouble("1e-400"), 0.0);
    EXPECT_EQ(NumberText::ParseDouble("1e39"), 1e39);
}

// Sets a locale whose decimal separator is a comma: an installed one, or one built from the
// system's locale sources into a temporary folder. Returns false when neither is possible.
bool SetCommaDecimalLocale(const std::filesystem::path& scratch) {
    // setlocale returns null and changes nothing when a name is not installed, so the names can be
    // tried in turn. On success the process stays in that locale and the caller must restore it.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            return true;
        }
    }
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
        return false;
    }
    // The output folder is named after the locale because setlocale later looks for that name
    // under LOCPATH. The path is quoted for the shell.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (scratch / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return false;
    }
    // LOCPATH is needed just for the one setlocale call and must be set before it.
    setenv("LOCPATH", scratch.c_str(), 1);
    const bool set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return set;
}

// The process id in the folder name keeps parallel test runs apart.
TEST(NumberTextTest, IgnoresTheProcessLocale) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zp_locale_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const bool set = SetCommaDecimalLocale(scratch);
    // A locale that was set is still checked for its actual separator, since the test proves
    // nothing under a decimal point.
    const bool commaDecimal = set && std::localeconv()->decimal_point[0] == ',';
    if (commaDecimal) {
        EXPECT_EQ(NumberText::FormatGeneral(1.5f), "1.5");
        EXPECT_EQ(NumberText::FormatG9(0.1f), "0.100000001");
        EXPECT_EQ(NumberText::FormatF4(1234.5), "1234.5000");
        EXPECT_EQ(NumberText::FormatShortest(2.5), "2.5");
        EXPECT_EQ(NumberText::ParseFloat("1.5"), 1.5f);
        EXPECT_FALSE(NumberText::ParseFloat("1,5").has_value());
        EXPECT_EQ(NumberText::ParseDouble("-0.25"), -0.25);
    }
    // The locale is process-wide, so it is restored before another test runs. The checks above are
    // EXPECTs, so a failure in them still reaches this cleanup.
    std::setlocale(LC_ALL, "C");
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    // GTEST_SKIP returns from the test, so it has to follow the cleanup.
    if (!commaDecimal) {
        GTEST_SKIP() << "no comma-decimal locale available";
    }
}

// m_Text is UTF-8 bytes and m_Units the UTF-16 length. std::string lets a case contain a NUL byte.
struct Utf16LengthCase {
    const char* m_Name;
    std::string m_Text;
    std::size_t m_Units;
};

// A code point above U+FFFF counts as two units, so the mixed case is 1 + 2 + 1 + 1 = 5. A
// truncated sequence counts as one replacement, but bytes that can never form a character count
// one each: C0 AF gives 2 and the encoded surrogate ED A0 80 gives 3.
TEST(Utf16Test, CountsCodeUnits) {
    const Utf16LengthCase cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"e acute", "\xC3\xA9", 1},
        {"euro", "\xE2\x82\xAC", 1},
        {"emoji", "\xF0\x9F\x98\x80", 2},
        {"mixed",
         "a\xF0\x9F\x98\x80"
         "b\xC3\xA9",
         5},
        {"stray byte",
         "a\xFF"
         "b",
         3},
        {"lone continuation", "\x80", 1},
        {"truncated two-byte", "\xC3", 1},
        {"truncated three-byte", "\xE2\x82", 1},
        {"truncated four-byte then ascii",
         "\xF0\x9F\x98"
         "a",
         2},
        {"overlong slash", "\xC0\xAF", 2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"embedded NUL", std::string("a\0b", 3), 3},
    };
    for (const Utf16LengthCase& c : cases) {
        // Length and ToUtf16 must agree even on invalid input, or an index computed from one would
        // miss in the other.
        EXPECT_EQ(Utf16::Length(c.m_Text), c.m_Units) << c.m_Name;
        EXPECT_EQ(Utf16::ToUtf16(c.m_Text).size(), c.m_Units) << c.m_Name;
    }
}

// U+1F600 is 0xF600 above 0x10000; its upper ten bits give D83D and its lower ten give DE00. In
// both directions an invalid part becomes U+FFFD, and a valid character after it is kept.
TEST(Utf16Test, ConvertsBothWaysAndReplacesWhatIsInvalid) {
    EXPECT_EQ(Utf16::ToUtf16("a\xF0\x9F\x98\x80"), u"a\xD83D\xDE00");
    EXPECT_EQ(Utf16::ToUtf16("\xC3\xA9\xE2\x82\xAC"), u"\u00E9\u20AC");
    EXPECT_EQ(Utf16::ToUtf16("a\xFF"), u"a\uFFFD");
    EXPECT_EQ(Utf16::FromUtf16(u"a\xD83D\xDE00"), "a\xF0\x9F\x98\x80");
    // The two parts are separate literals because a hexadecimal escape would take the a as another
    // digit.
    EXPECT_EQ(Utf16::FromUtf16(std::u16string(u"\xD800") + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(Utf16::FromUtf16(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
    const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x8E\xB1 8-ball";
    EXPECT_EQ(Utf16::FromUtf16(Utf16::ToUtf16(text)), text);
}

// m_Start and m_Length count UTF-16 units, while both texts are UTF-8.
struct SubstringCase {
    std::string m_Text;
    std::size_t m_Start;
    std::size_t m_Length;
    std::string m_Expected;
};

// A cut through a surrogate pair turns the half it keeps into U+FFFD, one unit for one unit. A
// start past the end gives an empty string, and a length beyond the end, npos included, stops at
// the end.
TEST(Utf16Test, CutsByCodeUnitsWithoutBreakingUtf8) {
    const std::string pool =
        "a\xF0\x9F\x8E\xB1"
        "b";  // 'a', U+1F3B1 (two units), 'b'
    const std::string replacement = "\xEF\xBF\xBD";
    const SubstringCase cases[] = {
        {"h\xC3\xA9llo", 1, 3, "\xC3\xA9ll"},
        {pool, 1, 2, "\xF0\x9F\x8E\xB1"},
        {pool, 0, 2, "a" + replacement},  // ends inside the pair
        {pool, 2, 2, replacement + "b"},  // starts inside the pair
        {pool, 2, 1, replacement},
        {pool, 0, 4, pool},
        {"abc", 1, std::string::npos, "bc"},
        {"abc", 1, 100, "bc"},
        {"abc", 3, 1, ""},
        {"abc", 5, 1, ""},
        {"abc", 0, 0, ""},
        {"a\xFF"
         "b",
         1, 1, replacement},
    };
    for (const SubstringCase& c : cases) {
        EXPECT_EQ(Utf16::Substring(c.m_Text, c.m_Start, c.m_Length), c.m_Expected)
            << c.m_Text << " [" << c.m_Start << ", " << c.m_Length << ")";
    }
    // Every cut holds exactly the units asked for (clamped) and is valid UTF-8.
    const std::string text = "\xF0\x9F\x98\x80x\xC3\xA9\xF0\x9F\x8E\xB1\xE2\x82\xAC";
    // The text has 2 + 1 + 1 + 2 + 1 = 7 units, and both loops run to 8 so that positions past the
    // end are covered.
    const std::size_t total = Utf16::Length(text);
    for (std::size_t start = 0; start <= total + 1; ++start) {
        for (std::size_t length = 0; length <= total + 1; ++length) {
            const std::string cut = Utf16::Substring(text, start, length);
            // The start is tested first because total - start would wrap around for a start past
            // the end. From start 5 with length 4, two units remain.
            const std::size_t expected = start >= total ? 0 : std::min(length, total - start);
            EXPECT_EQ(Utf16::Length(cut), expected) << start << "," << length;
            // Converting there and back replaces invalid bytes, so an unchanged result shows that
            // the cut is valid UTF-8.
            EXPECT_EQ(Utf16::FromUtf16(Utf16::ToUtf16(cut)), cut) << start << "," << length;
        }
    }
}

// The units are a at 0, emoji at 1 and 2, b at 3 and emoji at 4 and 5. A search from 2 begins
// inside the first emoji and finds the second at 4; a search from 5 begins inside the last one and
// finds nothing. An empty needle matches at the start position, even at the very end, but not
// beyond it.
TEST(Utf16Test, FindsByCodeUnitIndex) {
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "b\xF0\x9F\x98\x80";  // a, emoji, b, emoji
    const std::string emoji = "\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf16::IndexOf(text, emoji), 1u);
    EXPECT_EQ(Utf16::IndexOf(text, emoji, 2), 4u);
    EXPECT_EQ(Utf16::IndexOf(text, "b"), 3u);
    EXPECT_EQ(Utf16::IndexOf("\xC3\xA9\xE2\x82\xAC"
                             "x",
                             "x"),
              2u);
    EXPECT_EQ(Utf16::IndexOf("abc", ""), 0u);
    EXPECT_EQ(Utf16::IndexOf("abc", "", 3), 3u);
    EXPECT_FALSE(Utf16::IndexOf("abc", "x").has_value());
    EXPECT_FALSE(Utf16::IndexOf("abc", "a", 4).has_value());
    EXPECT_FALSE(Utf16::IndexOf(text, emoji, 5).has_value());
}

}  // namespace
}  // namespace zp
