// What a menu screen drives its tables through: switching, the centre line, presses of line buttons
// and the table's own buttons as one-shot records, field look-ups by field name, the display filter,
// refreshing and the error list. Implemented by TableBase; the screen holds it, the table's object
// owns it. "Line index" counts the table's filtered lines; "display position" the lines shown.
#pragma once

#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/tables/ETableErrors.h"
#include "ui/tables/TableButtonPressedForm.h"
#include "ui/tables/TableLineButtonPressedForm.h"
#include "ui/text/ISwitchable.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class IButtonView;
class IProgressBarView;

class ITableView : public ISwitchable {
public:
    using CameoCallback = AnimatorControllerSimple::ReachedStopTagCallback;

    ~ITableView() override = default;

    void TurnOnOff(bool bOn, const std::string& parameterString) override = 0;
    virtual bool IsTableDisplayedAndReady() const = 0;
    virtual void TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData) = 0;
    virtual void TableSetTableLineToPutAtCenterAtStart(const std::string& fieldName,
                                                       const std::string& fieldValue) = 0;
    // Both answer whether the line is in the table and shown (only then does it move).
    virtual bool TableSetTableLineAtCenterToMoveTo(const std::string& fieldName, const std::string& fieldValue) = 0;
    virtual bool TableSetTableLineAtCenterToMoveTo(int lineIndex) = 0;
    // A display position.
    virtual int TableGetTableLineAtCentre(bool& stationary) = 0;
    // Both answer whether they pressed something: the line is shown and has a visible button of
    // that index (the press itself comes when the displayer next lays the line out).
    virtual bool TablePressLineButton(int displayPosition, int buttonIndex) = 0;
    virtual bool TablePressLineButton(const std::string& fieldName, const std::string& fieldValue,
                                      int buttonIndex) = 0;
    virtual bool TableHasTableButtonBeenPressedOneShot() = 0;
    virtual TableButtonPressedForm TableGetButtonPressedOneShot() = 0;
    virtual bool TableHasTableLineButtonBeenPressedOneShot() = 0;
    virtual TableLineButtonPressedForm TableGetLineButtonPressed() const = 0;
    virtual std::optional<std::string> TableGetSQLFieldText(int lineIndex, const std::string& fieldName) const = 0;
    virtual std::optional<std::string> TableGetSQLFieldTextUnfiltered(int unfilteredLineIndex,
                                                                      const std::string& fieldName) const = 0;
    virtual void TableSendTableSpecificData(const std::vector<std::string>& data) = 0;
    virtual void TableLineFilterAdd(const std::string& key, const std::string& value) = 0;
    virtual void TableLineFilterRemove(const std::string& key) = 0;
    virtual int TableGetLineNumberForFieldWithValue(const std::string& fieldName,
                                                    const std::string& fieldValue) const = 0;
    virtual std::vector<std::optional<std::string>> TableGetFieldList(const std::string& fieldName) const = 0;
    virtual void TableLineButtonCameoTrigger(int displayPosition, int buttonIndex, const std::string& triggerName,
                                             int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                             const std::string& reachedIdleCallbackDataStr,
                                             float startDelayInSeconds) = 0;
    virtual IButtonView* TableGetLineButtonInstance(int lineIndex, int buttonIndex) = 0;
    virtual IProgressBarView* TableGetLineProgressBarInstance(int lineIndex, int barIndex) = 0;
    virtual void Refresh(bool storeCentreLine, bool dataOnly, bool fetchNewData) = 0;
    virtual const std::vector<ETableErrors>& GetErrorsList() const = 0;
    virtual void RemoveErrorFromList(ETableErrors error) = 0;
};

}  // namespace zp
