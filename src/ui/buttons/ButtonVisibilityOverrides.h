// Whether one picture or text of a button shows while the button is on. Kept per part by the
// button (MenuButtonMesh::TextureInfo, TextInfo); set by controllers and by clip events.
#pragma once

#include <cstdint>

namespace zp {

enum class ButtonVisibilityOverrides : std::int32_t {
    eVisibleWhenOn = 0,
    eInvisibleWhenOn = 1,
};

}  // namespace zp
