#include "platform/runtime/ApplicationInfo.h"

namespace zp {

std::string ApplicationInfo::GetProductName() {
    // A desktop build has no package manifest to ask; the name is the one it is installed under
    // (data/zanthpool.desktop).
    return std::string(d_ProductName);
}

}  // namespace zp
