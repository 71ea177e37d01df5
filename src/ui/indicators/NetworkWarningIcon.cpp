#include "ui/indicators/NetworkWarningIcon.h"

namespace zp {

void NetworkWarningIcon::Enable(bool onOff) {
    if (onOff == m_Shown) {
        return;
    }
    m_Shown = onOff;
    ++m_ChangeCount;
}

}  // namespace zp
