// What screens drive a value selector through, by its name: switching, the value as text and as a
// number or list index, and the list of texts in list mode. Implemented by MenuSelector and the
// carousel on their scene objects; a holder never owns the selector.
#pragma once

#include "ui/selectors/MenuSelectorDisplayPictureInfo.h"
#include "ui/text/ISwitchable.h"

#include <optional>
#include <string>
#include <vector>

namespace zp {

class ISelectorView : public ISwitchable {
public:
    ~ISelectorView() override = default;

    void TurnOnOff(bool bOn, const std::string& parameterString) override = 0;
    // List mode: the entry at the value; number mode: the value in decimal.
    virtual std::string GetCurrentValue() const = 0;
    virtual void SetCurrentValueIndex(int value) = 0;
    virtual int GetCurrentValueIndex() const = 0;
    // No value in number mode.
    virtual std::optional<std::vector<std::string>> GetSequenceListText() const = 0;
    // A starting position below 0 keeps the current value (clamped to the new list).
    virtual void SetSequenceList(const std::vector<std::string>& sequenceList,
                                 const std::vector<MenuSelectorDisplayPictureInfo>& displayPictureInfos,
                                 int startingPosition) = 0;
};

}  // namespace zp
