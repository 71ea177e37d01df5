// Text: glyph metrics from FreeType and fixed metrics, measured widths equal to the widths a text
// mesh lays out, anchors, alignment, per-character boxes and the text mesh component.
#include "platform/render/Font.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zp {
namespace {

// Checks that text measures, lays out and draws consistently. A Font supplies advances and glyph
// rectangles; TextLayout turns a string and options into a mesh plus a result holding the text's
// box and one box per character; TextMesh hands such a mesh to the filter and renderer on its
// object. Fixed fonts give round numbers that can be worked out by hand, while the loaded font
// brings in real proportional metrics. Loading yields null when the font file is not available, so
// callers must test the pointer before using it, and the error text is dropped here.
std::shared_ptr<Font> LoadDejaVu() {
    std::string error;
    return Font::LoadTrueType(Font::d_DefaultFontPath, "DejaVuSans", 48, error);
}

// Gives the right edge of the drawn quads. A mesh without vertices returns the starting value of
// -1e9, so callers need a text that draws something.
float MaxVertexX(const Mesh& mesh) {
    float maxX = -1e9f;
    for (const Vector3& v : mesh.m_Vertices) {
        maxX = std::max(maxX, v.x);
    }
    return maxX;
}

TEST(TextLayoutTest, TrueTypeAtlasHoldsTheLatinGlyphs) {
    auto font = LoadDejaVu();
    // The font file comes from the system, so its absence skips the test and does not fail it.
    if (!font) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_TRUE(font->HasGlyph(U'é'));
    EXPECT_GT(font->GetGlyph(U'W').m_Advance, font->GetGlyph(U'i').m_Advance) << "proportional";
    // The line height has to cover the part below the baseline too, so it exceeds the ascent.
    EXPECT_GT(font->GetLineHeight(), font->GetAscent());
    // The glyph's texture rectangle holds ink: some pixel inside it is opaque.
    const Font::Glyph& glyph = font->GetGlyph(U'H');
    const Texture2D& atlas = *font->GetAtlas();
    int opaque = 0;
    // The glyph's corners are fractions of the atlas, so multiplying by its height and width gives
    // pixel rows and columns. Truncating the start includes the pixel that the edge falls in.
    for (int y = static_cast<int>(glyph.m_UVMin.y * atlas.GetHeight());
         y < glyph.m_UVMax.y * atlas.GetHeight(); ++y) {
        for (int x = static_cast<int>(glyph.m_UVMin.x * atlas.GetWidth());
             x < glyph.m_UVMax.x * atlas.GetWidth(); ++x) {
            // Alpha runs to 255, and the limit of 200 leaves out the faint pixels of smoothed
            // edges.
            opaque += atlas.GetPixel(x, y).a > 200 ? 1 : 0;
        }
    }
    // More than 20 solid pixels rules out a rectangle that merely touches a neighbouring glyph.
    EXPECT_GT(opaque, 20);
    // A character the font lacks borrows the glyph of '?', so it still takes up room in a line.
    EXPECT_EQ(font->GetGlyph(U'\u4E2D').m_Advance, font->GetGlyph(U'?').m_Advance) << "missing: '?'";

    std::string error;
    // Failure is reported through a null result together with a filled error text.
    EXPECT_EQ(Font::LoadTrueType("/nonexistent/font.ttf", "None", 48, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// A measured width is the width the mesh lays out, for both kinds of font and several texts.
TEST(TextLayoutTest, LayoutWidthEqualsMeasuredWidth) {
    // The fixed font goes in first and needs no file, so the test has work to do on any machine,
    // and front() below can rely on it.
    std::vector<std::shared_ptr<Font>> fonts = {Font::MakeFixed("Fixed", 0.5f)};
    if (auto dejaVu = LoadDejaVu()) {
        fonts.push_back(dejaVu);
    }
    // The texts cover inner spaces, wide and narrow letters, a line break, letters beyond ASCII
    // and the empty string, whose width must be 0.
    const char* texts[] = {"8-Ball", "a a", "WWWiii", "Player 1\nwins the rack", "Zoë ÅÆØ", ""};
    for (const auto& font : fonts) {
        for (const char* text : texts) {
            for (float size : {0.1f, 1.0f, 2.5f}) {
                Mesh mesh;
                TextLayout::Options options;
                options.m_CharacterSize = size;
                const TextLayout::Result result = TextLayout::Build(*font, text, options, mesh);
                const float measured = TextLayout::MeasureWidth(*font, text, size);
                EXPECT_FLOAT_EQ(result.m_Box.width, measured) << font->GetName() << " '" << text << "'";
                EXPECT_FLOAT_EQ(mesh.GetBounds().GetSize().x, measured);
                // The advances of the characters add up to the widest line.
                float line = 0.0f;
                float widest = 0.0f;
                float lastRight = 0.0f;
                for (const Rect& box : result.m_CharacterBoxes) {
                    // The result does not mark line breaks. A box that starts left of the previous
                    // box's right edge must begin a new line, so the running sum restarts; the
                    // small margin keeps rounding from being taken for a break.
                    if (box.x < lastRight - 1e-6f) {
                        line = 0.0f;
                    }
                    line += box.width;
                    lastRight = box.xMax();
                    widest = std::max(widest, line);
                }
                // Adding many floats gathers rounding errors, so the tolerance grows with the
                // width but does not drop below 1e-4.
                EXPECT_NEAR(widest, measured, 1e-4f * std::max(1.0f, measured));
            }
        }
    }
    // With fixed metrics the boxes are the advances, so the ink ends where the measure does.
    Mesh mesh;
    TextLayout::Build(*fonts.front(), "abcd", {}, mesh);
    // Four characters with an advance of 0.5 end at 2.0.
    EXPECT_FLOAT_EQ(MaxVertexX(mesh), 2.0f);
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*fonts.front(), "abcd", 1.0f), 2.0f);
}

TEST(TextLayoutTest, AnchorsAndAlignment) {
    auto font = Font::MakeFixed("Fixed", 1.0f);  // line height 1, ascent 0.8
    struct Case {
        TextLayout::EAnchor m_Anchor;
        float m_X;
        float m_Y;
    };
    // The text is 4 wide and 2 high, and the expected pair is the lower left corner of its box.
    // Anchored at the upper left the box hangs down from 0 to -2; anchored at the lower right it
    // extends 4 to the left and stands on 0.
    const Case cases[] = {
        {TextLayout::EAnchor::eUpperLeft, 0.0f, -2.0f},
        {TextLayout::EAnchor::eMiddleCenter, -2.0f, -1.0f},
        {TextLayout::EAnchor::eLowerRight, -4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        TextLayout::Options options;
        options.m_Anchor = c.m_Anchor;
        const auto result = TextLayout::Build(*font, "abcd\nxy", options, mesh);
        EXPECT_FLOAT_EQ(result.m_Box.x, c.m_X);
        EXPECT_FLOAT_EQ(result.m_Box.y, c.m_Y);
        EXPECT_FLOAT_EQ(result.m_Box.height, 2.0f);
    }
    Mesh mesh;
    TextLayout::Options options;
    options.m_Alignment = TextLayout::EAlignment::eRight;
    const auto result = TextLayout::Build(*font, "abcd\nxy", options, mesh);
    ASSERT_EQ(result.m_CharacterBoxes.size(), 6u) << "the line break has no box";
    // Boxes 0 to 3 belong to the first line, so index 4 is the 'x'. The second line is 2 wide and
    // moves right by 4 - 2 = 2.
    EXPECT_FLOAT_EQ(result.m_CharacterBoxes[4].x, 2.0f) << "the short line ends at the right";
    // A trailing line break opens an empty last line, which counts.
    EXPECT_EQ(TextLayout::CountLines("a\nb\n"), 3);
    // The bytes C3 A9 form one two-byte character. FF cannot occur in valid UTF-8 and becomes a
    // single replacement character, so decoding carries on past bad input.
    EXPECT_EQ(TextLayout::Decode("a\xC3\xA9\xFF"), (std::vector<char32_t>{U'a', U'é', 0xFFFD}));
}

TEST(TextLayoutTest, TextMeshDrawsItsOwnColourUnderTheMaterialColour) {
    World world;
    SceneObject& object = world.CreateObject("Label");
    TextMesh& text = object.AddComponent<TextMesh>();
    text.SetFont(Font::MakeFixed("Fixed", 0.5f));
    text.SetText("Break");
    text.SetColor(Color::Red());
    // The test adds neither component itself; both are there as a result of adding and setting up
    // the text.
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->GetSharedMesh(), text.GetMesh());
    EXPECT_EQ(renderer->GetSharedMaterial(), text.GetFont()->GetMaterial());
    ASSERT_FALSE(text.GetMesh()->m_Colors.empty());
    EXPECT_EQ(text.GetMesh()->m_Colors.front(), Color32(255, 0, 0, 255));
    // Each character is a quad with four vertices, so five letters give 20.
    EXPECT_EQ(text.GetMesh()->m_Vertices.size(), 20u);
    // The text colour sits in the vertices and this one in the material, so changing the material
    // must leave the vertices red.
    renderer->GetMaterial()->m_Color = Color::Blue();
    EXPECT_EQ(text.GetMesh()->m_Colors.front(), Color32(255, 0, 0, 255)) << "the text colour stays";
    // Five advances of 0.5 at the default character size.
    EXPECT_FLOAT_EQ(renderer->GetBounds().GetSize().x, 2.5f);
}

}  // namespace
}  // namespace zp
