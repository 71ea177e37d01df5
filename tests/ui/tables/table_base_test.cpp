// The table framework through a recording displayer and a scripted lobby, stepped frame by frame:
// offline strings become lines of the required field count; the centre line is saved and restored
// as a display position; centre overrides apply only when set in time; refreshes clear or keep the
// displayer; waits that will not end leave with an empty table and an error (the lobby is asked to
// disconnect once); line indices reach the displayer as display positions past a display filter;
// presses are published as one-shot records; look-ups by field name read even a short reply line.
#include "ui/tables/table_fixture.h"

#include "ui/tables/TableDataLine.h"

#include <set>
#include <string>
#include <vector>

namespace zp::test {
namespace {

// The cases run ScoresTable, a small concrete table whose answers are scripted through its public
// members, between the fixture's m_Lobby and m_Displayer, and then read what reached either side.
// Offline cases store a comma-separated string in the profile and point the table at it; online
// cases name a lobby table and script the lobby's status and reply. TurnOnOff or Refresh starts a
// load, and frames must be stepped before the table reports itself displayed and ready. Most
// look-ups speak of line indices, while the displayer is addressed by display positions, and the
// two part ways as soon as a display filter hides a line.
constexpr const char* d_Thread = "Tables";
constexpr const char* d_OfflineName = "ScoresOffline";
constexpr const char* d_CentreName = "ScoresCentre";

// Two required fields, "Name" and "Score". A display filter "hide" = name keeps that line out of
// the display; a hard filter drops names starting with "x"; the offline source can be scripted.
class ScoresTable : public CloneableComponent<ScoresTable, TableBase> {
public:
    // Notes the fields it was handed, then answers with two texts and the scripted hilight, or -1
    // for a line without one. It reads fields[0] and fields[1] unchecked, relying on the framework
    // to hand over the full required count even for a short line.
    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override {
        m_FieldsSeen.push_back(fields);
        const auto found = m_Hilights.find(lineIndex);
        hilightIndex = found != m_Hilights.end() ? found->second : -1;
        TableLineDataForm form;
        form.m_LineTextList = std::vector<TableTextData>{TableTextData(fields[0], -1, -1),
                                                         TableTextData(fields[1], -1, -1)};
        // With no scripted buttons the button list stays unset, which is different from a list
        // with no entries.
        if (!m_ButtonsVisible.empty()) {
            form.m_LineButtonDataList = std::vector<TableButtonData>();
            for (std::size_t i = 0; i < m_ButtonsVisible.size(); ++i) {
                form.m_LineButtonDataList->emplace_back("Button" + std::to_string(i), std::nullopt, std::nullopt,
                                                        m_ButtonsVisible[i], true, -1.0f, -1);
            }
        }
        return form;
    }
    std::vector<std::string> GetRequiredTableFieldsCSString() const override { return m_Required; }
    bool HardFilterThisLineCheck(const Fields& fields) override { return fields[0].starts_with("x"); }
    // Returns true to keep a line off the display. Such a line still keeps its line index, unlike
    // a hard-filtered one; without a filter dictionary nothing is hidden.
    bool LineDisplayFilterApply(const Fields& fields) override {
        const auto* filter = GetLineDisplayFilterDict();
        if (filter == nullptr) {
            return false;
        }
        const auto found = filter->find("hide");
        return found != filter->end() && found->second == fields[0];
    }
    // A scripted result replaces the stored string: the single line "cached" is delivered with
    // every result except eInProgress, which leaves the lines unset. Without a script the base
    // class reads the profile.
    EGetDataRetVals GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines) override {
        if (m_OfflineResult) {
            tableLines.reset();
            if (*m_OfflineResult != EGetDataRetVals::eInProgress) {
                // The literal is split after \x01 because a hex escape takes in every hex digit
                // that follows, so the "1" would otherwise become part of the escape.
                tableLines = std::vector<std::string>{"cached\x01" "1"};
            }
            return *m_OfflineResult;
        }
        return TableBase::GetOfflineTableData(tableLines);
    }
    // A second gate after the lines have arrived: while it is false the table stays in
    // eWaitingForTableSpecificList.
    bool HasTableSpecificDataArrived() override { return m_SpecificDataArrived; }

    std::vector<std::string> m_Required = {"Name", "Score"};
    // Each line's buttons and whether each shows; none when empty.
    std::vector<bool> m_ButtonsVisible;
    // Line index to the hilight index reported for that line.
    std::map<int, int> m_Hilights;
    // Empty means that the base class's own offline source is used.
    std::optional<EGetDataRetVals> m_OfflineResult;
    bool m_SpecificDataArrived = true;
    // Grows with each GetTableLineData call and is not reset, so back() is the line asked for
    // last.
    std::vector<Fields> m_FieldsSeen;
};

class TableBaseTest : public TableFixture {
protected:
    // Stores the string first, then gives the table the same thread and name, so the base class's
    // offline source finds it when the table is turned on.
    ScoresTable& MakeOffline(const std::string& stored, const std::string& centreName = {}) {
        StoreOffline(stored);
        return MakeTable<ScoresTable>([&centreName](ScoresTable& t) {
            t.m_PersistentDataThreadName = d_Thread;
            t.m_PersistentDataName = d_OfflineName;
            t.m_PersistentDataCurrCard = centreName;
        });
    }
    void StoreOffline(const std::string& stored) {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void; a
        // failure ends the helper, not the test that called it.
        ASSERT_TRUE(Profile().SetString(d_Thread, d_OfflineName, stored));
    }
    // Turned on and stepped until it shows (a few frames).
    void ShowTable(ScoresTable& table) {
        table.TurnOnOff(true, "");
        // Three frames are enough for a first show; a full refresh takes longer because the old
        // lines fade off first.
        Frames(3);
        ASSERT_TRUE(table.IsTableDisplayedAndReady());
    }
};

TEST_F(TableBaseTest, OfflineStringsBecomeLinesOfTheRequiredFieldCount) {
    struct Case {
        const char* stored;
        std::vector<std::string> names;
    };
    // The fields are cut into groups of two: "a,b,c,d," without its last comma gives the lines (a,
    // b) and (c, d), whose first texts are "a" and "c". Three fields do not divide by two, so no
    // line is kept at all.
    const std::vector<Case> cases = {
        {"a,b,c,d,", {"a", "c"}},          // one trailing comma dropped: two lines
        {" a , b ,c,d", {"a", "c"}},       // fields trimmed
        {"a,b,c", {}},                     // not a multiple of two: an empty table
        {"", {}},
    };
    for (const Case& c : cases) {
        ScoresTable& table = MakeOffline(c.stored);
        ShowTable(table);
        EXPECT_EQ(m_Displayer->FirstTexts(), c.names) << c.stored;
        EXPECT_EQ(table.GetNumTableLines(), static_cast<int>(c.names.size())) << c.stored;
        // The displayer is faded up once for an empty table too, so a table without lines still
        // counts as shown.
        EXPECT_EQ(m_Displayer->m_FadeUps, 1) << c.stored;
        table.TurnOnOff(false, "");
    }
    ScoresTable& table = MakeOffline("a,b,c,d,");
    ShowTable(table);
    EXPECT_EQ(table.TableGetSQLFieldText(1, "Score"), std::optional<std::string>("d"));
    // The fields of a line are joined by the character \x01. The literal is split because "b" is
    // itself a hex digit.
    EXPECT_EQ(TableDataLine::Join(*table.GetTextFieldsForLine(0)), std::string("a\x01" "b"));
}

TEST_F(TableBaseTest, TheCentreLineIsSavedUnlessStartingUpAndRestoredAsADisplayPosition) {
    ScoresTable& table = MakeOffline("a,1,b,2,c,3,d,4,", d_CentreName);
    ShowTable(table);
    // Stands for the user having moved the table to its last line, display position 3.
    m_Displayer->m_Centre = 3;
    table.TurnOnOff(false, "StartingUp=1");
    EXPECT_EQ(Profile().GetInt(d_Thread, d_CentreName), 0) << "no save while starting up";
    table.TurnOnOff(true, "");
    Frames(3);
    // Another parameter does not hold back the save; only "StartingUp=1" did.
    table.TurnOnOff(false, "Other=1");
    EXPECT_EQ(Profile().GetInt(d_Thread, d_CentreName), 3);
    // Forgets the earlier starts, so the single 3 below can only come from the last turn-on.
    m_Displayer->m_CentreAtStart.clear();
    ShowTable(table);
    EXPECT_EQ(m_Displayer->m_CentreAtStart, std::vector<int>{3});
}

TEST_F(TableBaseTest, ACentreOverrideBeforeTheLinesArriveIsIgnoredAndOneSetLaterAppliesNextTime) {
    ScoresTable& table = MakeOffline("a,1,b,2,c,3,");
    table.TurnOnOff(true, "");
    table.TableSetTableLineToPutAtCenterAtStart(2);  // still waiting for the table
    Frames(3);
    // The early override is dropped and not kept for later: the first show passes no centre, and
    // the list below holds one 2, from the second call.
    EXPECT_TRUE(m_Displayer->m_CentreAtStart.empty());
    table.TableSetTableLineToPutAtCenterAtStart(2);
    table.Refresh(false, false, false);
    // Half a second covers the fade-off of the old lines, which a full refresh waits for.
    FramesFor(0.5);
    ASSERT_TRUE(table.IsTableDisplayedAndReady());
    EXPECT_EQ(m_Displayer->m_CentreAtStart, std::vector<int>{2});

    // By field value: a value that matches nothing passes -1 (the displayer starts at the top).
    table.TableSetTableLineToPutAtCenterAtStart("Name", "nobody");
    table.Refresh(false, false, false);
    FramesFor(0.5);
    // The list gathers one entry for each start with an override, so -1 follows the earlier 2.
    EXPECT_EQ(m_Displayer->m_CentreAtStart, (std::vector<int>{2, -1}));
}

TEST_F(TableBaseTest, AFullRefreshClearsTheDisplayerAndADataOnlyRefreshKeepsIt) {
    ScoresTable& table = MakeOffline("a,1,b,2,");
    table.m_Hilights = {{1, 2}};
    ShowTable(table);
    EXPECT_EQ(m_Displayer->m_Hilights, (std::map<int, int>{{1, 2}}));
    table.m_Hilights = {{1, 0}, {0, 1}};
    table.Refresh(false, true, false);
    Frames(3);
    EXPECT_TRUE(table.IsTableDisplayedAndReady());
    EXPECT_EQ(m_Displayer->m_Clears, 0);
    EXPECT_EQ(m_Displayer->m_Hilights, (std::map<int, int>{{0, 1}, {1, 2}})) << "line 1 keeps its first hilight";
    EXPECT_EQ(m_Displayer->m_RefreshStates.back(), ETableRefreshStates::eRefreshDataOnly);

    table.Refresh(false, false, false);
    // The displayer is cleared inside the Refresh call, before a frame has run.
    EXPECT_EQ(m_Displayer->m_Clears, 1);
    Frames(3);
    EXPECT_FALSE(table.IsTableDisplayedAndReady()) << "waits for the lines to fade off first";
    FramesFor(0.5);
    EXPECT_TRUE(table.IsTableDisplayedAndReady());
    EXPECT_EQ(m_Displayer->m_Hilights, (std::map<int, int>{{0, 1}, {1, 0}}));
    EXPECT_EQ(m_Displayer->m_RefreshStates.back(), ETableRefreshStates::eRefreshFull);
}

TEST_F(TableBaseTest, AnOnlineTimeOutAsksForTheDisconnectOnceAndShowsAnEmptyTable) {
    // The plain and the capped request time out separately, each with its own disconnect text, so
    // both are run.
    for (const bool capped : {false, true}) {
        ScoresTable& table = MakeTable<ScoresTable>([capped](ScoresTable& t) {
            t.m_OnlineTableFlag = true;
            t.m_LobbyTableName = "pool_scores";
            t.m_CapLobbyTableData = capped;
            t.m_CapLobbyTableMaxLines = 200;
            t.d_NetworkTimeoutInSeconds = 1.0f;
        });
        // The lobby is shared by both rounds, so the first round's records must go before the
        // second is checked.
        m_Lobby.m_Disconnects.clear();
        m_Lobby.m_Requests.clear();
        table.TurnOnOff(true, "");
        // The request goes out inside TurnOnOff, before a frame has run. It carries the required
        // fields joined by a comma, and the capped form adds the line limit of 200.
        EXPECT_EQ(m_Lobby.m_Requests, std::vector<std::string>{capped ? "GetTableCapped pool_scores Name,Score 200 False"
                                                                       : "GetTable pool_scores Name,Score"});
        // 0.9 seconds is just short of the 1 second limit, so the table must still be waiting and
        // the lobby left alone.
        FramesFor(0.9);
        EXPECT_EQ(table.GetState(), TableBase::EStates::eWaitingForTable);
        EXPECT_TRUE(m_Lobby.m_Disconnects.empty());
        // The total is now 1.9 seconds, well past the limit. The one-element list below shows that
        // the extra frames did not ask for a second disconnect.
        FramesFor(1.0);
        EXPECT_EQ(m_Lobby.m_Disconnects,
                  std::vector<std::string>{capped ? "TableBase-Timeout1" : "TableBase-Timeout2"});
        EXPECT_TRUE(table.IsTableDisplayedAndReady());
        EXPECT_TRUE(m_Displayer->m_LineIndices.empty());
        EXPECT_EQ(table.GetErrorsList(), std::vector<ETableErrors>{ETableErrors::eDataDownloadFailure});
        table.TurnOnOff(false, "");
    }
}

TEST_F(TableBaseTest, WaitsForOfflineDataOrTheTablesOwnDataEndWithAnEmptyTableAfterTheTimeOut) {
    ScoresTable& slowSource = MakeOffline("a,1,");
    slowSource.d_NetworkTimeoutInSeconds = 1.0f;
    // The source never finishes, so only the time-out can end this wait.
    slowSource.m_OfflineResult = TableBase::EGetDataRetVals::eInProgress;
    slowSource.TurnOnOff(true, "");
    FramesFor(0.9);
    EXPECT_EQ(slowSource.GetState(), TableBase::EStates::eWaitingForTable);
    // 0.9 plus 0.2 seconds crosses the 1 second limit.
    FramesFor(0.2);
    EXPECT_TRUE(slowSource.IsTableDisplayedAndReady());
    EXPECT_EQ(slowSource.GetErrorsList(), std::vector<ETableErrors>{ETableErrors::eDataDownloadFailure});
    slowSource.TurnOnOff(false, "");

    ScoresTable& noSpecificData = MakeOffline("a,1,");
    noSpecificData.d_NetworkTimeoutInSeconds = 1.0f;
    // Here the stored line does arrive, but the table's own data does not, so the wait ends in the
    // later state checked below.
    noSpecificData.m_SpecificDataArrived = false;
    noSpecificData.TurnOnOff(true, "");
    FramesFor(0.9);
    EXPECT_EQ(noSpecificData.GetState(), TableBase::EStates::eWaitingForTableSpecificList);
    FramesFor(0.2);
    EXPECT_TRUE(noSpecificData.IsTableDisplayedAndReady());
    // The line "a,1" had been read, yet it is not shown: a time-out in this second wait also
    // leaves the table empty.
    EXPECT_TRUE(m_Displayer->m_LineIndices.empty());
    EXPECT_EQ(noSpecificData.GetErrorsList(), std::vector<ETableErrors>{ETableErrors::eDataDownloadFailure});
}

TEST_F(TableBaseTest, OfflineSourcesReportCachedLocalAndFailedDataInTheErrorList) {
    using R = TableBase::EGetDataRetVals;
    struct Case {
        R result;
        std::vector<ETableErrors> errors;
    };
    // The cached, local-only and failed results each add their own error; eTimeout from an offline
    // source adds none.
    const std::vector<Case> cases = {
        {R::eSuccess, {}},
        {R::eTimeout, {}},
        {R::eSuccessUsingCachedData, {ETableErrors::eDataDownloadFailureUsingCachedData}},
        {R::eSuccessUsingLocalDataOnly, {ETableErrors::eDataDownloadFailureUsingLocalDataOnly}},
        {R::eErrorCouldNotFetchData, {ETableErrors::eDataDownloadFailure}},
    };
    for (const Case& c : cases) {
        // The stored string plays no part here, since the scripted result replaces the profile
        // source.
        ScoresTable& table = MakeOffline("");
        table.m_OfflineResult = c.result;
        ShowTable(table);
        EXPECT_EQ(table.GetErrorsList(), c.errors) << static_cast<int>(c.result);
        EXPECT_EQ(m_Displayer->FirstTexts(), std::vector<std::string>{"cached"}) << "the lines are shown anyway";
        // All three are removed whatever the result was, so removing an error that is not in the
        // list must do no harm.
        table.RemoveErrorFromList(ETableErrors::eDataDownloadFailure);
        table.RemoveErrorFromList(ETableErrors::eDataDownloadFailureUsingCachedData);
        table.RemoveErrorFromList(ETableErrors::eDataDownloadFailureUsingLocalDataOnly);
        EXPECT_TRUE(table.GetErrorsList().empty());
        table.TurnOnOff(false, "");
    }
}

TEST_F(TableBaseTest, LineIndicesReachTheDisplayerAsDisplayPositionsPastTheDisplayFilter) {
    // After the hard filter the lines are a, b, c and d at indices 0 to 3. Hiding "b" leaves 0, 2
    // and 3, shown at display positions 0, 1 and 2.
    ScoresTable& table = MakeOffline("a,1,xdropped,9,b,2,c,3,d,4,");
    // Added before the table is shown, so the first load already applies it.
    table.TableLineFilterAdd("hide", "b");
    ShowTable(table);
    // Hard filter dropped "xdropped"; the display filter keeps "b" (line 1) off the display.
    EXPECT_EQ(m_Displayer->m_LineIndices, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(table.LineIndexToDisplayPosition(2), 1);
    // -1 says that the line exists but has no place on the display.
    EXPECT_EQ(table.LineIndexToDisplayPosition(1), -1);

    struct Press {
        const char* field;
        const char* value;
        // Pairs of display position and button index, as the displayer receives them; empty when
        // no press must get through.
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Press> presses = {
        {"Name", "c", {{1, 0}}},      // line 2, shown at display position 1
        {"Name", "d", {{2, 0}}},
        {"Name", "b", {}},            // kept off the display: nothing to press
        {"Name", "nobody", {}},
        {"Nickname", "c", {}},        // not a required field: nothing pressed (never line 0)
    };
    for (const Press& p : presses) {
        // Cleared for each row, so a row that expects nothing does not see the press of the row
        // before.
        m_Displayer->m_Presses.clear();
        table.TablePressLineButton(p.field, p.value, 0);
        EXPECT_EQ(m_Displayer->m_Presses, p.expected) << p.field << " " << p.value;
    }
    table.TableSetTableLineAtCenterToMoveTo("Name", "d");
    table.TableSetTableLineAtCenterToMoveTo(2);
    EXPECT_EQ(m_Displayer->m_MovesTo, (std::vector<int>{2, 1}));

    // The centre at start by field value goes through the same conversion.
    table.TableSetTableLineToPutAtCenterAtStart("Name", "d");
    table.Refresh(false, true, false);
    Frames(3);
    EXPECT_EQ(m_Displayer->m_CentreAtStart.back(), 2);
}

TEST_F(TableBaseTest, PressesAndCentringAnswerWhetherTheShownLineHasIt) {
    ScoresTable& table = MakeOffline("a,1,b,2,c,3,");
    // Each line gets two buttons, of which only the first shows.
    table.m_ButtonsVisible = {true, false};
    table.TableLineFilterAdd("hide", "b");
    ShowTable(table);
    struct Press {
        const char* field;
        const char* value;
        int button;
        bool pressed;
    };
    // The answer is true only when the field is known, the line is on the display and the button
    // exists and is visible.
    const std::vector<Press> byValue = {
        {"Name", "a", 0, true},
        {"Name", "c", 0, true},
        {"Name", "a", 1, false},    // the line's second button is hidden
        {"Name", "a", 2, false},    // the line has two buttons
        {"Name", "a", -1, false},
        {"Name", "b", 0, false},    // kept off the display
        {"Name", "x", 0, false},
        {"Nickname", "a", 0, false},
    };
    for (const Press& p : byValue) {
        EXPECT_EQ(table.TablePressLineButton(p.field, p.value, p.button), p.pressed)
            << p.field << "=" << p.value << " button " << p.button;
    }
    // By display position: "a" and "c" are shown at 0 and 1.
    EXPECT_TRUE(table.TablePressLineButton(1, 0));
    // Line index 2 exists, but this overload takes a display position, and with "b" hidden only 0
    // and 1 are in use.
    EXPECT_FALSE(table.TablePressLineButton(2, 0));
    EXPECT_FALSE(table.TablePressLineButton(-1, 0));
    // Centring by value or line index: only a shown line moves.
    EXPECT_TRUE(table.TableSetTableLineAtCenterToMoveTo("Name", "c"));
    EXPECT_FALSE(table.TableSetTableLineAtCenterToMoveTo("Name", "b"));
    EXPECT_FALSE(table.TableSetTableLineAtCenterToMoveTo("Name", "x"));
    // Unlike the press overload above, the number here is a line index: 2 is "c", 1 is the hidden
    // "b", and 3 is past the last line.
    EXPECT_TRUE(table.TableSetTableLineAtCenterToMoveTo(2));
    EXPECT_FALSE(table.TableSetTableLineAtCenterToMoveTo(1));
    EXPECT_FALSE(table.TableSetTableLineAtCenterToMoveTo(3));
    // Only the two accepted moves reached the displayer, both for "c" at position 1; the refused
    // ones left no trace.
    EXPECT_EQ(m_Displayer->m_MovesTo, (std::vector<int>{1, 1}));
}

TEST_F(TableBaseTest, LinePressesArePublishedOnceAndTheRecordStaysReadable) {
    ScoresTable& table = MakeOffline("a,1,b,2,");
    ShowTable(table);
    // Queued in the displayer and picked up by the table in the next frame.
    m_Displayer->m_PressesToReport.push_back(TableLineButtonPressedForm("Play", 1, 0, "Play"));
    Frame();
    EXPECT_TRUE(table.TableHasTableLineButtonBeenPressedOneShot());
    // The first question uses up the flag, so a second one in the same frame gets false, while the
    // record itself stays.
    EXPECT_FALSE(table.TableHasTableLineButtonBeenPressedOneShot());
    EXPECT_EQ(table.TableGetLineButtonPressed().m_TableLineIndex, 1);
    EXPECT_EQ(table.TableGetLineButtonPressed().m_ButtonName, "Play") << "read again until the next press";
    // With two lines the valid indices are 0 and 1, so index 2 raises no flag and does not replace
    // the "Play" record.
    m_Displayer->m_PressesToReport.push_back(TableLineButtonPressedForm("Ghost", 2, 0, ""));
    Frame();
    EXPECT_FALSE(table.TableHasTableLineButtonBeenPressedOneShot()) << "a line outside the list is dropped";
    EXPECT_EQ(table.TableGetLineButtonPressed().m_ButtonName, "Play");
}

TEST_F(TableBaseTest, FieldLookUpsTakeTheFirstNameAndReadAShortReplyLineSafely) {
    // The lobby reports success both before and after the request, so no wait holds up the three
    // frames of ShowTable.
    m_Lobby.m_Status = ITableLobbyService::ERequestStatus::eSuccess;
    m_Lobby.m_StatusAfterRequest = ITableLobbyService::ERequestStatus::eSuccess;
    // The line "bo" has one of the three required fields; the other two have to be filled in.
    m_Lobby.m_Reply.m_Lines = {"anna\x01" "12\x01" "first", "bo"};  // the server's last line is short
    ScoresTable& table = MakeTable<ScoresTable>([](ScoresTable& t) {
        t.m_OnlineTableFlag = true;
        t.m_LobbyTableName = "pool_scores";
        // "Name" is required twice, so a look-up must choose: it gives the first field, "anna",
        // and not the third, "first".
        t.m_Required = {"Name", "Score", "Name"};
    });
    ShowTable(table);
    EXPECT_EQ(table.TableGetSQLFieldText(0, "Name"), std::optional<std::string>("anna"));
    // A field missing from a short line reads as an empty string, whereas a line or a field name
    // that does not exist gives nullopt.
    EXPECT_EQ(table.TableGetSQLFieldText(1, "Score"), std::optional<std::string>(""));
    EXPECT_EQ(table.m_FieldsSeen.back().size(), 3u) << "the concrete table gets every required field";
    EXPECT_EQ(table.TableGetSQLFieldText(2, "Name"), std::nullopt);
    EXPECT_EQ(table.TableGetSQLFieldText(0, "Rank"), std::nullopt);
    EXPECT_EQ(table.TableGetFieldList("Name"),
              (std::vector<std::optional<std::string>>{std::string("anna"), std::string("bo")}));
    // An unknown field still gives one entry for each line, so the list can be walked alongside
    // the lines.
    EXPECT_EQ(table.TableGetFieldList("Rank"), (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(table.TableGetLineNumberForFieldWithValue("Name", "bo"), 1);
    EXPECT_EQ(table.TableGetLineNumberForFieldWithValue("Rank", "bo"), -1);
    EXPECT_EQ(table.TableGetSQLFieldTextUnfiltered(1, "Name"), std::optional<std::string>("bo"));
}

TEST_F(TableBaseTest, ACappedReplyKeepsItsThreeValuesForTheConcreteTable) {
    m_Lobby.m_StatusAfterRequest = ITableLobbyService::ERequestStatus::eSuccess;
    // These three values come with the reply beside its lines; they must reach the table's getters
    // unchanged.
    m_Lobby.m_Reply.m_DeletedCompleteLineIndexStart = 4;
    m_Lobby.m_Reply.m_DeletedSizeInCompleteLines = 2;
    m_Lobby.m_Reply.m_TableLineNumberList = std::vector<int>{7, 9};
    m_Lobby.m_Reply.m_Lines = {"a\x01" "1", "b\x01" "2"};
    ScoresTable& table = MakeTable<ScoresTable>([](ScoresTable& t) {
        t.m_OnlineTableFlag = true;
        t.m_LobbyTableName = "pool_league";
        // Selects the capped request, the form whose reply carries these values.
        t.m_CapLobbyTableData = true;
    });
    ShowTable(table);
    // The reply's lines are shown as they came; the deleted range of 4 and 2 takes nothing away
    // from them.
    EXPECT_EQ(m_Displayer->FirstTexts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(table.GetCappedDataDeletedCompleteLineIndexStart(), 4);
    EXPECT_EQ(table.GetCappedDataDeletedSizeInCompleteLines(), 2);
    EXPECT_EQ(table.GetCappedDataTableLineNumberList(), (std::optional<std::vector<int>>{{7, 9}}));
}

TEST_F(TableBaseTest, WithoutAnInstalledLobbyEveryRequestIsNotConnected) {
    // With no service installed GetLobbyService still returns a usable object, one that answers
    // eNotConnected, so callers need no null check.
    TableBase::SetLobbyService(nullptr);
    EXPECT_EQ(TableBase::GetLobbyService().GetRequestTableStatus(), ITableLobbyService::ERequestStatus::eNotConnected);
    ScoresTable& table = MakeTable<ScoresTable>([](ScoresTable& t) {
        t.m_OnlineTableFlag = true;
        t.m_LobbyTableName = "pool_scores";
        t.d_NetworkTimeoutInSeconds = 0.5f;
    });
    table.TurnOnOff(true, "");
    // 0.3 seconds is inside the 0.5 second limit: a missing connection does not end the wait
    // early.
    FramesFor(0.3);
    EXPECT_FALSE(table.IsTableDisplayedAndReady());
    // 0.8 seconds in all passes the limit, and the table ends as after any other failed download,
    // shown and with the error.
    FramesFor(0.5);
    EXPECT_TRUE(table.IsTableDisplayedAndReady());
    EXPECT_EQ(table.GetErrorsList(), std::vector<ETableErrors>{ETableErrors::eDataDownloadFailure});
}

}  // namespace
}  // namespace zp::test
