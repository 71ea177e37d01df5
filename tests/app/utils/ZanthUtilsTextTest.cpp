/*
 * Pins down the text helpers by feeding them literal strings and comparing the exact result. Rules
 * with many variants run as tables: a case struct holds input and expectation, one parameterised
 * test calls the helper, and the instantiation below it lists the cases. Fields are split,
 * trimmed, looked up and joined first, then come numbers inside texts, line wrapping, pack data,
 * paths and the shortening of names. Failure is shown in two ways: helpers returning an optional
 * give nullopt, while number readers return false and still write their output argument.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "app/utils/ZanthUtils.h"

namespace zp {
namespace {

using Lines = std::optional<std::vector<std::string>>;
using Strings = std::vector<std::string>;

// ---- Parameter strings ----

TEST(ParameterStringTest, CommaInValueRoundTripsThroughStandIn) {
    GameSpecificParameterString s;
    ZanthUtils::AddParameter("Range", "1,2", s);
    // A comma inside a value would read as a field separator, so it is stored as \x02. The literal
    // is in two pieces because a hex escape takes every hex digit after it: "\x022" would be one
    // escape.
    EXPECT_EQ(s,
              "Range=1\x02"
              "2");
    EXPECT_EQ(ZanthUtils::GetParameter("Range", s), "1,2");
}

TEST(ParameterStringTest, AppendsFieldsAndFirstMatchWins) {
    GameSpecificParameterString s = "StartingUp=1";
    ZanthUtils::AddParameter("PlayerNum", "2", s);
    // Adding a name that is already there does not replace it. The new field goes to the end, so a
    // lookup keeps returning the older value 2.
    ZanthUtils::AddParameter("PlayerNum", "3", s);
    EXPECT_EQ(s, "StartingUp=1,PlayerNum=2,PlayerNum=3");
    EXPECT_EQ(ZanthUtils::GetParameter("PlayerNum", s), "2");
    EXPECT_EQ(ZanthUtils::GetParameter("StartingUp", s), "1");
}

struct GetCase {
    const char* name;
    const char* parameters;
    const char* expected;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to describe the case
    // in its output.
    friend void PrintTo(const GetCase& c, std::ostream* os) {
        *os << c.name << " in \"" << c.parameters << "\"";
    }
};

class GetParameterTest : public ::testing::TestWithParam<GetCase> {};

TEST_P(GetParameterTest, ReadsTheFirstMatchingField) {
    const GetCase& c = GetParam();
    EXPECT_EQ(ZanthUtils::GetParameter(c.name, c.parameters), c.expected);
    // The split form agrees.
    const std::vector<std::string> fields = ZanthUtils::CSStringToArray(c.parameters, false);
    // An empty text splits into one empty field, not none, so the overload for split fields meets
    // fields without "=" too.
    EXPECT_EQ(ZanthUtils::GetParameter(c.name, fields), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, GetParameterTest,
    ::testing::Values(GetCase{"Type", "", ""},                           // nothing there
                      GetCase{"Type", "GameType=e8Ball", ""},            // a longer name is not a match
                      GetCase{"GameType", "GameType=e8Ball", "e8Ball"},  //
                      GetCase{"Key", "  Key =  v", ""},                  // space before "=" hides it
                      GetCase{"Key", "  Key=  v  ,Other=1", "v"},        // trimming
                      GetCase{"Key", "Key=a=b", "a=b"},                  // value after the first "="
                      GetCase{"Key", "Key,Key=2", "2"},                  // a field without "=" never matches
                      GetCase{"Key", "Key=,Key=2", ""},                  // empty value reads as missing
                      GetCase{"Key", "A=1,,Key=x", "x"},                 // empty fields are skipped
                      GetCase{"key", "Key=1", ""}));                     // case-sensitive

TEST(ParameterStringTest, SplitFormSeesStandInsOnlyInTheField) {
    // The second field's name is "Msg " with its space, so it does not match. The third does, and
    // its \x02 turns back into a comma, giving "a, b".
    const std::vector<std::string> fields{"A=1", " Msg = x", "Msg=a\x02 b"};
    EXPECT_EQ(ZanthUtils::GetParameter("Msg", fields), "a, b");
}

// ---- Separated fields ----

TEST(SeparatedFieldsTest, CSStringToArray) {
    EXPECT_EQ(ZanthUtils::CSStringToArray("", false), Strings{""});
    // Chopping the trailing comma changes nothing here: an empty text still yields one empty
    // field.
    EXPECT_EQ(ZanthUtils::CSStringToArray("", true), Strings{""});
    // The comma at the end opens a last, empty field unless the second argument asks for it to be
    // chopped. Each field is trimmed either way.
    EXPECT_EQ(ZanthUtils::CSStringToArray(" a , b,", false), (Strings{"a", "b", ""}));
    EXPECT_EQ(ZanthUtils::CSStringToArray(" a , b,", true), (Strings{"a", "b"}));
    // Only one trailing comma is chopped.
    EXPECT_EQ(ZanthUtils::CSStringToArray("a,b,,", true), (Strings{"a", "b", ""}));
}

TEST(SeparatedFieldsTest, MakeSeperatedString) {
    EXPECT_EQ(ZanthUtils::MakeSeperatedString(Strings{}, ','), "");
    EXPECT_EQ(ZanthUtils::MakeSeperatedString(Strings{"a"}, ','), "a");
    // The empty middle string keeps its place, which leaves two separators side by side. The
    // literal is split before "c" because that letter is a hex digit and would join the escape.
    EXPECT_EQ(ZanthUtils::MakeSeperatedString(Strings{"a", "", "c"}, '\x01'),
              "a\x01\x01"
              "c");
}

struct LinesCase {
    const char* data;
    int fieldsPerLine;
    int startOffset;
    // nullopt means the call was refused; an empty list means it was accepted but had no lines to
    // give.
    Lines expected;
    friend void PrintTo(const LinesCase& c, std::ostream* os) {
        *os << "\"" << c.data << "\" by " << c.fieldsPerLine << " from " << c.startOffset;
    }
};

class SeparatedLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SeparatedLinesTest, GroupsFieldsIntoLines) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(
        ZanthUtils::ConvertSeperatedStringToSeperatedLines(c.data, c.fieldsPerLine, ',', '|', c.startOffset),
        c.expected);
}

// Eight fields by 3 leave a remainder of 2 and are refused. The divisibility rule looks at the
// whole field count, before the offset: "a,b,c,d" by 2 from 1 passes because 4 divides by 2,
// though only three fields remain for the lines. A lone "," is empty once its final separator is
// dropped, and gives no lines instead of one empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatedLinesTest,
    ::testing::Values(LinesCase{"", 1, 0, std::nullopt},
                      LinesCase{"a,b,c,d,e,f,g,h,", 2, 0, Strings{"a|b", "c|d", "e|f", "g|h"}},
                      LinesCase{"a,b,c,d,e,f,g,h,", 3, 0, std::nullopt}, LinesCase{",", 1, 0, Strings{}},
                      LinesCase{" a , b ,c,d", 2, 2, Strings{"c|d"}}, LinesCase{"a,b", 2, 2, Strings{}},
                      // Only one final separator is dropped: the empty last field counts.
                      LinesCase{"a,b,", 1, 0, Strings{"a", "b"}},
                      LinesCase{"a,b,,", 1, 0, Strings{"a", "b", ""}},
                      // An offset that leaves a partial group gives a shorter last line.
                      LinesCase{"a,b,c,d", 2, 1, Strings{"b|c", "d"}},
                      // Arguments outside the contract give no lines rather than a crash.
                      LinesCase{"a,b", 0, 0, std::nullopt}, LinesCase{"a,b", 1, -1, std::nullopt}));

TEST(SeparatedFieldsTest, StringListToNetworkData) {
    // An empty input is a valid one, so the optional holds an empty list and is not nullopt.
    EXPECT_EQ(ZanthUtils::StringListToNetworkData(Strings{}, 2), Lines{Strings{}});
    // Four strings by 2 become two lines, each joined with \x01, and " b " is trimmed on the way.
    EXPECT_EQ(ZanthUtils::StringListToNetworkData(Strings{"a", " b ", "c", "d"}, 2), (Lines{Strings{"a\x01"
                                                                                                    "b",
                                                                                                    "c\x01"
                                                                                                    "d"}}));
    // Three strings cannot fill lines of two, and zero fields per line is refused as well.
    EXPECT_EQ(ZanthUtils::StringListToNetworkData(Strings{"a", "b", "c"}, 2), std::nullopt);
    EXPECT_EQ(ZanthUtils::StringListToNetworkData(Strings{"a"}, 0), std::nullopt);
}

TEST(SeparatedFieldsTest, RemoveButtonFlags) {
    // The cut is at the first "$", so both flags go at once.
    EXPECT_EQ(ZanthUtils::RemoveButtonFlags("Button01English$NoSound$X"), "Button01English");
    EXPECT_EQ(ZanthUtils::RemoveButtonFlags("Button05Play"), "Button05Play");
    // With the "$" in front, nothing is left of the name.
    EXPECT_EQ(ZanthUtils::RemoveButtonFlags("$Flag"), "");
}

// ---- Numbers inside texts ----

TEST(NumbersInTextTest, NumberAtTheEnd) {
    // A start value that no case expects, so a helper that left its output unwritten would show
    // up.
    int32_t n = 99;
    EXPECT_TRUE(ZanthUtils::GetNumberOffEndOfString("Button12", n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(ZanthUtils::GetNumberOffEndOfString("2024", n));
    EXPECT_EQ(n, 2024);
    // The output still holds 2024 from the call before. A miss has to overwrite it with 0.
    EXPECT_FALSE(ZanthUtils::GetNumberOffEndOfString("Button", n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(ZanthUtils::GetNumberOffEndOfString("", n));
    EXPECT_EQ(n, 0);
    // A run that overflows 32 bits is a miss, not a wrapped number.
    n = 5;
    EXPECT_FALSE(ZanthUtils::GetNumberOffEndOfString("Slot99999999999", n));
    EXPECT_EQ(n, 0);
    // The largest 32-bit signed value is still accepted, so the overflow limit lies just above it.
    EXPECT_TRUE(ZanthUtils::GetNumberOffEndOfString("Slot2147483647", n));
    EXPECT_EQ(n, 2147483647);

    EXPECT_EQ(ZanthUtils::RemoveNumberOffEndOfString("Button12"), "Button");
    EXPECT_EQ(ZanthUtils::RemoveNumberOffEndOfString("12"), "");
    // Only digits at the very end are stripped. Here the text ends in a letter, so the leading 1
    // stays.
    EXPECT_EQ(ZanthUtils::RemoveNumberOffEndOfString("1a"), "1a");
}

TEST(NumbersInTextTest, NumberAfterMarker) {
    int32_t n = 7;
    // The output tells the two kinds of miss apart: -1 when the marker is absent, 0 when it is
    // there but no usable number follows.
    EXPECT_FALSE(ZanthUtils::GetNumberAfterString("Rank5", "Level", n));
    EXPECT_EQ(n, -1);
    EXPECT_FALSE(ZanthUtils::GetNumberAfterString("Rank", "Rank", n));
    EXPECT_EQ(n, 0);
    // The first marker counts, and its number stops at the first character that is not a digit:
    // 42, not 7.
    EXPECT_TRUE(ZanthUtils::GetNumberAfterString("xRank42yRank7", "Rank", n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(ZanthUtils::GetNumberAfterString("Rank x", "Rank", n));
    EXPECT_EQ(n, 0);
    // 3000000000 would fit an unsigned 32-bit integer but not the signed output, so it is a miss.
    EXPECT_FALSE(ZanthUtils::GetNumberAfterString("Rank3000000000", "Rank", n));
    EXPECT_EQ(n, 0);
}

TEST(NumbersInTextTest, NumberAtTheStart) {
    int32_t n = 7;
    EXPECT_TRUE(ZanthUtils::GetNumberOffStartOfString("305abc", n));
    EXPECT_EQ(n, 305);
    EXPECT_FALSE(ZanthUtils::GetNumberOffStartOfString("abc", n));
    EXPECT_EQ(n, 0);
    // Set again because the miss above left 0, which would hide a call that writes nothing.
    n = 7;
    EXPECT_FALSE(ZanthUtils::GetNumberOffStartOfString("", n));
    EXPECT_EQ(n, 0);
    n = 7;
    // This is 2 to the power 32, which would wrap to exactly 0 in 32 bits. The false result is
    // what separates the overflow from a real zero.
    EXPECT_FALSE(ZanthUtils::GetNumberOffStartOfString("4294967296x", n));
    EXPECT_EQ(n, 0);
}

TEST(NumbersInTextTest, NumberWords) {
    EXPECT_TRUE(ZanthUtils::IsCharANumberCharacter(U'0'));
    EXPECT_TRUE(ZanthUtils::IsCharANumberCharacter(U'9'));
    EXPECT_FALSE(ZanthUtils::IsCharANumberCharacter(U'a'));
    EXPECT_FALSE(ZanthUtils::IsCharANumberCharacter(U'\u0663'));  // Arabic-Indic three is not a digit here
    // Each decimal digit is spelled on its own and the words run together, so the zero in the
    // middle is kept.
    EXPECT_EQ(ZanthUtils::ConvertNumberToWords(305), "ThreeZeroFive");
    EXPECT_EQ(ZanthUtils::ConvertNumberToWords(0), "Zero");
    // A negative number has no spelling and gives an empty text.
    EXPECT_EQ(ZanthUtils::ConvertNumberToWords(-4), "");
}

// ---- Text layout ----

struct WrapCase {
    const char* text;
    // Longest line in characters, not counting the padding put in front of continued lines.
    int maxLen;
    const char* padding;
    const char* expected;
    int lines;
    friend void PrintTo(const WrapCase& c, std::ostream* os) {
        *os << "\"" << c.text << "\" at " << c.maxLen << " padded \"" << c.padding << "\"";
    }
};

class AddCRsTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(AddCRsTest, Wraps) {
    const WrapCase& c = GetParam();
    // No case expects -1, so the comparison below fails if the count is never written.
    int lines = -1;
    EXPECT_EQ(ZanthUtils::AddCRsToString(c.text, c.maxLen, c.padding, lines), c.expected);
    EXPECT_EQ(lines, c.lines);
    // The overload without a line count must lay the text out in the same way.
    EXPECT_EQ(ZanthUtils::AddCRsToString(c.text, c.maxLen, c.padding), c.expected);
}

// With "aaa bbb ccc" at 7, "aaa bbb" fills the line and the space after it becomes the break. With
// "ab abcdefghij cd" at 4, the long word moves to its own line, is cut to "abcd", and the rest of
// it is lost. The accented case shows that characters are counted, not bytes: its first line is
// three characters but six UTF-8 bytes, which would not fit in 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddCRsTest,
    ::testing::Values(WrapCase{"", 10, "", "", 1},                             //
                      WrapCase{"short", 10, "", "short", 1},                   //
                      WrapCase{"aaa bbb", 7, "", "aaa bbb", 1},                // exactly fits
                      WrapCase{"aaa bbb ccc", 7, "", "aaa bbb\nccc", 2},       // drops the break's space
                      WrapCase{"aaa bbb ccc", 7, "  ", "aaa bbb\n  ccc", 2},   // padding, uncounted
                      WrapCase{"abcdefghij", 4, "", "abcd", 1},                // first word cut, no break
                      WrapCase{"ab abcdefghij cd", 4, "", "ab\nabcd\ncd", 3},  // cut drops the space
                      WrapCase{"abcdefgh\nxy", 4, "", "abcd\nxy", 2},          // cut keeps the newline
                      WrapCase{"one\ntwo", 20, "", "one\ntwo", 2},             // kept newline
                      WrapCase{"one\n", 20, "", "one\n", 2},                   // each newline counts
                      WrapCase{"\u00e9\u00e9\u00e9 \u00e9\u00e9", 5, "", "\u00e9\u00e9\u00e9\n\u00e9\u00e9",
                               2},
                      WrapCase{"a  b", 2, "", "a \nb", 2}));  // runs of spaces

TEST(TextLayoutTest, CountLinesAndOccurrences) {
    EXPECT_EQ(ZanthUtils::CountNumLinesInString(""), 1);
    EXPECT_EQ(ZanthUtils::CountNumLinesInString("a\nb"), 2);
    // A newline at the end closes its line and does not open another, so this is 2. AddCRsToString
    // counts differently: for "one\n" it reports 2 lines, where this rule would give 1.
    EXPECT_EQ(ZanthUtils::CountNumLinesInString("a\nb\n"), 2);
    EXPECT_EQ(ZanthUtils::CountNumLinesInString("\n"), 1);
    EXPECT_EQ(ZanthUtils::CountNumLinesInString("\n\n"), 2);
    EXPECT_EQ(ZanthUtils::CountNumOccurencesInString("a#b#c", u'#'), 2);
    // The pound sign takes two bytes in UTF-8 and must still be matched as one character.
    EXPECT_EQ(ZanthUtils::CountNumOccurencesInString("\u00a3 5 \u00a3", u'\u00a3'), 2);
    // Only "\n" is replaced. The "\r" of a Windows line ending stays in front of the new space.
    EXPECT_EQ(ZanthUtils::ConvertCarriageReturnsToSpaces("a\nb\r\nc"), "a b\r c");
}

TEST(TextLayoutTest, FirstLetterToUpper) {
    EXPECT_EQ(ZanthUtils::FirstLetterToUpper(""), "");
    EXPECT_EQ(ZanthUtils::FirstLetterToUpper("a"), "A");
    EXPECT_EQ(ZanthUtils::FirstLetterToUpper("abc"), "Abc");
    EXPECT_EQ(ZanthUtils::FirstLetterToUpper("aBC"), "ABC");
    // The accented first letter is left in lower case.
    EXPECT_EQ(ZanthUtils::FirstLetterToUpper("\u00e9t\u00e9"), "\u00e9t\u00e9");
}

TEST(TextLayoutTest, TidyChallengePackData) {
    // Comment lines are recognised only when the mark is in the first column, which is why the
    // indented "//" line survives. Other lines are trimmed at both ends, blank ones are dropped,
    // and exactly one comma separates neighbours whether or not the line brought its own. Spaces
    // inside a line stay, as in "Task1 , 3".
    const char* data =
        "// header comment\r\n"
        "Pack1,Title,\r\n"
        "\r\n"
        "   \n"
        "# another comment\n"
        "  // indented, kept as data  \n"
        "  Task1 , 3 ,\n"
        "last";
    EXPECT_EQ(ZanthUtils::TidyChallengePackData(data),
              "Pack1,Title,// indented, kept as data,Task1 , 3 ,last");
    EXPECT_EQ(ZanthUtils::TidyChallengePackData("//only\n#comments\n\n"), "");
}

TEST(PathTest, DirectoryAndExtension) {
    EXPECT_EQ(ZanthUtils::GetDirectory("a/b/c.txt"), "a/b");
    EXPECT_EQ(ZanthUtils::GetDirectory("c.txt"), "");
    // The slash is not part of the result, so a file directly under the root gives an empty
    // directory.
    EXPECT_EQ(ZanthUtils::GetDirectory("/c.txt"), "");
    EXPECT_EQ(ZanthUtils::RemoveExtension("a/b.d/c.tar.gz"), "a/b.d/c.tar");
    // The last dot of the whole path decides, even when it is in a directory name.
    EXPECT_EQ(ZanthUtils::RemoveExtension("a.d/file"), "a");
    EXPECT_EQ(ZanthUtils::RemoveExtension("file"), "file");
}

// ---- Fitting a player's name ----

// One unit of width per UTF-16 code unit, so the limit reads as a character count.
float FixedWidth(std::string_view text) {
    float units = 0.0f;
    for (const char c : text) {
        // Count lead bytes only: every character used below is one UTF-16 code unit.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            units += 1.0f;
        }
    }
    return units;
}

struct NameCase {
    const char* name;
    float maxWidth;
    const char* expected;
    friend void PrintTo(const NameCase& c, std::ostream* os) {
        *os << "\"" << c.name << "\" in " << c.maxWidth;
    }
};

class PlayerNameFormatterTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameFormatterTest, PicksTheFullestFormThatFits) {
    const NameCase& c = GetParam();
    // The width comes from the function passed in, so the fitting can be checked without a font.
    EXPECT_EQ(ZanthUtils::PlayerNameFormatter(c.name, FixedWidth, c.maxWidth), c.expected);
}

// The forms are tried from longest to shortest. "John Paul Smith" is 15 wide, "John P Smith" 12,
// "John Smith" 10 and "J Smith" 7; below that only the first word is left, cut if needed. At width
// 12 "Bartholomewson" is cut to 12 characters, the last three of them dots: "Bartholom...". At
// width 9 the cut is too short for dots, so all 9 are letters.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameFormatterTest,
    ::testing::Values(NameCase{"", 20, ""}, NameCase{"   ", 20, ""},
                      NameCase{"John Paul Smith", 20, "John Paul Smith"},  //
                      NameCase{"John Paul Smith", 12, "John P Smith"},     // middle initial
                      NameCase{"John Paul Smith", 10, "John Smith"},       // middle dropped
                      NameCase{"John Paul Smith", 7, "J Smith"},  // the shorter word becomes an initial
                      NameCase{"Anna Bobs", 6, "Anna B"},         // equal lengths: the second
                      NameCase{"Jo Smithson", 10, "J Smithson"},  //
                      NameCase{"Jo Smithson", 9, "Jo"},           // even the initial form is too wide
                      NameCase{"John Paul Smith", 4, "John"},     // first word alone
                      NameCase{"John Paul Smith", 3, "Joh"},      // cut first word, under 10
                      NameCase{"Maximiliano Smith", 2, "Ma"},     //
                      NameCase{"Bartholomewson Smith", 12, "Bartholom..."},  // cut of 10+ ends in "..."
                      NameCase{"Bartholomew Smith", 9, "Bartholom"},         // 9 characters: no "..."
                      NameCase{"Bartholomewson", 10, "Barthol..."},     // 10 characters keep their length
                      NameCase{" John Smith", 20, "John Smith"},        // leading space: words move up
                      NameCase{"John  Smith", 20, "John Smith"},        // empty middle word moves up
                      NameCase{"A B C D", 20, "A B C"},                 // only three words
                      NameCase{"\u00c9mi Dupont", 8, "\u00c9 Dupont"},  // initials count code units
                      NameCase{"Zoe", 0, ""}));                         // nothing fits at all

}  // namespace
}  // namespace zp
