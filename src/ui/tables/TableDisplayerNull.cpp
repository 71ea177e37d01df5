#include "ui/tables/TableDisplayerNull.h"

#include "ui/tables/TableLineButtonPressedForm.h"

namespace zp {

void TableDisplayerNull::InitialiseTable(const std::vector<int>& lineIndices, const LineArrays<TableTextData>& texts,
                                         const LineArrays<TableButtonData>& buttons,
                                         const LineArrays<TableTextureData>& textures,
                                         const LineArrays<TableProgressBarData>& progressBars,
                                         const LineArrays<TableLineCameoAnimTriggerData>& cameos,
                                         ETableRefreshStates refreshState) {
    (void)lineIndices;
    (void)texts;
    (void)buttons;
    (void)textures;
    (void)progressBars;
    (void)cameos;
    (void)refreshState;
}

int TableDisplayerNull::GetTableLineAtCentre(bool& stationary) {
    stationary = true;
    return 0;
}

void TableDisplayerNull::PressLineButton(int displayPosition, int buttonIndex) {
    (void)displayPosition;
    (void)buttonIndex;
}

// The callback is discarded uncalled along with the rest, so a caller gets no report of reaching
// idle from this displayer.
void TableDisplayerNull::ButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName,
                                            int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                            const std::string& reachedIdleCallbackDataStr, float startDelayInSeconds) {
    (void)displayPosition;
    (void)buttonIndex;
    (void)triggerName;
    (void)layerToWaitForIdleOn;
    (void)reachedIdleCallback;
    (void)reachedIdleCallbackDataStr;
    (void)startDelayInSeconds;
}

IButtonView* TableDisplayerNull::GetLineButtonInstance(int lineIndex, int buttonIndex) {
    (void)lineIndex;
    (void)buttonIndex;
    // A caller must test the result before using it, just as with a scrolling displayer whose line
    // is out of view.
    return nullptr;
}

IProgressBarView* TableDisplayerNull::GetLineProgressBarInstance(int lineIndex, int barIndex) {
    (void)lineIndex;
    (void)barIndex;
    return nullptr;
}

void TableDisplayerNull::HilightAddLine(int displayPosition, int hilightIndex) {
    (void)displayPosition;
    (void)hilightIndex;
}

std::optional<TableLineButtonPressedForm> TableDisplayerNull::ScanAllLineButtons() {
    // An empty optional is also what a scrolling displayer gives when no button was pressed, so
    // polling code needs no special case.
    return std::nullopt;
}

const std::string* TableDisplayerNull::GetLineButtonName(int lineIndex, int buttonIndex) const {
    (void)lineIndex;
    (void)buttonIndex;
    return nullptr;
}

}  // namespace zp
