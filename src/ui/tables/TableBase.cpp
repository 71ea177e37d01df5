/*
 * Runs a table from request to display as a state machine stepped by Update. Lines come from the
 * lobby service or the profile, are split into fields, passed through a hard filter that drops
 * lines and a display filter that only hides them, and are then sent to the displayer, which
 * reports line button presses back. Switching on starts the fetch; the states then wait for the
 * lines, wait for the table's own data and pictures, and display, and a refresh leads back to the
 * first wait. Waits for data have a deadline and end in an empty table with an error. Line indices
 * count the hard-filtered lines and display positions the lines sent, so convert between them with
 * LineIndexToDisplayPosition.
 */
#include "ui/tables/TableBase.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "profile/store/PersistentDataCheckSumEntry.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/textures/TextureCache.h"
#include "ui/indicators/ActivityMarker.h"
#include "ui/tables/ITableDisplayerView.h"
#include "ui/tables/ITableLobbyService.h"
#include "ui/tables/TableDataLine.h"
#include "ui/tables/TableLobbyServiceNotConnected.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace zp {

// One service for all tables, held as a plain pointer that the tables never delete.
ITableLobbyService* TableBase::ms_LobbyService = nullptr;

ITableLobbyService& TableBase::GetLobbyService() {
    if (ms_LobbyService != nullptr) {
        return *ms_LobbyService;
    }
    return TableLobbyServiceNotConnected::GetInstance();
}

TableBase::TableBase() = default;

// Copies only the table's settings. Lines, state, presses, filters and the displayer interface are
// left out, because they belong to one running table; Awake looks the interface up again for the
// copy.
TableBase::TableBase(const TableBase& other)
    : Component(other),
      ITableView(other),
      m_OnlineTableFlag(other.m_OnlineTableFlag),
      m_LobbyTableName(other.m_LobbyTableName),
      m_CapLobbyTableData(other.m_CapLobbyTableData),
      m_CapLobbyTableMaxLines(other.m_CapLobbyTableMaxLines),
      m_PersistentDataThreadName(other.m_PersistentDataThreadName),
      m_PersistentDataName(other.m_PersistentDataName),
      m_PersistentDataCurrCard(other.m_PersistentDataCurrCard),
      m_TableDisplayerViewSceneObject(other.m_TableDisplayerViewSceneObject),
      d_NetworkTimeoutInSeconds(other.d_NetworkTimeoutInSeconds) {}

TableBase::~TableBase() = default;

void TableBase::RemapReferences(const CloneMap& map) {
    // Without this a cloned table would go on driving the displayer of the table it was copied
    // from.
    m_TableDisplayerViewSceneObject = map.Map(m_TableDisplayerViewSceneObject);
}

// ---- Creation and switching ----

void TableBase::Awake() {
    // Stays null when there is no displayer object or it carries no displayer component. The table
    // still runs then, and the methods that use the interface test it first.
    m_TableDisplayerViewInterface = nullptr;
    if (SceneObject* displayerObject = m_TableDisplayerViewSceneObject.Get()) {
        m_TableDisplayerViewInterface = displayerObject->GetComponent<ITableDisplayerView>();
    }
    m_TableErrorCodeList.clear();
    m_LineDisplayFilterDict.reset();
    m_TableSpecificData.reset();
    m_asTableLines.reset();
    m_TableLinesTextArrayList.clear();
    m_TableLinesTextArrayList.reserve(d_InitialLineCapacity);
    m_TableLinesTextArrayListFiltered.clear();
    m_TableLinesTextArrayListFiltered.reserve(d_InitialLineCapacity);
    m_DisplayedLineIndicesValid = false;
    // The profile gets an integer entry of "0" for the centre line here, before LinesTaken reads
    // that field or TryStoreCardCurr writes it.
    if (!m_PersistentDataCurrCard.empty() && Engine::ms_PersistentDataContainer) {
        Engine::ms_PersistentDataContainer->SetPersistentDataFieldPostInit(
            PersistentDataCheckSumEntry(m_PersistentDataThreadName, m_PersistentDataCurrCard,
                                        std::string(PersistentDataCheckSumEntry::d_TypeInt), "0", false));
    }
    ClearCentreOverrides();
    // Called after the shared state has been reset, so what a particular table sets up here is not
    // wiped again. The table then stays disabled until TurnOnOff enables it.
    AwakeTableSpecific();
    SetEnabled(false);
}

void TableBase::TurnOnOffInternal(bool bOn, const std::string& parameterString) {
    (void)bOn;
    (void)parameterString;
}

// Switching on starts the requests and enters the first wait; nothing is shown until Update has
// taken the lines. A start line set by field name before this call is kept, since the centre
// overrides are cleared only on switching off and once LinesTaken has used them.
void TableBase::TurnOnOff(bool bOn, const std::string& parameterString) {
    TurnOnOffInternal(bOn, parameterString);
    if (bOn) {
        // Emptied before the fetch, so the list holds only errors of the showing that now begins.
        m_TableErrorCodeList.clear();
        TriggerDataFetchAll();
        m_TableLineButtonPressed = TableLineButtonPressedForm();
        m_TableButtonPressed = TableButtonPressedForm();
        m_TableLineButtonPressedFlag = false;
        m_eRefreshStateCurrent = ERefreshStates::eNone;
        m_eState = EStates::eWaitingForTable;
        RestartTimeOut();
        SetBusyMarker(true);
    } else {
        // A switch-off that carries the start-up parameter leaves the stored centre line as it is.
        if (ZanthUtils::GetParameter(d_StartingUpParameter, parameterString).empty()) {
            TryStoreCardCurr();
        }
        m_eState = EStates::eInactive;
        SetBusyMarker(false);
        // A start line asked for but never used must not carry over to the next showing.
        ClearCentreOverrides();
    }
    SetEnabled(bOn);
}

// Only sends the requests; UpdateWaitingForTable polls for the reply. The table's own fetch runs
// for offline tables too, and for online ones without a table name.
void TableBase::TriggerDataFetchAll() {
    if (m_OnlineTableFlag && !m_LobbyTableName.empty()) {
        const std::vector<std::string> fields = GetRequiredTableFieldsCSString();
        if (m_CapLobbyTableData) {
            GetLobbyService().RequestTableCapped(m_LobbyTableName, fields, m_CapLobbyTableMaxLines,
                                                 GetOnlinePlayersOnlyFlag());
        } else {
            GetLobbyService().RequestTable(m_LobbyTableName, fields);
        }
    }
    TriggerDataFetchTableSpecific();
}

// Does nothing without a profile field name, a profile or a displayer.
void TableBase::TryStoreCardCurr() {
    if (m_PersistentDataCurrCard.empty() || !Engine::ms_PersistentDataContainer ||
        m_TableDisplayerViewInterface == nullptr) {
        return;
    }
    bool stationary = false;
    // The value stored is a display position, not a line index, which is why LinesTaken passes it
    // on without converting it. It is stored even while the table is still moving.
    const int centre = m_TableDisplayerViewInterface->GetTableLineAtCentre(stationary);
    (void)Engine::ms_PersistentDataContainer->SetInt(m_PersistentDataThreadName, m_PersistentDataCurrCard, centre);
}

// The deadline counts from the start of the current frame and is passed only when the time is
// greater: with a timeout of 10 set at time 100, a frame at 110 still waits.
void TableBase::RestartTimeOut() { m_TimeOutTime = Engine::ms_TimeUpdateStartTime + d_NetworkTimeoutInSeconds; }

// A line index of -1 and an empty field name mean that no start line has been asked for.
void TableBase::ClearCentreOverrides() {
    m_TableLineToPutAtCenterOverride_LineIndex = -1;
    m_TableLineToPutAtCenterOverride_FieldNameKey.reset();
    m_TableLineToPutAtCenterOverride_FieldValue.reset();
}

void TableBase::SetBusyMarker(bool on) {
    if (Engine::ms_ActivityMarker != nullptr) {
        Engine::ms_ActivityMarker->Enable(on, CameraOnOffController::EBackgroundClearModes::eLeaveAsIs, false);
    }
}

// ---- Per-frame step ----

void TableBase::Update() {
    // Scanned in every state, so the table's own buttons also work while lines are awaited. A
    // second press before the screen has read the first replaces its record.
    if (std::optional<TableButtonPressedForm> pressed = ScanTableSpecificButtons()) {
        m_TableButtonPressed = std::move(*pressed);
        m_TableButtonPressedFlag = true;
    }
    // Runs before the state step, so a state change made in it takes effect in this same frame.
    UpdateTableSpecific();
    switch (m_eState) {
        case EStates::eWaitingForTable:
            UpdateWaitingForTable();
            break;
        case EStates::eWaitingForTableSpecificList:
            UpdateWaitingForTableSpecificList();
            break;
        case EStates::eDisplayingTable:
            UpdateDisplayingTable();
            break;
        case EStates::eWaitingForTableToFadeOffForRefresh:
            // The old lines have had their time to fade; the wait for the new ones now starts with
            // a full timeout.
            if (Engine::ms_TimeUpdateStartTime > m_WaitingForFadeOffTIme) {
                m_eState = EStates::eWaitingForTable;
                RestartTimeOut();
            }
            break;
        case EStates::eInactive:
        // Nothing moves on from here by itself: an inactive table needs TurnOnOff or Refresh, and
        // a waiting one needs WaitStateExit.
        case EStates::eWaitState:
            break;
    }
}

void TableBase::UpdateWaitingForTable() {
    // Worked out first, but a reply that is there on the late frame is still taken, because the
    // deadline counts only while there is no success.
    const bool timedOut = m_TimeOutTime < Engine::ms_TimeUpdateStartTime;
    if (m_OnlineTableFlag) {
        ITableLobbyService& lobby = GetLobbyService();
        const ITableLobbyService::ERequestStatus status =
            m_CapLobbyTableData ? lobby.GetRequestTableCappedStatus() : lobby.GetRequestTableStatus();
        // Every other status keeps the table waiting until the deadline, a failed request
        // included.
        if (status != ITableLobbyService::ERequestStatus::eSuccess) {
            if (timedOut) {
                // Asked once: the table then leaves the wait with an empty table and an error, so the
                // link is not told to disconnect again on every later frame.
                lobby.DisconnectOnTableTimeout(m_CapLobbyTableData ? d_TimeoutReasonCapped : d_TimeoutReasonPlain);
                ShowEmptyTableAfterTimeout();
            }
            return;
        }
        if (m_CapLobbyTableData) {
            // The reply is a local copy, so its lists can be moved out of it. The line number list
            // is empty when the service gave none.
            ITableLobbyService::CappedReply reply = lobby.GetTableCappedReply();
            m_CappedDataDeletedCompleteLineIndexStart = reply.m_DeletedCompleteLineIndexStart;
            m_CappedDataDeletedSizeInCompleteLines = reply.m_DeletedSizeInCompleteLines;
            m_CappedDataTableLineNumberList = std::move(reply.m_TableLineNumberList);
            m_asTableLines = std::move(reply.m_Lines);
        } else {
            m_asTableLines = lobby.GetTableLines();
        }
        LinesTaken();
        return;
    }
    std::optional<std::vector<std::string>> lines;
    // Cached or local-only data still counts as data: the lines are shown, and the error list
    // tells the screen where they came from. A failed fetch also goes on to display, with whatever
    // lines it returned.
    switch (GetOfflineTableData(lines)) {
        case EGetDataRetVals::eInProgress:
            // A source that never finishes must not keep the busy marker up for ever.
            if (timedOut) {
                // No disconnect here, unlike the online wait, since no lobby request is involved.
                ShowEmptyTableAfterTimeout();
            }
            return;
        case EGetDataRetVals::eSuccessUsingCachedData:
            m_TableErrorCodeList.push_back(ETableErrors::eDataDownloadFailureUsingCachedData);
            break;
        case EGetDataRetVals::eSuccessUsingLocalDataOnly:
            m_TableErrorCodeList.push_back(ETableErrors::eDataDownloadFailureUsingLocalDataOnly);
            break;
        case EGetDataRetVals::eErrorCouldNotFetchData:
            m_TableErrorCodeList.push_back(ETableErrors::eDataDownloadFailure);
            break;
        case EGetDataRetVals::eSuccess:
        case EGetDataRetVals::eTimeout:
            break;
    }
    // No list at all is allowed here; StoreTableSplitIntoFields turns it into a table without
    // lines.
    m_asTableLines = std::move(lines);
    LinesTaken();
}

// Prepares the lines and picks the line to start at. The split must come first, because the
// look-ups below search the split lines. The sources for the start line are tried in order: a line
// index, then a field value, then the position stored in the profile.
void TableBase::LinesTaken() {
    StoreTableSplitIntoFields();
    TableSpecificPreparation();
    if (m_TableDisplayerViewInterface != nullptr) {
        if (m_TableLineToPutAtCenterOverride_LineIndex >= 0) {
            m_TableDisplayerViewInterface->SetTableLineToPutAtCenterAtStart(
                LineIndexToDisplayPosition(m_TableLineToPutAtCenterOverride_LineIndex));
        } else if (m_TableLineToPutAtCenterOverride_FieldNameKey) {
            // A value found in no line gives -1, which is passed on as display position -1; the
            // stored position is not tried instead.
            const int line = FindLine(*m_TableLineToPutAtCenterOverride_FieldNameKey,
                                      m_TableLineToPutAtCenterOverride_FieldValue.value_or(std::string()));
            m_TableDisplayerViewInterface->SetTableLineToPutAtCenterAtStart(LineIndexToDisplayPosition(line));
        } else if (!m_PersistentDataCurrCard.empty() && Engine::ms_PersistentDataContainer) {
            // Stored as a display position already.
            m_TableDisplayerViewInterface->SetTableLineToPutAtCenterAtStart(
                Engine::ms_PersistentDataContainer->GetInt(m_PersistentDataThreadName, m_PersistentDataCurrCard,
                                                           -1));
        }
    }
    // An override counts for one load only; otherwise each later refresh would jump back to that
    // line.
    ClearCentreOverrides();
    m_eState = EStates::eWaitingForTableSpecificList;
    // The second wait gets a full timeout of its own, however long the lines took.
    RestartTimeOut();
}

void TableBase::UpdateWaitingForTableSpecificList() {
    TextureCache* cache = Engine::GetTextureCacheScene();
    // Without a texture cache there are no pictures to wait for. The table's own data is asked
    // about only once the cache is ready.
    const bool cacheReady = cache == nullptr || cache->IsCacheReady();
    if (cacheReady && HasTableSpecificDataArrived()) {
        DisplayTable();
        return;
    }
    if (Engine::ms_TimeUpdateStartTime > m_TimeOutTime) {
        // The table's own data or pictures never came: give up with an empty table rather than wait
        // behind the busy marker for ever.
        ShowEmptyTableAfterTimeout();
    }
}

// Ends a wait by displaying a table with no lines, so the screen gets a finished table and the
// busy marker goes off. With the lines reset, the split only empties both lists. LinesTaken may
// have run before this or not.
void TableBase::ShowEmptyTableAfterTimeout() {
    m_TableErrorCodeList.push_back(ETableErrors::eDataDownloadFailure);
    m_asTableLines.reset();
    StoreTableSplitIntoFields();
    DisplayTable();
}

void TableBase::DisplayTable() {
    // Must come before the refresh state is reset, because the displayer is told that state along
    // with the lines.
    SendTableDataToView();
    m_eRefreshStateCurrent = ERefreshStates::eNone;
    if (m_TableDisplayerViewInterface != nullptr) {
        m_TableDisplayerViewInterface->FadeUpTable();
    }
    TableAboutToBeDisplayed();
    SetBusyMarker(false);
    // Set last, so a state that the hook above sets would be overwritten.
    m_eState = EStates::eDisplayingTable;
}

void TableBase::UpdateDisplayingTable() {
    if (m_TableDisplayerViewInterface == nullptr) {
        return;
    }
    std::optional<TableLineButtonPressedForm> pressed = m_TableDisplayerViewInterface->ScanAllLineButtons();
    if (!pressed) {
        return;
    }
    // The record carries a line index, checked against the present lines: with 3 lines, 0 to 2 are
    // accepted. A press outside that range is dropped, and an unread earlier press is no longer
    // announced either.
    if (pressed->m_TableLineIndex < 0 || pressed->m_TableLineIndex >= GetNumTableLines()) {
        m_TableLineButtonPressedFlag = false;
        return;
    }
    // The record is processed before it is moved into the member, since the move may leave its
    // contents empty.
    ProcessLineButtonPressed(*pressed);
    m_TableLineButtonPressed = std::move(*pressed);
    m_TableLineButtonPressedFlag = true;
}

// ---- Lines ----

TableBase::EGetDataRetVals TableBase::GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines) {
    // Cleared first, so without a profile or required fields the caller gets no list. That still
    // counts as success and shows an empty table.
    tableLines.reset();
    if (Engine::ms_PersistentDataContainer) {
        const std::string stored =
            Engine::ms_PersistentDataContainer->GetString(m_PersistentDataThreadName, m_PersistentDataName);
        const int numFields = static_cast<int>(GetRequiredTableFieldsCSString().size());
        if (numFields > 0) {
            // The profile holds all fields in one comma-separated text, and the field count says
            // where a line ends: with two fields, "a,b,c,d" makes the lines a, b and c, d.
            tableLines = ZanthUtils::ConvertSeperatedStringToSeperatedLines(stored, numFields, ',',
                                                                            TableDataLine::d_FieldSeparator, 0);
        }
    }
    return EGetDataRetVals::eSuccess;
}

// Rebuilds both lists from the raw lines. A dropped line shifts the indices between them: of A, B
// and C with B dropped by the hard filter, C is 2 in the full list and 1 in the filtered one.
void TableBase::StoreTableSplitIntoFields() {
    m_TableLinesTextArrayList.clear();
    m_TableLinesTextArrayListFiltered.clear();
    // The positions sent earlier no longer match the new lines, so LineIndexToDisplayPosition must
    // count again until the next send.
    m_DisplayedLineIndicesValid = false;
    if (!m_asTableLines) {
        return;
    }
    const int numFields = static_cast<int>(GetRequiredTableFieldsCSString().size());
    for (const std::string& line : *m_asTableLines) {
        Fields fields = TableDataLine::Split(line);
        // Short lines are filled up to the required number of fields, so a look-up by required
        // field position finds an entry in them.
        TableDataLine::PadToFieldCount(fields, numFields);
        // Copied here and moved below; the order matters, because the move empties the local
        // fields.
        m_TableLinesTextArrayList.push_back(fields);
        if (!HardFilterThisLineCheck(fields)) {
            m_TableLinesTextArrayListFiltered.push_back(std::move(fields));
        }
    }
}

void TableBase::SendTableDataToView() {
    std::vector<int> lineIndices;
    ITableDisplayerView::LineArrays<TableTextData> texts;
    ITableDisplayerView::LineArrays<TableButtonData> buttons;
    ITableDisplayerView::LineArrays<TableTextureData> textures;
    ITableDisplayerView::LineArrays<TableProgressBarData> bars;
    ITableDisplayerView::LineArrays<TableLineCameoAnimTriggerData> cameos;
    std::vector<std::vector<bool>> buttonsVisible;
    int hilight = 0;
    int displayPosition = 0;
    for (int lineIndex = 0; lineIndex < GetNumTableLines(); ++lineIndex) {
        const Fields& fields = m_TableLinesTextArrayListFiltered[static_cast<std::size_t>(lineIndex)];
        if (LineDisplayFilterApply(fields)) {
            continue;
        }
        TableLineDataForm form = GetTableLineData(lineIndex, fields, hilight);
        lineIndices.push_back(lineIndex);
        // A line without a list of some kind adds no entry for it. The arrays carry no line number
        // of their own, so the lines sent must agree on which kinds they have; otherwise later
        // entries would slide onto the wrong line.
        if (form.m_LineTextList) {
            texts.push_back(std::move(*form.m_LineTextList));
        }
        // Added for every line sent, even one without buttons, so that the outer list can be
        // indexed by display position. The flags are read before the buttons are moved away.
        std::vector<bool>& visible = buttonsVisible.emplace_back();
        if (form.m_LineButtonDataList) {
            for (const TableButtonData& button : *form.m_LineButtonDataList) {
                visible.push_back(button.m_VisibleFlag);
            }
            buttons.push_back(std::move(*form.m_LineButtonDataList));
        }
        if (form.m_LineTextureDataList) {
            textures.push_back(std::move(*form.m_LineTextureDataList));
        }
        if (form.m_LineProgressBarDataList) {
            bars.push_back(std::move(*form.m_LineProgressBarDataList));
        }
        if (form.m_LineCameoAnimTriggerDataList) {
            cameos.push_back(std::move(*form.m_LineCameoAnimTriggerDataList));
        }
        // A negative value means no hilight for this line.
        if (hilight >= 0 && m_TableDisplayerViewInterface != nullptr) {
            m_TableDisplayerViewInterface->HilightAddLine(displayPosition, hilight);
        }
        ++displayPosition;
    }
    // Saved before the displayer is called, so the position look-ups already fit the lines it is
    // about to lay out. The indices are copied because the call below still needs them.
    m_DisplayedLineIndices = lineIndices;
    m_DisplayedLineButtonsVisible = std::move(buttonsVisible);
    m_DisplayedLineIndicesValid = true;
    if (m_TableDisplayerViewInterface != nullptr) {
        m_TableDisplayerViewInterface->InitialiseTable(lineIndices, texts, buttons, textures, bars, cameos,
                                                       m_eRefreshStateCurrent);
    }
}

// Gives -1 for an index out of range and for a line that the display filter hides. Once the lines
// have been sent, the list that was sent decides, so a filter changed since then has no effect
// here until the next send.
int TableBase::LineIndexToDisplayPosition(int lineIndex) {
    if (lineIndex < 0 || lineIndex >= GetNumTableLines()) {
        return -1;
    }
    if (m_DisplayedLineIndicesValid) {
        const auto found = std::find(m_DisplayedLineIndices.begin(), m_DisplayedLineIndices.end(), lineIndex);
        return found == m_DisplayedLineIndices.end() ? -1
                                                      : static_cast<int>(found - m_DisplayedLineIndices.begin());
    }
    // Before the lines went to the displayer: count the lines the display filter will let through.
    int displayPosition = 0;
    for (int i = 0; i < lineIndex; ++i) {
        if (!LineDisplayFilterApply(m_TableLinesTextArrayListFiltered[static_cast<std::size_t>(i)])) {
            ++displayPosition;
        }
    }
    return LineDisplayFilterApply(m_TableLinesTextArrayListFiltered[static_cast<std::size_t>(lineIndex)])
               ? -1
               : displayPosition;
}

// ---- Look-ups ----

int TableBase::RequiredFieldPosition(const std::string& fieldName) const {
    // The required fields are in the same order as the fields of a split line, so the place of a
    // name in this list is also its place in each line. An unknown name gives -1, which FieldOf
    // answers with no value.
    const std::vector<std::string> required = GetRequiredTableFieldsCSString();
    const auto found = std::find(required.begin(), required.end(), fieldName);
    return found == required.end() ? -1 : static_cast<int>(found - required.begin());
}

// Answers no value when the line or the field does not exist, which callers can tell apart from a
// field that is there but empty.
std::optional<std::string> TableBase::FieldOf(const std::vector<Fields>& lines, int lineIndex, int fieldPosition) {
    if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= lines.size() || fieldPosition < 0) {
        return std::nullopt;
    }
    const Fields& fields = lines[static_cast<std::size_t>(lineIndex)];
    if (static_cast<std::size_t>(fieldPosition) >= fields.size()) {
        return std::nullopt;
    }
    return fields[static_cast<std::size_t>(fieldPosition)];
}

// Takes an index into the hard-filtered lines, so lines hidden only by the display filter can be
// read too.
std::optional<std::string> TableBase::TableGetSQLFieldText(int lineIndex, const std::string& fieldName) const {
    if (lineIndex < 0 || lineIndex >= GetNumTableLines()) {
        return std::nullopt;
    }
    return FieldOf(m_TableLinesTextArrayListFiltered, lineIndex, RequiredFieldPosition(fieldName));
}

// Takes an index into all received lines, including those the hard filter dropped; it is not
// interchangeable with the index used elsewhere in the table.
std::optional<std::string> TableBase::TableGetSQLFieldTextUnfiltered(int unfilteredLineIndex,
                                                                     const std::string& fieldName) const {
    if (unfilteredLineIndex < 0 || static_cast<std::size_t>(unfilteredLineIndex) >= m_TableLinesTextArrayList.size()) {
        return std::nullopt;
    }
    return FieldOf(m_TableLinesTextArrayList, unfilteredLineIndex, RequiredFieldPosition(fieldName));
}

std::optional<std::string> TableBase::TableGetSQLFieldText(int lineIndex, int fieldIndex) const {
    return FieldOf(m_TableLinesTextArrayListFiltered, lineIndex, fieldIndex);
}

const TableBase::Fields* TableBase::GetTextFieldsForLine(int lineIndex) const {
    if (lineIndex < 0 || lineIndex >= GetNumTableLines()) {
        return nullptr;
    }
    // Points into the table's own list, so it is valid only until StoreTableSplitIntoFields next
    // rebuilds that list.
    return &m_TableLinesTextArrayListFiltered[static_cast<std::size_t>(lineIndex)];
}

int TableBase::FindLine(const std::string& fieldName, const std::string& fieldValue) const {
    for (int lineIndex = 0;; ++lineIndex) {
        const std::optional<std::string> field = TableGetSQLFieldText(lineIndex, fieldName);
        if (!field) {
            return -1;
        }
        if (*field == fieldValue) {
            return lineIndex;
        }
    }
}

int TableBase::TableGetLineNumberForFieldWithValue(const std::string& fieldName,
                                                   const std::string& fieldValue) const {
    return FindLine(fieldName, fieldValue);
}

// One entry per hard-filtered line, so the place in the list is the line index. An unknown field
// name gives a list of the same length without values.
std::vector<std::optional<std::string>> TableBase::TableGetFieldList(const std::string& fieldName) const {
    std::vector<std::optional<std::string>> list;
    list.reserve(m_TableLinesTextArrayListFiltered.size());
    for (int lineIndex = 0; lineIndex < GetNumTableLines(); ++lineIndex) {
        list.push_back(TableGetSQLFieldText(lineIndex, fieldName));
    }
    return list;
}

// ---- Centre line, presses and records ----

void TableBase::TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData) {
    // Only stored; the new name is used at the next fetch, so a table already showing needs a
    // refresh that fetches new data.
    m_LobbyTableName = tableName;
    m_TableSpecificData = tableSpecificData;
}

void TableBase::TableSetTableLineToPutAtCenterAtStart(const std::string& fieldName, const std::string& fieldValue) {
    // Kept as name and value, because the lines may not have arrived yet; LinesTaken looks the
    // line up once they have.
    m_TableLineToPutAtCenterOverride_FieldNameKey = fieldName;
    m_TableLineToPutAtCenterOverride_FieldValue = fieldValue;
}

void TableBase::TableSetTableLineToPutAtCenterAtStart(int lineIndex) {
    // An index means something only once lines have been taken, so earlier calls are ignored. The
    // test relies on the numeric order of EStates: a new state must be placed on the correct side
    // of eWaitingForTableSpecificList. The index is used by the next LinesTaken, that is, after a
    // refresh.
    if (static_cast<int>(m_eState) >= static_cast<int>(EStates::eWaitingForTableSpecificList)) {
        m_TableLineToPutAtCenterOverride_LineIndex = lineIndex;
    }
}

bool TableBase::TableSetTableLineAtCenterToMoveTo(const std::string& fieldName, const std::string& fieldValue) {
    if (static_cast<int>(m_eState) < static_cast<int>(EStates::eWaitingForTableSpecificList)) {
        return false;
    }
    // A value not found gives line -1, which converts to position -1, so one test covers both a
    // missing line and a hidden one.
    const int displayPosition = LineIndexToDisplayPosition(FindLine(fieldName, fieldValue));
    if (displayPosition < 0 || m_TableDisplayerViewInterface == nullptr) {
        return false;
    }
    m_TableDisplayerViewInterface->SetTableLineAtCentreToMoveTo(displayPosition);
    return true;
}

bool TableBase::TableSetTableLineAtCenterToMoveTo(int lineIndex) {
    if (static_cast<int>(m_eState) < static_cast<int>(EStates::eWaitingForTableSpecificList) ||
        m_TableDisplayerViewInterface == nullptr) {
        return false;
    }
    // The caller passes a line index, but the displayer counts only the lines shown.
    const int displayPosition = LineIndexToDisplayPosition(lineIndex);
    if (displayPosition < 0) {
        return false;
    }
    m_TableDisplayerViewInterface->SetTableLineAtCentreToMoveTo(displayPosition);
    return true;
}

int TableBase::TableGetTableLineAtCentre(bool& stationary) {
    if (m_TableDisplayerViewInterface == nullptr) {
        // Without a displayer the table counts as at rest, so a caller that waits for it to stop
        // does not wait for ever.
        stationary = true;
        return 0;
    }
    return m_TableDisplayerViewInterface->GetTableLineAtCentre(stationary);
}

bool TableBase::TablePressLineButton(int displayPosition, int buttonIndex) {
    if (m_TableDisplayerViewInterface == nullptr) {
        return false;
    }
    // The press is passed on before the answer is worked out, so a false answer does not mean that
    // the displayer was not asked.
    m_TableDisplayerViewInterface->PressLineButton(displayPosition, buttonIndex);
    // The displayer presses only a button the line object has; the answer is whether the line
    // shown there carries a visible one of that index.
    if (!m_DisplayedLineIndicesValid || displayPosition < 0 ||
        static_cast<std::size_t>(displayPosition) >= m_DisplayedLineButtonsVisible.size()) {
        return false;
    }
    // With flags true, false for the line, button 0 answers true, while button 1 (hidden) and
    // button 2 (absent) answer false.
    const std::vector<bool>& visible = m_DisplayedLineButtonsVisible[static_cast<std::size_t>(displayPosition)];
    return buttonIndex >= 0 && static_cast<std::size_t>(buttonIndex) < visible.size() &&
           visible[static_cast<std::size_t>(buttonIndex)];
}

bool TableBase::TablePressLineButton(const std::string& fieldName, const std::string& fieldValue,
                                     int buttonIndex) {
    // A field the table does not carry matches no line: nothing is pressed (never line 0).
    if (RequiredFieldPosition(fieldName) < 0) {
        return false;
    }
    // A line that is missing or hidden gives a negative position, and the displayer is then not
    // asked at all.
    const int displayPosition = LineIndexToDisplayPosition(FindLine(fieldName, fieldValue));
    return displayPosition >= 0 && TablePressLineButton(displayPosition, buttonIndex);
}

bool TableBase::TableHasTableButtonBeenPressedOneShot() {
    // Reading clears the flag, so each press is announced once. The record stays until
    // TableGetButtonPressedOneShot takes it.
    return std::exchange(m_TableButtonPressedFlag, false);
}

TableButtonPressedForm TableBase::TableGetButtonPressedOneShot() {
    // Hands the record over and leaves a blank one, so a second call gets no press; the flag is
    // not touched.
    return std::exchange(m_TableButtonPressed, TableButtonPressedForm());
}

bool TableBase::TableHasTableLineButtonBeenPressedOneShot() {
    // Clears only the flag; the line button's record stays readable through
    // TableGetLineButtonPressed until the next press or switching on.
    return std::exchange(m_TableLineButtonPressedFlag, false);
}

void TableBase::TableSendTableSpecificData(const std::vector<std::string>& data) {
    TableSendTableSpecificDataInternal(data);
}

void TableBase::TableLineFilterAdd(const std::string& key, const std::string& value) {
    // The map is made at the first filter. A key holds one value, so adding it again replaces the
    // old one. Lines already on screen stay until the table is next sent to the displayer.
    if (!m_LineDisplayFilterDict) {
        m_LineDisplayFilterDict = std::make_unique<std::map<std::string, std::string>>();
    }
    (*m_LineDisplayFilterDict)[key] = value;
}

void TableBase::TableLineFilterRemove(const std::string& key) {
    if (m_LineDisplayFilterDict) {
        m_LineDisplayFilterDict->erase(key);
    }
}

void TableBase::TableLineButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName,
                                            int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                            const std::string& reachedIdleCallbackDataStr,
                                            float startDelayInSeconds) {
    if (m_TableDisplayerViewInterface != nullptr) {
        m_TableDisplayerViewInterface->ButtonCameoTrigger(displayPosition, buttonIndex, triggerName,
                                                          layerToWaitForIdleOn, std::move(reachedIdleCallback),
                                                          reachedIdleCallbackDataStr, startDelayInSeconds);
    }
}

// Takes a line index, not the display position that the press and cameo calls use. Callers must
// expect null: without a displayer, or when no line object shows that line.
IButtonView* TableBase::TableGetLineButtonInstance(int lineIndex, int buttonIndex) {
    return m_TableDisplayerViewInterface != nullptr
               ? m_TableDisplayerViewInterface->GetLineButtonInstance(lineIndex, buttonIndex)
               : nullptr;
}

IProgressBarView* TableBase::TableGetLineProgressBarInstance(int lineIndex, int barIndex) {
    return m_TableDisplayerViewInterface != nullptr
               ? m_TableDisplayerViewInterface->GetLineProgressBarInstance(lineIndex, barIndex)
               : nullptr;
}

// ---- Refresh, waits and errors ----

bool TableBase::RefreshTableSpecific(bool storeCentreLine, bool dataOnly) {
    (void)storeCentreLine;
    (void)dataOnly;
    // True lets Refresh carry on; an answer of false makes it stop before it changes anything.
    return true;
}

// Shows the table again, either by replacing only the data or by clearing the lines and laying
// them out afresh after a fade. Without fetchNewData no request is sent, and the wait that follows
// takes what the lobby service or the offline source has at hand.
void TableBase::Refresh(bool storeCentreLine, bool dataOnly, bool fetchNewData) {
    if (!RefreshTableSpecific(storeCentreLine, dataOnly)) {
        return;
    }
    m_eRefreshStateCurrent = dataOnly ? ERefreshStates::eRefreshDataOnly : ERefreshStates::eRefreshFull;
    // Must come before Clear, because the centre line is asked of the displayer. LinesTaken reads
    // it back from the profile, so the place is kept only for a table with a profile field for it.
    if (storeCentreLine) {
        TryStoreCardCurr();
    }
    if (dataOnly) {
        if (fetchNewData) {
            TriggerDataFetchAll();
        }
        // A data-only refresh keeps the lines on screen, so it skips the fade and goes straight to
        // waiting, without the busy marker.
        m_eState = EStates::eWaitingForTable;
        RestartTimeOut();
        return;
    }
    if (m_TableDisplayerViewInterface != nullptr) {
        m_TableDisplayerViewInterface->Clear();
    }
    if (fetchNewData) {
        TriggerDataFetchAll();
    }
    RestartTimeOut();
    m_eState = EStates::eWaitingForTableToFadeOffForRefresh;
    // The time the old lines get to fade off. New data has already been requested above, so the
    // fetch runs during the fade.
    m_WaitingForFadeOffTIme = Engine::ms_TimeUpdateStartTime + d_FadeOffForRefreshSeconds;
    SetBusyMarker(true);
}

void TableBase::WaitStateEnter() {
    // Remembers one state only, so these calls must not be nested: a second enter would store the
    // wait state itself, and the exit would then stay in it. The deadline is not extended while
    // the table waits.
    m_eStateBeforeWait = m_eState;
    m_eState = EStates::eWaitState;
}

void TableBase::WaitStateExit() { m_eState = m_eStateBeforeWait; }

void TableBase::RemoveErrorFromList(ETableErrors error) {
    // Removes every entry of this error, should it be in the list more than once; an error not in
    // the list changes nothing.
    std::erase(m_TableErrorCodeList, error);
}

}  // namespace zp
