/*
 * Starts the gaming services from Awake in a routine that waits for the operation and leaves the
 * outcome in the class-wide state, eInitialized or eInitializeFailed.
 */
#include "profile/device/GamingServicesComponent.h"

#include "platform/log/Log.h"
#include "platform/runtime/GamingServices.h"

namespace zp {

void GamingServicesComponent::Awake() {
    StartRoutine(InitializeRoutine());
}

Routine GamingServicesComponent::InitializeRoutine() {
    ms_InitializationState = EInitializationState::eInitializeInProgress;
    std::shared_ptr<GamingServices::InitializeOperation> operation = GamingServices::Initialize(environment);
    // The local keeps the operation alive so its error can be read after the wait.
    co_await std::shared_ptr<AsyncOperation>(operation);
    if (operation->GetError()) {
        Log::Info("GamingServicesComponent: not started: " + *operation->GetError());
        ms_InitializationState = EInitializationState::eInitializeFailed;
    } else {
        ms_InitializationState = EInitializationState::eInitialized;
    }
}

}  // namespace zp
