// Tables headless on the widget fixture's frame loop (frame clock, profile store): a displayer that
// records what the table hands it and answers with a centre line and queued presses, a lobby that
// answers as a test sets it, and the frame loop that steps the table. Restores the lobby slot.
#pragma once

#include "ui/widgets_fixture.h"

#include "ui/tables/ETableRefreshStates.h"
#include "ui/tables/ITableDisplayerView.h"
#include "ui/tables/ITableLobbyService.h"
#include "ui/tables/TableBase.h"
#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableLineButtonPressedForm.h"
#include "ui/tables/TableLineCameoAnimTriggerData.h"
#include "ui/tables/TableProgressBarData.h"
#include "ui/tables/TableTextData.h"
#include "ui/tables/TableTextureData.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

// Stands in for both neighbours of a table, its view and its lobby. The table under test pushes
// lines, moves, presses and hilights into the recording displayer, and pulls back the centre line
// and the presses that a test has queued. Its lobby requests are written down as text, and the
// answer is whatever status and reply the test has put in place. MakeTable joins table and
// displayer while the table object is inactive, so the scene data is complete when it wakes.
class RecordingTableDisplayer : public CloneableComponent<RecordingTableDisplayer>, public ITableDisplayerView {
public:
    // Line indices and texts hold only the latest call, while the refresh states pile up, so a
    // test can check how often and in which way the table was sent.
    void InitialiseTable(const std::vector<int>& lineIndices, const LineArrays<TableTextData>& texts,
                         const LineArrays<TableButtonData>& buttons, const LineArrays<TableTextureData>& textures,
                         const LineArrays<TableProgressBarData>& progressBars,
                         const LineArrays<TableLineCameoAnimTriggerData>& cameos,
                         ETableRefreshStates refreshState) override {
        (void)buttons;
        (void)textures;
        (void)progressBars;
        (void)cameos;
        m_LineIndices = lineIndices;
        m_Texts = texts;
        m_RefreshStates.push_back(refreshState);
    }
    // Kept apart from later moves, so a test can tell a starting line from a scroll to a line.
    void SetTableLineToPutAtCenterAtStart(int displayPosition) override { m_CentreAtStart.push_back(displayPosition); }
    void SetTableLineAtCentreToMoveTo(int displayPosition) override { m_MovesTo.push_back(displayPosition); }
    void PassTableSpecficData(const std::any& data) override { (void)data; }
    // Reports the list as at rest whatever was asked of it before; m_Centre changes only when a
    // test sets it.
    int GetTableLineAtCentre(bool& stationary) override {
        stationary = true;
        return m_Centre;
    }
    // Only noted. It does not feed ScanAllLineButtons, so a press the table should see goes into
    // m_PressesToReport.
    void PressLineButton(int displayPosition, int buttonIndex) override {
        m_Presses.emplace_back(displayPosition, buttonIndex);
    }
    // Nothing is started and the callback is not run, so a table gets no word of a cameo's end
    // from here.
    void ButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName, int layer,
                            CameoCallback callback, const std::string& callbackData, float delay) override {
        (void)displayPosition;
        (void)buttonIndex;
        (void)triggerName;
        (void)layer;
        (void)callback;
        (void)callbackData;
        (void)delay;
    }
    // Null is also what the scrolling displayer gives for a line off screen.
    IButtonView* GetLineButtonInstance(int lineIndex, int buttonIndex) override {
        (void)lineIndex;
        (void)buttonIndex;
        return nullptr;
    }
    IProgressBarView* GetLineProgressBarInstance(int lineIndex, int barIndex) override {
        (void)lineIndex;
        (void)barIndex;
        return nullptr;
    }
    // As the scrolling displayer: a position keeps its first hilight.
    void HilightAddLine(int displayPosition, int hilightIndex) override {
        // emplace leaves an existing key alone: (2, 1) followed by (2, 3) still holds 1 for
        // position 2.
        m_Hilights.emplace(displayPosition, hilightIndex);
    }
    void HilightClearAll() override { m_Hilights.clear(); }
    // Hands out one queued press per call, oldest first, and removes it. The form is copied before
    // pop_front, which destroys the element that front refers to.
    std::optional<TableLineButtonPressedForm> ScanAllLineButtons() override {
        if (m_PressesToReport.empty()) {
            return std::nullopt;
        }
        TableLineButtonPressedForm pressed = m_PressesToReport.front();
        m_PressesToReport.pop_front();
        return pressed;
    }
    // Drops the hilights but keeps the recorded lines and texts, so a test can still read what was
    // sent before the clear.
    void Clear() override {
        m_Hilights.clear();
        ++m_Clears;
    }
    void FadeUpTable() override { ++m_FadeUps; }

    // The first text of each sent line.
    std::vector<std::string> FirstTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : m_Texts) {
            // A line without texts gives an empty string instead of being left out, so the result
            // keeps one entry per line and can be compared by position.
            texts.push_back(line.empty() ? std::string() : line.front().Text);
        }
        return texts;
    }

    std::vector<int> m_LineIndices;
    LineArrays<TableTextData> m_Texts;
    std::vector<ETableRefreshStates> m_RefreshStates;
    std::vector<int> m_CentreAtStart;
    std::vector<int> m_MovesTo;
    std::vector<std::pair<int, int>> m_Presses;
    std::map<int, int> m_Hilights;
    std::deque<TableLineButtonPressedForm> m_PressesToReport;
    int m_Centre = 0;
    int m_Clears = 0;
    int m_FadeUps = 0;
};

class ScriptedTableLobby : public ITableLobbyService {
public:
    // The status changes within the request itself, so m_StatusAfterRequest must be set
    // beforehand. To play a late answer, a test changes m_Status afterwards.
    void RequestTable(const std::string& tableName, const std::vector<std::string>& fieldNames) override {
        m_Requests.push_back("GetTable " + tableName + " " + Joined(fieldNames));
        m_Status = m_StatusAfterRequest;
    }
    void RequestTableCapped(const std::string& tableName, const std::vector<std::string>& fieldNames, int maxLines,
                            bool onlinePlayersOnly) override {
        // For the table "pool_friends", fields A and B and a cap of 200 with online players only,
        // this records "GetTableCapped pool_friends A,B 200 True".
        m_Requests.push_back("GetTableCapped " + tableName + " " + Joined(fieldNames) + " " +
                             std::to_string(maxLines) + (onlinePlayersOnly ? " True" : " False"));
        m_Status = m_StatusAfterRequest;
    }
    ERequestStatus GetRequestTableStatus() const override { return m_Status; }
    // Shares one status with the plain request, so a test need not know which of the two the table
    // chose.
    ERequestStatus GetRequestTableCappedStatus() const override { return m_Status; }
    // The lines come from the same reply as the capped answer, so setting m_Reply serves both ways
    // of asking.
    std::vector<std::string> GetTableLines() const override { return m_Reply.m_Lines; }
    CappedReply GetTableCappedReply() const override { return m_Reply; }
    void DisconnectOnTableTimeout(const std::string& reasonMsg) override { m_Disconnects.push_back(reasonMsg); }

    static std::string Joined(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) {
            // The comma goes in front of a name once there is text: A and B give "A,B", a single A
            // stays "A", and no names give an empty string.
            text += (text.empty() ? "" : ",") + name;
        }
        return text;
    }

    ERequestStatus m_Status = ERequestStatus::eNotConnected;
    // With this default a request leaves the lobby not connected until a test says otherwise.
    ERequestStatus m_StatusAfterRequest = ERequestStatus::eNotConnected;
    CappedReply m_Reply;
    std::vector<std::string> m_Requests;
    std::vector<std::string> m_Disconnects;
};

class TableFixture : public WidgetFixture {
protected:
    // The service is a static slot shared by the tables, and m_Lobby is already constructed when
    // this body runs.
    TableFixture() { TableBase::SetLobbyService(&m_Lobby); }
    // Runs before the members are destroyed, so the slot does not point at a lobby that is gone.
    ~TableFixture() override { TableBase::SetLobbyService(nullptr); }

    // A displayer object and a table object naming it; `configure` sets the table's scene data
    // before it wakes. A frame runs first, so the root object's frame clock is this test's.
    template <class Table>
    Table& MakeTable(const std::function<void(Table&)>& configure = {}) {
        Frame();
        SceneObject& displayerObject = CreateObject("Displayer");
        m_Displayer = &displayerObject.AddComponent<RecordingTableDisplayer>();
        SceneObject& tableObject = CreateObject("Table");
        // Adding the component to an active object would let it wake before its displayer and
        // scene data are set.
        tableObject.SetActive(false);
        Table& table = tableObject.AddComponent<Table>();
        // Set ahead of configure, which may therefore replace it.
        table.m_TableDisplayerViewSceneObject = &displayerObject;
        if (configure) {
            configure(table);
        }
        // The table wakes here, so whatever it does on waking is already recorded in m_Displayer
        // and m_Lobby when MakeTable returns.
        tableObject.SetActive(true);
        return table;
    }

    ScriptedTableLobby m_Lobby;
    // Null until MakeTable runs, and then the displayer of the latest call. The scene object owns
    // the component; this is only a way to reach it.
    RecordingTableDisplayer* m_Displayer = nullptr;
};

}  // namespace zp::test
