// The settings fan-out from its shipped template: the background at once and the three buttons at
// 0.35, 0.55 and 0.75 s, closing only once it is open, quantities on the buttons (a list too short
// for the buttons is refused), and presses by touches on the input queue reported in array order.
#include "hud_aim_fixture.h"

#include "platform/content/ContentError.h"

#include <array>
#include <optional>

namespace zp::test {
namespace {

using EMyStates = MultiButtonSelector::EMyStates;

// Each test loads its own selector through Load() and drives it with frames of d_Step. The helpers
// reach straight into the selector's button array, so an index here means the same button as in
// the template.
class MultiButtonSelectorTest : public HudAimFixture {
protected:
    // A helper that returns a value can't use ASSERT_NE, since that macro returns void. A missing
    // component is therefore recorded as a failure just before the dereference.
    MultiButtonSelector& Load() {
        MultiButtonSelector* selector = LoadTemplate("HudFanOutSettings").GetComponent<MultiButtonSelector>();
        EXPECT_NE(selector, nullptr);
        return *selector;
    }
    // The index is not checked, so callers keep to 0..2. In the shipped template these are
    // ButtonSFXVol, ButtonMusicVol and ButtonExit, as the press test shows.
    static MenuButtonMesh& Button(const MultiButtonSelector& selector, int index) {
        return *selector.m_PowerUpItemButtons[static_cast<std::size_t>(index)].Get();
    }
    // Runs 1.2 s, well past the last button's 0.75 s, so the state has settled on eOn. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void Open(MultiButtonSelector& selector) {
        ASSERT_TRUE(selector.TriggerStart());
        FramesFor(1.2);
        ASSERT_EQ(selector.GetState(), EMyStates::eOn);
    }
    // Touches and lifts at one and the same pixel, 10 below the point PixelOf gives, so the
    // gesture is a press and not a drag. The two frames at the end let the press be handled before
    // the caller reads it.
    void Tap(const MenuButtonMesh& button) {
        const Vector3 pixel = PixelOf(button) + Vector3(0.0f, -10.0f, 0.0f);
        Touch(pixel, true);
        Lift(pixel);
        Frame(2);
    }
};

// Samples the selector after each frame and keeps the first time at which each button is on, then
// compares these times with the expected delays.
TEST_F(MultiButtonSelectorTest, FansOutTheBackgroundAtOnceAndTheButtonsOneAfterAnother) {
    MultiButtonSelector& selector = Load();
    EXPECT_FALSE(selector.IsEnabled()) << "no step while closed";
    ASSERT_TRUE(selector.TriggerStart());
    EXPECT_EQ(selector.GetState(), EMyStates::eComingOn);
    EXPECT_TRUE(selector.m_PowerUpsBG->IsTurnedOn()) << "the background comes at once";
    // The time of the first frame in which each button is on.
    std::array<std::optional<double>, 3> shownAt{};
    std::optional<double> openAt;
    // 40 frames of 1/32 s make 1.25 s, enough to pass the last button at 0.75 s with some room.
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        const double t = frame * d_Step;
        for (int i = 0; i < 3; ++i) {
            // Only the first frame counts: once a time is stored, later frames leave it alone.
            if (!shownAt[static_cast<std::size_t>(i)] && Button(selector, i).IsButtonTurnedOn()) {
                shownAt[static_cast<std::size_t>(i)] = t;
            }
        }
        if (!openAt && selector.GetState() == EMyStates::eOn) {
            openAt = t;
        }
        // Frame 5 is at about 0.16 s, before even the first button at 0.35 s, so the close falls
        // in the middle of the fan-out.
        if (frame == 5) {
            // A close asked for during the fan-out is ignored: the menu stays open.
            selector.TriggerEnd();
            EXPECT_EQ(selector.GetState(), EMyStates::eComingOn);
        }
    }
    const double expected[] = {0.35, 0.55, 0.75};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Asserted first because the next lines dereference the optional, which must hold a value.
        ASSERT_TRUE(shownAt[static_cast<std::size_t>(i)].has_value());
        // Within the frame in which the wait ends.
        EXPECT_GE(*shownAt[static_cast<std::size_t>(i)], expected[i] - 1e-6);
        // A button can only appear on a frame boundary. With 1/32 s frames, 0.35 s is 11.2 frames,
        // so the button shows at frame 12, at 0.375 s, which is below 0.35 + 0.03125. The small
        // slack on the lower bound covers rounding when a delay ends exactly on a frame, as 0.75 s
        // does at frame 24.
        EXPECT_LT(*shownAt[static_cast<std::size_t>(i)], expected[i] + d_Step);
    }
    ASSERT_TRUE(openAt.has_value());
    // The state becomes eOn in the very frame that shows the third button, with no further wait.
    EXPECT_DOUBLE_EQ(*openAt, *shownAt[2]);
    EXPECT_TRUE(selector.m_PowerUpsBG->IsTurnedOn());
}

// Checks the state right after the call, then steps until eOff. The buttons must stay on up to
// that frame and be off in it.
TEST_F(MultiButtonSelectorTest, ClosesTheBackgroundAtOnceAndTheButtonsTogetherATenthLater) {
    MultiButtonSelector& selector = Load();
    Open(selector);
    selector.TriggerEnd();
    EXPECT_EQ(selector.GetState(), EMyStates::eGoingOff);
    EXPECT_FALSE(selector.m_PowerUpsBG->IsTurnedOn());
    // No frame has run since TriggerEnd, so only the background has reacted so far.
    EXPECT_TRUE(Button(selector, 0).IsButtonTurnedOn());
    std::optional<double> offAt;
    // The loop ends at the first eOff frame. The 12 frames, 0.375 s, are only a limit that keeps a
    // selector that never closes from looping for ever.
    for (int frame = 1; frame <= 12 && !offAt; ++frame) {
        Frame();
        if (selector.GetState() == EMyStates::eOff) {
            offAt = frame * d_Step;
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(Button(selector, i).IsButtonTurnedOn()) << i;
            }
        } else {
            // While the state is still eGoingOff the last button must be on, which rules out a
            // staggered close.
            EXPECT_TRUE(Button(selector, 2).IsButtonTurnedOn());
        }
    }
    ASSERT_TRUE(offAt.has_value());
    EXPECT_GE(*offAt, 0.1 - 1e-6);
    // 0.1 s is 3.2 frames, so the close is due at frame 4, at 0.125 s.
    EXPECT_LT(*offAt, 0.1 + d_Step);
    EXPECT_FALSE(selector.IsEnabled());
    // Closed, it opens again.
    EXPECT_TRUE(selector.TriggerStart());
}

// Tries to open in each state other than eOff. The list has the right length for three buttons, so
// a refusal can only come from the state.
TEST_F(MultiButtonSelectorTest, OpeningIsIgnoredUnlessItIsClosed) {
    MultiButtonSelector& selector = Load();
    ASSERT_TRUE(selector.TriggerStart());
    EXPECT_FALSE(selector.TriggerStart({{1, 2, 3}})) << "coming on";
    FramesFor(1.0);
    EXPECT_FALSE(selector.TriggerStart({{1, 2, 3}})) << "on";
    selector.TriggerEnd();
    EXPECT_FALSE(selector.TriggerStart({{1, 2, 3}})) << "going off";
    EXPECT_EQ(selector.GetState(), EMyStates::eGoingOff);
    // The refused calls must not write their quantities either. This relies on the template's own
    // text for the first button not being "1".
    EXPECT_NE(Button(selector, 0).GetText(0), std::optional<std::string>("1")) << "the ignored quantities";
}

TEST_F(MultiButtonSelectorTest, QuantitiesGoToTheButtonsTextsAndAShortListIsRefused) {
    MultiButtonSelector& selector = Load();
    const std::optional<std::string> sceneText = Button(selector, 1).GetText(0);
    // Without a text here the later comparison would hold for two empty optionals and prove
    // nothing.
    ASSERT_TRUE(sceneText.has_value());

    // Fewer entries than buttons: refused whole, nothing read past the list's end.
    EXPECT_FALSE(selector.TriggerStart({{4, 9}}));
    EXPECT_EQ(selector.GetState(), EMyStates::eOff);
    // The short list does have an entry for this button, 9. The unchanged text shows that the
    // length is checked before any text is written.
    EXPECT_EQ(Button(selector, 1).GetText(0), sceneText);

    ASSERT_TRUE(selector.TriggerStart({{4, 9, 12}}));
    EXPECT_EQ(Button(selector, 0).GetText(0), std::optional<std::string>("4"));
    EXPECT_EQ(Button(selector, 1).GetText(0), std::optional<std::string>("9"));
    EXPECT_EQ(Button(selector, 2).GetText(0), std::optional<std::string>("12"));
    // The waits matter: 1.0 s passes the 0.75 s fan-out, so the close is accepted, and 0.5 s
    // passes the 0.1 s close, so the next opening is accepted.
    FramesFor(1.0);
    selector.TriggerEnd();
    FramesFor(0.5);
    // No quantities leaves the texts as they are.
    ASSERT_TRUE(selector.TriggerStart());
    EXPECT_EQ(Button(selector, 1).GetText(0), std::optional<std::string>("9"));
}

TEST_F(MultiButtonSelectorTest, TheQuantityBadgeIsHiddenWhileTheFaceShows) {
    MultiButtonSelector& selector = Load();
    Open(selector);
    for (int i = 0; i < 3; ++i) {
        const MenuButtonMesh& button = Button(selector, i);
        SCOPED_TRACE(button.GetName());
        // Entry 0 of both lists is the quantity badge, and its override hides it while the button
        // is on. Entry 1 of the textures is the face, which stays drawn.
        EXPECT_EQ(button.GetTextureInfos().at(0).m_VisibilityOverride, ButtonVisibilityOverrides::eInvisibleWhenOn);
        EXPECT_EQ(button.GetTextInfos().at(0).m_VisibilityOverride, ButtonVisibilityOverrides::eInvisibleWhenOn);
        EXPECT_FALSE(button.GetTextureInfos().at(0).m_MeshRenderer->IsEnabled());
        EXPECT_TRUE(button.GetTextureInfos().at(1).m_MeshRenderer->IsEnabled());
    }
}

// Leaves two presses unread at the same time, in the reverse of array order, to tell array order
// from press order.
TEST_F(MultiButtonSelectorTest, PressesAreReportedOnceEachInTheButtonsOrder) {
    MultiButtonSelector& selector = Load();
    Open(selector);
    EXPECT_EQ(selector.GetNameOfButtonPressed(), std::nullopt);
    // Exit pressed first, then the effects volume, neither read in between.
    Tap(Button(selector, 2));
    Tap(Button(selector, 0));
    // Button 0 was pressed second but is reported first. Each call hands out one press and clears
    // it, so the third call finds nothing.
    EXPECT_EQ(selector.GetNameOfButtonPressed(), std::optional<std::string>("ButtonSFXVol"));
    EXPECT_EQ(selector.GetNameOfButtonPressed(), std::optional<std::string>("ButtonExit"));
    EXPECT_EQ(selector.GetNameOfButtonPressed(), std::nullopt);
    // A press made after the earlier ones were read is still reported, so reading does not stop
    // the selector from taking new presses.
    Tap(Button(selector, 1));
    EXPECT_EQ(selector.GetNameOfButtonPressed(), std::optional<std::string>("ButtonMusicVol"));
}

// Builds a small template whose references name existing children and components, so that the
// number of buttons is what the loader has to object to.
TEST_F(MultiButtonSelectorTest, AFanOutWithFewerThanThreeButtonsIsAContentError) {
    const char* json = R"({"format": "zp-template/1", "object": {"name": "FanOut",
      "components": [{"type": "MultiButtonSelector", "m_PowerUpsBG": ".#TextureText2D3D",
                      "m_PowerUpItemButtons": ["./A#MenuButtonMesh", "./B#MenuButtonMesh"]},
                     {"type": "TextureText2D3D"}],
      "children": [{"name": "A", "components": [{"type": "BoxCollider"}, {"type": "MenuButtonMesh"}]},
                   {"name": "B", "components": [{"type": "BoxCollider"}, {"type": "MenuButtonMesh"}]}]}})";
    try {
        BuildTemplateText(json);
        // Reached only if no exception was thrown, so a loader that accepts two buttons fails the
        // test.
        FAIL() << "the file loaded";
    } catch (const ContentError& error) {
        // The error must name the field at fault and give the required minimum, so that whoever
        // edits the template can find the mistake.
        EXPECT_NE(error.GetJsonPath().find("m_PowerUpItemButtons"), std::string::npos) << error.GetJsonPath();
        EXPECT_NE(error.GetReason().find("at least 3"), std::string::npos) << error.GetReason();
    }
}

}  // namespace
}  // namespace zp::test
