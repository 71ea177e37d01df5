// A placeholder the root object creates at start-up where a native key hook would sit; nothing
// in the system fills the native key lists yet, so it holds nothing and Init does nothing.
// Owned by the root object.
#pragma once

namespace zp {

class AndroidNativeKeyDown {
public:
    void Init() {}
};

}  // namespace zp
