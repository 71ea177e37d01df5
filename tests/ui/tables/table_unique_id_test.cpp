// The unique-id table through a recording displayer and a scripted lobby: it asks for the one field
// "UniqueID", shows one id per line in the line's own colour, and raises "UniqueIDListReady" once per
// fetch once the list is on display: an empty reply too, a data-only refresh without a fetch not.
#include "ui/tables/table_fixture.h"

#include "ui/tables/TableUniqueID.h"

#include <string>
#include <vector>

namespace zp::test {
namespace {

class TableUniqueIDTest : public TableFixture {
protected:
    TableUniqueID& Make() {
        m_Lobby.m_StatusAfterRequest = ITableLobbyService::ERequestStatus::eSuccess;
        return MakeTable<TableUniqueID>([](TableUniqueID& t) {
            t.m_OnlineTableFlag = true;
            t.m_LobbyTableName = "pool_friends";
        });
    }
    // The "UniqueIDListReady" events read over that many frames.
    int ReadyEvents(TableUniqueID& table, int frames) {
        int events = 0;
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (table.TableHasTableButtonBeenPressedOneShot()) {
                const TableButtonPressedForm pressed = table.TableGetButtonPressedOneShot();
                EXPECT_EQ(pressed.m_ButtonName, "UniqueIDListReady");
                EXPECT_EQ(pressed.m_ExtraInfoInt, 0);
                EXPECT_FALSE(pressed.m_ExtraInfo.has_value());
                ++events;
            }
        }
        return events;
    }
};

TEST_F(TableUniqueIDTest, ShowsOneIdPerLineAndRaisesTheReadyEventOncePerFetch) {
    m_Lobby.m_Reply.m_Lines = {"1001", "1002", "1003"};
    TableUniqueID& table = Make();
    table.TurnOnOff(true, "");
    EXPECT_EQ(m_Lobby.m_Requests, std::vector<std::string>{"GetTable pool_friends UniqueID"});
    EXPECT_EQ(ReadyEvents(table, 10), 1);
    EXPECT_EQ(m_Displayer->FirstTexts(), (std::vector<std::string>{"1001", "1002", "1003"}));
    ASSERT_EQ(m_Displayer->m_Texts[0].size(), 1u);
    EXPECT_EQ(m_Displayer->m_Texts[0][0].ColourIndex, -1);
    EXPECT_EQ(m_Displayer->m_Texts[0][0].WrapLengthInChars, -1);
    EXPECT_TRUE(m_Displayer->m_Hilights.empty());
    EXPECT_EQ(table.TableGetSQLFieldText(1, "UniqueID"), std::optional<std::string>("1002"));

    table.Refresh(false, true, false);
    EXPECT_EQ(ReadyEvents(table, 10), 0) << "a data-only refresh without a fetch";
    table.Refresh(false, true, true);
    EXPECT_EQ(ReadyEvents(table, 10), 1) << "a data-only refresh with a fetch";
    table.Refresh(false, false, true);
    EXPECT_EQ(ReadyEvents(table, 60), 1) << "a full refresh with a fetch";
    table.TurnOnOff(false, "");
    table.TurnOnOff(true, "");
    EXPECT_EQ(ReadyEvents(table, 10), 1) << "turning on fetches again";
}

TEST_F(TableUniqueIDTest, AnEmptyReplyStillRaisesTheReadyEvent) {
    m_Lobby.m_Reply.m_Lines = {};
    TableUniqueID& table = Make();
    table.TurnOnOff(true, "");
    EXPECT_EQ(ReadyEvents(table, 10), 1);
    EXPECT_TRUE(m_Displayer->m_LineIndices.empty());
    EXPECT_TRUE(table.TableGetFieldList("UniqueID").empty());
}

}  // namespace
}  // namespace zp::test
