// The paged cards displayer: a row or column of cards that moves in whole lines. The up and down
// buttons or a short swipe step the destination, and the position travels there at a fixed
// speed; the table can send it to a line. A scene component; its buttons are scene objects it
// only reads.
#pragma once

#include "platform/scene/Handle.h"
#include "ui/tables/TableDisplayerScrollableBase.h"

namespace zp {

class TableDisplayerScrollableCards
    : public CloneableComponent<TableDisplayerScrollableCards, TableDisplayerScrollableBase> {
public:
    enum class EScrollModes { eStationary = 0, eMovingToDest = 1 };

    // A touch must travel this far along the table (in screen fractions) to step one card.
    static constexpr float d_SwipeStepDistanceInScreenFracs = 0.1f;

    void AwakeTableSpecific() override;
    void InitialiseTableSpecific() override;
    void ProcessTableSpecific(int ticks) override;
    void TurnOnOffTableSpecific(bool bOn, const std::string& parameterString) override;
    void HandleScrollPositionTableSpecific() override;
    int GetTableLineAtCenterTableSpecific(bool& stationary) override;
    void SetTableLineAtCentre(int displayPosition) override;
    void ProcessTouchControlsTableSpecific(float frameSeconds, const TouchScreen::TouchScreenInfo& info) override;

    // What a press of the down (towards the end) or up button does, for that many lines, without
    // the indicator report.
    void TriggerScrollTowardsMax(int lines);
    void TriggerScrollTowardsMin(int lines);

    // Scene data.
    Handle<SceneObject> m_ButtonUpSceneObject;
    Handle<SceneObject> m_ButtonDownSceneObject;
    int m_LinesToScrollOnButtonPress = 1;
    float m_DisplayScrollSpeedInSecondsPerPage = 0.75f;

    EScrollModes GetScrollMode() const { return m_ScrollMode; }
    float GetDestinationInPages() const { return m_ScrollPositionDestInPages; }
    float GetMinScrollPositionInPages() const { return m_MinScrollPositionInPages; }
    float GetMaxScrollPositionInPages() const { return m_MaxScrollPositionInPages; }
    // The fraction last reported to the indicator, or -1 when none was.
    float GetLastIndicatorPosition() const { return m_LastIndicatorPosition; }

protected:
    void RemapReferences(const CloneMap& map) override;

private:
    void ScanScrollButtons();
    void ProcessScroll();
    void StepDestination(float linesSigned);

    EScrollModes m_ScrollMode = EScrollModes::eStationary;
    IButtonView* m_ButtonUpView = nullptr;
    IButtonView* m_ButtonDownView = nullptr;
    bool m_TouchMovedWaitingForRelease = false;
    float m_TouchDistanceMovedInTouchAreas = 0.0f;
    float m_ScrollPositionDestInPages = 0.0f;
    float m_ScrollPositionStepInPagesPerSecond = 0.0f;
    float m_MinScrollPositionInPages = 0.0f;
    float m_MaxScrollPositionInPages = 0.0f;
    float m_NumPagesInTotal = 0.0f;
    float m_LastIndicatorPosition = -1.0f;
};

}  // namespace zp
