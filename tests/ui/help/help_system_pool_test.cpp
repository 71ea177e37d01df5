// The game's help set on the shipped spotlight: each of the thirteen helps shows its overlay
// animation, text colour, "Got it" place and offsets; the aspect's vertical shift (nothing at 16:9,
// (0, -0.08875, 0) at 4:3); ball in hand with its text below a ball high on the screen and above
// one lower down; the aim helps only while shooting; the match paused under "HelpSystem" while a
// help shows and resumed when a real tap dismisses it; and the showings counted in the profile, a
// help with none left never shown, across a restart.
#include "ui/help/help_spotlight_fixture.h"

#include "ui/help/HelpSystemPool.h"
#include "ui/help/IHelpSystemHudView.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zp {
namespace {

// The match's display as the helps see it: a mode, and table points already in display space
// (x, y of the world point, offset to the layout's centre).
class FakeHudView : public IHelpSystemHudView {
public:
    bool m_Shooting = true;
    bool IsHudModeUserShooting() const override { return m_Shooting; }
    Vector3 ConvertWorldPosToOrthoHudSpace(const Vector3& p) const override {
        return Vector3(1000.0f + p.x, p.y, 0.0f);
    }
};

class HelpSystemPoolTest : public test::HelpSpotlightFixture {
protected:
    HelpSystemPoolTest() { UseScreen(1600, 900); }
    ~HelpSystemPoolTest() override { HelpSystemPool::Release(); }

    // The global settings' part: the set made on the spotlight and initialised; the match's part:
    // its display and pause function handed over.
    HelpSystemPool& MakePool(HelpSystemSpotlight& spotlight) {
        m_Pool = std::make_unique<HelpSystemPool>(&spotlight);
        m_Pool->Init();
        HelpSystemPool::SetGameMode(&m_Hud, [this](const std::string& requester, bool pauseFlag) {
            m_Pauses.emplace_back(requester, pauseFlag);
        });
        Frame();  // past the moment of the set-up, so a help can start at once
        return *m_Pool;
    }
    // Frames with the set ticked, as the global settings tick it, until the spotlight shows or
    // the time is up.
    bool TickUntilShown(HelpSystemSpotlight& spotlight, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / d_Step + 0.5); ++i) {
            Frame();
            m_Pool->Tick();
            if (spotlight.IsShowing()) {
                return true;
            }
        }
        return false;
    }
    void Ticks(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / d_Step + 0.5); ++i) {
            Frame();
            m_Pool->Tick();
        }
    }
    void DismissByTap(HelpSystemSpotlight& spotlight) {
        Ticks(0.7);
        TapGotIt(spotlight);
        Ticks(0.8);
    }

    FakeHudView m_Hud;
    std::unique_ptr<HelpSystemPool> m_Pool;
    std::vector<std::pair<std::string, bool>> m_Pauses;
};

TEST_F(HelpSystemPoolTest, EachHelpShowsItsAnimationColourButtonAndOffsets) {
    UseScreen(800, 600);  // 4:3: the aspect shift shows
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    HelpSystemPool& pool = MakePool(spotlight);
    const Vector3 shift(0.0f, -0.08875f, 0.0f);
    struct Case {
        const char* m_Name;
        std::string m_Data;
        const char* m_State;
        int m_Colour;
        Vector3 m_Button;
        Vector3 m_First;
        Vector3 m_Second;
        int m_Repeats;
    };
    const Vector3 topLeft(-0.61f, 0.6f, 0.0f);
    const Vector3 bottomLeft(-0.61f, -0.655f, 0.0f);
    const Vector3 none = Vector3::Zero();
    const std::vector<Case> cases = {
        {"ID_ChalkBoosts", "", "ChalkBoosts", 4, topLeft, none, none, 2},
        {"ID_ShootButton", "", "ShootButton", 4, topLeft, none, shift, 1},
        {"ID_ShootButton1", "", "ShootButton", 4, topLeft, none, shift, 1},
        {"ID_ShootButton_PressHereToShoot", "", "ShootButton", 4, topLeft, none, shift, 1},
        {"ID_ChallengeLives", "", "ChallengeLives", 0, bottomLeft, none, none, 1},
        {"ID_ChallengeAgainstTheClock", "", "ChallengeAgainstTheClock", 0, bottomLeft, none, none, 1},
        {"ID_ShotClock", "", "ShotClock", 0, bottomLeft, none, none, 1},
        {"ID_BreakShot", "", "BreakShot", 4, topLeft, none, shift, 1},
        {"ID_BreakShot1", "", "BreakShot", 4, topLeft, none, shift, 1},
        {"ID_BallHighlightSuccess", "0.25:-0.4:3", "AutoAimGreen", 1, topLeft, {0.25f, -0.4f, 0.0f}, shift, 1},
        {"ID_BallHighlightChalkable", "", "AutoAimOrange", 2, topLeft, none, shift, 1},
        {"ID_BallHighlightFailure", "", "AutoAimRed", 3, topLeft, none, none, 1},
        {"ID_BallInHand", "-0.5:0.1:2", "BallInHandTextAbove", 4, topLeft, {-0.5f, 0.1f, 0.0f}, none, 2},
    };
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(HelpSystemPool::d_NumHelps));
    const float aspect = 800.0f / 600.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(pool.GetRepeatCount(c.m_Name), c.m_Repeats) << "a new profile's showings";
        pool.Trigger(c.m_Name, c.m_Data, false);
        ASSERT_TRUE(TickUntilShown(spotlight, 1.5));
        Frame();
        EXPECT_EQ(StateOf(spotlight), c.m_State);
        const Color shown = spotlight.m_HelpText->GetColour();
        const Color wanted = spotlight.m_TextColourTable[static_cast<std::size_t>(c.m_Colour)];
        EXPECT_NEAR(shown.r, wanted.r, 1e-4f);
        EXPECT_NEAR(shown.g, wanted.g, 1e-4f);
        const Vector3 button = spotlight.m_ButtonGotIt->GetPositionLocal();
        EXPECT_NEAR(button.x, aspect * c.m_Button.x, 1e-4f);
        EXPECT_NEAR(button.y, c.m_Button.y, 1e-4f);
        const auto& offsets = spotlight.GetPositionAdjustOffsets();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(offsets[0][axis], c.m_First[axis], 1e-4f) << "first offset, axis " << axis;
            EXPECT_NEAR(offsets[1][axis], c.m_Second[axis], 1e-4f) << "second offset, axis " << axis;
            EXPECT_NEAR(offsets[2][axis], 0.0f, 1e-6f);
        }
        EXPECT_EQ(pool.GetRepeatCount(c.m_Name), c.m_Repeats - 1);
        DismissByTap(spotlight);
        ASSERT_FALSE(pool.IsHelpActive());
        Ticks(2.1);  // the gap after each help
    }
}

TEST_F(HelpSystemPoolTest, TheAspectsVerticalShiftIsNothingAt16By9) {
    struct Case {
        int m_Width;
        int m_Height;
        float m_Y;
    };
    for (const Case& c : {Case{1600, 900, 0.0f}, Case{800, 600, -0.08875f}, Case{2100, 900, 0.1109375f}}) {
        SCOPED_TRACE(std::to_string(c.m_Width) + "x" + std::to_string(c.m_Height));
        UseScreen(c.m_Width, c.m_Height);
        const Vector3 shift = HelpSystemPool::GetYOffsetAdjustDueToAspectRatio(-0.355f);
        EXPECT_NEAR(shift.x, 0.0f, 1e-6f);
        EXPECT_NEAR(shift.y, c.m_Y, 1e-4f);
        EXPECT_NEAR(shift.z, 0.0f, 1e-6f);
    }
    EXPECT_EQ(HelpSystemPool::CalcGotItButtonPositionInScreenFracs(
                  static_cast<HelpSystemPool::EHelpGotItButtonPositions>(7))
                  .x,
              0.706f)
        << "any other value: bottom right";
}

TEST_F(HelpSystemPoolTest, BallInHandPutsTheTextBelowABallHighOnTheScreenAndAboveALowerOne) {
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    struct Case {
        const char* m_Data;
        const char* m_State;
    };
    const std::vector<Case> cases = {{"0.1:0.5:0", "BallInHandTextBelow"},
                                     {"0.1:0.3:0", "BallInHandTextAbove"},
                                     {"-0.7:-0.6:0", "BallInHandTextAbove"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Data);
        HelpSystemPool& pool = MakePool(spotlight);
        // A restart of the profile gives the help its showings again.
        Profile().SetInt("Global", "ID_BallInHand", -1, 2);
        pool.Init();
        Frame();
        pool.Trigger("ID_BallInHand", c.m_Data, false);
        ASSERT_TRUE(TickUntilShown(spotlight, 1.5));
        Frame();
        EXPECT_EQ(StateOf(spotlight), c.m_State);
        DismissByTap(spotlight);
    }
    // A request whose position cannot be read shows nothing and keeps its showing.
    HelpSystemPool& pool = MakePool(spotlight);
    Profile().SetInt("Global", "ID_BallInHand", -1, 2);
    pool.Init();
    Frame();
    pool.Trigger("ID_BallInHand", "not:a:place", false);
    EXPECT_FALSE(TickUntilShown(spotlight, 1.5));
    EXPECT_EQ(pool.GetRepeatCount("ID_BallInHand"), 2);
}

TEST_F(HelpSystemPoolTest, AimHelpsOutsideTheShootingModeAreDroppedAndKeepTheirShowings) {
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    HelpSystemPool& pool = MakePool(spotlight);
    m_Hud.m_Shooting = false;  // free camera or plan view
    for (const char* name : {"ID_BallHighlightSuccess", "ID_BallHighlightChalkable", "ID_BallHighlightFailure"}) {
        SCOPED_TRACE(name);
        pool.Trigger(name, "0:0:0", false);
        EXPECT_EQ(pool.GetPendingList().size(), 1u) << "delayed by a second";
        EXPECT_FALSE(TickUntilShown(spotlight, 1.5));
        EXPECT_TRUE(pool.GetPendingList().empty()) << "the pending request is dropped";
        EXPECT_EQ(pool.GetRepeatCount(name), 1);
        EXPECT_TRUE(m_Pauses.empty());
    }
    m_Hud.m_Shooting = true;
    pool.Trigger("ID_BallHighlightFailure", "", false);
    EXPECT_TRUE(TickUntilShown(spotlight, 1.5)) << "shown once the player aims";
}

TEST_F(HelpSystemPoolTest, TheMatchIsPausedWhileAHelpShowsAndATapOnGotItResumesIt) {
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    HelpSystemPool& pool = MakePool(spotlight);
    pool.Trigger("ID_ShotClock", "", false);
    EXPECT_TRUE(spotlight.IsShowing()) << "no delay: shown at once";
    EXPECT_EQ(m_Pauses, (std::vector<std::pair<std::string, bool>>{{"HelpSystem", true}}));
    Ticks(3.0);
    EXPECT_EQ(m_Pauses.size(), 1u) << "held while the help shows";
    EXPECT_TRUE(pool.IsHelpActive());
    TapGotIt(spotlight);
    EXPECT_EQ(m_Pauses, (std::vector<std::pair<std::string, bool>>{{"HelpSystem", true}, {"HelpSystem", false}}));
    EXPECT_FALSE(pool.IsHelpActive());

    // Out of a match nothing pauses, and a help that needs the display cannot show.
    HelpSystemPool::Release();
    Ticks(2.5);
    pool.Trigger("ID_BallInHand", "0:0:0", false);
    EXPECT_FALSE(TickUntilShown(spotlight, 1.5));
    EXPECT_EQ(pool.GetRepeatCount("ID_BallInHand"), 2);
}

TEST_F(HelpSystemPoolTest, ShowingsAreCountedInTheProfileAndAHelpWithNoneLeftNeverShows) {
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    {
        HelpSystemPool& pool = MakePool(spotlight);
        for (int showing = 0; showing < 3; ++showing) {
            SCOPED_TRACE(showing);
            pool.Trigger("ID_ChalkBoosts", "", false);
            EXPECT_EQ(spotlight.IsShowing(), showing < 2) << "a new profile shows chalk boosts twice";
            if (spotlight.IsShowing()) {
                DismissByTap(spotlight);
                Ticks(2.1);
            }
        }
        EXPECT_EQ(pool.GetRepeatCount("ID_ChalkBoosts"), 0);
        pool.Trigger("ID_ChallengeLives", "", false);
        ASSERT_TRUE(spotlight.IsShowing());
        DismissByTap(spotlight);
        EXPECT_EQ(pool.GetRepeatCount("ID_ChallengeLives"), 0);
    }
    // A new start of the game: the counts come back from the store file.
    OpenProfile();
    HelpSystemPool& pool = MakePool(spotlight);
    EXPECT_EQ(Profile().GetInt("Global", "ID_ChalkBoosts", -1), 0);
    EXPECT_EQ(pool.GetRepeatCount("ID_ChalkBoosts"), 0);
    EXPECT_EQ(pool.GetRepeatCount("ID_ChallengeLives"), 0);
    EXPECT_EQ(pool.GetRepeatCount("ID_BallInHand"), 2);
    Ticks(2.1);
    pool.Trigger("ID_ChalkBoosts", "", false);
    pool.Trigger("ID_ChallengeLives", "", false);
    EXPECT_TRUE(pool.GetPendingList().empty()) << "never queued";
    Ticks(1.0);
    EXPECT_FALSE(spotlight.IsShowing());
}

}  // namespace
}  // namespace zp
