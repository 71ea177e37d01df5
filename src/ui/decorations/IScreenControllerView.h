// What a menu screen switches a screen-specific controller component through, with itself.
// Implemented by MenuScreenControllerBase and its subclasses on the screen's objects.
#pragma once

#include "ui/text/ISwitchable.h"

#include <string>

namespace zp {

class IScreenControllerView : public ISwitchable {
public:
    ~IScreenControllerView() override = default;

    virtual std::string GetName() const = 0;
    void TurnOnOff(bool bOn, const std::string& parameterString) override = 0;
};

}  // namespace zp
