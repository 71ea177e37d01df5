// Table lines by their state: the parts a line template holds, found and sorted into the order the
// records address them by; the records of a data line applied to them (texts, colours, buttons,
// pictures, bars, cameos) and a short or missing record list hiding the parts it does not cover;
// the carousel card bent, shrunk and dimmed by its distance from the centre.
#include "ui/tables/table_line_fixture.h"

#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableLineCarousel.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {
namespace {

// Compares channel by channel, alpha included, with a strict tolerance of 1e-4, so rounding in
// float colours passes while a difference in any single channel fails.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

// The pointers stay null until BuildLine has run, so a test has to call it before touching any of
// them. Wherever a test addresses a part by index, index 0 means the first in sorted order:
// Text10, Texture0 and "Another".
class TableLineTest : public TableLineFixture {
protected:
    // Text fields "Text2" and "Text10", pictures "Texture1" and "Texture0", buttons "Buy" and "Another"
    // (named so that sorting swaps them), one bar and two animators of which one is a cameo.
    TableLine& BuildLine() {
        SceneObject& line = LineObject();
        // Each pair is added in the reverse of its sorted order. A line that merely kept creation
        // order would fail the list comparisons.
        m_Text2 = &AddTextWidget(line, "Text2", d_Own2);
        m_Text10 = &AddTextWidget(line, "Text10", d_Own10);
        m_Picture1 = &AddPictureWidget(line, "Texture1");
        m_Picture0 = &AddPictureWidget(line, "Texture0");
        // The x and y given here are the screen positions the tap test presses, so moving a button
        // means moving its tap as well.
        m_Buy = &AddLineButton(line, "Buy", 200.0f, 300.0f);
        m_Another = &AddLineButton(line, "Another", 500.0f, 300.0f);
        m_Bar = &AddBar(line, "Bar");
        // Both animators come from the same helper and differ in name alone, so the name has to be
        // what makes the first one a cameo and leaves the second out.
        m_Cameo = &AddCameo(line, "CameoEffectStar");
        m_NotACameo = &AddCameo(line, "Sparkle");
        return Wake(line);
    }

    // The two fields get different greys, so a line that restored the wrong field's colour would
    // be caught.
    static constexpr Color d_Own2{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr Color d_Own10{0.25f, 0.25f, 0.25f, 1.0f};

    TextureText2D3D* m_Text2 = nullptr;
    TextureText2D3D* m_Text10 = nullptr;
    TextureText2D3D* m_Picture0 = nullptr;
    TextureText2D3D* m_Picture1 = nullptr;
    MenuButtonMeshScrollable* m_Buy = nullptr;
    MenuButtonMeshScrollable* m_Another = nullptr;
    RecordingProgressBar* m_Bar = nullptr;
    AnimatorControllerSimple* m_Cameo = nullptr;
    AnimatorControllerSimple* m_NotACameo = nullptr;
};

// Texts and pictures are the same widget type, so this checks that the line tells them apart and
// keeps two separate lists. No records are applied first: the lists must be ready as soon as the
// line has woken.
TEST_F(TableLineTest, PartsAreSortedByNameAsTextAndTexturesAreNeverTexts) {
    TableLine& line = BuildLine();
    EXPECT_FALSE(line.IsEnabled()) << "a line has no per-frame step of its own";
    // Names compare character by character: after the shared "Text", '1' comes before '2',
    // whatever number follows. Text record 0 therefore goes to "Text10" and record 1 to "Text2" in
    // the tests below.
    EXPECT_EQ(line.GetTextFields(), (std::vector<TextureText2D3D*>{m_Text10, m_Text2}))
        << "\"Text10\" sorts before \"Text2\"";
    EXPECT_EQ(line.GetTextureFields(), (std::vector<TextureText2D3D*>{m_Picture0, m_Picture1}));
    EXPECT_EQ(line.GetAllButtonsOnLine(), (std::vector<IButtonView*>{m_Another, m_Buy}));
    EXPECT_EQ(line.GetAllProgressBarsOnLine(), (std::vector<IProgressBarView*>{m_Bar}));
    EXPECT_EQ(line.GetAllCameoAnimationControllerOnThisTableLine(), (std::vector<AnimatorControllerSimple*>{m_Cameo}));
    // With one cameo on the line, index 1 is already past the end and must give null.
    EXPECT_EQ(line.GetCameoAnimatorControllerOnThisTableLine(1), nullptr);
}

TEST_F(TableLineTest, HilightIndexPicksAColourAndMinusOneRestoresTheFieldsOwn) {
    TableLine& line = BuildLine();
    line.SetTextFieldHilighted(0, 0);
    EXPECT_TRUE(Near(m_Text10->GetColour(), d_Hilight0));
    line.SetTextFieldHilighted(0, 2);
    EXPECT_TRUE(Near(m_Text10->GetColour(), d_Hilight2));
    // Two hilights have replaced the colour by now, so the field's own 0.25 grey can't be read
    // back from the widget; the line must have remembered it.
    line.SetTextFieldHilighted(0, -1);
    EXPECT_TRUE(Near(m_Text10->GetColour(), d_Own10));
    line.SetTextFieldHilighted(1, 7);  // no such hilight colour: left as it is
    EXPECT_TRUE(Near(m_Text2->GetColour(), d_Own2));
    line.SetTextFieldHilighted(5, 0);  // no such field: nothing happens
}

TEST_F(TableLineTest, TextRecordsShowUnderscoresAsSpacesWrapAndColourByTheirRules) {
    struct Case {
        const char* name;
        int colourIndex;
        int lineHilight;
        Color expected;
    };
    // A colour index of -1 follows the line's hilight, and falls back to the field's own colour
    // when that is -1 too. An index of 2 wins over the line's hilight, and -3 ignores it: with
    // line hilight 1 the field still shows its own grey.
    const std::vector<Case> cases = {
        {"follows a hilighted line", -1, 1, d_Hilight1},
        {"follows a line without hilight", -1, -1, d_Own10},
        {"fixed colour 2 on a plain line", 2, -1, d_Hilight2},
        {"fixed colour 2 on a hilighted line", 2, 0, d_Hilight2},
        {"other negatives keep the own colour", -3, 1, d_Own10},
    };
    TableLine& line = BuildLine();
    // One line serves all cases, so each fill must also replace the colour left by the one before;
    // the last case has to get from hilight 2 back to the field's own grey.
    for (const Case& c : cases) {
        const std::vector<TableTextData> texts = {TableTextData("Top_Player_One", -1, c.colourIndex),
                                                  TableTextData("plain", -1, -1)};
        line.FillFromRecords(&texts, nullptr, nullptr, nullptr, nullptr, c.lineHilight, {});
        EXPECT_TRUE(Near(m_Text10->GetColour(), c.expected)) << c.name;
        EXPECT_EQ(m_Text10->GetText(), std::optional<std::string>("Top Player One")) << c.name;
        EXPECT_EQ(m_Text2->GetText(), std::optional<std::string>("plain")) << c.name;
        EXPECT_TRUE(m_Text10->GetVisible());
    }
    // "one two" is exactly 7 characters and still fits a wrap length of 7, so the break falls
    // before "three". A length of -1, as in the cases above, leaves the text on one line.
    const std::vector<TableTextData> wrapped = {TableTextData("one two three", 7, -1), TableTextData("", -1, -1)};
    line.FillFromRecords(&wrapped, nullptr, nullptr, nullptr, nullptr, -1, {});
    EXPECT_EQ(m_Text10->GetText(), std::optional<std::string>("one two\nthree"));
}

TEST_F(TableLineTest, ButtonRecordsSetNameBrightnessBadgeAndParts) {
    TableLine& line = BuildLine();
    // Records are matched by sorted position, not by name: the first goes to "Another", which then
    // answers to "Play$1", and the second to "Buy".
    const std::vector<TableButtonData> first = {
        TableButtonData("Play$1", std::nullopt,
                        std::vector<TableButtonData::SetTextDesc>{{std::string("Go#now"), 0, true}}, true, true,
                        -1.0f, 4),
        TableButtonData("Buy$1", std::nullopt, std::nullopt, true, false, 0.5f, 2),
    };
    // Counted by reference and checked straight after the fill, so the hook has to run inside
    // FillFromRecords and not on a later frame.
    int calls = 0;
    line.FillFromRecords(nullptr, &first, nullptr, nullptr, nullptr, -1,
                         [&calls](int, IButtonView&) { ++calls; });
    EXPECT_EQ(calls, 2) << "the displayer's hook runs once per button";
    EXPECT_EQ(m_Another->GetName(), "Play$1");
    EXPECT_EQ(m_Buy->GetName(), "Buy$1");
    EXPECT_FLOAT_EQ(m_Another->GetBrightnessFrac(static_cast<int>(EButtonBrightnessChannels::eTableDisplayer)), 1.0f)
        << "darken -1 is full brightness";
    EXPECT_FLOAT_EQ(m_Buy->GetBrightnessFrac(static_cast<int>(EButtonBrightnessChannels::eTableDisplayer)), 0.5f);
    EXPECT_EQ(m_Another->GetText(0), std::optional<std::string>("Go\nnow"));
    EXPECT_EQ(m_Another->m_ButtonNewMarker.Get()->GetNumCurrent(), 4);
    EXPECT_EQ(m_Buy->m_ButtonNewMarker.Get()->GetNumCurrent(), 2);

    // Recycled with new data: a badge of -1 and a null text leave what the button had.
    const std::vector<TableButtonData> second = {
        TableButtonData("Play$2", std::nullopt,
                        std::vector<TableButtonData::SetTextDesc>{{std::nullopt, 0, false}}, true, true, -1.0f, -1),
        TableButtonData("Buy$2", std::nullopt, std::nullopt, true, true, -1.0f, 0),
    };
    // The hook may be empty, as here; the fill then just applies the records.
    line.FillFromRecords(nullptr, &second, nullptr, nullptr, nullptr, -1, {});
    EXPECT_EQ(m_Another->m_ButtonNewMarker.Get()->GetNumCurrent(), 4) << "badge -1 keeps the value";
    EXPECT_EQ(m_Another->GetText(0), std::optional<std::string>("Go\nnow")) << "a null text is left as it was";
    // Unlike -1, a badge of 0 is a real value and replaces the earlier 2.
    EXPECT_EQ(m_Buy->m_ButtonNewMarker.Get()->GetNumCurrent(), 0);
}

TEST_F(TableLineTest, TapsPressOnlyTheButtonsTheirRecordsMakeClickable) {
    TableLine& line = BuildLine();
    line.TurnOnOff(true, "");
    const std::vector<TableButtonData> buttons = {
        TableButtonData("Play$7", std::nullopt, std::nullopt, true, false, -1.0f, -1),  // "Another", x 500
        TableButtonData("Buy$7", std::nullopt, std::nullopt, true, true, -1.0f, -1),    // "Buy", x 200
    };
    line.FillFromRecords(nullptr, &buttons, nullptr, nullptr, nullptr, -1, {});
    FramesFor(0.5);
    std::vector<std::string> pressed;
    // Presses are collected on every animation step, because a press may surface during the touch,
    // on release or some frames later. The hook holds references to locals of this test, which is
    // why it is removed before they go out of scope.
    const Runtime::HookId poll = m_Runtime.AddHook(Runtime::EHook::eAnimation, [&] {
        for (IButtonView* button : line.GetAllButtonsOnLine()) {
            if (button->HasButtonBeenPressed()) {
                pressed.push_back(button->GetName());
            }
        }
    });
    // The greyed-out button at x 500 is tapped first, then the clickable one at 200. A single
    // "Buy$7" in the result thus shows both that the first tap did nothing and that taps do
    // arrive.
    for (const float x : {500.0f, 200.0f}) {
        Step({Down(0, x, 300.0f)});
        FramesFor(0.15);
        Step({Up(0, x, 300.0f)});
        FramesFor(0.5);
    }
    m_Runtime.RemoveHook(poll);
    EXPECT_EQ(pressed, std::vector<std::string>{"Buy$7"}) << "the greyed-out button ignores its tap";
}

TEST_F(TableLineTest, ShortOrMissingRecordListsHideThePartsTheyDoNotCover) {
    TableLine& line = BuildLine();
    const std::vector<TableTextData> oneText = {TableTextData("only", -1, -1)};
    const std::vector<TableButtonData> oneButton = {
        TableButtonData("Solo", std::nullopt, std::nullopt, true, true, -1.0f, -1)};
    // The record carries no texture but is marked visible, so the check on m_Picture0 shows that
    // visibility comes from the record's flag and not from having a texture.
    const std::vector<TableTextureData> onePicture = {TableTextureData(nullptr, -1, true)};
    const std::vector<TableProgressBarData> bars = {TableProgressBarData(4, 0.75f, true)};
    line.FillFromRecords(&oneText, &oneButton, &onePicture, &bars, nullptr, -1, {});
    EXPECT_TRUE(m_Text10->GetVisible());
    EXPECT_FALSE(m_Text2->GetVisible()) << "no record for the second text field";
    EXPECT_TRUE(m_Picture0->GetVisible());
    EXPECT_FALSE(m_Picture1->GetVisible());
    EXPECT_FALSE(m_Buy->GetVisible()) << "no record for the second button";
    EXPECT_EQ(m_Bar->m_NumSteps, 4);
    EXPECT_FLOAT_EQ(m_Bar->m_Progress, 0.75f);
    EXPECT_TRUE(m_Bar->m_Visible);

    // The table's lines carry no arrays at all: every part hidden, bars at 0 steps.
    line.FillFromRecords(nullptr, nullptr, nullptr, nullptr, nullptr, -1, {});
    // The same line was showing these parts a moment ago, so a null list has to hide them
    // actively; skipping it would leave the old data on display.
    EXPECT_FALSE(m_Text10->GetVisible());
    EXPECT_FALSE(m_Picture0->GetVisible());
    EXPECT_FALSE(m_Another->GetVisible());
    EXPECT_EQ(m_Bar->m_NumSteps, 0);
    EXPECT_FALSE(m_Bar->m_Visible);
}

TEST_F(TableLineTest, TurningOffStopsCameosAndTurningOnDoesNotRestartThem) {
    TableLine& line = BuildLine();
    line.TurnOnOff(true, "");
    // Each entry is a cameo index and a trigger name. Index 0 is the only cameo on this line;
    // index 3 has no cameo behind it and must be passed over without harm.
    const std::vector<TableLineCameoAnimTriggerData> cameos = {{0, "Start"}, {3, "Start"}};
    line.FillFromRecords(nullptr, nullptr, nullptr, nullptr, &cameos, -1, {});
    EXPECT_TRUE(m_Cameo->IsPlaying());
    EXPECT_FALSE(m_NotACameo->IsPlaying());
    FramesFor(0.5);
    line.TurnOnOff(false, "");
    FramesFor(0.5);
    EXPECT_FALSE(m_Cameo->IsPlaying());
    // No records are applied between turning off and on again, so a cameo playing after this could
    // only come from the line replaying its old trigger.
    line.TurnOnOff(true, "");
    FramesFor(0.5);
    EXPECT_FALSE(m_Cameo->IsPlaying());
}

TEST_F(TableLineTest, SetTextDescTurnsEveryHashIntoANewLineAndKeepsANullText) {
    // The conversion happens on construction, so whoever reads TextToSet already sees line breaks.
    // Null must stay null and not become an empty string, since a button record uses it to mean
    // "leave the text alone".
    const TableButtonData::SetTextDesc two(std::string("a#b#c"), 1, true);
    EXPECT_EQ(two.TextToSet, std::optional<std::string>("a\nb\nc"));
    const TableButtonData::SetTextDesc none(std::nullopt, 0, false);
    EXPECT_FALSE(none.TextToSet.has_value());
}

class TableLineCarouselTest : public TableLineFixture {
protected:
    // Scale and position are set before the card wakes, giving every card the same start: scale 1
    // and y 0.5. m_Title and m_Button point at the card built last.
    TableLineCarousel& BuildCard(float worldX) {
        SceneObject& card = LineObject("Card");
        m_Title = &AddTextWidget(card, "Text0", Color(1.0f, 1.0f, 1.0f, 1.0f));
        m_Button = &AddLineButton(card, "Pick", 0.0f, 0.0f);
        card.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        card.GetTransform().SetPosition({worldX, 0.5f, 0.0f});
        return Wake<TableLineCarousel>(card);
    }
    TextureText2D3D* m_Title = nullptr;
    MenuButtonMeshScrollable* m_Button = nullptr;
};

TEST_F(TableLineCarouselTest, CardsShrinkDimAndRiseWithTheirDistanceFromTheCentre) {
    struct Case {
        const char* name;
        float worldX;
        float scale;
        float brightness;
        float y;
    };
    // The centre is x = 1000, and a card pi / 1.4, about 2.244, away from it has k = 1: x is about
    // 1002.244 on one side and 997.756 on the other.
    const float kOne = 1000.0f + std::numbers::pi_v<float> / 1.4f;
    const std::vector<Case> cases = {
        {"at the centre: full size and brightness, 0.25 lower", 1000.0f, 1.0f, 1.0f, 0.25f},
        {"k = 1: shrunk by 0.25 at brightness 0.4", kOne, 0.75f, 0.4f, 0.5f},
        {"k = 1 on the other side", 2000.0f - kOne, 0.75f, 0.4f, 0.5f},
    };
    for (const Case& c : cases) {
        // Filling changes the card's own transform, so each case builds a new one; a reused card
        // would start from the previous case's scale and height.
        TableLineCarousel& card = BuildCard(c.worldX);
        card.FillInGuiLine();
        const Transform& transform = card.GetTransform();
        EXPECT_NEAR(transform.GetLocalScale().x, c.scale, 1e-4f) << c.name;
        EXPECT_NEAR(transform.GetLocalScale().y, c.scale, 1e-4f) << c.name;
        // Only x and y shrink; the depth scale stays at 1.
        EXPECT_NEAR(transform.GetLocalScale().z, 1.0f, 1e-6f) << c.name;
        EXPECT_NEAR(transform.GetPosition().y, c.y, 1e-4f) << c.name;
        EXPECT_NEAR(m_Title->GetBrightness(0), c.brightness, 1e-4f) << c.name;
        // The carousel dims through the default channel, while a record's darken value goes
        // through eTableDisplayer, so the two are read back separately.
        EXPECT_NEAR(m_Button->GetBrightnessFrac(static_cast<int>(EButtonBrightnessChannels::eDefault)), c.brightness,
                    1e-4f)
            << c.name;
    }
}

}  // namespace
}  // namespace zp::test
