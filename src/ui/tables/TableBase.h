// The abstract base of every data-driven table on a menu screen: it fetches the lines (a lobby table
// or the concrete table's offline source), splits and filters them, asks the concrete table for a
// display record per line, hands the records to its displayer, and reports line-button and table
// presses as one-shot records. A component on the table's object; the displayer is a component on
// the object the scene names, and the lobby is reached through the installed ITableLobbyService.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/tables/ETableRefreshStates.h"
#include "ui/tables/ITableView.h"
#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableLineCameoAnimTriggerData.h"
#include "ui/tables/TableProgressBarData.h"
#include "ui/tables/TableTextData.h"
#include "ui/tables/TableTextureData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class ITableDisplayerView;
class ITableLobbyService;
class SceneObject;

class TableBase : public Component, public ITableView {
public:
    enum class EStates : int {
        eInactive = 0,
        eWaitingForTable = 1,
        eWaitingForTableSpecificList = 2,
        eDisplayingTable = 3,
        eWaitState = 4,
        eWaitingForTableToFadeOffForRefresh = 5,
    };
    using ERefreshStates = ETableRefreshStates;
    enum class EGetDataRetVals : int {
        eInProgress = 0,
        eSuccess = 1,
        eSuccessUsingCachedData = 2,
        eSuccessUsingLocalDataOnly = 3,
        eTimeout = 4,
        eErrorCouldNotFetchData = 5,
    };

    // One displayed line, built by the concrete table; an absent array means the line has no parts of
    // that kind. Every line of one table gives the same arrays.
    class TableLineDataForm {
    public:
        std::optional<std::vector<TableTextData>> m_LineTextList;
        std::optional<std::vector<TableButtonData>> m_LineButtonDataList;
        std::optional<std::vector<TableTextureData>> m_LineTextureDataList;
        std::optional<std::vector<TableProgressBarData>> m_LineProgressBarDataList;
        std::optional<std::vector<TableLineCameoAnimTriggerData>> m_LineCameoAnimTriggerDataList;
    };

    using Fields = std::vector<std::string>;

    static constexpr float d_NetworkTimeoutInSecondsDefault = 40.0f;
    static constexpr int d_CapLobbyTableMaxLinesDefault = 1000;
    static constexpr float d_FadeOffForRefreshSeconds = 0.37142858f;
    static constexpr std::size_t d_InitialLineCapacity = 50;
    static constexpr const char* d_StartingUpParameter = "StartingUp";
    static constexpr const char* d_TimeoutReasonCapped = "TableBase-Timeout1";
    static constexpr const char* d_TimeoutReasonPlain = "TableBase-Timeout2";

    // The lobby every table asks; none installed: TableLobbyServiceNotConnected.
    static void SetLobbyService(ITableLobbyService* lobbyService) { ms_LobbyService = lobbyService; }
    static ITableLobbyService& GetLobbyService();

    TableBase();
    TableBase(const TableBase& other);
    ~TableBase() override;
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    bool m_OnlineTableFlag = false;
    std::string m_LobbyTableName;
    bool m_CapLobbyTableData = false;
    int m_CapLobbyTableMaxLines = d_CapLobbyTableMaxLinesDefault;
    std::string m_PersistentDataThreadName;
    std::string m_PersistentDataName;
    std::string m_PersistentDataCurrCard;
    Handle<SceneObject> m_TableDisplayerViewSceneObject;
    float d_NetworkTimeoutInSeconds = d_NetworkTimeoutInSecondsDefault;

    // ---- ITableView ----
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    bool IsTableDisplayedAndReady() const override { return m_eState == EStates::eDisplayingTable; }
    void TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData) override;
    void TableSetTableLineToPutAtCenterAtStart(const std::string& fieldName, const std::string& fieldValue) override;
    bool TableSetTableLineAtCenterToMoveTo(const std::string& fieldName, const std::string& fieldValue) override;
    bool TableSetTableLineAtCenterToMoveTo(int lineIndex) override;
    int TableGetTableLineAtCentre(bool& stationary) override;
    bool TablePressLineButton(int displayPosition, int buttonIndex) override;
    bool TablePressLineButton(const std::string& fieldName, const std::string& fieldValue,
                              int buttonIndex) override;
    bool TableHasTableButtonBeenPressedOneShot() override;
    TableButtonPressedForm TableGetButtonPressedOneShot() override;
    bool TableHasTableLineButtonBeenPressedOneShot() override;
    TableLineButtonPressedForm TableGetLineButtonPressed() const override { return m_TableLineButtonPressed; }
    std::optional<std::string> TableGetSQLFieldText(int lineIndex, const std::string& fieldName) const override;
    std::optional<std::string> TableGetSQLFieldTextUnfiltered(int unfilteredLineIndex,
                                                              const std::string& fieldName) const override;
    void TableSendTableSpecificData(const std::vector<std::string>& data) override;
    void TableLineFilterAdd(const std::string& key, const std::string& value) override;
    void TableLineFilterRemove(const std::string& key) override;
    int TableGetLineNumberForFieldWithValue(const std::string& fieldName,
                                            const std::string& fieldValue) const override;
    std::vector<std::optional<std::string>> TableGetFieldList(const std::string& fieldName) const override;
    void TableLineButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName,
                                     int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                     const std::string& reachedIdleCallbackDataStr,
                                     float startDelayInSeconds) override;
    IButtonView* TableGetLineButtonInstance(int lineIndex, int buttonIndex) override;
    IProgressBarView* TableGetLineProgressBarInstance(int lineIndex, int barIndex) override;
    void Refresh(bool storeCentreLine, bool dataOnly, bool fetchNewData) override;
    const std::vector<ETableErrors>& GetErrorsList() const override { return m_TableErrorCodeList; }
    void RemoveErrorFromList(ETableErrors error) override;

    // ---- Hooks of the concrete tables ----
    virtual void TableSetTableLineToPutAtCenterAtStart(int lineIndex);
    virtual void AwakeTableSpecific() {}
    virtual void UpdateTableSpecific() {}
    virtual void TurnOnOffInternal(bool bOn, const std::string& parameterString);
    virtual bool RefreshTableSpecific(bool storeCentreLine, bool dataOnly);
    virtual EGetDataRetVals GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines);
    virtual TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) = 0;
    virtual std::vector<std::string> GetRequiredTableFieldsCSString() const = 0;
    virtual void TableSpecificPreparation() {}
    virtual std::optional<TableButtonPressedForm> ScanTableSpecificButtons() { return std::nullopt; }
    virtual void ProcessLineButtonPressed(TableLineButtonPressedForm& pressed) { (void)pressed; }
    virtual void TriggerDataFetchTableSpecific() {}
    virtual bool HasTableSpecificDataArrived() { return true; }
    virtual void TableAboutToBeDisplayed() {}
    virtual void TableSendTableSpecificDataInternal(const std::vector<std::string>& data) { (void)data; }
    virtual bool HardFilterThisLineCheck(const Fields& fields) {
        (void)fields;
        return false;
    }
    virtual bool LineDisplayFilterApply(const Fields& fields) {
        (void)fields;
        return false;
    }
    virtual bool GetOnlinePlayersOnlyFlag() const { return false; }

    // ---- Further members ----
    int FindLine(const std::string& fieldName, const std::string& fieldValue) const;
    int GetNumTableLines() const { return static_cast<int>(m_TableLinesTextArrayListFiltered.size()); }
    const Fields* GetTextFieldsForLine(int lineIndex) const;
    std::optional<std::string> TableGetSQLFieldText(int lineIndex, int fieldIndex) const;
    // The display position of a line index: its place among the lines the display filter lets through,
    // -1 for a line outside the list or kept out of the display. Every operation that reaches the
    // displayer with a line index goes through here.
    int LineIndexToDisplayPosition(int lineIndex);
    void WaitStateEnter();
    void WaitStateExit();
    void TryStoreCardCurr();

    EStates GetState() const { return m_eState; }
    ERefreshStates GetRefreshState() const { return m_eRefreshStateCurrent; }
    ITableDisplayerView* GetDisplayer() const { return m_TableDisplayerViewInterface; }
    const std::map<std::string, std::string>* GetLineDisplayFilterDict() const {
        return m_LineDisplayFilterDict.get();
    }
    const std::any& GetTableSpecificData() const { return m_TableSpecificData; }
    int GetCappedDataDeletedCompleteLineIndexStart() const { return m_CappedDataDeletedCompleteLineIndexStart; }
    int GetCappedDataDeletedSizeInCompleteLines() const { return m_CappedDataDeletedSizeInCompleteLines; }
    const std::optional<std::vector<int>>& GetCappedDataTableLineNumberList() const {
        return m_CappedDataTableLineNumberList;
    }

protected:
    void Awake() override;
    void Update() override;

    ITableDisplayerView* m_TableDisplayerViewInterface = nullptr;

private:
    void TriggerDataFetchAll();
    void UpdateWaitingForTable();
    void UpdateWaitingForTableSpecificList();
    void UpdateDisplayingTable();
    // After the lines were taken: split, prepare, choose the start line, wait for the table's own data.
    void LinesTaken();
    // A wait that will not end: an empty table with eDataDownloadFailure, so the busy marker stops.
    void ShowEmptyTableAfterTimeout();
    void DisplayTable();
    void StoreTableSplitIntoFields();
    void SendTableDataToView();
    void RestartTimeOut();
    void ClearCentreOverrides();
    static void SetBusyMarker(bool on);
    int RequiredFieldPosition(const std::string& fieldName) const;
    static std::optional<std::string> FieldOf(const std::vector<Fields>& lines, int lineIndex, int fieldPosition);

    static ITableLobbyService* ms_LobbyService;

    EStates m_eState = EStates::eInactive;
    EStates m_eStateBeforeWait = EStates::eInactive;
    std::optional<std::vector<std::string>> m_asTableLines;
    std::vector<Fields> m_TableLinesTextArrayList;
    std::vector<Fields> m_TableLinesTextArrayListFiltered;
    // Display position -> line index of the lines last sent to the displayer.
    std::vector<int> m_DisplayedLineIndices;
    // Display position -> which of the line's buttons are visible, so a press can tell whether it
    // finds a button.
    std::vector<std::vector<bool>> m_DisplayedLineButtonsVisible;
    bool m_DisplayedLineIndicesValid = false;
    bool m_TableLineButtonPressedFlag = false;
    TableLineButtonPressedForm m_TableLineButtonPressed;
    bool m_TableButtonPressedFlag = false;
    TableButtonPressedForm m_TableButtonPressed;
    std::unique_ptr<std::map<std::string, std::string>> m_LineDisplayFilterDict;
    std::any m_TableSpecificData;
    float m_TimeOutTime = 0.0f;
    float m_WaitingForFadeOffTIme = 0.0f;
    ERefreshStates m_eRefreshStateCurrent = ERefreshStates::eNone;
    std::vector<ETableErrors> m_TableErrorCodeList;
    int m_CappedDataDeletedCompleteLineIndexStart = 0;
    int m_CappedDataDeletedSizeInCompleteLines = 0;
    std::optional<std::vector<int>> m_CappedDataTableLineNumberList;
    int m_TableLineToPutAtCenterOverride_LineIndex = -1;
    std::optional<std::string> m_TableLineToPutAtCenterOverride_FieldNameKey;
    std::optional<std::string> m_TableLineToPutAtCenterOverride_FieldValue;
};

}  // namespace zp
