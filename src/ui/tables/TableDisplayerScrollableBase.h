// The scrolling displayer of a table: holds the table's line data, keeps N + 1 pooled line
// objects (instances of one line template) under itself, moves itself as the table scrolls and
// gives each object the data line that falls on it, fires queued cameos, presses a line button on
// request and reports presses. The position is in pages of N lines; how it moves is left to the
// paged cards and the free list through the hooks below. A scene component; the line objects
// belong to the scene's pool and are only borrowed while the table is shown. Main thread only.
#pragma once

#include "app/utils/PauseController.h"
#include "input/TouchScreen.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/tables/ITableDisplayerView.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class Camera;
class ITablePositionIndicator;
class ObjectPool;
class SceneObject;
class TableLine;

class TableDisplayerScrollableBase : public Component,
                                     public ITableDisplayerView,
                                     public ISwitchable,
                                     public IPausable {
public:
    // One pooled line object.
    struct TableGuiLine {
        Handle<TableLine> m_TableLine;
        Handle<SceneObject> m_TableEntrySceneObject;
        int m_TableEntryObjectPoolHandle = -1;
        // The line index of the data line it shows; -1: free.
        int m_TableLineIndex = -1;
    };

    // One displayed data line (indexed by display position). A kind the table's lines do not
    // carry is null.
    struct TableLineDataForm {
        int m_OriginalDataIndex = -1;
        const std::vector<TableTextData>* m_LineTextList = nullptr;
        const std::vector<TableButtonData>* m_LineButtonDataList = nullptr;
        const std::vector<TableTextureData>* m_LineTextureDataList = nullptr;
        const std::vector<TableProgressBarData>* m_LineProgressBarDataList = nullptr;
        const std::vector<TableLineCameoAnimTriggerData>* m_LineCameoAnimTriggerDataList = nullptr;
    };

    struct ButtonCameoTriggerInfo {
        int lineIndex = 0;  // display position
        int buttonIndex = 0;
        std::string triggerName;
        int layerToWaitForIdleOn = -1;
        CameoCallback reachedIdleCallback;
        std::string reachedIdleCallbackDataStr;
        float startDelayInSeconds = 0.0f;
    };

    struct HilightInfo {
        int lineIndex = 0;  // display position
        int hilightIndex = 0;
    };

    static constexpr float d_WindowCameraOffWaitInSeconds = 0.2857143f;
    static constexpr float d_LineReleaseTimeoutInSeconds = 10.0f;
    static constexpr float d_TicksPerSecond = 60.0f;
    static constexpr float d_TickRoundingAllowance = 1e-4f;

    TableDisplayerScrollableBase();
    TableDisplayerScrollableBase(const TableDisplayerScrollableBase& other);
    TableDisplayerScrollableBase& operator=(const TableDisplayerScrollableBase&) = delete;
    ~TableDisplayerScrollableBase() override;

    // ITableDisplayerView
    void InitialiseTable(const std::vector<int>& lineIndices, const LineArrays<TableTextData>& texts,
                         const LineArrays<TableButtonData>& buttons, const LineArrays<TableTextureData>& textures,
                         const LineArrays<TableProgressBarData>& progressBars,
                         const LineArrays<TableLineCameoAnimTriggerData>& cameos,
                         ETableRefreshStates refreshState) override;
    void SetTableLineToPutAtCenterAtStart(int displayPosition) override;
    void SetTableLineAtCentreToMoveTo(int displayPosition) override;
    void PassTableSpecficData(const std::any& data) override;
    int GetTableLineAtCentre(bool& stationary) override;
    void PressLineButton(int displayPosition, int buttonIndex) override;
    void ButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName,
                            int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                            const std::string& reachedIdleCallbackDataStr, float startDelayInSeconds) override;
    IButtonView* GetLineButtonInstance(int lineIndex, int buttonIndex) override;
    IProgressBarView* GetLineProgressBarInstance(int lineIndex, int barIndex) override;
    void HilightAddLine(int displayPosition, int hilightIndex) override;
    void HilightClearAll() override;
    std::optional<TableLineButtonPressedForm> ScanAllLineButtons() override;
    void Clear() override;
    void FadeUpTable() override;

    // Hooks (the base's behaviour; the cards and the list override them).
    virtual void HilightRemoveLine(int displayPosition);
    virtual void AwakeTableSpecific();
    virtual void InitialiseTableSpecific();
    virtual void ProcessTableSpecific(int ticks);
    virtual void TurnOnOffTableSpecific(bool bOn, const std::string& parameterString);
    virtual void PassTableSpecificDataVirtual(const std::any& data);
    virtual void HandleScrollPositionTableSpecific();
    virtual int GetTableLineAtCenterTableSpecific(bool& stationary);
    virtual void SetTableLineAtCentre(int displayPosition);
    virtual void ProcessTouchControlsTableSpecific(float frameSeconds, const TouchScreen::TouchScreenInfo& info);

    // Called by the screen, with its other child views.
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;

    void CreateTableGuiLines();
    void FillInGuiLines();
    void TurnTableLinesOn();
    void TurnTableLinesOff();
    void SetScrollPosition();
    void AspectRatioAdjust();
    void ProcessTouchControls(float frameSeconds);
    void ResetScroll();
    // The pool the line objects come from; without one set, the scene's pool
    // (Engine::GetObjectPoolScene). Set before the displayer wakes.
    void SetObjectPool(ObjectPool* pool);

    // Scene data.
    bool m_ScrollLeftRightFlag = false;
    Handle<SceneObject> m_ScrollBarSceneObject;
    Handle<SceneObject> m_TableEntryTemplate;
    Vector3 m_TablePosition;
    int m_NumberOfLinesOnOnePage = 5;
    Handle<Camera> m_WindowCameraIfAny;
    float m_TableLengthScaler = 1.0f;
    Handle<SceneObject> m_TouchAreaSceneObject;

    // State, for the subclasses, the tests and the benchmark.
    float GetScrollPositionInPages() const { return m_ScrollPositionInPages; }
    float GetTableSizeInPages() const { return m_TableSizeInPages; }
    float GetLineSpacing() const { return m_LineSpacingFrac; }
    float GetViewableSizeInWorldUnits() const { return m_ViewableSizeInWorldUnits; }
    float GetTimeOverflowInSeconds() const { return m_TimeOverflowInSeconds; }
    int GetLastTicks() const { return m_LastTicks; }
    int GetLineCount() const { return static_cast<int>(m_TableLineDataList.size()); }
    const std::vector<TableGuiLine>& GetTableGuiLines() const { return m_TableGuiLines; }
    const std::vector<HilightInfo>& GetHilights() const { return m_HilightLineIndexList; }
    std::size_t GetQueuedCameoCount() const { return m_ButtonCameoTriggerList.size(); }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    std::int32_t GetTouchScreenAreaHandle() const { return m_TouchScreenAreaHandle; }
    const Rect& GetTouchScreenAreaRect() const { return m_TouchScreenAreaRect; }
    ITablePositionIndicator* GetPositionIndicator() const { return m_MenuScrollBar; }
    // The hilight registered for a display position, or -1.
    int GetHilightIndex(int displayPosition) const;

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

    static float Clamp01(float value);

    float m_ViewableSizeInWorldUnits = 2.0f;
    float m_LineSpacingFrac = 0.0f;
    float m_ScrollingWidowSizeInPixels = 1.0f;
    std::vector<TableGuiLine> m_TableGuiLines;
    Vector3 m_vTableLineContainerPos;
    std::vector<TableLineDataForm> m_TableLineDataList;
    float m_TableSizeInPages = 0.0f;
    float m_ScrollPositionInPages = 0.0f;
    ITablePositionIndicator* m_MenuScrollBar = nullptr;
    int m_PutAtCenterLineIndex = -1;
    std::deque<ButtonCameoTriggerInfo> m_ButtonCameoTriggerList;
    std::vector<HilightInfo> m_HilightLineIndexList;
    float m_TimeOverflowInSeconds = 0.0f;
    Rect m_TouchScreenAreaRect;
    std::int32_t m_TouchScreenAreaHandle = -1;
    bool m_WaitingToTurnCameraOffActive = false;
    float m_WaitingToTurnCameraOffTime = 0.0f;
    bool m_AspectRatioAdjustDoneFlag = false;
    PauseController m_PauseController;
    int m_AutoButtonPress_LineIndex = -1;
    int m_AutoButtonPress_ButtonIndex = 0;

private:
    // The table's arrays, owned here; the data forms point into them.
    struct OwnedArrays;
    void ReleaseLineObjects();
    void FireQueuedCameos(int displayPosition, IButtonView& button, int buttonIndex, bool pauseAllowed);
    void LayOutLine(TableGuiLine& line, int displayPosition);
    ObjectPool* Pool() const;

    std::unique_ptr<OwnedArrays> m_OwnedArrays;
    Handle<ObjectPool> m_ObjectPool;
    bool m_ContainerPositionKnown = false;
    int m_LastTicks = 0;
    // Scratch of FillInGuiLines, kept to avoid allocating every frame.
    std::vector<char> m_UsedScratch;
};

}  // namespace zp
