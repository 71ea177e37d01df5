// The scrolling displayer's own behaviour, whatever moves it: how many pooled line objects a
// table gets, which data line each object shows at every scroll position (and that an object
// keeping its line is not filled again), queued cameos, automatic presses, hilights, the 60 Hz
// tick count with its carry, and the null displayer.
#include "ui/tables/tables_fixture.h"

#include "ui/tables/TableDisplayerNull.h"
#include "ui/tables/TableLineButtonPressedForm.h"
#include "ui/tables/TableProgressBarData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zp::test {
namespace {

using Mode = TableDisplayerScrollableTable::EScrollModes;

class TableDisplayer : public TablesFixture {
protected:
    // The list held at a position: locked to a finger that is not there, so nothing moves it.
    void HoldAt(TableDisplayerScrollableTable& list, float positionInPages) {
        // The state is set first because the layout follows in the step; without the step the
        // objects would still carry the lines of the former position.
        list.SetScrollState(positionInPages, Mode::eLockedToFinger, 0.0f);
        Step();
    }

    // Gives null when no object carries the line, so callers assert on the result before they use
    // it. The pointer goes into the displayer's own list and is looked up again after a move.
    static const TableDisplayerScrollableBase::TableGuiLine* ObjectShowing(const TableDisplayerScrollableBase& d,
                                                                           int lineIndex) {
        for (const auto& line : d.GetTableGuiLines()) {
            if (line.m_TableLineIndex == lineIndex) {
                return &line;
            }
        }
        return nullptr;
    }
};

TEST_F(TableDisplayer, ATableGetsAtMostOneLineObjectMoreThanAPage) {
    struct Case {
        int lines;
        std::size_t objects;
    };
    // Three lines need three objects. From 12 lines up the count stays at 6, five for a page and
    // one for the line that is partly in view while scrolling.
    for (const Case& c : {Case{3, 3}, Case{12, 6}, Case{1000, 6}}) {
        auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
        ShowLines(list, c.lines);
        EXPECT_EQ(list.GetTableGuiLines().size(), c.objects) << c.lines << " lines";
        // Turned off inside the loop so that the next case starts with this displayer's objects
        // given back.
        list.TurnOnOff(false, "");
        EXPECT_TRUE(list.GetTableGuiLines().empty());
    }
}

TEST_F(TableDisplayer, AtPositionZeroLinesZeroToThreeAreLaidOut) {
    auto& cards = MakeDisplayer<TableDisplayerScrollableCards>();
    ShowLines(cards, 12);
    ASSERT_FLOAT_EQ(cards.GetScrollPositionInPages(), 0.0f);
    std::set<int> shown;
    for (const auto& line : cards.GetTableGuiLines()) {
        // A negative index marks an object that carries no line at present.
        if (line.m_TableLineIndex >= 0) {
            shown.insert(line.m_TableLineIndex);
        }
    }
    // Position 0 lies two lines before 0.4: (0 - 0.4) * 5 = -2, so the window of six runs from -2
    // to 3 and only 0 to 3 exist.
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3}));
}

// Through the whole list, forwards and back, every object carries a line of the layout window,
// shows that line's text, stands at that line's place, and is filled only when it gets a new line.
TEST_F(TableDisplayer, RecycledLinesHoldTheirOwnRecordsAtEveryPosition) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 50);
    const float spacing = list.GetLineSpacing();
    ASSERT_NEAR(spacing, 0.4f, 1e-6f);
    // A step of 0.093 pages is 0.465 lines, so the window moves on by one line at most. The last
    // position is 0.4 + 9.3 = 9.7, and it comes twice at the turn, where no object may be filled
    // again.
    std::vector<float> positions;
    for (int step = 0; step <= 100; ++step) {
        positions.push_back(0.4f + 0.093f * static_cast<float>(step));
    }
    for (int step = 100; step >= 0; --step) {
        positions.push_back(0.4f + 0.093f * static_cast<float>(step));
    }
    for (float position : positions) {
        // Taken before the move and matched by index afterwards, which relies on the displayer
        // keeping its objects in the same order.
        std::vector<int> fillsBefore;
        std::vector<int> linesBefore;
        for (const auto& line : list.GetTableGuiLines()) {
            fillsBefore.push_back(ButtonOf(line).m_Fills);
            linesBefore.push_back(line.m_TableLineIndex);
        }
        HoldAt(list, position);
        const int first = static_cast<int>((position - 0.4f) * 5.0f);
        std::set<int> expected;
        // Clamped to the 50 lines there are: at 9.7 the first is 46, and only 46 to 49 remain of
        // the six.
        for (int p = std::max(first, 0); p <= std::min(first + 5, 49); ++p) {
            expected.insert(p);
        }
        std::set<int> shown;
        const auto& lines = list.GetTableGuiLines();
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const auto& line = lines[k];
            // Near the end some objects have no line, and their text and place are not checked.
            if (line.m_TableLineIndex < 0) {
                continue;
            }
            shown.insert(line.m_TableLineIndex);
            EXPECT_EQ(TextOf(line), "Line " + std::to_string(line.m_TableLineIndex)) << "at " << position;
            const Vector3 at = line.m_TableEntrySceneObject.Get()->GetTransform().GetLocalPosition();
            EXPECT_NEAR(at.y, -spacing * static_cast<float>(line.m_TableLineIndex), 1e-4f);
            const int fills = ButtonOf(line).m_Fills - fillsBefore[k];
            // An object that kept its line must not be filled at all, and one that changed line
            // exactly once, so a needless second fill fails here too.
            EXPECT_EQ(fills, line.m_TableLineIndex == linesBefore[k] ? 0 : 1) << "at " << position;
        }
        // Comparing whole sets catches a missing line as well as one laid out too many.
        EXPECT_EQ(shown, expected) << "at " << position;
    }
}

TEST_F(TableDisplayer, ADataOnlyRefreshKeepsObjectsPositionAndSizeAndOnlyFillsNewcomers) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 50);
    HoldAt(list, 2.0f);
    const float size = list.GetTableSizeInPages();
    // The data shrinks to 40 lines with another prefix, so a text tells which set of records it
    // was filled from.
    SendLines(list, 40, ETableRefreshStates::eRefreshDataOnly, "New ");
    EXPECT_FLOAT_EQ(list.GetScrollPositionInPages(), 2.0f);
    EXPECT_FLOAT_EQ(list.GetTableSizeInPages(), size) << "the size stays that of the full refresh";
    for (const auto& line : list.GetTableGuiLines()) {
        EXPECT_EQ(TextOf(line), "Line " + std::to_string(line.m_TableLineIndex)) << "kept lines are not refilled";
    }
    HoldAt(list, 2.4f);
    const auto* newcomer = ObjectShowing(list, 15);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(TextOf(*newcomer), "New 15");
}

TEST_F(TableDisplayer, QueuedCameosFireLatestFirstOnScreenAndAreDroppedOffIt) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 50);
    bool calledBack = false;
    // Both are queued for the same button before any step, so one step has to settle their order.
    list.ButtonCameoTrigger(1, 0, "First", -1, {}, "", 0.0f);
    list.ButtonCameoTrigger(1, 0, "Second", -1, {}, "", 0.0f);
    list.ButtonCameoTrigger(30, 0, "OffScreen", 0, [&](int, const std::string&) { calledBack = true; }, "x", 0.0f);
    Step();
    const auto* line1 = ObjectShowing(list, 1);
    ASSERT_NE(line1, nullptr);
    using Started = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(ButtonOf(*line1).m_Cameos, (Started{{"Second", false}, {"First", false}}));
    EXPECT_EQ(list.GetQueuedCameoCount(), 0u);
    HoldAt(list, 0.4f + 30.0f / 5.0f);
    const auto* line30 = ObjectShowing(list, 30);
    ASSERT_NE(line30, nullptr);
    EXPECT_TRUE(ButtonOf(*line30).m_Cameos.empty());
    EXPECT_FALSE(calledBack);
}

TEST_F(TableDisplayer, AQueuedCameoOnALineBeingFilledStartsWithPauseAllowed) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 50);
    list.ButtonCameoTrigger(7, 0, "Arrive", -1, {}, "", 0.0f);
    HoldAt(list, 1.0f);
    const auto* line7 = ObjectShowing(list, 7);
    ASSERT_NE(line7, nullptr);
    using Started = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(ButtonOf(*line7).m_Cameos, (Started{{"Arrive", true}}));
}

TEST_F(TableDisplayer, AnAutomaticPressWaitsUntilItsLineIsLaidOut) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 50);
    list.PressLineButton(40, 0);
    Step();
    EXPECT_FALSE(list.ScanAllLineButtons().has_value());
    HoldAt(list, 0.4f + 40.0f / 5.0f);
    // Handing the press over also uses it up, which is why the result is kept in a variable and a
    // second scan finds nothing.
    const auto pressed = list.ScanAllLineButtons();
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->m_TableLineIndex, 40);
    EXPECT_EQ(pressed->m_ButtonIndex, 0);
    EXPECT_EQ(pressed->m_ButtonName, "Line40");
    EXPECT_FALSE(list.ScanAllLineButtons().has_value()) << "one press, reported once";
    HoldAt(list, 0.4f);
    HoldAt(list, 0.4f + 40.0f / 5.0f);
    EXPECT_FALSE(list.ScanAllLineButtons().has_value()) << "the request was cleared";
}

TEST_F(TableDisplayer, AHilightKeepsItsFirstIndexUntilCleared) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    list.HilightAddLine(2, 1);
    list.HilightAddLine(2, 3);
    list.HilightAddLine(4, 0);
    EXPECT_EQ(list.GetHilightIndex(2), 1);
    EXPECT_EQ(list.GetHilightIndex(4), 0);
    list.HilightRemoveLine(4);
    list.HilightRemoveLine(9);
    EXPECT_EQ(list.GetHilightIndex(4), -1);
    list.HilightClearAll();
    EXPECT_EQ(list.GetHilightIndex(2), -1);
    list.HilightAddLine(2, 3);
    list.Clear();
    EXPECT_EQ(list.GetHilightIndex(2), -1);
}

// Frames of 1/32 s give one or two ticks and carry the rest: over any run the ticks stay within
// one of 60 times the time passed.
TEST_F(TableDisplayer, TicksFollowTheClockWithTheRemainderCarried) {
    // One frame owes 60 / 32 = 1.875 ticks and two owe 3.75, so whole ticks come as 1, then 2,
    // with the fraction kept for later. After 8 frames exactly 15 are due.
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 12);
    int ticks = 0;
    for (int frame = 1; frame <= 64; ++frame) {
        Step();
        ticks += list.GetLastTicks();
        EXPECT_GE(list.GetLastTicks(), 1);
        EXPECT_LE(list.GetLastTicks(), 2);
        const double due = 60.0 * d_Step * static_cast<double>(frame);
        // Compared with the running total, so a remainder lost in some frame would add up and
        // break the bound later.
        EXPECT_LE(std::fabs(static_cast<double>(ticks) - due), 1.0) << "frame " << frame;
        // The carry stays below one tick; the small negative margin allows for float rounding.
        EXPECT_GE(list.GetTimeOverflowInSeconds(), -1e-4f);
        EXPECT_LT(list.GetTimeOverflowInSeconds(), 1.0f / 60.0f);
    }
}

// The line count comes from whichever kind of array the lines carry.
TEST_F(TableDisplayer, ATableOfOnlyProgressBarsStillShowsItsLines) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    list.TurnOnOff(true, "");
    ITableDisplayerView::LineArrays<TableProgressBarData> bars;
    for (int i = 0; i < 4; ++i) {
        bars.push_back({TableProgressBarData(3, 0.5f, true)});
    }
    // The other arrays are empty, so the count of 4 can come only from the bars, as the test
    // expects, with one object for each line.
    list.InitialiseTable({0, 1, 2, 3}, {}, {}, {}, bars, {}, ETableRefreshStates::eRefreshFull);
    EXPECT_EQ(list.GetLineCount(), 4);
    EXPECT_EQ(list.GetTableGuiLines().size(), 4u);
}

TEST_F(TableDisplayer, TurningOffReleasesTheLinesAndTheTouchArea) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 12);
    // A handle of 0 or more means an area is held, and -1 that it has been given back.
    EXPECT_GE(list.GetTouchScreenAreaHandle(), 0);
    EXPECT_TRUE(list.IsEnabled());
    list.TurnOnOff(false, "");
    EXPECT_EQ(list.GetTouchScreenAreaHandle(), -1);
    EXPECT_TRUE(list.GetTableGuiLines().empty());
    EXPECT_FALSE(list.IsEnabled()) << "without a window camera the step stops at once";
    EXPECT_FALSE(m_Indicator->m_On);
    // Half a second of frames runs with the table off, before it is shown once more.
    FramesFor(0.5);
    // Shown again, the table takes its objects from the pool again and makes none.
    const int entries = m_Pool->GetNumEntries();
    ShowLines(list, 12);
    // An unchanged number of pool entries proves that the released objects were used again.
    EXPECT_EQ(m_Pool->GetNumEntries(), entries);
}

TEST_F(TableDisplayer, LookUpsOfLinesOffScreenGiveNull) {
    auto& list = MakeDisplayer<TableDisplayerScrollableTable>();
    ShowLines(list, 50);
    EXPECT_NE(list.GetLineButtonInstance(2, 0), nullptr);
    EXPECT_EQ(list.GetLineButtonInstance(2, 1), nullptr);
    EXPECT_EQ(list.GetLineButtonInstance(30, 0), nullptr);
    EXPECT_EQ(list.GetLineProgressBarInstance(2, 0), nullptr);
}

TEST_F(TableDisplayer, TheNullDisplayerDoesNothing) {
    auto& object = World().CreateObject("Null");
    auto& none = object.AddComponent<TableDisplayerNull>();
    ITableDisplayerView& view = none;
    view.HilightAddLine(1, 1);
    view.PressLineButton(0, 0);
    // Starts false so that the check below proves the displayer wrote true to it.
    bool stationary = false;
    EXPECT_EQ(view.GetTableLineAtCentre(stationary), 0);
    EXPECT_TRUE(stationary);
    EXPECT_EQ(view.GetLineButtonInstance(0, 0), nullptr);
    EXPECT_EQ(view.GetLineProgressBarInstance(0, 0), nullptr);
    EXPECT_FALSE(view.ScanAllLineButtons().has_value());
    // Asked of the concrete type, while the calls above go through the interface as a table's
    // would.
    EXPECT_EQ(none.GetLineButtonName(0, 0), nullptr);
}

}  // namespace
}  // namespace zp::test
