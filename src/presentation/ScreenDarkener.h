// The screen darkening behind pop-ups (Engine::ms_ScreenDarkener, on the engine template's object
// "ScreenDarkener"). The root object only keeps it; the in-game presentation issue completes
// Trigger and End.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class ScreenDarkener : public CloneableComponent<ScreenDarkener> {
public:
    ScreenDarkener() = default;
    ScreenDarkener(const ScreenDarkener& other) = default;

    bool IsDarkened() const { return false; }
};

}  // namespace zp
