// Outside text shown in messages: every byte outside printable ASCII escaped, long text cut with its
// length, so one message stays one short line whatever it quotes.
#include "platform/codec/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zp::PrintableText;

TEST(PrintableTextTest, EscapesEveryByteOutsidePrintableAscii) {
    struct Case {
        std::string m_Text;
        const char* m_Shown;
    };
    const Case cases[] = {
        {"plain text 123", "plain text 123"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \x7f", "caf\\xc3\\xa9 \\x7f"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableText::Of(c.m_Text), c.m_Shown) << c.m_Shown;
    }
}

TEST(PrintableTextTest, CutsLongTextAndGivesItsLength) {
    const std::string token(1000000, 'x');
    EXPECT_EQ(PrintableText::Of(token), std::string(64, 'x') + "...(1000000 bytes)");
    EXPECT_EQ(PrintableText::Of(std::string(64, 'y')), std::string(64, 'y'));
    EXPECT_EQ(PrintableText::Of("abcdef", 3), "abc...(6 bytes)");
}

}  // namespace
