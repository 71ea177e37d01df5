// Starts the platform's gaming services once, when created, and keeps the class-wide state of
// that start; nothing else of the system waits for it. Owned by its scene object.
#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

#include <string>

namespace zp {

class GamingServicesComponent : public CloneableComponent<GamingServicesComponent> {
public:
    enum class EInitializationState {
        eNone = 0,
        eInitializeInProgress = 1,
        eInitializeFailed = 2,
        eInitialized = 3
    };

    GamingServicesComponent() = default;
    GamingServicesComponent(const GamingServicesComponent& other) = default;

    std::string environment = "production";

    static EInitializationState GetInitializationStateCurrent() { return ms_InitializationState; }
    // Tests and a second run in one process.
    static void ResetInitializationState() { ms_InitializationState = EInitializationState::eNone; }

protected:
    void Awake() override;

private:
    Routine InitializeRoutine();

    static inline EInitializationState ms_InitializationState = EInitializationState::eNone;
};

}  // namespace zp
