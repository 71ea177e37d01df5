// What a table drives its displayer through: the lines' records in, the centre line, presses and
// cameos on line buttons, hilights, and the scan for pressed line buttons out. Implemented by the
// scrolling displayers and the null displayer on their scene objects; the table never owns it.
// Positions named "display position" count the lines actually sent (after the display filter);
// "line index" is the table's own index that each sent line carries.
#pragma once

#include "ui/effects/AnimatorControllerSimple.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class IButtonView;
class IProgressBarView;
class TableTextData;
class TableButtonData;
class TableTextureData;
class TableProgressBarData;
class TableLineCameoAnimTriggerData;
class TableLineButtonPressedForm;
enum class ETableRefreshStates;

class ITableDisplayerView {
public:
    // Called when a queued cameo reaches its stop state: (layer, callback text).
    using CameoCallback = AnimatorControllerSimple::ReachedStopTagCallback;
    // The lines' arrays of one kind, one array per sent line; an empty list means the table's
    // lines carry no array of that kind.
    template <class Record>
    using LineArrays = std::vector<std::vector<Record>>;

    virtual ~ITableDisplayerView() = default;

    virtual void InitialiseTable(const std::vector<int>& lineIndices, const LineArrays<TableTextData>& texts,
                                 const LineArrays<TableButtonData>& buttons,
                                 const LineArrays<TableTextureData>& textures,
                                 const LineArrays<TableProgressBarData>& progressBars,
                                 const LineArrays<TableLineCameoAnimTriggerData>& cameos,
                                 ETableRefreshStates refreshState) = 0;
    virtual void SetTableLineToPutAtCenterAtStart(int displayPosition) = 0;
    virtual void SetTableLineAtCentreToMoveTo(int displayPosition) = 0;
    // Data only a particular displayer understands (the list takes std::array<int, 2>{line, speed step}).
    virtual void PassTableSpecficData(const std::any& data) = 0;
    // The display position at the centre; stationary tells whether the table is at rest.
    virtual int GetTableLineAtCentre(bool& stationary) = 0;
    // The press happens when that display position is next laid out.
    virtual void PressLineButton(int displayPosition, int buttonIndex) = 0;
    virtual void ButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName,
                                    int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                    const std::string& reachedIdleCallbackDataStr, float startDelayInSeconds) = 0;
    // Null when no line object shows that line index.
    virtual IButtonView* GetLineButtonInstance(int lineIndex, int buttonIndex) = 0;
    virtual IProgressBarView* GetLineProgressBarInstance(int lineIndex, int barIndex) = 0;
    // A position that already has a hilight keeps its first one.
    virtual void HilightAddLine(int displayPosition, int hilightIndex) = 0;
    virtual void HilightClearAll() = 0;
    // The first pressed line button this frame, or none.
    virtual std::optional<TableLineButtonPressedForm> ScanAllLineButtons() = 0;
    virtual void Clear() = 0;
    virtual void FadeUpTable() = 0;
};

}  // namespace zp
