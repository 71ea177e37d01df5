// The text width calculator: its per-font table against worked values of the fixed-metric font
// and against the widths the text meshes draw, the widest comma piece, the word wrap (strict fit,
// unbroken long words, kept blank lines and spaces), characters outside the table kept and
// measured, and tables measured again when the screen changes shape.
#include "app/root/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/time/FixedStepClock.h"
#include "ui/text/TextMeshWidthCalculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zp {
namespace {

// Each character of the fixed font advances half an em; on a 200 x 100 screen (aspect 2) one
// character at size 1 is 0.5 wide, half of it over the aspect: every table entry is 0.125.
constexpr float d_Entry = 0.125f;

class TextWidthCalculatorTest : public ::testing::Test {
protected:
    TextWidthCalculatorTest() : m_Runtime(std::make_unique<FixedStepClock>(1.0 / 32.0)) {
        SetScreen(200, 100);
        m_Font = Font::MakeFixed("Fixed", 0.5f);
        m_Text = &MakeTextMesh("Label", m_Font, 1.0f);
    }
    ~TextWidthCalculatorTest() override { Engine::ResetClassState(); }

    static void SetScreen(int width, int height) {
        Engine::ResetClassState();
        Engine::SetScreenSize(width, height);
    }

    TextMesh& MakeTextMesh(const std::string& name, const std::shared_ptr<Font>& font, float characterSize) {
        SceneObject& object = m_Runtime.GetWorld().CreateObject(name);
        object.AddComponent<MeshFilter>();
        object.AddComponent<MeshRenderer>();
        TextMesh& text = object.AddComponent<TextMesh>();
        text.SetFont(font);
        text.SetCharacterSize(characterSize);
        return text;
    }

    std::string Wrap(const std::string& text, float maxWidth, int& lines) {
        return m_Calculator.AddCRsToString(text, maxWidth, *m_Text, lines);
    }

    Runtime m_Runtime;
    std::shared_ptr<Font> m_Font;
    TextMesh* m_Text = nullptr;
    TextMeshWidthCalculator m_Calculator;
};

TEST_F(TextWidthCalculatorTest, TableHoldsTheMeasuredCharactersAndTheDerivedSpace) {
    EXPECT_EQ(m_Calculator.GetFontWidthTable("Fixed"), nullptr);
    m_Calculator.CalcTextWidthAsScreenWidthFrac("a", *m_Text);
    const TextMeshWidthCalculator::FontWidthTable* table = m_Calculator.GetFontWidthTable("Fixed");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(m_Calculator.GetNumFontsMeasured(), 1u);
    EXPECT_EQ(table->size(), 86u);  // 85 characters and the space
    for (const char* character : {"a", "Z", "0", "\xC2\xA3", "/", " "}) {
        ASSERT_TRUE(table->contains(character)) << character;
        EXPECT_FLOAT_EQ(table->at(character), d_Entry) << character;
    }
}

TEST_F(TextWidthCalculatorTest, WidthIsTheWidestCommaPieceTimesTheWorldScale) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"abc", 3 * d_Entry},
        {"ab,abc", 3 * d_Entry},  // as wide as abc alone
        {"abcd,a", 4 * d_Entry},
        {"a b", 3 * d_Entry},
        {"", 0.0f},
        {",", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac(c.text, *m_Text), c.expected) << c.text;
    }
    m_Text->GetTransform().SetLocalScale(Vector3(2.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("abc", *m_Text), 6 * d_Entry);
}

// What is measured is what is drawn: the text mesh's renderer bounds (half width) over the
// aspect, for the fixed font and for the window's DejaVu font.
TEST_F(TextWidthCalculatorTest, WidthsEqualTheDrawnTextBounds) {
    std::vector<std::shared_ptr<Font>> fonts = {m_Font};
    std::string error;
    if (auto dejaVu = Font::LoadTrueType(Font::d_DefaultFontPath, "DejaVuSans", 48, error)) {
        fonts.push_back(dejaVu);
    }
    for (const auto& font : fonts) {
        TextMesh& measured = MakeTextMesh("Measured" + font->GetName(), font, 0.3f);
        TextMesh& drawn = MakeTextMesh("Drawn" + font->GetName(), font, 0.3f);
        drawn.GetTransform().SetLocalScale(Vector3(1.5f, 1.5f, 1.0f));
        measured.GetTransform().SetLocalScale(Vector3(1.5f, 1.5f, 1.0f));
        for (const char* text : {"8-Ball", "WWWiii", "Player 1 wins", "\xC2\xA3" "50", "Zo\xC3\xAB", "a  b"}) {
            drawn.SetText(text);
            const float extent = drawn.GetSceneObject().GetComponent<MeshRenderer>()->GetBounds().extents.x;
            EXPECT_NEAR(m_Calculator.CalcTextWidthAsScreenWidthFrac(text, measured), extent * 0.5f, 1e-5f)
                << font->GetName() << " '" << text << "'";
        }
    }
}

TEST_F(TextWidthCalculatorTest, WrapsAtSpacesToTheMaximumWidth) {
    struct Case {
        const char* text;
        float maxWidth;
        const char* expected;
        int lines;
    };
    // "abcd" is 0.5 wide, " efgh" 0.625: both on one line need 1.125.
    const Case cases[] = {
        {"abcd efgh", 1.0f, "abcd\nefgh", 2},       // the break removes the space
        {"abcd efgh", 1.125f, "abcd\nefgh", 2},     // an exact fit breaks: the test is strict
        {"abcd efgh", 1.2f, "abcd efgh", 1},
        {"abcdefghij", 0.5f, "abcdefghij", 1},     // too long for any line: alone, unbroken
        {"ab abcdefghij cd", 0.5f, "ab\nabcdefghij\ncd", 3},
        {"abcdefghij cd", 0.5f, "abcdefghij\ncd", 2},  // no blank line, no space after it
        {"abcdefghij\n", 0.5f, "abcdefghij\n", 2},
        {"a\n\nb", 1.0f, "a\n\nb", 3},              // blank lines stay
        {"", 1.0f, "", 1},
        {"ab  cd", 10.0f, "ab  cd", 1},             // runs of spaces stay inside a line
        {"  ab", 10.0f, "  ab", 1},                 // so do leading ones
        {"ab ", 10.0f, "ab", 1},                    // a space ending the line goes
        {"one two three four", 1.0f, "one two\nthree\nfour", 3},
    };
    for (const Case& c : cases) {
        int lines = -1;
        EXPECT_EQ(Wrap(c.text, c.maxWidth, lines), c.expected) << c.text << " / " << c.maxWidth;
        EXPECT_EQ(lines, c.lines) << c.text << " / " << c.maxWidth;
    }
}

// Characters outside the table (accents, the at sign) come back as themselves and count with
// the width they are drawn with, in wraps and widths alike.
TEST_F(TextWidthCalculatorTest, CharactersOutsideTheTableAreKeptAndMeasured) {
    int lines = 0;
    EXPECT_EQ(Wrap("a@b", 10.0f, lines), "a@b");
    EXPECT_EQ(Wrap("caf\xC3\xA9 cr\xC3\xA8me", 10.0f, lines), "caf\xC3\xA9 cr\xC3\xA8me");
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("a@b", *m_Text), 3 * d_Entry);
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("\xC3\xA9\xC3\xA9", *m_Text), 2 * d_Entry);
    // "café" is as wide as "cafe", so it breaks where "cafe" would.
    EXPECT_EQ(Wrap("caf\xC3\xA9 cr\xC3\xA8me", 0.9f, lines), "caf\xC3\xA9\ncr\xC3\xA8me");
    EXPECT_EQ(lines, 2);
    // A malformed byte stays as it came.
    EXPECT_EQ(Wrap("a\xFF" "b", 10.0f, lines), "a\xFF" "b");
}

// The widths are fractions of the screen's width: after the screen changes shape the same text
// measures again under the new aspect.
TEST_F(TextWidthCalculatorTest, TablesAreMeasuredAgainWhenTheScreenChangesShape) {
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("abcd", *m_Text), 4 * d_Entry);
    SetScreen(100, 100);
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("abcd", *m_Text), 8 * d_Entry);
    int lines = 0;
    // At aspect 1 "abcd" is 1.0 wide, so the pair no longer fits in 1.2.
    EXPECT_EQ(Wrap("abcd efgh", 1.2f, lines), "abcd\nefgh");
    EXPECT_EQ(m_Calculator.GetNumFontsMeasured(), 1u);
}

// One table a font name: a second mesh of the font shares the table measured on the first,
// whatever its own character size, with only its world scale on top.
TEST_F(TextWidthCalculatorTest, MeshesOfOneFontShareItsTable) {
    TextMesh& bigger = MakeTextMesh("Bigger", m_Font, 2.0f);
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("ab", *m_Text), 2 * d_Entry);
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("ab", bigger), 2 * d_Entry);
    // Measured again from the other mesh (after a resize), the table keeps the first size.
    SetScreen(400, 100);
    EXPECT_FLOAT_EQ(m_Calculator.CalcTextWidthAsScreenWidthFrac("ab", bigger), d_Entry);
}

}  // namespace
}  // namespace zp
