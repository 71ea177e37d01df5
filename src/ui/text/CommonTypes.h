// Small vocabularies the widgets share.
#pragma once

namespace zp {

struct CommonTypes {
    enum class EOnOff { eOn = 0, eOff = 1 };
};

}  // namespace zp
