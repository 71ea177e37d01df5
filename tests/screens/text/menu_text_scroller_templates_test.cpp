// The template text pages from their markup, laid out with the shipped block templates: titles,
// paragraphs and picture columns stacked by their drawn heights, "<n>" starting the next page
// (twice: an empty page between), unknown markers losing only their "<", unclosed sections; the
// language chosen from "Language" with English for any other; page steps by taps through the
// platform's event queue, which take over from the automatic scroll; blocks given back to the pool
// at turn-off. The shipped English help is laid out page by page and stepped through.
#include "screens/text/text_scroller_fixture.h"

#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zp {
namespace {

using test::TextScrollerFixture;
using Templates = MenuTextScrollerTemplates;
using ELanguages = Templates::ELanguages;

class MenuTextScrollerTemplatesTest : public TextScrollerFixture {
protected:
    // Returns the blocks as they stand right after the turn-on, with no frame run in between, so
    // the tests built on it also require the layout to be complete when TurnOnOff returns.
    std::vector<PlacedBlock> TurnOnWith(const std::string& text, int pages = 2) {
        Templates& scroller = MakeTemplates(Asset(text), pages);
        scroller.TurnOnOff(true, "Language=eEnglish");
        m_Scroller = &scroller;
        return Blocks(scroller);
    }
    static std::string TextOf(const PlacedBlock& block) { return block.m_Element->GetText().value_or("<none>"); }
    // The drawn height of lines of a template's text.
    static float LinesHigh(int lines, float characterSize) {
        // The line height is taken from the font and scaled by the template's character size, so
        // the expected heights follow the font if it changes.
        return static_cast<float>(lines) * Font::GetDefault()->GetLineHeight() * characterSize;
    }

    Templates* m_Scroller = nullptr;
};

TEST_F(MenuTextScrollerTemplatesTest, TheMarkupExampleGivesTitleAndParagraphThenAPageTitleOverAPictureColumn) {
    // This gives six blocks: a main title and a paragraph on page 0, then, after the page break, a
    // page title and three pictures on page 1.
    const std::vector<PlacedBlock> blocks =
        TurnOnWith("<B>Zanth Pool</B>\nPot your balls, then the black.\n<n>\n<b>Pictures</b>\n<i>3,0,4</i>\n");
    ASSERT_EQ(blocks.size(), 6u);

    EXPECT_EQ(blocks[0].m_Template, Templates::d_TemplateNameTextMainTitle);
    EXPECT_EQ(TextOf(blocks[0]), "Zanth Pool");
    EXPECT_EQ(blocks[0].m_Page, 0);
    EXPECT_FLOAT_EQ(blocks[0].m_LocalX, 0.0f);
    EXPECT_FLOAT_EQ(blocks[0].m_LocalY, 0.0f);

    EXPECT_EQ(blocks[1].m_Template, Templates::d_TemplateNameText);
    EXPECT_EQ(TextOf(blocks[1]), "Pot your balls, then the black.");
    EXPECT_FLOAT_EQ(blocks[1].m_LocalX, -1.23f);
    // Directly under the title, by the title's drawn height.
    EXPECT_NEAR(blocks[1].m_LocalY, -blocks[0].m_Height, 1e-5f);
    EXPECT_NEAR(blocks[0].m_Height, LinesHigh(1, 0.11f), 1e-4f);

    EXPECT_EQ(blocks[2].m_Template, Templates::d_TemplateNameTextPageTitle);
    EXPECT_EQ(TextOf(blocks[2]), "Pictures");
    EXPECT_EQ(blocks[2].m_Page, 1);
    // Pages are 2 units high and run downwards, so page 1 begins at -2 however little page 0
    // holds.
    EXPECT_FLOAT_EQ(blocks[2].m_LocalY, -2.0f);

    // Pictures 3, 0 (a spacer: half a picture's height) and 4 in a column at the left.
    const float top = -2.0f - blocks[2].m_Height;
    // The same numbers as in the markup. Each one is an index into the block's material table.
    const std::vector<int> materials{3, 0, 4};
    float expectedY = top;
    for (std::size_t i = 0; i < 3; ++i) {
        const PlacedBlock& picture = blocks[3 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(picture.m_Template, Templates::d_TemplateNameImage);
        EXPECT_FLOAT_EQ(picture.m_LocalX, -1.63555f);
        EXPECT_NEAR(picture.m_LocalY, expectedY, 1e-5f);
        const auto& table = picture.m_Element->m_SetMaterialTable;
        const std::shared_ptr<Material> chosen = table[static_cast<std::size_t>(materials[i])];
        // The choice of material is checked by its colour, which the block must have taken over as
        // its first base colour.
        EXPECT_EQ(picture.m_Element->GetBaseColours()[0], chosen->m_Color);
        const bool spacer = chosen->GetName().find("Spacer") != std::string::npos;
        EXPECT_EQ(spacer, materials[i] == 0);
        // With a picture height of h, picture 3 sits at the top, the spacer at h below it and
        // picture 4 at 1.5 h, because the spacer moves the column on by only half its height.
        expectedY -= spacer ? 0.5f * picture.m_Height : picture.m_Height;
    }
    // The blocks of page 1 must be on as well, although the scroller still stands at page 0.
    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end(),
                            [](const PlacedBlock& b) { return b.m_Element->IsTurnedOn(); }));
}

TEST_F(MenuTextScrollerTemplatesTest, TextAfterAPictureColumnStartsBesideIt) {
    const std::vector<PlacedBlock> blocks = TurnOnWith("<i>1,2</i>\nBeside the pictures.");
    ASSERT_EQ(blocks.size(), 3u);
    // Blocks 0 and 1 are the pictures and block 2 is the text. It starts level with the first
    // picture, so a column does not push the text after it down.
    EXPECT_FLOAT_EQ(blocks[2].m_LocalY, 0.0f);
    EXPECT_FLOAT_EQ(blocks[1].m_LocalY, -blocks[0].m_Height);
}

TEST_F(MenuTextScrollerTemplatesTest, TwoPageBreaksInARowLeaveAnEmptyPage) {
    const std::vector<PlacedBlock> blocks = TurnOnWith("First page\n<n>\n<n>\nThird page", 3);
    // The empty page gets no block of its own. It only moves the next text on to page 2, which
    // begins at 2 times -2, so at -4.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].m_Page, 0);
    EXPECT_EQ(blocks[1].m_Page, 2);
    EXPECT_FLOAT_EQ(blocks[1].m_LocalY, -4.0f);
}

struct MarkupCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must differ from row to row.
    const char* m_Name;
    const char* m_Text;
    std::vector<std::string> m_Texts;  // each text block's text, in order
};

class MarkupCases : public MenuTextScrollerTemplatesTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(MarkupCases, Blocks) {
    const std::vector<PlacedBlock> blocks = TurnOnWith(GetParam().m_Text);
    std::vector<std::string> texts;
    for (const PlacedBlock& block : blocks) {
        texts.push_back(TextOf(block));
    }
    // Comparing the whole list also catches a block too many, such as an empty paragraph made from
    // a line break between two sections.
    EXPECT_EQ(texts, GetParam().m_Texts);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupCases,
    ::testing::Values(
        // Only the "<" goes: a paragraph starts at the letter.
        MarkupCase{"UnknownMarkerLosesOnlyItsBracket", "<x> marks the spot\n<b>Next</b>\n",
                   {"x> marks the spot", "Next"}},
        MarkupCase{"LineBreaksInsideAParagraphStay", "One\nTwo\n\n<b>T</b>", {"One\nTwo\n", "T"}},
        MarkupCase{"HashIsALineBreak", "<b>A#B</b>\nC#D", {"A\nB", "C\nD"}},
        MarkupCase{"ParagraphsAreWrappedTitlesAreNot",
                   "<B>A title far longer than the forty characters of the width</B>\n"
                   "A paragraph far longer than the forty characters of the width",
                   {"A title far longer than the forty characters of the width",
                    "A paragraph far longer than the forty\ncharacters of the width"}},
        MarkupCase{"ClosingMarkerEndingTheTextEndsTheParse", "<b>Last</b>", {"Last"}},
        MarkupCase{"UnclosedSectionRunsToTheEnd", "Text\n<b>No end", {"Text", "No end"}},
        MarkupCase{"LoneBracketAtTheEnd", "Text\n<", {"Text"}},
        MarkupCase{"NotANumberInAPictureListMakesNoPicture", "<i>2,x,</i>\nAfter", {"<none>", "After"}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.m_Name); });

struct LanguageCase {
    const char* m_Name;
    const char* m_Parameters;
    // False still adds an entry for French, but one without a text. That is a different path from
    // a language with no entry at all, and it must end in English too.
    bool m_FrenchHasText;
    std::optional<ELanguages> m_Shown;
};

class LanguageCases : public MenuTextScrollerTemplatesTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageCases, PickTheNamedTextOrEnglish) {
    const LanguageCase& c = GetParam();
    Templates& scroller = MakeTemplates(Asset("English"), 1, [&c](Templates& s) {
        // A language finds its text by its place in the list. MakeTemplates supplies the English
        // entry first, so the one added here is French, and the order of the entries matters.
        s.m_LocalizationInfos.push_back({c.m_FrenchHasText ? Asset("Francais") : nullptr, 40});
    });
    scroller.TurnOnOff(true, c.m_Parameters);
    EXPECT_EQ(scroller.GetLanguageShown(), c.m_Shown);
    const std::vector<PlacedBlock> blocks = Blocks(scroller);
    ASSERT_EQ(blocks.size(), 1u);
    // The text on the page is checked as well as the language reported, since the two could
    // disagree.
    EXPECT_EQ(TextOf(blocks[0]), c.m_Shown == ELanguages::eFrench ? "Francais" : "English");
}

// The French row puts another key and a space in front, so the language must be found anywhere in
// the string. The last row shows that a value is compared with the names alone: 1 is not taken as
// a place in the list.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageCases,
    ::testing::Values(LanguageCase{"English", "Language=eEnglish", true, ELanguages::eEnglish},
                      LanguageCase{"French", "StartingUp=0, Language=eFrench", true, ELanguages::eFrench},
                      // Past the end of the list: no entry, so English.
                      LanguageCase{"GermanHasNoEntry", "Language=eGerman", true, ELanguages::eEnglish},
                      LanguageCase{"ChineseHasNoEntry", "Language=eChinese", true, ELanguages::eEnglish},
                      LanguageCase{"FrenchEntryWithoutText", "Language=eFrench", false, ELanguages::eEnglish},
                      LanguageCase{"NoLanguageNamed", "", true, ELanguages::eEnglish},
                      LanguageCase{"NotALanguage", "Language=eKlingon", true, ELanguages::eEnglish},
                      LanguageCase{"ANumberIsNoName", "Language=1", true, ELanguages::eEnglish}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.m_Name); });

TEST_F(MenuTextScrollerTemplatesTest, WithoutAnEnglishTextAnUnknownLanguageShowsNothing) {
    // The null text leaves English with an entry but nothing to show, so the fallback fails as
    // well. The French text is there and must not be put in its place.
    Templates& scroller = MakeTemplates(nullptr, 1, [](Templates& s) {
        s.m_LocalizationInfos.push_back({Asset("Francais"), 40});
    });
    scroller.TurnOnOff(true, "Language=eGerman");
    EXPECT_FALSE(scroller.GetLanguageShown().has_value());
    EXPECT_TRUE(scroller.GetTemplateHandles().empty());
    EXPECT_TRUE(scroller.IsEnabled()) << "the buttons and the automatic scroll still run";
}

TEST_F(MenuTextScrollerTemplatesTest, EveryLanguageHasItsEnumeratorName) {
    // Goes from value to name and back for the whole range, so a language added without a name, or
    // with a name used twice, fails here.
    for (int i = 0; i < Templates::d_LanguageCount; ++i) {
        const auto language = static_cast<ELanguages>(i);
        EXPECT_EQ(Templates::FindLanguage(Templates::GetLanguageName(language)), language);
    }
    // Pins the spelling, because a parameter string has to match it letter for letter.
    EXPECT_STREQ(Templates::GetLanguageName(ELanguages::ePortugese), "ePortugese");
}

TEST_F(MenuTextScrollerTemplatesTest, ButtonTapsStepWholePagesAndGreyOutAtTheEnds) {
    Templates& scroller = MakeTemplates(Asset("One\n<n>\nTwo\n<n>\nThree"), 3);
    scroller.TurnOnOff(true, "Language=eEnglish");
    FramesFor(0.5);
    EXPECT_FALSE(UpButton().GetClickableState());
    EXPECT_TRUE(DownButton().GetClickableState());
    // Each pair is a button and the page expected after the tap. The third tap hits Down when page
    // 2, the last one, is already showing, and must change nothing.
    const std::vector<std::pair<MenuButtonMesh*, int>> taps{
        {&DownButton(), 1}, {&DownButton(), 2}, {&DownButton(), 2}, {&UpButton(), 1}, {&UpButton(), 0}};
    for (const auto& [button, page] : taps) {
        TapAndSettle(*button);
        EXPECT_EQ(scroller.GetPageNumberCurrent(), page);
        // The position has to be the whole page number once the scroll has settled, so a step may
        // not stop part of the way.
        EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), static_cast<float>(page));
        // Three pages are numbered 0 to 2, so Up is live above 0 and Down below 2; on page 1 both
        // are.
        EXPECT_EQ(UpButton().GetClickableState(), page > 0);
        EXPECT_EQ(DownButton().GetClickableState(), page < 2);
    }
}

TEST_F(MenuTextScrollerTemplatesTest, StepsPastTheEndsAreIgnored) {
    Templates& scroller = MakeTemplates(Asset("One\n<n>\nTwo"), 2);
    scroller.TurnOnOff(true, "Language=eEnglish");
    // The scroller is called directly, because the greyed button at this end would not pass a tap
    // on. Both ways of asking for a step up are tried, and the frames after them would show a
    // scroll that had started by mistake.
    scroller.ScrollUp();
    scroller.PressedEvent(MenuTextScrollerBase::EDirection::eUp);
    FramesFor(1.0);
    EXPECT_EQ(scroller.GetPageNumberCurrent(), 0);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 0.0f);
    // From page 0 of two, the first call leads to page 1 and the second has nowhere to go. It must
    // be dropped, and may not carry the position past 1.
    scroller.ScrollDown();
    scroller.ScrollDown();
    FramesFor(1.0);
    EXPECT_EQ(scroller.GetPageNumberCurrent(), 1);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 1.0f);
}

class AutoScrollAndTap : public MenuTextScrollerTemplatesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoScrollAndTap, ATapDuringTheAutoScrollCancelsItsEnd) {
    const bool tap = GetParam();
    // Two pages at half a page a second take 4 seconds. The 0.5 and 5 seconds run below are more
    // than that, so a scroll left alone has ended by the last check, while the tap falls well
    // inside it.
    Templates& scroller = MakeTemplates(Asset("One\n<n>\nTwo\n<n>\nThree"), 3, [](Templates& s) {
        s.m_AutoScrollFlag = true;
        s.m_AutoScrollSpeedInPagesPerSecond = 0.5f;
        s.m_AutoScrollDistanceToScrollInPages = 2.0f;
    });
    scroller.TurnOnOff(true, "Language=eEnglish");
    FramesFor(0.5);
    if (tap) {
        TapAndSettle(DownButton());
        // The tap takes away the automatic end at once. The frames after it then show that the end
        // does not come later either, even past the time the scroll would have needed.
        EXPECT_FALSE(scroller.GetAutoQuitAtScrollEnd());
    }
    FramesFor(5.0);
    EXPECT_EQ(scroller.HasAutoScrollEnded(), !tap);
}

INSTANTIATE_TEST_SUITE_P(TappedOrNot, AutoScrollAndTap, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Tapped" : "LeftAlone");
                         });

TEST_F(MenuTextScrollerTemplatesTest, TurnOffGivesEveryBlockBackToThePool) {
    // A title, a paragraph and two pictures make the four blocks counted below, spread over two
    // pages.
    Templates& scroller = MakeTemplates(Asset("<B>Title</B>\nText\n<n>\n<i>1,2</i>\n"), 2);
    scroller.TurnOnOff(true, "Language=eEnglish");
    FramesFor(0.5);
    EXPECT_EQ(CopiesTaken(), 4);
    // Turned on again without a turn-off: the first set goes back, it is not stacked under.
    scroller.TurnOnOff(true, "Language=eEnglish");
    // The first set is still fading right after the call, so the pool is counted only when these
    // frames have run. A set left behind would show as 8 copies.
    FramesFor(0.5);
    EXPECT_EQ(scroller.GetTemplateHandles().size(), 4u);
    EXPECT_EQ(CopiesTaken(), 4);
    scroller.TurnOnOff(false, "");
    // The scroller lets go of its handles at once, but the pool has its copies back only after the
    // fade, so the two are checked at different times.
    EXPECT_TRUE(scroller.GetTemplateHandles().empty());
    EXPECT_FALSE(scroller.IsEnabled());
    FramesFor(0.5);  // the blocks fade out, then go back
    EXPECT_EQ(CopiesTaken(), 0);
}

// The shipped English help, as the help pages lay it out.
TEST_F(MenuTextScrollerTemplatesTest, TheShippedHelpTextFillsItsPagesInOrderAndStepsThroughThem) {
    const std::shared_ptr<const TextAsset> help = ShippedHelpText();
    // There is one page more than there are page breaks. Counting them in the text keeps the test
    // right when the help is edited.
    int pages = 1;
    for (std::size_t at = help->m_Text.find("<n>"); at != std::string::npos; at = help->m_Text.find("<n>", at + 1)) {
        ++pages;
    }
    Templates& scroller = MakeTemplates(help, pages);
    scroller.TurnOnOff(true, "Language=eEnglish");
    const std::vector<PlacedBlock> blocks = Blocks(scroller);
    ASSERT_FALSE(blocks.empty());

    // Each page opens with a title at its top; the text blocks of a page follow one another down
    // by their drawn heights; nothing runs into the next page.
    int page = -1;
    // The lower edge of the last text block on the page. Pictures leave it alone, because text
    // goes on beside a column and not below it.
    float textBottom = 0.0f;
    for (const PlacedBlock& block : blocks) {
        SCOPED_TRACE(TextOf(block));
        // Starting from -1, the very first block counts as a new page and must be on page 0. A
        // jump of more than one would mean an empty page.
        if (block.m_Page != page) {
            EXPECT_EQ(block.m_Page, page + 1) << "no page is left empty";
            page = block.m_Page;
            EXPECT_NE(block.m_Template, Templates::d_TemplateNameText) << "a page starts with its title";
            EXPECT_FLOAT_EQ(block.m_LocalY, -2.0f * static_cast<float>(page));
        } else if (block.m_Template != Templates::d_TemplateNameImage) {
            EXPECT_NEAR(block.m_LocalY, textBottom, 1e-4f);
        }
        if (block.m_Template != Templates::d_TemplateNameImage) {
            textBottom = block.m_LocalY - block.m_Height;
        }
        // The lower edge must lie above the top of the next page, so on page 0 it has to stay over
        // -2. Pictures are held to this as well as text.
        EXPECT_GT(block.m_LocalY - block.m_Height, -2.0f * static_cast<float>(page + 1));
    }
    // Together with the step of one checked above, this proves that the last page has a block too:
    // a page break at the very end of the help would fail here.
    EXPECT_EQ(page, pages - 1);

    FramesFor(0.5);
    // Three steps down from page 0 need a help text of at least four pages.
    for (int i = 0; i < 3; ++i) {
        TapAndSettle(DownButton());
    }
    EXPECT_EQ(scroller.GetPageNumberCurrent(), 3);
    TapAndSettle(UpButton());
    EXPECT_EQ(scroller.GetPageNumberCurrent(), 2);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 2.0f);
    // The scroller itself moves up to bring lower pages into view. On page 2 that is 2 pages of 2
    // units, so 4 above where it began.
    EXPECT_FLOAT_EQ(scroller.GetTransform().GetPosition().y, scroller.GetPositionOriginal().y + 4.0f);
}

}  // namespace
}  // namespace zp
