// The paged text: its up and down buttons pressed by taps through the platform's event queue step
// whole pages (the up step is the mirror of the down step: from page 3 it goes to page 2), stop at
// the last position of a fractional length and grey out at the ends; the automatic scroll ends
// the screen after its end delay, or in the frame it arrives without one, also when a button
// step took over from it; the texts are formatted at turn-on.
#include "screens/text/text_scroller_fixture.h"

#include "platform/render/TextMesh.h"

#include <string>
#include <vector>

namespace zp {
namespace {

using test::TextScrollerFixture;
using EDirection = MenuTextScrollerBase::EDirection;

class MenuTextScrollerTest : public TextScrollerFixture {
protected:
    // On, at rest on a page, sent there by an automatic scroll that does not end the screen.
    MenuTextScroller& OnAtPage(float totalPages, float page) {
        MenuTextScroller& scroller = MakeScroller(totalPages);
        scroller.TurnOnOff(true, "");
        FramesFor(0.5);
        scroller.ScrollDownAuto(4.0f, page + 1.0f, 0.0f, false);
        FramesFor(2.0);
        EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), page);
        EXPECT_FALSE(scroller.IsScrolling());
        return scroller;
    }
};

struct StepCase {
    const char* m_Name;
    float m_TotalPages;
    float m_From;
    EDirection m_Direction;
    float m_To;
};

class MenuTextScrollerSteps : public MenuTextScrollerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MenuTextScrollerSteps, AButtonTapStepsOnePage) {
    const StepCase& c = GetParam();
    MenuTextScroller& scroller = OnAtPage(c.m_TotalPages, c.m_From);
    TapAndSettle(c.m_Direction == EDirection::eUp ? UpButton() : DownButton());
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), c.m_To);
    // The object moved 2 units a page from where it was made.
    EXPECT_FLOAT_EQ(scroller.GetTransform().GetPosition().y, scroller.GetPositionOriginal().y + 2.0f * c.m_To);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MenuTextScrollerSteps,
    ::testing::Values(StepCase{"DownFromPage3Of5", 5.0f, 3.0f, EDirection::eDown, 4.0f},
                      // Not page 1: the up step mirrors the down step.
                      StepCase{"UpFromPage3Of5", 5.0f, 3.0f, EDirection::eUp, 2.0f},
                      StepCase{"UpFromPage2Of5", 5.0f, 2.0f, EDirection::eUp, 1.0f},
                      StepCase{"UpFromPage1Of5", 5.0f, 1.0f, EDirection::eUp, 0.0f},
                      StepCase{"DownFromPage0Of5", 5.0f, 0.0f, EDirection::eDown, 1.0f},
                      StepCase{"DownToTheFractionalEnd", 2.5f, 1.0f, EDirection::eDown, 1.5f},
                      StepCase{"UpFromTheFractionalEnd", 2.5f, 1.5f, EDirection::eUp, 1.0f},
                      // Greyed at the ends: the tap does nothing.
                      StepCase{"UpAtTheTop", 5.0f, 0.0f, EDirection::eUp, 0.0f},
                      StepCase{"DownAtTheEnd", 5.0f, 4.0f, EDirection::eDown, 4.0f}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.m_Name); });

TEST_F(MenuTextScrollerTest, TheUpStepMirrorsTheDownStepFromEveryPosition) {
    MenuTextScroller& scroller = MakeScroller(5.0f);
    for (float page = 0.0f; page <= 4.0f; page += 1.0f) {
        const float down = scroller.CalcButtonDestination(EDirection::eDown, page);
        if (page < 4.0f) {
            EXPECT_FLOAT_EQ(scroller.CalcButtonDestination(EDirection::eUp, down), page) << "back from " << down;
        }
        // A position part-way between pages goes to the page boundary in the way of the step.
        EXPECT_FLOAT_EQ(scroller.CalcButtonDestination(EDirection::eUp, page + 0.5f), page);
    }
}

TEST_F(MenuTextScrollerTest, ButtonsGreyOutAtTheEnds) {
    MenuTextScroller& scroller = OnAtPage(2.5f, 0.0f);
    EXPECT_FALSE(UpButton().GetClickableState());
    EXPECT_TRUE(DownButton().GetClickableState());
    TapAndSettle(DownButton());
    TapAndSettle(DownButton());
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 1.5f);
    EXPECT_TRUE(scroller.IsAtLimit(EDirection::eDown));
    EXPECT_TRUE(UpButton().GetClickableState());
    EXPECT_FALSE(DownButton().GetClickableState());
}

TEST_F(MenuTextScrollerTest, AutoScrollEndsAfterItsEndDelayNotBefore) {
    MenuTextScroller& scroller = MakeScroller(3.0f, [](MenuTextScroller& s) {
        s.m_AutoScrollFlag = true;
        s.m_AutoScrollSpeedInPagesPerSecond = 2.0f;
        s.m_AutoScrollDelayToScrollStartInSeconds = 0.5f;
        s.m_AutoScrollDelayAtEndInSeconds = 2.0f;
    });
    scroller.TurnOnOff(true, "");
    FramesFor(0.4);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 0.0f) << "waits for its start delay";
    while (scroller.IsScrolling()) {
        Frame();
    }
    const float arrived = Engine::ms_TimeUpdateStartTime;
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 2.0f);
    EXPECT_TRUE(scroller.IsWaitingAtEnd());
    while (!scroller.HasAutoScrollEnded() && Engine::ms_TimeUpdateStartTime < arrived + 5.0f) {
        Frame();
    }
    EXPECT_TRUE(scroller.HasAutoScrollEnded());
    EXPECT_GE(Engine::ms_TimeUpdateStartTime - arrived, 2.0f);
    EXPECT_LE(Engine::ms_TimeUpdateStartTime - arrived, 2.0f + 2.0f * static_cast<float>(d_Step));
    // Reading the flag does not clear it; the next turn-on does.
    EXPECT_TRUE(scroller.HasAutoScrollEnded());
    scroller.TurnOnOff(false, "");
    scroller.TurnOnOff(true, "");
    EXPECT_FALSE(scroller.HasAutoScrollEnded());
}

TEST_F(MenuTextScrollerTest, AutoScrollWithoutAnEndDelayEndsInTheFrameItArrives) {
    MenuTextScroller& scroller = MakeScroller(3.0f, [](MenuTextScroller& s) {
        s.m_AutoScrollFlag = true;
        s.m_AutoScrollSpeedInPagesPerSecond = 1.5f;
    });
    scroller.TurnOnOff(true, "");
    while (scroller.IsScrolling()) {
        EXPECT_FALSE(scroller.HasAutoScrollEnded());
        Frame();
    }
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 2.0f);
    EXPECT_TRUE(scroller.HasAutoScrollEnded());
}

TEST_F(MenuTextScrollerTest, AButtonStepDuringTheAutoScrollStillEndsTheScreen) {
    MenuTextScroller& scroller = MakeScroller(4.0f, [](MenuTextScroller& s) {
        s.m_AutoScrollFlag = true;
        s.m_AutoScrollSpeedInPagesPerSecond = 0.25f;
    });
    scroller.TurnOnOff(true, "");
    FramesFor(1.0);
    // The step to page 1 takes over from the slow automatic scroll.
    TapAndSettle(DownButton(), 1.0);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 1.0f);
    EXPECT_TRUE(scroller.GetAutoQuitAtScrollEnd());
    EXPECT_TRUE(scroller.HasAutoScrollEnded());
}

TEST_F(MenuTextScrollerTest, PausedItNeitherScrollsNorStepsUntilEveryRequesterResumes) {
    MenuTextScroller& scroller = OnAtPage(5.0f, 1.0f);
    scroller.Pause("A", true);
    scroller.Pause("B", true);
    scroller.ScrollDown();
    FramesFor(1.0);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 1.0f);
    scroller.Pause("A", false);
    FramesFor(1.0);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 1.0f) << "B still holds it";
    scroller.Pause("B", false);
    FramesFor(1.0);
    EXPECT_FLOAT_EQ(scroller.GetScrollPositionInPages(), 2.0f);
}

TEST_F(MenuTextScrollerTest, TurnOnFillsTheTitleAsItIsAndTheMainTextWrapped) {
    MenuTextScroller& scroller = MakeScroller(2.0f, [](MenuTextScroller& s) {
        s.m_WidthOfTextInChars = 10;
        s.m_TitleTextAsset = Asset("Rules#of the game");
        s.m_MainTextAsset = Asset("Pot the balls#in any order you like");
    });
    scroller.TurnOnOff(true, "");
    // Line breaks from "#" in both; only the main text is wrapped to ten characters.
    EXPECT_EQ(scroller.m_TitleTextTT->GetText().value_or(""), "Rules\nof the game");
    EXPECT_EQ(scroller.m_MainTextTT->GetText().value_or(""), "Pot the\nballs\nin any\norder you\nlike");
    scroller.SetMainText("As#it is");
    EXPECT_EQ(scroller.m_MainTextTT->GetText().value_or(""), "As\nit is");
}

}  // namespace
}  // namespace zp
