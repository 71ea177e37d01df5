// The displayer of a table that shows nothing itself: every operation does nothing and every
// look-up answers null. A scene component on the table's displayer object.
#pragma once

#include "platform/scene/Component.h"
#include "ui/tables/ITableDisplayerView.h"

namespace zp {

// Joins the two roles a displayer needs: a scene component that can sit on an object, and the view
// interface through which a table talks to it. The class adds no fields of its own, so nothing
// passed in can be read back later.
class TableDisplayerNull : public CloneableComponent<TableDisplayerNull>, public ITableDisplayerView {
public:
    void InitialiseTable(const std::vector<int>& lineIndices, const LineArrays<TableTextData>& texts,
                         const LineArrays<TableButtonData>& buttons, const LineArrays<TableTextureData>& textures,
                         const LineArrays<TableProgressBarData>& progressBars,
                         const LineArrays<TableLineCameoAnimTriggerData>& cameos,
                         ETableRefreshStates refreshState) override;
    // The position is not remembered: after a call with 5, GetTableLineAtCentre still returns 0.
    void SetTableLineToPutAtCenterAtStart(int displayPosition) override { (void)displayPosition; }
    void SetTableLineAtCentreToMoveTo(int displayPosition) override { (void)displayPosition; }
    void PassTableSpecficData(const std::any& data) override { (void)data; }
    // Unlike the look-ups this has no null answer, so it sets stationary to true and returns 0.
    int GetTableLineAtCentre(bool& stationary) override;
    void PressLineButton(int displayPosition, int buttonIndex) override;
    void ButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName,
                            int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                            const std::string& reachedIdleCallbackDataStr, float startDelayInSeconds) override;
    IButtonView* GetLineButtonInstance(int lineIndex, int buttonIndex) override;
    IProgressBarView* GetLineProgressBarInstance(int lineIndex, int barIndex) override;
    void HilightAddLine(int displayPosition, int hilightIndex) override;
    void HilightClearAll() override {}
    std::optional<TableLineButtonPressedForm> ScanAllLineButtons() override;
    // No line objects are held, so there is nothing to hand back here and nothing to fade up
    // below. The pair may be called repeatedly or in either order.
    void Clear() override {}
    void FadeUpTable() override {}

    // No line has buttons here.
    const std::string* GetLineButtonName(int lineIndex, int buttonIndex) const;
};

}  // namespace zp
