// The camera animations (Engine::ms_CameraMaxAnimationController, on the engine template's object
// "CameraMaxAnimation" when it carries one). The root object only keeps it; the in-game
// presentation issue completes Init and End.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class CameraMaxAnimationController : public CloneableComponent<CameraMaxAnimationController> {
public:
    CameraMaxAnimationController() = default;
    CameraMaxAnimationController(const CameraMaxAnimationController& other) = default;

    bool IsAnimationPlaying() const { return false; }
};

}  // namespace zp
