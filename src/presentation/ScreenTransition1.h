// The full-screen wipe between screens (Engine::ms_ScreenTransitioner, on the engine template's
// object "ScreenTransition"). The root object only keeps it; the in-game presentation issue
// completes Trigger and Release.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class ScreenTransition1 : public CloneableComponent<ScreenTransition1> {
public:
    ScreenTransition1() = default;
    ScreenTransition1(const ScreenTransition1& other) = default;

    bool IsTransitionActive() const { return false; }
};

}  // namespace zp
