#include "ui/buttons/MenuButtonMeshHoldable.h"

namespace zp {

void MenuButtonMeshHoldable::TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
    (void)bOn;
    (void)parameterString;
    // Every switch request clears the flag first, so it is set again both ways.
    m_ButtonCanBeHeldFlag = true;
}

}  // namespace zp
