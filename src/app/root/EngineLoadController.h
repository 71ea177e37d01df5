// The engine-load scene's component: 0.2 s after the scene loaded it loads the scene at build
// position 2 (the front end) with held activation. Owned by the engine-load scene, whose start-up
// component makes the engine object first.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class EngineLoadController : public CloneableComponent<EngineLoadController> {
public:
    static constexpr double d_WaitInSeconds = 0.2;
    static constexpr int d_NextSceneBuildIndex = 2;

    EngineLoadController() = default;
    EngineLoadController(const EngineLoadController& other) = default;

    bool GetRoutineStarted() const { return m_RoutineStarted; }

protected:
    void Awake() override;
    void Update() override;

private:
    Routine LoadFrontEndScene_Routine();

    bool m_RoutineStarted = false;
    double m_SceneLoadedTime = 0.0;
};

}  // namespace zp
