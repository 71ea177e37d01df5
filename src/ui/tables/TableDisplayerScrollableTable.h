// The free-scrolling list displayer: the finger drags it; released, it coasts and loses speed per
// 60 Hz tick; off either end it springs back; the buttons glide it by lines; the table can send it
// to a line; with the wheel of fortune it comes to rest exactly on a line. A scene component; its
// buttons are scene objects it only reads.
#pragma once

#include "input/MouseTouch.h"
#include "platform/scene/Handle.h"
#include "ui/tables/TableDisplayerScrollableBase.h"

namespace zp {

class TableDisplayerScrollableTable
    : public CloneableComponent<TableDisplayerScrollableTable, TableDisplayerScrollableBase> {
public:
    enum class EScrollModes {
        eNone = 0,
        eButtonPressed = 1,
        eLockedToFinger = 2,
        eOffTableEndSpringBack = 3,
        eFreeWheel = 4,
        eAutoScrollToDestination = 5,
    };

    static constexpr float d_DistanceOffTableEndAllowedInPages = 0.01f;
    // A drag factor at or above this would never slow the list: it is replaced by d_DragFactorCap.
    static constexpr float d_DragFactorLimit = 0.99999f;
    static constexpr float d_DragFactorCap = 0.9999f;

    void AwakeTableSpecific() override;
    void InitialiseTableSpecific() override;
    void ProcessTableSpecific(int ticks) override;
    void TurnOnOffTableSpecific(bool bOn, const std::string& parameterString) override;
    // The data is std::array<int, 2>{line, speed step}: the move's speed factor is 1 - 0.1 x step.
    void PassTableSpecificDataVirtual(const std::any& data) override;
    void HandleScrollPositionTableSpecific() override;
    int GetTableLineAtCenterTableSpecific(bool& stationary) override;
    void SetTableLineAtCentre(int displayPosition) override;
    void ProcessTouchControlsTableSpecific(float frameSeconds, const TouchScreen::TouchScreenInfo& info) override;

    bool IsOffTopOrBottom() const;
    float CalcOffEndScrollCorrectionOffset() const;
    void SnapToNearestLine();

    // Scene data.
    Handle<SceneObject> m_ButtonUpSceneObject;
    Handle<SceneObject> m_ButtonDownSceneObject;
    int m_LinesToScrollOnButtonPress = 1;
    float m_DisplayScrollSpeedInSecondsPerPage = 0.75f;
    float m_DragFactor = 0.94f;
    float m_DragFactorOffEnd = 0.8f;
    float m_MinFreeWheelSpeedInPPS = 0.06f;
    float m_MinFreeWheelSpeedOffEndInPPS = 0.3f;
    bool m_EndOfTableBounceBackAtCentre = false;
    float m_EndOfTableBounceBackStrength = 0.1f;
    bool m_WheelOfFortuneFlag = false;
    float m_WheelOfFortuneLineOffsestGrabFrac = 0.1f;
    float m_WheelOfFortuneMaxGrabSpeedInPagesPerSecond = 0.2f;

    EScrollModes GetScrollMode() const { return m_ScrollMode; }
    float GetFreeWheelSpeedInPagesPerSecond() const { return m_FreeWheelSpeedInPagesPerSecond; }
    float GetMinScrollPositionInPages() const { return m_MinScrollPositionInPages; }
    float GetMaxScrollPositionInPages() const { return m_MaxScrollPositionInPages; }
    float GetAutoScrollDestinationInPages() const { return m_AutoScroll_ScrollPositionDestinationInPages; }
    float GetAutoScrollSpeedFrac() const { return m_AutoScroll_SpeedFrac; }
    float GetTouchStationaryTime() const { return m_TouchStationaryTime; }
    float GetLastIndicatorPosition() const { return m_LastIndicatorPosition; }
    // For tests and tools: put the list somewhere and let it coast from there.
    void SetScrollState(float positionInPages, EScrollModes mode, float speedInPagesPerSecond);

protected:
    void RemapReferences(const CloneMap& map) override;

private:
    void ScanScrollButtons();
    void ProcessScroll(int ticks);
    void WheelOfFortuneStep();
    void StartAutoScroll(int line, float speedFrac);
    float NearestLineOffset() const;

    EScrollModes m_ScrollMode = EScrollModes::eFreeWheel;
    float m_FreeWheelSpeedInPagesPerSecond = 0.0f;
    IButtonView* m_ButtonUpView = nullptr;
    IButtonView* m_ButtonDownView = nullptr;
    float m_ButtonPressedDestInPages = 0.0f;
    float m_ButtonPressedStepInPagesPerSecond = 0.0f;
    float m_TouchStationaryTime = 0.0f;
    MouseTouch::EMouseTouchPhase m_TouchPhaseOld = MouseTouch::EMouseTouchPhase::eMouseTouch_Ended;
    float m_MinScrollPositionInPages = 0.0f;
    float m_MaxScrollPositionInPages = 0.0f;
    float m_AutoScroll_ScrollPositionDestinationInPages = 0.0f;
    float m_AutoScroll_SpeedFrac = 1.0f;
    float m_LastIndicatorPosition = -1.0f;
};

}  // namespace zp
