// The shot input's buttons as a person meets them: taps are touch events on the platform's input
// queue at the screen point where the display's camera shows the button, read by the real
// buttons of the shipped templates; the layouts are checked on those buttons.
#include "presentation/hud/hud_buttons_fixture.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zp::test {
namespace {

// Each test starts from a display that Build() has already made, so a body begins by setting up a
// shot or by tapping. The helpers read text, colour and fill from the button bound to a widget
// rather than from the widget's own state, so a change that stops at the widget and does not reach
// its button fails the test.
class HudButtonsTest : public HudButtonsFixture {
protected:
    void SetUp() override { Build(); }

    MenuButtonMesh& Real(HudWidget& widget) {
        MenuButtonMesh* button = widget.GetButton();
        EXPECT_NE(button, nullptr) << widget.GetName();
        return *button;
    }
    // The first material of one of a button's pictures.
    std::shared_ptr<Material> PictureMaterial(HudWidget& widget, int texture) {
        // A picture without materials gives a null pointer. Callers dereference the result at
        // once, so the index must name a picture that has a material in that button's template.
        const std::vector<std::shared_ptr<Material>> materials = Real(widget).GetTextureMaterials(texture);
        return materials.empty() ? nullptr : materials.front();
    }
    std::string ShownText(HudWidget& widget, int text = 0) { return Real(widget).GetText(text).value_or("<none>"); }
    // The power is read back from the "_FillFrac" value on the material of the shoot button's
    // picture 1, so the power tests compare the struck power with what is drawn.
    float ShownFill() { return PictureMaterial(m_Hud->GetShootButton(), 1)->GetFloat("_FillFrac"); }
};

// --- The shoot button ---

TEST_F(HudButtonsTest, EveryShotInputButtonIsBoundToItsTemplateAndTheCameraTakesTouches) {
    for (HudWidget* widget : {&m_Hud->GetShootButton(), &m_Hud->GetChalkButton(), &m_Hud->GetViewToggleButton(),
                              &m_Hud->GetPushButton(), &m_Hud->GetHandControlBackButton(),
                              &m_Hud->GetSettingsButton()}) {
        EXPECT_NE(widget->GetButton(), nullptr) << widget->GetName();
    }
    // The marker is checked through its texture text and is left out of the loop above, because it
    // has no press of its own to bind.
    EXPECT_NE(m_Hud->GetShootButtonMarker().GetTextureText(), nullptr);
    EXPECT_EQ(m_Hud->GetHudCamera(), m_HudCamera);
    bool registered = false;
    for (const TouchScreen::TouchCamera& camera : Engine::ms_TouchScreen->GetTouchCameras()) {
        if (camera.TheCamera.Get() == m_HudCamera) {
            // The camera's list must hold exactly one mask with the single bit of the display's
            // layer set. An extra mask, or one with more bits, leaves the flag false, and if the
            // camera is listed twice the later entry decides.
            registered = camera.LayerMasks == std::vector<std::int32_t>{1 << Hud::d_HudLayer};
        }
    }
    EXPECT_TRUE(registered);
    // The decorations come on with the display and go with it.
    const std::vector<TextureText2D3D*> alwaysOn = m_Hud->GetAlwaysOnTexts();
    // Without this check an empty list would let both loops below pass without testing a single
    // decoration.
    ASSERT_FALSE(alwaysOn.empty());
    for (TextureText2D3D* text : alwaysOn) {
        EXPECT_TRUE(text->IsTurnedOn());
    }
    m_Hud->TurnOnOffManually(false);
    for (TextureText2D3D* text : alwaysOn) {
        EXPECT_FALSE(text->IsTurnedOn());
    }
}

TEST_F(HudButtonsTest, TheFirstTapTakesItsPlaceOnTheBallAndStartsThePowerBar) {
    SetUpPersonsShot();
    ASSERT_TRUE(Showing(m_Hud->GetShootButton()));
    // Counting from here makes the later check mean exactly one new press sound, whatever the
    // set-up has already played.
    const int soundsBefore = NumPressSounds();
    TapButton(m_Hud->GetShootButton(), 0.75f, 0.6f);
    EXPECT_EQ(m_Hud->GetState(), MyStates::ePowerBarRunning);
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("PowerBarRunning"), "True");
    // The tap travels as a screen point and is turned back into a fraction of the face, so the
    // comparison allows 0.01 instead of asking for equality.
    EXPECT_NEAR(m_Hud->GetCueBallMarkerXFrac(), 0.75f, 0.01f);
    EXPECT_NEAR(m_Hud->GetCueBallMarkerYFrac(), 0.6f, 0.01f);
    EXPECT_EQ(NumPressSounds(), soundsBefore + 1);
    // The marker is drawn over the face where the tip will strike.
    const Vector3 button = m_Hud->GetShootButton().GetBoundObject()->GetTransform().GetPosition();
    const Vector3 marker = m_Hud->GetShootButtonMarker().GetBoundObject()->GetTransform().GetPosition();
    const float aspect = Engine::GetAspectRatioActual();
    // The tap's offset from the centre, in radii, is (0.75 - 0.5) * 2 = 0.5 across and (0.6 - 0.5)
    // * 2 = 0.2 up. The other factors turn the radius from a screen fraction into world units, and
    // they differ between the two axes.
    EXPECT_NEAR(marker.x, button.x + 2.0f * 0.5f * Hud::d_ShootButtonRadiusXAsScreenFrac * aspect, 0.01f);
    EXPECT_NEAR(marker.y, button.y + 2.0f * 0.2f * Hud::d_ShootButtonRadiusYAsScreenFrac *
                                         Engine::GetAspectRatioAdjustmentFrac(), 0.01f);
    EXPECT_TRUE(m_Hud->GetShootButtonMarker().GetTextureText()->GetVisible());
}

struct TapCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<Vector2> points;  // blocking balls: (lateral offset, distance behind) in feet
    float cushionFrac;
    float xFrac;
    // Grows upward from the bottom of the face: with the cushion line at 0.5, a tap at 0.25 is
    // refused and one at 0.75 is accepted.
    float yFrac;
    bool accepted;
};

// The base fixture already brings in ::testing::Test, so only the parameter interface is added.
// Deriving from TestWithParam as well would give the class a second Test base.
class HudShootButtonTapTest : public HudButtonsTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(HudShootButtonTapTest, ATapIsRefusedNearABlockingBallAndBelowTheCushionLine) {
    const TapCase& c = GetParam();
    SetUpPersonsShot();
    // The points and the line are set after the shot's set-up and before the tap, so the tap is
    // judged against this case's values.
    m_Hud->SetCueingInterferencePoints(c.points, c.cushionFrac);
    TapButton(m_Hud->GetShootButton(), c.xFrac, c.yFrac);
    EXPECT_EQ(m_Hud->GetState(), c.accepted ? MyStates::ePowerBarRunning : MyStates::ePlayerPlaying);
    // A refused tap still moves the marker to where it struck.
    EXPECT_NEAR(m_Hud->GetCueBallMarkerYFrac(), c.yFrac, 0.01f);
    // The face shows what refuses the tap: the points and the line on its own material.
    const std::shared_ptr<Material> face = PictureMaterial(m_Hud->GetShootButton(), 0);
    // Both sides are booleans, so this works in both directions: a case with a ball must give the
    // first point a positive x, and a case without one must not.
    EXPECT_EQ(face->GetVector("_ObjectBallPoint1").x > 0.0f, !c.points.empty());
    // The expected value comes from the display and not from the case, so this checks that the
    // material and the display agree on the line, not that the line equals cushionFrac.
    EXPECT_FLOAT_EQ(face->GetFloat("_DarkenScreenYFrac"), m_Hud->GetCushionDarkenLine());
}

INSTANTIATE_TEST_SUITE_P(
    Taps, HudShootButtonTapTest,
    ::testing::Values(TapCase{"FreeFace", {}, 0.0f, 0.3f, 0.3f, true},
                      // A ball 0.2 ft straight behind: its shadow lies just below the face's centre.
                      TapCase{"OnTheShadow", {{0.0f, 0.2f}}, 0.0f, 0.5f, 0.5f, false},
                      TapCase{"AboveTheShadow", {{0.0f, 0.2f}}, 0.0f, 0.5f, 0.97f, true},
                      // The cushion hides the lower half.
                      TapCase{"BelowTheLine", {}, 0.5f, 0.5f, 0.25f, false},
                      TapCase{"AboveTheLine", {}, 0.5f, 0.5f, 0.75f, true}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(HudButtonsTest, TheSecondTapStrikesWithThePowerTheBarShows) {
    SetUpPersonsShot();
    TapButton(m_Hud->GetShootButton());
    ASSERT_EQ(m_Hud->GetState(), MyStates::ePowerBarRunning);
    // Lets the bar climb for half a second first, so the strike is taken from a bar that is
    // already moving.
    FramesFor(0.5);
    const float fillAtTouch = ShownFill();
    const Vector3 pixel = PixelOnButton(m_Hud->GetShootButton());
    // Press and release go in separate steps. The fill was read before either, so the power
    // finally taken may lie a little above fillAtTouch.
    Step({Down(0, pixel.x, pixel.y)});
    // The display takes the press in its next step, one step of the climb later.
    Step({Up(0, pixel.x, pixel.y)});
    ASSERT_EQ(m_Hud->GetState(), MyStates::eCueHittingCueball);
    const float fillTaken = ShownFill();
    EXPECT_GT(fillTaken, fillAtTouch);
    // The bound is two steps of climbing at 0.8 of the bar per second, plus a rounding margin.
    // With a step of 1/60 s that would be about 0.027.
    EXPECT_LE(fillTaken - fillAtTouch, 2.0f * 0.8f * static_cast<float>(d_Step) + 1e-5f);
    const std::optional<std::string> hit = StepUntilPosted("CueBallHit", 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->substr(0, 5), "True:");
    // The power starts right after the five characters of "True:", so "True:0.4" would read as
    // 0.4. It must match the fill that was frozen when the press was taken.
    EXPECT_NEAR(std::stof(hit->substr(5)), fillTaken, 1e-5f);
    // The fill stays at the struck power through the strike.
    EXPECT_FLOAT_EQ(ShownFill(), fillTaken);
}

TEST_F(HudButtonsTest, TheShootButtonTakesNoTapWhileGreyedOut) {
    SetUpPersonsShot(EHudMode::eHud_User_PlanView);
    // The plan view layout hides this button, so it is forced visible here. The refused tap is
    // then down to the greyed-out state and not to the button being hidden.
    m_Hud->GetShootButton().SetVisible(true);
    FramesFor(0.5);
    EXPECT_FALSE(Real(m_Hud->GetShootButton()).GetClickableState());
    EXPECT_TRUE(Real(m_Hud->GetShootButton()).GetGreyedOutFlag());
    TapButton(m_Hud->GetShootButton());
    EXPECT_EQ(m_Hud->GetState(), MyStates::ePlayerPlaying);
}

TEST_F(HudButtonsTest, AScriptedPressGoesThroughTheRealButton) {
    SetUpPersonsShot();
    const int soundsBefore = NumPressSounds();
    ASSERT_TRUE(m_Hud->PressButton(Hud::EButtons::eShoot, 0.3f, 0.7f));
    // The effects of the press are checked only after this step, in which the display takes it.
    Step();
    EXPECT_EQ(m_Hud->GetState(), MyStates::ePowerBarRunning);
    // A scripted press carries its fractions directly, without passing through a screen point, so
    // they are compared as equal floats and not within 0.01 as for a tap.
    EXPECT_FLOAT_EQ(m_Hud->GetCueBallMarkerXFrac(), 0.3f);
    EXPECT_FLOAT_EQ(m_Hud->GetCueBallMarkerYFrac(), 0.7f);
    EXPECT_EQ(NumPressSounds(), soundsBefore + 1);
    // A hidden button takes no scripted press either.
    EXPECT_FALSE(m_Hud->PressButton(Hud::EButtons::eHandControlBack));
}

// --- Chalk, view toggle, push-out, settings ---

TEST_F(HudButtonsTest, TheChalkButtonTakesAFreeChalkAndEndsChalkModeWithItsAnimation) {
    // The aim result that requires chalk is what puts the display into chalk mode, and the rest of
    // the test depends on that mode being active.
    SetUpPersonsShot(EHudMode::eHud_User_Shooting, GameAI::EAutoAimTypes::eSuccessRequiresChalk);
    ASSERT_TRUE(Showing(m_Hud->GetChalkButton()));
    ASSERT_TRUE(m_Hud->IsChalkModeActive());
    EXPECT_EQ(ShownText(m_Hud->GetChalkButton()), "2");
    TapButton(m_Hud->GetChalkButton());
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("ChalkButton"), "Free");
    EXPECT_EQ(m_Hud->GetNumSilverChalks(), 1);
    EXPECT_EQ(ShownText(m_Hud->GetChalkButton()), "1");
    EXPECT_FALSE(Real(m_Hud->GetChalkButton()).GetClickableState());
    // Unclickable and greyed out are separate states: the used chalk button refuses taps while
    // keeping its normal look.
    EXPECT_FALSE(Real(m_Hud->GetChalkButton()).GetGreyedOutFlag());
    // Chalk mode lasts while "ClickedOn" plays and ends when its layer is back at rest.
    EXPECT_TRUE(m_Hud->IsChalkModeActive());
    FramesFor(1.0);
    EXPECT_FALSE(m_Hud->IsChalkModeActive());
    // A second tap on the unclickable button takes nothing.
    TapButton(m_Hud->GetChalkButton());
    // The "Free" from the first tap was read above, so an empty answer here shows that the second
    // tap posted nothing new.
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("ChalkButton"), std::nullopt);
    EXPECT_EQ(m_Hud->GetNumSilverChalks(), 1);
}

TEST_F(HudButtonsTest, TheViewToggleAsksForTheOtherViewAndShowsTheViewItIsIn) {
    SetUpPersonsShot();
    // The picture is found by its child name, so renaming "Texture0" in the template breaks this
    // test. The pointer is kept over the layout change below, because the same MeshFilter must
    // swap its mesh from "Quad" to "Cube".
    const MeshFilter* picture =
        m_Hud->GetViewToggleButton().GetBoundObject()->GetTransform().Find("Texture0")->GetSceneObject().GetComponent<MeshFilter>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSharedMesh()->GetName(), "Quad");
    TapButton(m_Hud->GetViewToggleButton());
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("ViewToggle"), "Pressed");
    // The tap is only checked for the request it posts. The test then sets the other layout
    // itself, taking the match controller's part.
    m_Hud->SetHudMode(EHudMode::eHud_User_PlanView);
    FramesFor(0.5);
    EXPECT_EQ(picture->GetSharedMesh()->GetName(), "Cube");
    TapButton(m_Hud->GetViewToggleButton());
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("ViewToggle"), "Pressed");
}

TEST_F(HudButtonsTest, ThePushButtonCallsAndCancelsThePushOut) {
    SetUpPersonsShot(EHudMode::eHud_User_Shooting, GameAI::EAutoAimTypes::eSuccess, true);
    HudWidget& push = m_Hud->GetPushButton();
    ASSERT_TRUE(Showing(push));
    EXPECT_EQ(ShownText(push), "Call Push");
    const Color venue = d_VenueHudBG;
    // Looks the material up again on each call, because calling the push swaps in another
    // material. One fetched before the tap would go on showing the old colour.
    auto plate = [this, &push] { return PictureMaterial(push, 0)->m_Color; };
    EXPECT_NEAR(plate().r, venue.r, 1e-4f);
    TapButton(push);
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("PushShotStatus"), "On");
    EXPECT_EQ(ShownText(push), "Cancel PUSH");
    // The called look is entry 0 of the button's material table.
    EXPECT_EQ(PictureMaterial(push, 0)->GetName(), "PushCalled");
    TapButton(push);
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("PushShotStatus"), "Off");
    EXPECT_EQ(ShownText(push), "Call Push");
    // Cancelling must bring back the venue's colour as well as the wording, so the swap away from
    // "PushCalled" may not lose the tint.
    EXPECT_NEAR(plate().r, venue.r, 1e-4f);
    EXPECT_NEAR(plate().g, venue.g, 1e-4f);
}

TEST_F(HudButtonsTest, TheSettingsButtonOpensTheFanOutAndASecondTapClosesIt) {
    SetUpPersonsShot();
    MultiButtonSelector* fanOut = m_Hud->GetSettingsSelector();
    ASSERT_NE(fanOut, nullptr);
    TapButton(m_Hud->GetSettingsButton());
    EXPECT_TRUE(m_Hud->IsSettingsFanOutOpen());
    // The open flag changes with the tap, but the selector's own state is read only after its
    // opening has had 1.5 seconds to finish. Closing is checked the same way below.
    FramesFor(1.5);
    EXPECT_EQ(fanOut->GetState(), MultiButtonSelector::EMyStates::eOn);
    TapButton(m_Hud->GetSettingsButton());
    EXPECT_FALSE(m_Hud->IsSettingsFanOutOpen());
    FramesFor(1.5);
    EXPECT_EQ(fanOut->GetState(), MultiButtonSelector::EMyStates::eOff);
    // Opening and closing the fan-out is the display's own affair, so nothing may be posted until
    // one of its buttons is chosen.
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("SettingsButtonPressed"), std::nullopt);
}

TEST_F(HudButtonsTest, TheVenueColoursReachTheButtonsPlates) {
    // No shot or layout is set up in this test: the colours must already be on the materials once
    // Build() has run, including those of buttons that are still hidden.
    const Color venue = d_VenueHudBG;
    const struct {
        HudWidget* widget;
        // Which picture is the plate depends on the template: picture 1 on the settings and view
        // toggle buttons, picture 0 on the chalk, push and hand control back buttons.
        int texture;
    } plates[] = {{&m_Hud->GetChalkButton(), 0},        {&m_Hud->GetSettingsButton(), 1},
                  {&m_Hud->GetViewToggleButton(), 1},   {&m_Hud->GetPushButton(), 0},
                  {&m_Hud->GetHandControlBackButton(), 0}};
    for (const auto& plate : plates) {
        const Color colour = PictureMaterial(*plate.widget, plate.texture)->m_Color;
        EXPECT_NEAR(colour.r, venue.r, 1e-4f) << plate.widget->GetName();
        EXPECT_NEAR(colour.b, venue.b, 1e-4f) << plate.widget->GetName();
    }
    const Color chalkTop = d_VenueChalkTop;
    // The chalk button's picture 4 takes its own venue colour, separate from the plate checked in
    // the loop.
    EXPECT_NEAR(PictureMaterial(m_Hud->GetChalkButton(), 4)->m_Color.g, chalkTop.g, 1e-4f);
}

// --- Layouts on the real buttons ---

struct LayoutRow {
    Hud::EHudMode mode;
    bool shoot;
    bool toggle;
    bool chalk;
};

// The rows run one after another on the same display, so each one also tests the change from the
// layout before it. Reordering them changes which transitions are covered.
TEST_F(HudButtonsTest, EachLayoutShowsItsButtons) {
    const LayoutRow rows[] = {
        {EHudMode::eHud_User_Shooting, true, true, true},
        {EHudMode::eHud_User_PlanView, false, true, true},
        {EHudMode::eHud_User_AISnookerEscape_Shooting, true, true, false},
        {EHudMode::eHud_AI_PreShot, false, false, false},
        {EHudMode::eHud_AI_Shooting, false, false, false},
        {EHudMode::eHud_Remote_PreShot, false, true, false},
        {EHudMode::eHud_VirtualRemote_PreShot_PlanView, false, true, false},
        {EHudMode::eHud_Remote_ViewingShot, false, false, false},
        {EHudMode::eHud_Common_ViewingShot, false, false, false},
        {EHudMode::eHud_Common_CameraAnimationSequence, false, false, false},
    };
    SetUpPersonsShot();
    for (const LayoutRow& row : rows) {
        m_Hud->SetHudMode(row.mode);
        // Gives the buttons time to finish appearing or disappearing before their real state is
        // read.
        FramesFor(0.5);
        const int mode = static_cast<int>(row.mode);
        EXPECT_EQ(Showing(m_Hud->GetShootButton()), row.shoot) << mode;
        EXPECT_EQ(Showing(m_Hud->GetViewToggleButton()), row.toggle) << mode;
        EXPECT_EQ(Showing(m_Hud->GetChalkButton()), row.chalk) << mode;
        // A hidden button is unclickable too; the view toggle takes taps wherever it shows.
        if (!row.toggle) {
            EXPECT_FALSE(Real(m_Hud->GetViewToggleButton()).GetClickableState()) << mode;
        } else {
            EXPECT_TRUE(Real(m_Hud->GetViewToggleButton()).GetClickableState()) << mode;
        }
        // Nothing is claimed for a row that shows the shoot button, because it can be on screen
        // and still refuse taps, as the greyed-out test shows.
        if (!row.shoot) {
            EXPECT_FALSE(Real(m_Hud->GetShootButton()).GetClickableState()) << mode;
        }
    }
    // Only the shooting layout takes a shot.
    m_Hud->SetHudMode(EHudMode::eHud_User_Shooting);
    FramesFor(0.5);
    EXPECT_TRUE(Real(m_Hud->GetShootButton()).GetClickableState());
    // A value past the layouts changes no button.
    m_Hud->SetHudMode(static_cast<EHudMode>(17));
    FramesFor(0.5);
    EXPECT_TRUE(Showing(m_Hud->GetShootButton()));
    EXPECT_TRUE(Showing(m_Hud->GetViewToggleButton()));
}

TEST_F(HudButtonsTest, TurningTheDisplayOnLeavesEveryButtonHiddenUntilALayout) {
    m_Hud->TurnOnOffManually(false);
    m_Hud->TurnOnOffManually(true);
    FramesFor(0.5);
    for (HudWidget* widget : {&m_Hud->GetShootButton(), &m_Hud->GetChalkButton(), &m_Hud->GetViewToggleButton(),
                              &m_Hud->GetPushButton(), &m_Hud->GetHandControlBackButton()}) {
        EXPECT_FALSE(Showing(*widget)) << widget->GetName();
    }
    // The settings button is the exception: it shows without a layout, which is why the list above
    // leaves it out.
    EXPECT_TRUE(Showing(m_Hud->GetSettingsButton()));
}

// --- Chalk boosts through the chalk button ---

class HudButtonsChalkBoostTest : public HudButtonsFixture {
protected:
    // No free chalk on a shot that needs it: the chalk tapped, and the person's answer "apply".
    void TapChalkAndApply() {
        // This class derives from the plain fixture, so nothing is built before this call and a
        // test can fill the wallet first. The {0} gives the person no free chalks, which makes the
        // tap ask about a boost instead of using one.
        Build(true, {0});
        SetUpPersonsShot(EHudMode::eHud_User_Shooting, GameAI::EAutoAimTypes::eSuccessRequiresChalk);
        ASSERT_TRUE(Showing(m_Hud->GetChalkButton()));
        TapButton(m_Hud->GetChalkButton());
        ASSERT_EQ(m_Hud->GetCommunicationDataOneShot("ChalkBoost"), "Ask");
        ASSERT_EQ(m_Hud->GetState(), MyStates::eChalkBoost_WaitingForReplyFromApplyQuestion);
        // Stands in for the person's answer to the question. The display goes back to playing in
        // the step that follows.
        m_Hud->EndWait("ChalkBoost_Apply");
        Step();
        ASSERT_EQ(m_Hud->GetState(), MyStates::ePlayerPlaying);
    }
};

TEST_F(HudButtonsChalkBoostTest, AWalletWithoutABoostGivesNoChalks) {
    TapChalkAndApply();
    EXPECT_EQ(m_Hud->GetBonusChalksToBeApplied(), 0);
    // Waits the full two seconds, so the empty result means that no chalks were announced in that
    // time and not merely that they were late by a step.
    EXPECT_EQ(StepUntilPosted("BonusChalks_ChalkBoost", 2.0f), std::nullopt);
    EXPECT_EQ(m_Hud->GetNumSilverChalks(), 0);
}

TEST_F(HudButtonsChalkBoostTest, ABoostFromTheWalletLandsFiveChalksOnTheButton) {
    // Must come before the helper, which builds the display and then spends the boost.
    m_Wallet.ChalkBoostsAdd(1);
    TapChalkAndApply();
    EXPECT_EQ(m_Wallet.ChalkBoostsGetNum(), 0);
    EXPECT_EQ(StepUntilPosted("BonusChalks_ChalkBoost", 2.0f), "5");
    // If the chalks land at the pace of the start-of-match bonus, 0.5 s and then 0.8 s apart, the
    // fifth comes after 0.5 + 4 * 0.8 = 3.7 s, inside this wait.
    FramesFor(5.0);
    EXPECT_EQ(m_Hud->GetNumSilverChalks(), 5);
    EXPECT_EQ(m_Hud->GetChalkButton().GetButton()->GetText(0), "5");
}

}  // namespace
}  // namespace zp::test
