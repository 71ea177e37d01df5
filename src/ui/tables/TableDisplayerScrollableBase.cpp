/*
 * Shows a long table through a small set of pooled line objects, reusing them as lines scroll in
 * and out. InitialiseTable copies the records and fetches the objects; afterwards Update handles
 * touches, lets the concrete displayer move the scroll position, and then shifts the container and
 * refills the window. Scroll is measured in pages of N lines. Display positions number the lines
 * as shown, while original indices name the data lines, and the two must not be mixed. The
 * expected order is Awake, TurnOnOff(true), InitialiseTable, then FadeUpTable.
 */
#include "ui/tables/TableDisplayerScrollableBase.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/IButtonView.h"
#include "ui/common/CommonGUI.h"
#include "ui/indicators/IProgressBarView.h"
#include "ui/indicators/ITablePositionIndicator.h"
#include "ui/tables/ETableRefreshStates.h"
#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableLine.h"
#include "ui/tables/TableLineButtonPressedForm.h"
#include "ui/tables/TableLineCameoAnimTriggerData.h"
#include "ui/tables/TableProgressBarData.h"
#include "ui/tables/TableTextData.h"
#include "ui/tables/TableTextureData.h"

#include <algorithm>

namespace zp {

// Owns the records that the entries of m_TableLineDataList point into, so it has to live at least
// as long as that list.
struct TableDisplayerScrollableBase::OwnedArrays {
    LineArrays<TableTextData> texts;
    LineArrays<TableButtonData> buttons;
    LineArrays<TableTextureData> textures;
    LineArrays<TableProgressBarData> progressBars;
    LineArrays<TableLineCameoAnimTriggerData> cameos;
};

namespace {

template <class Record>
const std::vector<Record>* ArrayAt(const std::vector<std::vector<Record>>& list, std::size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

}  // namespace

TableDisplayerScrollableBase::TableDisplayerScrollableBase() : m_OwnedArrays(std::make_unique<OwnedArrays>()) {
    m_HilightLineIndexList.reserve(8);
}

// A copy is a new displayer with the same scene data; it shows nothing until it is turned on.
TableDisplayerScrollableBase::TableDisplayerScrollableBase(const TableDisplayerScrollableBase& other)
    : Component(other),
      m_ScrollLeftRightFlag(other.m_ScrollLeftRightFlag),
      m_ScrollBarSceneObject(other.m_ScrollBarSceneObject),
      m_TableEntryTemplate(other.m_TableEntryTemplate),
      m_TablePosition(other.m_TablePosition),
      m_NumberOfLinesOnOnePage(other.m_NumberOfLinesOnOnePage),
      m_WindowCameraIfAny(other.m_WindowCameraIfAny),
      m_TableLengthScaler(other.m_TableLengthScaler),
      m_TouchAreaSceneObject(other.m_TouchAreaSceneObject),
      m_OwnedArrays(std::make_unique<OwnedArrays>()) {
    // Line data, line objects and queued presses are not copied. The line data consists of
    // pointers into the other displayer's arrays, and the pool handles belong to the lines it is
    // showing.
    m_HilightLineIndexList.reserve(8);
}

// Defined here because destroying the unique_ptr needs the full OwnedArrays type, which this
// source file defines.
TableDisplayerScrollableBase::~TableDisplayerScrollableBase() = default;

void TableDisplayerScrollableBase::RemapReferences(const CloneMap& map) {
    // A line template inside the copied tree (a scene's switched-off object) is the copy's own; one
    // outside it maps to itself.
    m_TableEntryTemplate = map.Map(m_TableEntryTemplate);
    // These three need the same mapping, or a cloned displayer would drive the original's scroll
    // bar, camera and touch area.
    m_ScrollBarSceneObject = map.Map(m_ScrollBarSceneObject);
    m_WindowCameraIfAny = map.Map(m_WindowCameraIfAny);
    m_TouchAreaSceneObject = map.Map(m_TouchAreaSceneObject);
}

float TableDisplayerScrollableBase::Clamp01(float value) {
    return Mathf::Clamp(value, 0.0f, 1.0f);
}

void TableDisplayerScrollableBase::SetObjectPool(ObjectPool* pool) {
    m_ObjectPool = pool;
}

ObjectPool* TableDisplayerScrollableBase::Pool() const {
    // Looked up again on each call. Line handles go back to whichever pool this returns at release
    // time, so the pool should not change while lines are out.
    ObjectPool* pool = m_ObjectPool.Get();
    return pool != nullptr ? pool : Engine::GetObjectPoolScene();
}

// ---- Creation, switching, pausing ----

void TableDisplayerScrollableBase::Awake() {
    // N at least 1: every position is measured in pages of N lines.
    m_NumberOfLinesOnOnePage = std::max(1, m_NumberOfLinesOnOnePage);
    ObjectPool* pool = Pool();
    if (pool != nullptr && m_TableEntryTemplate.Get() != nullptr) {
        // One more than a page, because a scroll position between two lines leaves part of a line
        // visible at both ends. With N = 4, up to 5 lines show.
        pool->AddToPoolIfLessThen(*m_TableEntryTemplate.Get(), m_NumberOfLinesOnOnePage + 1, false);
    }
    if (Camera* camera = m_WindowCameraIfAny.Get()) {
        // The window camera stays off until FadeUpTable switches it on.
        camera->SetEnabled(false);
    }
    m_TableGuiLines.clear();
    m_WaitingToTurnCameraOffActive = false;
    m_ButtonCameoTriggerList.clear();
    m_HilightLineIndexList.clear();
    if (SceneObject* area = m_TouchAreaSceneObject.Get()) {
        // Measured once here, so moving the touch area later does not change the rectangle that
        // TurnOnOff registers.
        m_TouchScreenAreaRect = CommonGUI::CalcClickableRect(area->GetTransform());
    }
    m_TouchScreenAreaHandle = -1;
    AwakeTableSpecific();
    m_AspectRatioAdjustDoneFlag = false;
    m_PauseController = PauseController();
    // Without Update running, the displayer does nothing per frame until TurnOnOff(true) enables
    // it.
    SetEnabled(false);
}

void TableDisplayerScrollableBase::TurnOnOff(bool bOn, const std::string& parameterString) {
    TurnOnOffTableSpecific(bOn, parameterString);
    TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    if (bOn) {
        // The resting position is taken on the first switch-on only. Scrolling moves this same
        // transform, so reading it again later would build the current scroll offset into the
        // base.
        if (!m_ContainerPositionKnown) {
            AspectRatioAdjust();
            m_vTableLineContainerPos = GetTransform().GetLocalPosition();
            m_ContainerPositionKnown = true;
        }
        // The handle test keeps a second switch-on from registering the area twice.
        if (touchScreen != nullptr && m_TouchScreenAreaHandle < 0) {
            m_TouchScreenAreaHandle = touchScreen->TouchScreenAreaAdd(m_TouchScreenAreaRect);
        }
        // This wipes a start line set earlier, so SetTableLineToPutAtCenterAtStart must come after
        // switching on and before InitialiseTable.
        m_PutAtCenterLineIndex = -1;
        m_WaitingToTurnCameraOffActive = false;
        m_TimeOverflowInSeconds = 0.0f;
        m_ScrollPositionInPages = 0.0f;
        SetEnabled(true);
        return;
    }
    TurnTableLinesOff();
    if (m_WindowCameraIfAny.Get() != nullptr) {
        // The component stays enabled for now, because Update is what turns the camera off once
        // the wait is over. Without a camera there is nothing to wait for.
        m_WaitingToTurnCameraOffActive = true;
        m_WaitingToTurnCameraOffTime = Engine::ms_TimeUpdateStartTime + d_WindowCameraOffWaitInSeconds;
    } else {
        SetEnabled(false);
    }
    if (m_TouchScreenAreaHandle >= 0) {
        if (touchScreen != nullptr) {
            touchScreen->TouchScreenAreaRemove(m_TouchScreenAreaHandle);
        }
        m_TouchScreenAreaHandle = -1;
    }
}

void TableDisplayerScrollableBase::Pause(const std::string& requestersName, bool pauseFlag) {
    // The request is also kept in the controller, so lines created during a pause can be given the
    // same state.
    m_PauseController.Pause(requestersName, pauseFlag);
    for (TableGuiLine& line : m_TableGuiLines) {
        if (TableLine* tableLine = line.m_TableLine.Get()) {
            tableLine->Pause(requestersName, pauseFlag);
        }
    }
}

// ---- Per frame ----

void TableDisplayerScrollableBase::Update() {
    // Done before the pause test, so a change of screen size is taken up even while the table is
    // paused.
    AspectRatioAdjust();
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    // A pause also holds back this switch-off, since the early return above comes first.
    if (m_WaitingToTurnCameraOffActive && Engine::ms_TimeUpdateStartTime > m_WaitingToTurnCameraOffTime) {
        if (Camera* camera = m_WindowCameraIfAny.Get()) {
            camera->SetEnabled(false);
        }
        m_WaitingToTurnCameraOffActive = false;
        SetEnabled(false);
    }
    const float frameSeconds = Engine::ms_TimeUpdateDeltaTime;
    // Drag and spring-back act per whole 60 Hz tick; the remainder carries to the next frame.
    const float time = m_TimeOverflowInSeconds + frameSeconds;
    // The allowance keeps a frame of exactly 1/60 s from reading as 0.99999 ticks.
    const int ticks = static_cast<int>(time * d_TicksPerSecond + d_TickRoundingAllowance);
    // At 60 ticks a second, a frame of 0.025 s is 1.5 ticks: 1 is used and about 0.0083 s is kept.
    // A second such frame then reaches 2 ticks, so no time is lost.
    m_TimeOverflowInSeconds = time - static_cast<float>(ticks) / d_TicksPerSecond;
    m_LastTicks = ticks;
    // An empty table takes no touches and keeps its container where it is.
    if (!m_TableLineDataList.empty()) {
        ProcessTouchControls(frameSeconds);
        ProcessTableSpecific(ticks);
        SetScrollPosition();
    }
}

void TableDisplayerScrollableBase::AspectRatioAdjust() {
    const auto screenWidth = static_cast<float>(Engine::GetScreenWidth());
    const auto screenHeight = static_cast<float>(Engine::GetScreenHeight());
    // The view is 2 world units high, and its width follows from the screen shape: 1920 by 1080
    // gives about 3.56. The height test avoids a division by zero and falls back to 2.
    m_ViewableSizeInWorldUnits = m_ScrollLeftRightFlag && screenHeight > 0.0f ? 2.0f * screenWidth / screenHeight : 2.0f;
    const Camera* camera = m_WindowCameraIfAny.Get();
    float scale = m_TableLengthScaler;
    if (camera != nullptr) {
        const Vector3& cameraScale = camera->GetTransform().GetLocalScale();
        scale = m_ScrollLeftRightFlag ? cameraScale.x * m_TableLengthScaler : cameraScale.y;
    }
    // World units from one line to the next. Vertically, with scale 1 and N = 4, this is 2 / 4 =
    // 0.5.
    m_LineSpacingFrac = scale * m_ViewableSizeInWorldUnits / static_cast<float>(m_NumberOfLinesOnOnePage);
    // The same window length in pixels, measured along the scroll direction. A window camera
    // narrows it further by its own rectangle.
    float windowPixels = scale * (m_ScrollLeftRightFlag ? screenWidth : screenHeight);
    if (camera != nullptr) {
        windowPixels *= m_ScrollLeftRightFlag ? camera->GetRect().width : camera->GetRect().height;
    }
    m_ScrollingWidowSizeInPixels = windowPixels;
    m_AspectRatioAdjustDoneFlag = true;
}

void TableDisplayerScrollableBase::ProcessTouchControls(float frameSeconds) {
    const TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    if (m_TouchScreenAreaHandle >= 0 && touchScreen != nullptr) {
        ProcessTouchControlsTableSpecific(frameSeconds, touchScreen->TouchScreenGetInfo(m_TouchScreenAreaHandle));
    }
}

void TableDisplayerScrollableBase::SetScrollPosition() {
    // One page moves the container by one page length. With a length scaler of 1 and vertical
    // scrolling, 1.5 pages give an offset of 3 units.
    const float offset = m_ScrollPositionInPages * m_TableLengthScaler * m_ViewableSizeInWorldUnits;
    const Vector3 move = m_ScrollLeftRightFlag ? Vector3(-offset, 0.0f, 0.0f) : Vector3(0.0f, offset, 0.0f);
    // Starting from the resting position rather than the current one keeps repeated calls from
    // adding up. Content moves up or left as the scroll position grows.
    GetTransform().SetLocalPosition(m_vTableLineContainerPos + move);
    FillInGuiLines();
    HandleScrollPositionTableSpecific();
}

void TableDisplayerScrollableBase::ResetScroll() {
    // This changes numbers only; the container moves at the next SetScrollPosition.
    m_TimeOverflowInSeconds = 0.0f;
    m_PutAtCenterLineIndex = -1;
    m_ScrollPositionInPages = 0.0f;
}

// ---- Data ----

void TableDisplayerScrollableBase::InitialiseTable(const std::vector<int>& lineIndices,
                                                   const LineArrays<TableTextData>& texts,
                                                   const LineArrays<TableButtonData>& buttons,
                                                   const LineArrays<TableTextureData>& textures,
                                                   const LineArrays<TableProgressBarData>& progressBars,
                                                   const LineArrays<TableLineCameoAnimTriggerData>& cameos,
                                                   ETableRefreshStates refreshState) {
    // Counted from whichever kind of array the lines carry, so a table of only bars or cameos
    // still shows its lines.
    std::size_t count = 0;
    // The first kind that is not empty decides the count, in this order. No texts, 3 button lines
    // and 5 texture lines give 3 lines, and the last 2 texture lines are left out.
    for (std::size_t size : {texts.size(), buttons.size(), textures.size(), progressBars.size(), cameos.size()}) {
        if (size != 0) {
            count = size;
            break;
        }
    }
    // The copy frees the caller to change or drop its arrays after this call.
    auto owned = std::make_unique<OwnedArrays>(OwnedArrays{texts, buttons, textures, progressBars, cameos});
    std::vector<TableLineDataForm> list(count);
    for (std::size_t i = 0; i < count; ++i) {
        TableLineDataForm& form = list[i];
        // A position without a given index uses its own number. The indices should be distinct,
        // because FillInGuiLines finds the object of a line by this value and two equal ones would
        // share an object.
        form.m_OriginalDataIndex = i < lineIndices.size() ? lineIndices[i] : static_cast<int>(i);
        form.m_LineTextList = ArrayAt(owned->texts, i);
        form.m_LineButtonDataList = ArrayAt(owned->buttons, i);
        form.m_LineTextureDataList = ArrayAt(owned->textures, i);
        form.m_LineProgressBarDataList = ArrayAt(owned->progressBars, i);
        form.m_LineCameoAnimTriggerDataList = ArrayAt(owned->cameos, i);
    }
    // The new list replaces the old one before the old arrays are destroyed. Moving the unique_ptr
    // leaves the arrays in place, so the pointers just stored stay valid.
    m_TableLineDataList = std::move(list);
    m_OwnedArrays = std::move(owned);

    const auto n = static_cast<float>(m_NumberOfLinesOnOnePage);
    // A data-only refresh keeps the line objects and the scroll position, so the player's place in
    // the table is not lost.
    if (refreshState != ETableRefreshStates::eRefreshDataOnly) {
        m_TableSizeInPages = static_cast<float>(count) / n;
        CreateTableGuiLines();
        m_ScrollPositionInPages = m_PutAtCenterLineIndex >= 0 ? static_cast<float>(m_PutAtCenterLineIndex) / n : 0.0f;
    }
    // Drops a press still waiting for the old data, so PressLineButton has to be called after this
    // method. The call to SetScrollPosition below fills the window at once, without waiting for
    // Update.
    m_AutoButtonPress_LineIndex = -1;
    InitialiseTableSpecific();
    SetScrollPosition();
}

void TableDisplayerScrollableBase::SetTableLineToPutAtCenterAtStart(int displayPosition) {
    m_PutAtCenterLineIndex = displayPosition;
}

void TableDisplayerScrollableBase::SetTableLineAtCentreToMoveTo(int displayPosition) {
    SetTableLineAtCentre(displayPosition);
}

void TableDisplayerScrollableBase::PassTableSpecficData(const std::any& data) {
    PassTableSpecificDataVirtual(data);
}

int TableDisplayerScrollableBase::GetTableLineAtCentre(bool& stationary) {
    return GetTableLineAtCenterTableSpecific(stationary);
}

void TableDisplayerScrollableBase::PressLineButton(int displayPosition, int buttonIndex) {
    // One press can wait at a time, and a newer request replaces it. LayOutLine carries it out
    // once that position is in the window, which may be many frames later.
    m_AutoButtonPress_LineIndex = displayPosition;
    m_AutoButtonPress_ButtonIndex = buttonIndex;
}

void TableDisplayerScrollableBase::ButtonCameoTrigger(int displayPosition, int buttonIndex,
                                                      const std::string& triggerName, int layerToWaitForIdleOn,
                                                      CameoCallback reachedIdleCallback,
                                                      const std::string& reachedIdleCallbackDataStr,
                                                      float startDelayInSeconds) {
    // Triggers wait for the next fill of the window, which fires those for visible lines and drops
    // the rest. While there are no line objects the queue is kept.
    m_ButtonCameoTriggerList.push_back({displayPosition, buttonIndex, triggerName, layerToWaitForIdleOn,
                                        std::move(reachedIdleCallback), reachedIdleCallbackDataStr,
                                        startDelayInSeconds});
}

IButtonView* TableDisplayerScrollableBase::GetLineButtonInstance(int lineIndex, int buttonIndex) {
    for (TableGuiLine& line : m_TableGuiLines) {
        TableLine* tableLine = line.m_TableLine.Get();
        // Compares original data indices, not display positions. The test for 0 or more matters
        // because free objects carry -1 and would otherwise match a request for -1.
        if (line.m_TableLineIndex == lineIndex && lineIndex >= 0 && tableLine != nullptr) {
            const auto& buttons = tableLine->GetAllButtonsOnLine();
            return buttonIndex >= 0 && buttonIndex < static_cast<int>(buttons.size()) ? buttons[buttonIndex] : nullptr;
        }
    }
    return nullptr;
}

IProgressBarView* TableDisplayerScrollableBase::GetLineProgressBarInstance(int lineIndex, int barIndex) {
    for (TableGuiLine& line : m_TableGuiLines) {
        TableLine* tableLine = line.m_TableLine.Get();
        // Same rules as for buttons: the index is the original one, and a line outside the window
        // gives null.
        if (line.m_TableLineIndex == lineIndex && lineIndex >= 0 && tableLine != nullptr) {
            const auto& bars = tableLine->GetAllProgressBarsOnLine();
            return barIndex >= 0 && barIndex < static_cast<int>(bars.size()) ? bars[barIndex] : nullptr;
        }
    }
    return nullptr;
}

// ---- Hilights ----

void TableDisplayerScrollableBase::HilightAddLine(int displayPosition, int hilightIndex) {
    // The first hilight of a position stays until the list is cleared.
    const bool present =
        std::any_of(m_HilightLineIndexList.begin(), m_HilightLineIndexList.end(),
                    [displayPosition](const HilightInfo& info) { return info.lineIndex == displayPosition; });
    // Adding position 3 with hilight 0 and then with hilight 2 keeps 0. The list is read when an
    // object takes on a line, so lines already shown are not refilled by this call.
    if (!present) {
        m_HilightLineIndexList.push_back({displayPosition, hilightIndex});
    }
}

void TableDisplayerScrollableBase::HilightClearAll() {
    m_HilightLineIndexList.clear();
}

void TableDisplayerScrollableBase::HilightRemoveLine(int displayPosition) {
    auto found = std::find_if(m_HilightLineIndexList.begin(), m_HilightLineIndexList.end(),
                              [displayPosition](const HilightInfo& info) { return info.lineIndex == displayPosition; });
    // Erasing one entry is enough, since HilightAddLine admits a position once.
    if (found != m_HilightLineIndexList.end()) {
        m_HilightLineIndexList.erase(found);
    }
}

int TableDisplayerScrollableBase::GetHilightIndex(int displayPosition) const {
    for (const HilightInfo& info : m_HilightLineIndexList) {
        if (info.lineIndex == displayPosition) {
            return info.hilightIndex;
        }
    }
    // A value of -1 tells FillFromRecords that the position has no hilight.
    return -1;
}

// ---- Presses ----

std::optional<TableLineButtonPressedForm> TableDisplayerScrollableBase::ScanAllLineButtons() {
    for (TableGuiLine& line : m_TableGuiLines) {
        TableLine* tableLine = line.m_TableLine.Get();
        if (tableLine == nullptr) {
            continue;
        }
        const auto& buttons = tableLine->GetAllButtonsOnLine();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            IButtonView* button = buttons[i];
            if (button != nullptr && button->HasButtonBeenPressed()) {
                // Reports the first pressed button found and asks no further ones in this call.
                // The line number is the original data index, and a button without text 0 yields
                // an empty string.
                return TableLineButtonPressedForm(button->GetName(), line.m_TableLineIndex, static_cast<int>(i),
                                                  button->GetText(0).value_or(""));
            }
        }
    }
    return std::nullopt;
}

void TableDisplayerScrollableBase::Clear() {
    m_HilightLineIndexList.clear();
    // The line data and scroll position remain, so Update goes on but finds no objects to fill. A
    // full InitialiseTable is needed to get lines again.
    TurnTableLinesOff();
}

void TableDisplayerScrollableBase::FadeUpTable() {
    // Needs the objects that InitialiseTable created; before that there are no lines to turn on.
    TurnTableLinesOn();
    if (Camera* camera = m_WindowCameraIfAny.Get()) {
        camera->SetEnabled(true);
    }
}

// ---- Line objects ----

void TableDisplayerScrollableBase::CreateTableGuiLines() {
    // A second full initialisation without Clear hands the old objects back first, so none leak.
    ReleaseLineObjects();
    ObjectPool* pool = Pool();
    SceneObject* lineTemplate = m_TableEntryTemplate.Get();
    if (pool == nullptr || lineTemplate == nullptr) {
        return;
    }
    // A pool given after the displayer woke has not been stocked yet.
    pool->AddToPoolIfLessThen(*lineTemplate, m_NumberOfLinesOnOnePage + 1, false);
    // A short table takes fewer objects: 3 lines with N = 4 need 3, not 5.
    const std::size_t wanted =
        std::min(m_TableLineDataList.size(), static_cast<std::size_t>(m_NumberOfLinesOnOnePage + 1));
    m_TableGuiLines.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        const int handle = pool->GetFromPool(lineTemplate->GetName(), &GetTransform(), true, true, false);
        SceneObject* instance = pool->GetSceneObject(handle);
        // A handle that gives no object is skipped, so fewer objects than wanted may result.
        // FillInGuiLines copes by leaving some positions unfilled.
        if (instance == nullptr) {
            continue;
        }
        TableGuiLine line;
        line.m_TableEntryObjectPoolHandle = handle;
        line.m_TableEntrySceneObject = instance;
        line.m_TableLine = instance->GetComponent<TableLine>();
        // Marks the object as free; it gets its line in the first FillInGuiLines.
        line.m_TableLineIndex = -1;
        if (TableLine* tableLine = line.m_TableLine.Get()) {
            tableLine->SetWindowCamera(m_WindowCameraIfAny.Get());
            // Passes on the pauses already in force, so a line created during a pause does not
            // start out running.
            tableLine->Pause(m_PauseController);
        }
        m_TableGuiLines.push_back(line);
    }
    m_UsedScratch.assign(m_TableGuiLines.size(), 0);
}

void TableDisplayerScrollableBase::TurnTableLinesOn() {
    for (TableGuiLine& line : m_TableGuiLines) {
        if (TableLine* tableLine = line.m_TableLine.Get()) {
            tableLine->TurnOnOff(true, "");
        }
    }
}

void TableDisplayerScrollableBase::TurnTableLinesOff() {
    ReleaseLineObjects();
}

void TableDisplayerScrollableBase::ReleaseLineObjects() {
    ObjectPool* pool = Pool();
    Transform* parent = GetTransform().GetParent();
    for (TableGuiLine& line : m_TableGuiLines) {
        if (TableLine* tableLine = line.m_TableLine.Get()) {
            // Switched off before the release, because the pool takes an object back when it is
            // off or when the timeout has passed.
            tableLine->TurnOnOff(false, "");
        }
        if (SceneObject* instance = line.m_TableEntrySceneObject.Get()) {
            // Moves the line out of the scrolling container, so later scrolling does not carry it
            // along while it is still turning off.
            instance->GetTransform().SetParent(parent);
        }
        if (pool != nullptr) {
            pool->ReleaseBackToPoolWhenOff(line.m_TableEntryObjectPoolHandle, d_LineReleaseTimeoutInSeconds);
        }
    }
    // The handles have been given back, so dropping the entries keeps them from being released
    // twice.
    m_TableGuiLines.clear();
}

void TableDisplayerScrollableBase::FireQueuedCameos(int displayPosition, IButtonView& button, int buttonIndex,
                                                    bool pauseAllowed) {
    // Latest first: the queue is searched from its end.
    for (std::size_t k = m_ButtonCameoTriggerList.size(); k-- > 0;) {
        ButtonCameoTriggerInfo& info = m_ButtonCameoTriggerList[k];
        if (info.lineIndex == displayPosition && info.buttonIndex == buttonIndex) {
            // Taken out of the queue before it fires, since the erase would invalidate the
            // reference. Erasing at k leaves the lower indices unchanged, so the backward loop can
            // go on and fire further matches for the same button.
            ButtonCameoTriggerInfo fired = std::move(info);
            m_ButtonCameoTriggerList.erase(m_ButtonCameoTriggerList.begin() + static_cast<std::ptrdiff_t>(k));
            button.CameoTrigger(fired.triggerName, pauseAllowed, fired.layerToWaitForIdleOn,
                                std::move(fired.reachedIdleCallback), fired.reachedIdleCallbackDataStr,
                                fired.startDelayInSeconds);
        }
    }
}

void TableDisplayerScrollableBase::LayOutLine(TableGuiLine& line, int displayPosition) {
    // The position must lie inside the line list; FillInGuiLines ensures this by limiting its
    // range.
    const TableLineDataForm& data = m_TableLineDataList[static_cast<std::size_t>(displayPosition)];
    TableLine* tableLine = line.m_TableLine.Get();
    if (SceneObject* instance = line.m_TableEntrySceneObject.Get()) {
        // Lines are placed by display position, not by object. With a spacing of 0.5, position 6
        // lies 3 units along, which a scroll of 1.5 pages at N = 4 cancels exactly, putting that
        // line at m_TablePosition.
        const float along = m_LineSpacingFrac * static_cast<float>(displayPosition);
        const Vector3 offset = m_ScrollLeftRightFlag ? Vector3(along, 0.0f, 0.0f) : Vector3(0.0f, -along, 0.0f);
        instance->GetTransform().SetLocalPosition(m_TablePosition + offset);
    }
    if (tableLine == nullptr) {
        return;
    }
    const bool hasButtons = data.m_LineButtonDataList != nullptr;
    // Reaches lines that were already showing. For a newly filled line the callback given to
    // FillFromRecords has fired its triggers and removed them, so they do not fire twice here.
    if (hasButtons && !m_ButtonCameoTriggerList.empty()) {
        const auto& buttons = tableLine->GetAllButtonsOnLine();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] != nullptr) {
                FireQueuedCameos(displayPosition, *buttons[i], static_cast<int>(i), false);
            }
        }
    }
    if (hasButtons && m_AutoButtonPress_LineIndex >= 0 && m_AutoButtonPress_LineIndex == displayPosition) {
        const auto& buttons = tableLine->GetAllButtonsOnLine();
        const int index = m_AutoButtonPress_ButtonIndex;
        if (index >= 0 && index < static_cast<int>(buttons.size()) && buttons[index] != nullptr) {
            buttons[index]->Press(0.5f, 0.5f);
        }
        // The request is used up even when the button index does not fit the line, so it is not
        // tried again each frame.
        m_AutoButtonPress_LineIndex = -1;
    }
    tableLine->FillInGuiLine();
}

void TableDisplayerScrollableBase::FillInGuiLines() {
    if (m_TableGuiLines.empty()) {
        return;
    }
    const int n = m_NumberOfLinesOnOnePage;
    const int count = static_cast<int>(m_TableLineDataList.size());
    const float nf = static_cast<float>(n);
    // First display position in view. With N = 4 and a scroll of 1.5 pages this is (1.5 - 0.375) *
    // 4 = 4.5, cut to 4. At the top it is -1.5, cut to -1.
    const int first = static_cast<int>((m_ScrollPositionInPages - (0.5f - 0.5f / nf)) * nf);
    const int from = std::max(first, 0);
    const int to = std::min(first + n, count - 1);
    // Searches by original index, so an object can keep its line when a refresh changes the order
    // but the line is still in view.
    auto inWindow = [&](int lineIndex) {
        for (int p = from; p <= to; ++p) {
            if (m_TableLineDataList[static_cast<std::size_t>(p)].m_OriginalDataIndex == lineIndex) {
                return true;
            }
        }
        return false;
    };
    // Objects whose line scrolled out are freed (their cameos stopped); the others keep theirs.
    for (TableGuiLine& line : m_TableGuiLines) {
        // Freeing comes before the assignment below, so a line scrolling in can take over an
        // object released in the same pass.
        if (line.m_TableLineIndex < 0 || inWindow(line.m_TableLineIndex)) {
            continue;
        }
        TableLine* tableLine = line.m_TableLine.Get();
        if (tableLine != nullptr && !m_OwnedArrays->cameos.empty()) {
            for (AnimatorControllerSimple* animator : tableLine->GetAllCameoAnimationControllerOnThisTableLine()) {
                if (animator != nullptr) {
                    animator->Stop();
                }
            }
        }
        line.m_TableLineIndex = -1;
    }
    m_UsedScratch.assign(m_TableGuiLines.size(), 0);
    for (int p = from; p <= to; ++p) {
        const TableLineDataForm& data = m_TableLineDataList[static_cast<std::size_t>(p)];
        std::size_t chosen = m_TableGuiLines.size();
        for (std::size_t k = 0; k < m_TableGuiLines.size(); ++k) {
            // An object already showing this line is preferred, which avoids filling it again.
            if (m_TableGuiLines[k].m_TableLineIndex == data.m_OriginalDataIndex) {
                chosen = k;
                break;
            }
        }
        if (chosen == m_TableGuiLines.size()) {
            for (std::size_t k = 0; k < m_TableGuiLines.size(); ++k) {
                // Otherwise a free object is taken, provided this pass has not given it out
                // already.
                if (m_TableGuiLines[k].m_TableLineIndex < 0 && m_UsedScratch[k] == 0) {
                    chosen = k;
                    break;
                }
            }
            if (chosen == m_TableGuiLines.size()) {
                // With no object left the position stays unfilled in this pass and is tried again
                // at the next.
                continue;
            }
            TableGuiLine& line = m_TableGuiLines[chosen];
            line.m_TableLineIndex = data.m_OriginalDataIndex;
            if (TableLine* tableLine = line.m_TableLine.Get()) {
                // The costly fill happens only when an object takes on a line; LayOutLine below
                // runs on each pass. The hilight is looked up by display position p, while the
                // object remembers the original index.
                tableLine->FillFromRecords(
                    data.m_LineTextList, data.m_LineButtonDataList, data.m_LineTextureDataList,
                    data.m_LineProgressBarDataList, data.m_LineCameoAnimTriggerDataList, GetHilightIndex(p),
                    [this, p](int buttonIndex, IButtonView& button) { FireQueuedCameos(p, button, buttonIndex, true); });
            }
        }
        m_UsedScratch[chosen] = 1;
        LayOutLine(m_TableGuiLines[chosen], p);
    }
    for (std::size_t k = 0; k < m_TableGuiLines.size(); ++k) {
        TableGuiLine& line = m_TableGuiLines[k];
        // Objects left without a line are emptied so that they do not go on showing old content.
        // At the top with N = 4, positions 0 to 3 use four objects and the fifth is emptied.
        if (m_UsedScratch[k] == 0 && line.m_TableLineIndex < 0) {
            if (TableLine* tableLine = line.m_TableLine.Get()) {
                tableLine->EmptyLine();
            }
        }
    }
    // What remains was meant for lines outside the window. Keeping it would fire the cameo late,
    // when the line scrolls in.
    m_ButtonCameoTriggerList.clear();
}

// ---- Hooks: the base's behaviour ----

void TableDisplayerScrollableBase::AwakeTableSpecific() {
    if (SceneObject* object = m_ScrollBarSceneObject.Get()) {
        // Looked up once here; without a scroll bar object the hooks below skip it.
        m_MenuScrollBar = object->GetComponent<ITablePositionIndicator>();
    }
}

void TableDisplayerScrollableBase::InitialiseTableSpecific() {
    if (m_MenuScrollBar != nullptr) {
        // The bar is shown here rather than at switch-on because its size depends on the number of
        // lines: 10 lines with N = 4 make 2.5 pages.
        m_MenuScrollBar->TurnOnOffManually(true);
        m_MenuScrollBar->SetSizeInPages(static_cast<float>(m_TableLineDataList.size()) /
                                        static_cast<float>(m_NumberOfLinesOnOnePage));
    }
}

void TableDisplayerScrollableBase::ProcessTableSpecific(int ticks) {
    (void)ticks;
}

void TableDisplayerScrollableBase::TurnOnOffTableSpecific(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    // Only switching off is handled, as InitialiseTableSpecific turns the bar on.
    if (!bOn && m_MenuScrollBar != nullptr) {
        m_MenuScrollBar->TurnOnOffManually(false);
    }
}

void TableDisplayerScrollableBase::PassTableSpecificDataVirtual(const std::any& data) {
    (void)data;
}

void TableDisplayerScrollableBase::HandleScrollPositionTableSpecific() {}

int TableDisplayerScrollableBase::GetTableLineAtCenterTableSpecific(bool& stationary) {
    // The base has no movement of its own, so it reports a standstill; a displayer that scrolls
    // has to answer for its own motion.
    stationary = true;
    // The cast drops the fraction: 1.6 pages with N = 4 is 6.4, giving position 6. This is a
    // display position, not an original index.
    return static_cast<int>(m_ScrollPositionInPages * static_cast<float>(m_NumberOfLinesOnOnePage));
}

// The base ignores the request, so SetTableLineAtCentreToMoveTo has an effect only where a
// concrete displayer replaces this hook.
void TableDisplayerScrollableBase::SetTableLineAtCentre(int displayPosition) {
    (void)displayPosition;
}

void TableDisplayerScrollableBase::ProcessTouchControlsTableSpecific(float frameSeconds,
                                                                     const TouchScreen::TouchScreenInfo& info) {
    (void)frameSeconds;
    (void)info;
}

}  // namespace zp
