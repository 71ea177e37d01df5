// The native key input object the root object makes at start-up (Engine::ms_AndroidNativeKeysDown).
// It is an empty placeholder on every platform: native keys reach the system through the joypad
// manager instead, and its Init does nothing.
#pragma once

namespace zp {

class AndroidNativeKeyDown {
public:
    void Init() {}
};

}  // namespace zp
