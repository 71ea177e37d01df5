// Comma-separated shipped texts: rows per line, the last line kept without a final line feed, empty and
// blank-led fields kept, and a carriage return of CRLF text left in the last field.
#include "profile/device/StreamingAssetsHelpers.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using Rows = std::vector<StreamingAssetsHelpers::Row>;

struct CsvCase {
    const char* m_What;
    std::string_view m_Text;
    Rows m_Rows;
};

TEST(StreamingAssetsHelpersTest, LoadCSVSplitsLinesAndFields) {
    const CsvCase cases[] = {
        {"empty text", "", {}},
        {"two terminated lines",
         "Big,Red,Fox\nSmall,Blue,Owl\n",
         {{"Big", "Red", "Fox"}, {"Small", "Blue", "Owl"}}},
        {"the last line without a line feed",
         "Big,Red,Fox\nSmall,Blue,Owl",
         {{"Big", "Red", "Fox"}, {"Small", "Blue", "Owl"}}},
        {"one line without a line feed", "Solo", {{"Solo"}}},
        {"empty fields", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}},
        {"blanks are kept", " a, b ,c \n", {{" a", " b ", "c "}}},
        {"an empty line in the middle", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"a lone line feed", "\n", {{""}}},
        {"CRLF keeps the carriage return", "a,b\r\nc,d\r\n", {{"a", "b\r"}, {"c", "d\r"}}},
        {"CRLF without the final line feed", "a,b\r\nc,d", {{"a", "b\r"}, {"c", "d"}}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(StreamingAssetsHelpers::LoadCSV(testCase.m_Text), testCase.m_Rows) << testCase.m_What;
    }
}

}  // namespace
}  // namespace zp
