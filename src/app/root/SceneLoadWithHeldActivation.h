// The asynchronous scene load the start-up and blank scenes share: the load starts with its
// activation held; each frame, once the load is done or past 0.85 of its progress, activation is
// allowed and the routine ends (the new scene then replaces the caller's). Main thread.
#pragma once

#include "platform/routines/Routine.h"

#include <string>

namespace zp {

class SceneManager;

class SceneLoadWithHeldActivation {
public:
    static constexpr float d_ProgressToActivate = 0.85f;

    static Routine Load(SceneManager& scenes, std::string sceneName);
    static Routine Load(SceneManager& scenes, int buildIndex);
};

}  // namespace zp
