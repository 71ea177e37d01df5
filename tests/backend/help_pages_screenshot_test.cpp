// The program's own screenshot of the help pages (`zanthpool run --window --scene
// data/scenes/HelpPages.scene.json --screenshot`): the first page of the English help shows its
// main title in the title colour where the page puts it, the first paragraph in the text colour
// under it, nothing of either in the other's place, and the page's background beside the text
// (colours checked with a tolerance; places from the scene, the templates and the font's metrics).
#include "scene_screenshot.h"

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"

#include <memory>
#include <string>

namespace zp {
namespace {

using Json = nlohmann::json;

// What a text template draws with: its text mesh's offset from the block, size and colour.
struct TextLook {
    double m_X = 0.0;
    double m_CharacterSize = 0.0;
    Color32 m_Colour;
};

TextLook LookOf(const std::string& templateName) {
    const Json root = test::ReadJsonFile(test::ShippedData() / "templates" / (templateName + ".tpl.json")).at("object");
    const Json& carrier = root.contains("children") ? root.at("children").at(0) : root;
    TextLook look;
    look.m_X = carrier.contains("position") ? carrier.at("position").at(0).get<double>() : 0.0;
    const Json& mesh = carrier.at("components").at(0);
    look.m_CharacterSize = mesh.at("characterSize").get<double>();
    look.m_Colour = test::JsonColour32(mesh.at("color"));
    return look;
}

class HelpPagesScreenshotTest : public test::SceneScreenshotTest {};

TEST_F(HelpPagesScreenshotTest, TheFirstPageShowsItsTitleAndItsTextWhereThePageLaysThemOut) {
    Shoot("HelpPages.scene.json", 60, "zp_help_pages.png");
    if (!HasScreenshot()) {
        return;
    }
    const Json scene = test::ReadJsonFile(test::ShippedData() / "scenes" / "HelpPages.scene.json");
    const Json& objects = scene.at("objects");
    const Color32 background =
        test::JsonColour32(test::NamedEntry(objects, "MenuCamera").at("components").at(0).at("backgroundColor"));
    const Json& scroller = test::NamedEntry(test::NamedEntry(objects, "HelpPages").at("children"), "Scroller");
    const double pageTop = test::NamedEntry(scroller.at("children"), "Blocks").at("position").at(1).get<double>();

    // Page 1 opens with the main title, then the first paragraph under it, at the paragraphs' margin.
    const TextLook title = LookOf("PreScrollingTextLarge_Bold");
    const TextLook text = LookOf("PreScrollingText");
    const std::shared_ptr<Font> font = Font::GetDefault();
    const double titleHeight = font->GetLineHeight() * title.m_CharacterSize;
    const double titleWidth =
        TextLayout::MeasureWidth(*font, "Zanth Pool help", static_cast<float>(title.m_CharacterSize));
    const double lineHeight = font->GetLineHeight() * text.m_CharacterSize;
    const double titleBottom = pageTop - titleHeight;
    const double margin = -1.23;
    ASSERT_DOUBLE_EQ(title.m_X, margin);

    EXPECT_GT(CountNear(margin, titleBottom, margin + titleWidth, pageTop, title.m_Colour, 40), 20)
        << "the title, in its colour";
    EXPECT_FALSE(AnyNear(margin, titleBottom, margin + titleWidth, pageTop, text.m_Colour, 30))
        << "no paragraph text in the title's place";
    EXPECT_GT(CountNear(margin, titleBottom - lineHeight, margin + 1.0, titleBottom, text.m_Colour, 90), 40)
        << "the first paragraph's first line, in the text colour";
    EXPECT_FALSE(AnyNear(margin, titleBottom - lineHeight, margin + 1.0, titleBottom, title.m_Colour, 30))
        << "no title colour in the paragraph";
    EXPECT_TRUE(test::ColourNear(At(1.6, 0.3), background, 8)) << "the page's background beside the text";
    EXPECT_TRUE(test::ColourNear(At(-1.6, 0.3), background, 8)) << "the picture column is empty on page 1";
}

}  // namespace
}  // namespace zp
