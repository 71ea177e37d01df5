// The main panel on its shipped template, driven as the front-end controller drives it: the
// highlight rings counted so that overlapping ones end together, the feature switches guarding the
// shop and trophy buttons, the unseen-trophies badge asked for until its count comes, the
// breadcrumb's back button, the counters following the wallet through purchases and grants with
// their caps, pausing, and the four buttons pressed by real mouse clicks through the platform's
// input queue.
#include "frontend_screens/panel/panel_fixture.h"

#include "input/TouchScreen.h"
#include "screens/backgrounds/MovingBG1.h"
#include "screens/framework/MenuScreen.h"
#include "ui/effects/AnimatorControllerSimple.h"

#include <algorithm>
#include <set>

namespace zp::test {
namespace {

// Each test works on its own fresh copy of the panel template, over a wallet that starts with 500
// coins, 3 tickets and 7 chalk boosts, and with every feature switch on. A test changes switches
// or amounts, turns the panel on, lets fixed-step frames run, then calls the panel and checks the
// child widgets directly as well as the panel's answers. What should take effect during turning on
// must be set before TurnOnAndSettle. Animations, badge requests and clicks move on only while
// frames run, so a check placed right after a call sees the state before any of them.
class MainPanelTest : public PanelFixture {
protected:
    MenuButtonMesh& Button(const std::string& name) { return Find<MenuButtonMesh>("TopBar/" + name); }
    MenuButtonNewMarker& TrophyBadge() { return Find<MenuButtonNewMarker>("TopBar/ButtonTrophyCabinet/NewMarker"); }
    static std::string TextOf(const Handle<TextureText2D3D>& text) {
        return text.Get() != nullptr ? text.Get()->GetText().value_or("") : std::string("<none>");
    }
};

// ---- Creation and turning on ----

TEST_F(MainPanelTest, CreatedOffWithItsButtonsFoundInItsOwnScreen) {
    EXPECT_FALSE(m_Panel->IsEnabled()) << "no per-frame step until turned on";
    EXPECT_EQ(m_Panel->GetScreenView(), m_PanelObject->GetComponent<MenuScreen>());
    // Addresses are compared, not names, so a button of the same name outside this copy of the
    // panel would fail.
    EXPECT_EQ(m_Panel->GetBackButton(), &Button("ButtonBack"));
    EXPECT_EQ(m_Panel->GetSettingsButton(), &Button("ButtonSettings"));
    EXPECT_EQ(m_Panel->GetShopButton(), &Button("ButtonShop"));
    EXPECT_EQ(m_Panel->GetTrophyCabinetButton(), &Button("ButtonTrophyCabinet"));
    EXPECT_EQ(m_Panel->GetHilightRingCnt(), 0);
}

TEST_F(MainPanelTest, TurningOnSwitchesTheCountersByTheFeatureSwitchesAndRegistersTheCameras) {
    // Cleared before turning on because the fixture has set it to true; the ticket counter must
    // then end up both disabled and off, while the other counters come on.
    Engine::ms_TicketsActive = false;
    TurnOnAndSettle();
    EXPECT_TRUE(m_Panel->IsEnabled());
    EXPECT_TRUE(Coins().IsOn());
    EXPECT_EQ(Coins().GetNumCoins(), 500) << "the wallet's coins at once";
    EXPECT_FALSE(Tickets().IsEnabled());
    EXPECT_FALSE(Tickets().IsOn()) << "tickets are switched off";
    EXPECT_TRUE(ChalkBoosts().IsOn());
    EXPECT_TRUE(XP().IsOn());
    EXPECT_TRUE(Button("ButtonBack").IsButtonTurnedOn());
    EXPECT_TRUE(PanelCamera().IsEnabled());
    const auto& cameras = Engine::ms_TouchScreen->GetTouchCameras();
    // The list may hold other cameras too, so the test looks for this camera by address and does
    // not rely on its place.
    const bool registered = std::any_of(cameras.begin(), cameras.end(), [this](const auto& entry) {
        return entry.TheCamera.Get() == &PanelCamera();
    });
    EXPECT_TRUE(registered) << "the panel's camera takes touches";

    m_Panel->TurnOn(false);
    // Turning off gets the same 0.6 s of frames that TurnOnAndSettle gives to turning on before
    // the widgets' state is read.
    FramesFor(0.6);
    EXPECT_FALSE(m_Panel->IsEnabled());
    EXPECT_FALSE(Coins().IsOn());
    EXPECT_FALSE(Button("ButtonBack").IsButtonTurnedOn());
}

// ---- Highlight ring ----

TEST_F(MainPanelTest, TwoOverlappingRingsKeepTheRingOnUntilBothHaveEnded) {
    TurnOnAndSettle();
    const Vector3 coins = Coins().GetPosition();
    m_Panel->TriggerHighlightRing(coins);
    EXPECT_TRUE(HighlightRing().IsTurnedOn());
    EXPECT_EQ(HighlightRing().GetTransform().GetPosition(), coins);
    FramesFor(0.4);  // the first is half way through
    m_Panel->TriggerHighlightRing(m_Panel->XPGetPosition());
    EXPECT_EQ(m_Panel->GetHilightRingCnt(), 2);
    // The first ring's time runs out: the ring stays, the second is still going.
    FramesFor(0.6);
    // The first ring is now 1.0 s old (0.4 + 0.6) and the second 0.6 s. The count is only required
    // to be above zero, so the check holds whether or not the first has already been taken off.
    EXPECT_TRUE(HighlightRing().IsTurnedOn());
    EXPECT_GT(m_Panel->GetHilightRingCnt(), 0);
    FramesFor(1.5);
    EXPECT_EQ(m_Panel->GetHilightRingCnt(), 0);
    EXPECT_FALSE(HighlightRing().IsTurnedOn()) << "both ended together";

    // A ring started again afterwards runs and ends on its own.
    m_Panel->TriggerHighlightRing(coins);
    // A count of exactly 1 shows that the earlier overlap left nothing behind; a leftover would
    // keep the ring on after this one ends.
    EXPECT_EQ(m_Panel->GetHilightRingCnt(), 1);
    FramesFor(2.0);
    EXPECT_EQ(m_Panel->GetHilightRingCnt(), 0);
    EXPECT_FALSE(HighlightRing().IsTurnedOn());
}

TEST_F(MainPanelTest, TheChalkBoostRingPlaysTheCounterIncreaseWhenItEnds) {
    TurnOnAndSettle();
    AnimatorControllerSimple* counter = ChalkBoosts().GetAnimatorController();
    ASSERT_NE(counter, nullptr);
    // The boosts go straight into the wallet, 7 + 5 = 12, without telling the counter, so the text
    // can change only through the ring's end.
    Wallet().ChalkBoostsAdd(5);
    m_Panel->TriggerHighlightRing_ChalkBoosts(m_Panel->ChalkBoostsGetPosition());
    // A plain ring overlapping it must not lose the chalk boosts' increase.
    FramesFor(0.2);
    m_Panel->TriggerHighlightRing(Coins().GetPosition());
    EXPECT_EQ(counter->GetTriggersSet().count(HudChalkBoosts::d_TriggerAdded), 0u) << "not before the end";
    // The wallet already holds 12 here, yet the counter must still show the old 7 while the ring
    // runs.
    EXPECT_EQ(TextOf(ChalkBoosts().m_NumChalkBoostsTextTT), "7");
    FramesFor(2.5);
    EXPECT_EQ(m_Panel->GetHilightRingCnt(), 0);
    EXPECT_EQ(counter->GetTriggersSet().count(HudChalkBoosts::d_TriggerAdded), 1u);
    EXPECT_EQ(TextOf(ChalkBoosts().m_NumChalkBoostsTextTT), "12");
}

// ---- Feature switches and buttons ----

TEST_F(MainPanelTest, WithTheShopSwitchedOffTheShopButtonIsLeftAloneAndNeverEnabled) {
    Engine::ms_ShopActive = false;
    TurnOnAndSettle();
    MenuButtonMesh& shop = Button("ButtonShop");
    // The button has to be clickable to begin with, or the "not touched" check below would prove
    // nothing.
    ASSERT_TRUE(shop.GetClickableState());
    m_Panel->ButtonShopEnable(false);
    EXPECT_TRUE(shop.GetClickableState()) << "not touched";
    EXPECT_FALSE(shop.GetGreyedOutFlag());
    // With the switch off the answer is false even though the button itself is still clickable.
    EXPECT_FALSE(m_Panel->ButtonShopIsEnabled());
    m_Panel->Pause("Popup", true);
    EXPECT_FALSE(shop.IsPaused()) << "not paused either";

    // The switch is flipped while the panel is on and the very next call must follow it, so the
    // panel may not keep a copy from turning on. The "Popup" pause is still held here and must not
    // make the button count as disabled.
    Engine::ms_ShopActive = true;
    EXPECT_TRUE(m_Panel->ButtonShopIsEnabled());
    m_Panel->ButtonShopEnable(false);
    EXPECT_FALSE(shop.GetClickableState());
    EXPECT_TRUE(shop.GetGreyedOutFlag());
    EXPECT_FALSE(m_Panel->ButtonShopIsEnabled());
    m_Panel->ButtonShopEnable(true);
    EXPECT_TRUE(m_Panel->ButtonShopIsEnabled());
    m_Panel->TurnOn(false);
    FramesFor(0.6);
    EXPECT_FALSE(m_Panel->ButtonShopIsEnabled()) << "a button that is off is not enabled";
}

TEST_F(MainPanelTest, TheSettingsAndTrophyButtonsGreyOutAndTheTrophySwitchGuardsItsButton) {
    TurnOnAndSettle();
    m_Panel->ButtonSettingsEnable(false);
    EXPECT_FALSE(Button("ButtonSettings").GetClickableState());
    EXPECT_TRUE(Button("ButtonSettings").GetGreyedOutFlag());
    m_Panel->ButtonSettingsEnable(true);
    EXPECT_TRUE(Button("ButtonSettings").GetClickableState());

    m_Panel->ButtonTrophyCabinetEnable(false);
    EXPECT_FALSE(Button("ButtonTrophyCabinet").GetClickableState());
    // Made clickable again first, so that the disabling call below would show if it got through
    // with trophies off.
    m_Panel->ButtonTrophyCabinetEnable(true);
    Engine::ms_AchivementsActive = false;
    m_Panel->ButtonTrophyCabinetEnable(false);
    EXPECT_TRUE(Button("ButtonTrophyCabinet").GetClickableState()) << "trophies off: not touched";
}

TEST_F(MainPanelTest, SetBreadCrumbWithAnEmptyTrailOnlySetsTheBackButtonsState) {
    TurnOnAndSettle();
    m_Panel->SetBreadCrumb({}, false);
    EXPECT_FALSE(Button("ButtonBack").GetClickableState());
    EXPECT_TRUE(Button("ButtonBack").GetGreyedOutFlag());
    // The other three buttons must keep their state, as the flag concerns the back button alone.
    for (const char* other : {"ButtonSettings", "ButtonShop", "ButtonTrophyCabinet"}) {
        EXPECT_TRUE(Button(other).GetClickableState()) << other;
    }
    m_Panel->SetBreadCrumb({}, true);
    EXPECT_TRUE(Button("ButtonBack").GetClickableState());
    EXPECT_FALSE(Button("ButtonBack").GetGreyedOutFlag());
    // The back button was just enabled, so this false has to change it: the flag counts with a
    // filled trail as well as an empty one.
    m_Panel->SetBreadCrumb({"eMainMenu", "eSettings"}, false);
    EXPECT_FALSE(Button("ButtonBack").GetClickableState()) << "the trail itself is not shown";
}

TEST_F(MainPanelTest, PausingHoldsTheButtonsTheFeatureSwitchesAllowPerRequester) {
    Engine::ms_AchivementsActive = false;
    TurnOnAndSettle();
    m_Panel->Pause("PopUp", true);
    // Two requesters hold the pause under their own names, and each must release it with the name
    // it used.
    m_Panel->Pause("Shop", true);
    EXPECT_TRUE(m_Panel->IsPaused());
    EXPECT_TRUE(Button("ButtonBack").IsPaused());
    EXPECT_TRUE(Button("ButtonSettings").IsPaused());
    EXPECT_TRUE(Button("ButtonShop").IsPaused());
    EXPECT_FALSE(Button("ButtonTrophyCabinet").IsPaused()) << "trophies are off";
    m_Panel->Pause("PopUp", false);
    EXPECT_TRUE(Button("ButtonBack").IsPaused()) << "the other requester still holds it";
    m_Panel->Pause("Shop", false);
    EXPECT_FALSE(m_Panel->IsPaused());
    EXPECT_FALSE(Button("ButtonBack").IsPaused());
}

// ---- The unseen-trophies badge ----

TEST_F(MainPanelTest, TheTrophyBadgeIsAskedForEachFrameUntilItsCountComesThenNotUntilDirty) {
    TurnOnAndSettle();
    // The number is stored, not fixed in the test, because it depends on how many frames settling
    // took; later checks count up from it.
    const int askedWhileNotReady = m_TrophyServices->m_Asked;
    EXPECT_GT(askedWhileNotReady, 5) << "asked again every frame while not ready";
    EXPECT_EQ(TrophyBadge().GetNumCurrent(), -1) << "the badge keeps its value";
    Frame();
    EXPECT_EQ(m_TrophyServices->m_Asked, askedWhileNotReady + 1);

    m_TrophyServices->m_Unseen = 3;
    Frame();
    EXPECT_EQ(TrophyBadge().GetNumCurrent(), 3);
    const int askedWhenReady = m_TrophyServices->m_Asked;
    FramesFor(0.5);
    EXPECT_EQ(m_TrophyServices->m_Asked, askedWhenReady) << "not asked again until the count is dirty";

    m_TrophyServices->m_Unseen = 1;
    GlobalsGame::ms_ButtonDotSystem_Achievements->DotCountTrigger();
    Frame();
    EXPECT_EQ(TrophyBadge().GetNumCurrent(), 1);
    EXPECT_EQ(m_TrophyServices->m_Asked, askedWhenReady + 1);

    // Paused, the panel does not ask.
    GlobalsGame::ms_ButtonDotSystem_Achievements->DotCountTrigger();
    // Paused before any frame runs, so the dirty count is still waiting and only the pause keeps
    // the panel from asking.
    m_Panel->Pause("PopUp", true);
    FramesFor(0.2);
    EXPECT_EQ(m_TrophyServices->m_Asked, askedWhenReady + 1);
}

TEST_F(MainPanelTest, WithTrophiesOffTheBadgeIsNeverAskedFor) {
    Engine::ms_AchivementsActive = false;
    // A count is ready from the start, so a badge still at -1 is due to the switch and not to a
    // missing answer.
    m_TrophyServices->m_Unseen = 4;
    TurnOnAndSettle();
    EXPECT_EQ(m_TrophyServices->m_Asked, 0);
    EXPECT_EQ(TrophyBadge().GetNumCurrent(), -1);
}

// ---- Counters and the wallet ----

TEST_F(MainPanelTest, TheCoinCounterFollowsTheWalletThroughPurchasesAndGrants) {
    TurnOnAndSettle();
    EXPECT_TRUE(m_Panel->CoinsTryMakePurchase(100));
    EXPECT_EQ(Wallet().CoinsGetNumCoins(), 400);
    // The counter's total is the new one at once, while its text is read only after the frames
    // below have let the counting finish.
    EXPECT_EQ(Coins().GetNumCoins(), 400);
    FramesFor(4.0);  // the count and the loss's flash, which starts 0.7 s late
    EXPECT_EQ(TextOf(Coins().m_MainTextTT), "400");
    // The counting must be over here, or the same check after the refused purchase could be seeing
    // this one's animation.
    ASSERT_FALSE(Coins().IsCoinsChangingActive());

    // One coin more than the 400 left, the smallest purchase that must be refused.
    EXPECT_FALSE(m_Panel->CoinsTryMakePurchase(401)) << "more than the wallet holds";
    EXPECT_EQ(Wallet().CoinsGetNumCoins(), 400);
    EXPECT_EQ(Coins().GetNumCoins(), 400) << "the counter gets a total only on success";
    EXPECT_FALSE(Coins().IsCoinsChangingActive());

    m_Panel->CoinsAdd(250);
    EXPECT_EQ(Wallet().CoinsGetNumCoins(), 650);
    EXPECT_EQ(Coins().GetNumCoins(), 650);
    EXPECT_TRUE(Coins().IsCoinsChangingActive()) << "counted while on";
    FramesFor(3.0);
    EXPECT_EQ(TextOf(Coins().m_MainTextTT), "650");

    // Coins put straight into the wallet, 650 + 50 = 700, reach the counter through the update
    // call that follows.
    Wallet().CoinsAddCoins(50);
    m_Panel->CoinsUpdateFromInventory();
    EXPECT_EQ(Coins().GetNumCoins(), 700);
}

TEST_F(MainPanelTest, TheCountersShowTheirCapsForLargeWallets) {
    // On top of the starting amounts this gives exactly 100,000 coins and 100 chalk boosts, each
    // one past its cap, but 99 tickets, the highest number shown without a plus.
    Wallet().CoinsAddCoins(100000 - 500);
    Wallet().ChalkBoostsAdd(100 - 7);
    Wallet().TicketsAddTickets(99 - 3);
    TurnOnAndSettle();
    EXPECT_EQ(TextOf(Coins().m_MainTextTT), "99,999+");
    EXPECT_EQ(TextOf(ChalkBoosts().m_NumChalkBoostsTextTT), "99+");
    EXPECT_EQ(TextOf(Tickets().m_NumTicketsTextTT), "99");
    // The hundredth ticket crosses the cap, so the same counter is seen on both sides of it.
    Wallet().TicketsAddTickets(1);
    m_Panel->TicketsUpdateFromInventoryIncrease();
    EXPECT_EQ(TextOf(Tickets().m_NumTicketsTextTT), "99+");
}

TEST_F(MainPanelTest, ChalkBoostsSwitchAndTheCountersPlacesAreTheirPivots) {
    TurnOnAndSettle();
    m_Panel->ChalkBoostsSetActive(false);
    EXPECT_FALSE(ChalkBoosts().IsOn());
    EXPECT_FALSE(ChalkBoosts().IsEnabled());
    m_Panel->ChalkBoostsSetActive(true);
    EXPECT_TRUE(ChalkBoosts().IsOn());
    EXPECT_EQ(m_Panel->ChalkBoostsGetTransform(), ChalkBoosts().GetTransformPivot());
    EXPECT_EQ(m_Panel->TicketsGetTransform(), Tickets().GetTransformPivot());
    EXPECT_EQ(m_Panel->TicketsGetPosition(), Tickets().GetPosition());
}

TEST_F(MainPanelTest, WithoutATicketCounterTicketRequestsAnswerNothing) {
    // The handle is emptied before turning on, so turning on has to cope without the counter too,
    // not just the ticket calls.
    m_Panel->m_Tickets = Handle<HudTickets>();
    TurnOnAndSettle();
    m_Panel->TicketsUpdateFromInventoryIncrease();
    m_Panel->TicketsUpdateFromInventoryDecrease();
    EXPECT_EQ(m_Panel->TicketsGetPosition(), Vector3::Zero());
    EXPECT_EQ(m_Panel->TicketsGetTransform(), nullptr);
}

TEST_F(MainPanelTest, TheExperienceBarIsReachedThroughThePanel) {
    m_Panel->SetXPPointsRequired(800);
    m_Panel->SetXPPointsCurrent(300);
    EXPECT_EQ(m_Panel->XPGetCurrent(), 300);
    EXPECT_EQ(m_Panel->XPGetRequired(), 800);
    TurnOnAndSettle();
    int full = 0;
    // 300 + 100 = 400 stays below the 800 required, so the callback must not run. It holds a
    // reference to the local count, which outlives the frames run below.
    m_Panel->XPAdd(100, [&full] { ++full; }, true, 0.0f);
    EXPECT_EQ(m_Panel->XPGetCurrent(), 400);
    FramesFor(4.0);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(m_Panel->XPGetPosition(), XP().GetPosition());
}

// ---- Presses ----

TEST_F(MainPanelTest, EachButtonClickedWithTheMouseIsReportedOnce) {
    TurnOnAndSettle();
    for (const char* name : {"ButtonBack", "ButtonSettings", "ButtonShop", "ButtonTrophyCabinet"}) {
        // The button's position is projected through the panel's own camera to a pixel, then move,
        // press and release go in as separate steps, so the whole touch path is exercised.
        ClickAt(PixelOf(Button(name).GetTransform()));
        std::optional<std::string> text;
        EXPECT_EQ(m_Panel->GetButtonPressedName(text), std::optional<std::string>(name));
        // Reading the name uses it up, so a second read with no new click must come back empty.
        EXPECT_EQ(m_Panel->GetButtonPressedName(text), std::nullopt) << name << ": once";
    }
    // A click off the buttons, on the bar between them, presses nothing.
    ClickAt(PixelOf(Place("TopBar/BarBacking")));
    std::optional<std::string> text;
    // The four earlier presses were all read out above, so a name here could come only from this
    // click.
    EXPECT_EQ(m_Panel->GetButtonPressedName(text), std::nullopt);
}

TEST_F(MainPanelTest, AGreyedOutBackButtonTakesNoClick) {
    TurnOnAndSettle();
    m_Panel->SetBreadCrumb({}, false);
    // The same click on this button is reported in the test above; here only the disabled state
    // set by the breadcrumb differs.
    ClickAt(PixelOf(Button("ButtonBack").GetTransform()));
    std::optional<std::string> text;
    EXPECT_EQ(m_Panel->GetButtonPressedName(text), std::nullopt);
}

// ---- Tint ----

TEST_F(MainPanelTest, TheTintGoesToTheMovingBackground) {
    TurnOnAndSettle();
    const Color rose(1.0f, 0.6f, 0.55f, 1.0f);
    m_Panel->SetNewTintColour(rose, 0.25f, 0.0f);
    // No frame runs between the call and these checks, so the colour has to be in place when the
    // call returns.
    EXPECT_EQ(m_Panel->GetTintColour(), rose);
    EXPECT_EQ(Find<MovingBG1>("Background/Plane").GetTintColourCurrent(), rose) << "a time of 0 applies at once";
}

}  // namespace
}  // namespace zp::test
