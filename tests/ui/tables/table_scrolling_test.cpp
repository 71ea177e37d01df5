// How the cards and the list move, as a person moves them: touches fed as events through the
// platform's event queue, frame by frame. The list's ends and centre lines, a drag that coasts
// losing a share of its speed per 60 Hz tick, a pull past an end that springs back, the wheel of
// fortune's rest on a line, moves to a line; the cards' ends, one step per swipe, moves to a
// card, and what both tell their position indicator.
#include "ui/tables/tables_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zp::test {
namespace {

using ListMode = TableDisplayerScrollableTable::EScrollModes;
using CardMode = TableDisplayerScrollableCards::EScrollModes;

class TableScrolling : public TablesFixture {
protected:
    static constexpr float d_X = 400.0f;
    static constexpr float d_Y = 300.0f;
    // 30 pixels of the 600-pixel screen: 0.05 of a page of the list.
    static constexpr float d_Pull = 30.0f;

    TableDisplayerScrollableTable& List(int lines) {
        auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
        ShowLines(list, lines);
        return list;
    }
    TableDisplayerScrollableCards& Cards(int lines) {
        auto& cards = MakeDisplayer<TableDisplayerScrollableCards>(5, true);
        ShowLines(cards, lines);
        return cards;
    }
    static int Centre(ITableDisplayerView& view, bool* stationary = nullptr) {
        bool still = false;
        const int line = view.GetTableLineAtCentre(still);
        if (stationary != nullptr) {
            *stationary = still;
        }
        return line;
    }
    static float Clicks(float value) { return std::round(value * 1e4f) / 1e4f; }
};

TEST_F(TableScrolling, TheListsEndsAndCentreLines) {
    struct Case {
        int lines;
        bool bounceAtCentre;
        float start;
        float end;
        int centreAtStart;
        int centreAtEnd;
    };
    for (const Case& c : {Case{12, false, 0.4f, 1.8f, 2, 9}, Case{12, true, 0.0f, 2.2f, 0, 11},
                          Case{3, false, 0.4f, 0.4f, 2, 2}}) {
        auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
        list.m_EndOfTableBounceBackAtCentre = c.bounceAtCentre;
        ShowLines(list, c.lines);
        EXPECT_NEAR(list.GetMinScrollPositionInPages(), c.start, 1e-6f) << c.lines;
        EXPECT_NEAR(list.GetMaxScrollPositionInPages(), c.end, 1e-6f) << c.lines;
        EXPECT_NEAR(list.GetScrollPositionInPages(), c.start, 1e-6f) << "a new list starts at its start";
        EXPECT_EQ(Centre(list), c.centreAtStart) << c.lines;
        list.SetScrollState(c.end, ListMode::eNone, 0.0f);
        EXPECT_EQ(Centre(list), c.centreAtEnd) << c.lines;
        list.TurnOnOff(false, "");
    }
}

// Dragged up 0.05 of a page a frame for four frames and let go, the list coasts on, losing 6 % of
// its speed per tick, and stops coasting below 0.06 pages per second.
TEST_F(TableScrolling, ADragCoastsLosingSpeedPerTick) {
    auto& list = List(50);
    Drag(d_X, d_Y, 0.0f, d_Pull, 4, false);
    EXPECT_EQ(list.GetScrollMode(), ListMode::eLockedToFinger);
    EXPECT_NEAR(list.GetScrollPositionInPages(), 0.4f + 4.0f * 0.05f, 1e-4f) << "the list followed the finger";
    Step({Up(0, d_X, d_Y + 4.0f * d_Pull)});
    EXPECT_EQ(list.GetScrollMode(), ListMode::eFreeWheel);
    float speed = list.GetFreeWheelSpeedInPagesPerSecond();
    EXPECT_GT(speed, 0.0f);
    int coastingFrames = 0;
    while (list.GetScrollMode() == ListMode::eFreeWheel && coastingFrames < 400) {
        const float before = list.GetScrollPositionInPages();
        Step();
        ++coastingFrames;
        const float expected = speed * std::pow(0.94f, static_cast<float>(list.GetLastTicks()));
        EXPECT_NEAR(list.GetFreeWheelSpeedInPagesPerSecond(), expected, 1e-5f);
        EXPECT_GT(list.GetScrollPositionInPages(), before) << "it coasts on in the direction of the drag";
        speed = list.GetFreeWheelSpeedInPagesPerSecond();
    }
    EXPECT_EQ(list.GetScrollMode(), ListMode::eNone);
    EXPECT_LT(std::fabs(speed), 0.06f);
    EXPECT_GT(coastingFrames, 10);
    const float rest = list.GetScrollPositionInPages();
    FramesFor(0.5);
    EXPECT_FLOAT_EQ(list.GetScrollPositionInPages(), rest) << "at rest inside the ends it stays";
}

// Pulled down past its start and let go, the list loses 20 % of its speed per tick, then springs
// back, making good 10 % of the remaining distance per tick until within 0.01 pages.
TEST_F(TableScrolling, APullPastTheStartSpringsBack) {
    auto& list = List(12);
    Drag(d_X, d_Y, 0.0f, -d_Pull, 4, false);
    EXPECT_NEAR(list.GetScrollPositionInPages(), 0.4f - 0.2f, 1e-4f);
    EXPECT_TRUE(list.IsOffTopOrBottom());
    Step({Up(0, d_X, d_Y - 4.0f * d_Pull)});
    bool sprang = false;
    for (int frame = 0; frame < 200 && list.GetScrollMode() != ListMode::eNone; ++frame) {
        const ListMode mode = list.GetScrollMode();
        const float speed = list.GetFreeWheelSpeedInPagesPerSecond();
        const float gap = list.GetMinScrollPositionInPages() - list.GetScrollPositionInPages();
        Step();
        const auto ticks = static_cast<float>(list.GetLastTicks());
        if (mode == ListMode::eFreeWheel) {
            EXPECT_NEAR(list.GetFreeWheelSpeedInPagesPerSecond(), speed * std::pow(0.8f, ticks), 1e-5f);
        } else if (mode == ListMode::eOffTableEndSpringBack) {
            sprang = true;
            const float left = list.GetMinScrollPositionInPages() - list.GetScrollPositionInPages();
            EXPECT_NEAR(left, gap * std::pow(0.9f, ticks), 1e-5f);
        }
    }
    EXPECT_TRUE(sprang);
    EXPECT_EQ(list.GetScrollMode(), ListMode::eNone);
    EXPECT_NEAR(list.GetScrollPositionInPages(), 0.4f, 0.01f);
    EXPECT_EQ(Centre(list), 2);
}

TEST_F(TableScrolling, AHeldFingerKeepsTheListAndItsLastSpeed) {
    auto& list = List(50);
    Drag(d_X, d_Y, 0.0f, d_Pull, 3, false);
    const float speed = list.GetFreeWheelSpeedInPagesPerSecond();
    const float position = list.GetScrollPositionInPages();
    Step({Held(0, d_X, d_Y + 3.0f * d_Pull)});
    Step({Held(0, d_X, d_Y + 3.0f * d_Pull)});
    EXPECT_EQ(list.GetScrollMode(), ListMode::eLockedToFinger);
    EXPECT_FLOAT_EQ(list.GetScrollPositionInPages(), position);
    EXPECT_FLOAT_EQ(list.GetFreeWheelSpeedInPagesPerSecond(), speed);
    EXPECT_GT(list.GetTouchStationaryTime(), 0.0f);
    Step({Up(0, d_X, d_Y + 3.0f * d_Pull)});
    EXPECT_EQ(list.GetScrollMode(), ListMode::eFreeWheel);
}

// With the wheel of fortune the list never coasts slower than 0.1 pages per second between the
// ends and comes to rest exactly on a line.
TEST_F(TableScrolling, TheWheelOfFortuneComesToRestOnALine) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    list.m_WheelOfFortuneFlag = true;
    ShowLines(list, 50);
    Drag(d_X, d_Y, 0.0f, 17.0f, 3);
    int frames = 0;
    while (list.GetScrollMode() == ListMode::eFreeWheel && frames < 600) {
        Step();
        ++frames;
        if (list.GetScrollMode() == ListMode::eFreeWheel) {
            EXPECT_GE(std::fabs(list.GetFreeWheelSpeedInPagesPerSecond()), 0.1f - 1e-6f);
        }
    }
    ASSERT_EQ(list.GetScrollMode(), ListMode::eNone);
    const float lines = (list.GetScrollPositionInPages() - list.GetMinScrollPositionInPages()) * 5.0f;
    EXPECT_NEAR(lines, std::round(lines), 1e-4f);
    EXPECT_GT(std::round(lines), 0.0f);
}

TEST_F(TableScrolling, ADragFactorOfOneActsAsAlmostOne) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    list.m_DragFactor = 1.0f;
    ShowLines(list, 50);
    list.SetScrollState(2.0f, ListMode::eFreeWheel, 0.5f);
    Step();
    EXPECT_NEAR(list.GetFreeWheelSpeedInPagesPerSecond(),
                0.5f * std::pow(0.9999f, static_cast<float>(list.GetLastTicks())), 1e-7f);
}

TEST_F(TableScrolling, TableDataMovesTheListToALineAtItsSpeed) {
    auto& list = List(12);
    list.PassTableSpecficData(std::array<int, 2>{3, 2});
    EXPECT_EQ(list.GetScrollMode(), ListMode::eAutoScrollToDestination);
    EXPECT_NEAR(list.GetAutoScrollDestinationInPages(), 0.6f, 1e-6f);
    EXPECT_NEAR(list.GetAutoScrollSpeedFrac(), 0.8f, 1e-6f);
    FramesFor(3.0);
    EXPECT_EQ(list.GetScrollMode(), ListMode::eNone);
    EXPECT_FLOAT_EQ(list.GetScrollPositionInPages(), 0.6f);
    bool stationary = false;
    EXPECT_EQ(Centre(list, &stationary), 3);
    EXPECT_TRUE(stationary);
    // A move to a line beyond the end stops at the end.
    list.SetTableLineAtCentreToMoveTo(40);
    EXPECT_NEAR(list.GetAutoScrollDestinationInPages(), 1.8f, 1e-6f);
}

TEST_F(TableScrolling, TheListTellsItsScrollBarWhereItIs) {
    auto& list = List(12);
    struct Case {
        float position;
        float shown;
    };
    for (const Case& c : {Case{0.4f, 0.0f}, Case{1.1f, 0.5f}, Case{1.8f, 1.0f}, Case{2.5f, 1.0f}, Case{0.1f, 0.0f}}) {
        list.SetScrollState(c.position, ListMode::eLockedToFinger, 0.0f);
        Step();
        EXPECT_NEAR(m_Indicator->m_Position, c.shown, 1e-5f) << c.position;
        EXPECT_FALSE(m_Indicator->m_Snap);
    }
    EXPECT_TRUE(m_Indicator->m_On);
    EXPECT_NEAR(m_Indicator->m_SizeInPages, 2.4f, 1e-6f);
    Step({Down(0, d_X, d_Y)});
    Step({Move(0, d_X, d_Y + 5.0f)});
    EXPECT_TRUE(m_Indicator->m_Touched) << "a finger on the list shows the bar";
}

TEST_F(TableScrolling, AListWithNowhereToScrollKeepsItsBarAtTheStart) {
    List(3);
    EXPECT_FLOAT_EQ(m_Indicator->m_Position, 0.0f);
}

// Ten cards of five a page: the ends are 0 and 1.8.
TEST_F(TableScrolling, CardsEndsAndTheirIndicator) {
    auto& cards = Cards(10);
    EXPECT_FLOAT_EQ(cards.GetMinScrollPositionInPages(), 0.0f);
    EXPECT_NEAR(cards.GetMaxScrollPositionInPages(), 1.8f, 1e-6f);
    // The indicator shows how far along from the first card to the last the row is.
    for (int line : {0, 3, 9}) {
        cards.SetTableLineAtCentreToMoveTo(line);
        FramesFor(0.75);
        EXPECT_EQ(Centre(cards), line);
        EXPECT_NEAR(m_Indicator->m_Position, static_cast<float>(line) / 9.0f, 1e-5f) << line;
    }
}

TEST_F(TableScrolling, CardsOfOnePageOrJustOverIt) {
    Cards(5);
    EXPECT_EQ(m_Indicator->m_PositionCalls, 0) << "five cards or fewer: nothing to show";
    auto& six = Cards(6);
    six.SetTableLineAtCentreToMoveTo(5);
    FramesFor(0.75);
    EXPECT_TRUE(std::isfinite(m_Indicator->m_Position));
    EXPECT_FLOAT_EQ(m_Indicator->m_Position, 1.0f);
}

// A swipe of 0.15 of the screen in one touch steps one card only; a second step needs a new touch.
TEST_F(TableScrolling, OneSwipeStepsOneCard) {
    auto& cards = Cards(10);
    Drag(d_X, d_Y, -40.0f, 0.0f, 3, false);
    EXPECT_NEAR(cards.GetDestinationInPages(), 0.2f, 1e-6f);
    EXPECT_EQ(cards.GetScrollMode(), CardMode::eMovingToDest);
    FramesFor(0.5);
    for (int i = 1; i <= 6; ++i) {
        Step({Move(0, d_X - 120.0f - 40.0f * static_cast<float>(i), d_Y)});
    }
    EXPECT_NEAR(cards.GetDestinationInPages(), 0.2f, 1e-6f) << "the same touch does not step again";
    Step({Up(0, d_X - 360.0f, d_Y)});
    FramesFor(0.5);
    EXPECT_EQ(cards.GetScrollMode(), CardMode::eStationary);
    EXPECT_NEAR(cards.GetScrollPositionInPages(), 0.2f, 1e-6f);
    EXPECT_EQ(Centre(cards), 1);
    Drag(d_X, d_Y, -40.0f, 0.0f, 3);
    FramesFor(0.5);
    EXPECT_NEAR(cards.GetScrollPositionInPages(), 0.4f, 1e-6f) << "a new touch steps again";
    Drag(d_X, d_Y, 40.0f, 0.0f, 3);
    FramesFor(0.5);
    EXPECT_NEAR(cards.GetScrollPositionInPages(), 0.2f, 1e-6f) << "a swipe the other way steps back";
    Drag(d_X, d_Y, -20.0f, 0.0f, 3);
    FramesFor(0.5);
    EXPECT_NEAR(cards.GetScrollPositionInPages(), 0.2f, 1e-6f) << "0.075 of the screen is not a swipe";
}

TEST_F(TableScrolling, ACardMoveToTheCurrentLineEndsAtOnce) {
    auto& cards = Cards(10);
    cards.SetTableLineAtCentreToMoveTo(0);
    bool stationary = false;
    EXPECT_EQ(Centre(cards, &stationary), 0);
    EXPECT_TRUE(stationary);
    cards.SetTableLineAtCentreToMoveTo(4);
    EXPECT_EQ(Centre(cards, &stationary), 0);
    EXPECT_FALSE(stationary);
    // Every move to a card takes half a second.
    FramesFor(0.25);
    EXPECT_NEAR(cards.GetScrollPositionInPages(), 0.4f, 0.05f);
    FramesFor(0.3);
    EXPECT_EQ(Centre(cards, &stationary), 4);
    EXPECT_TRUE(stationary);
}

}  // namespace
}  // namespace zp::test
