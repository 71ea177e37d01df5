/*
 * Starts initialisation through the installed backend or, without one, returns an operation
 * already finished with an error.
 */
#include "platform/runtime/GamingServices.h"

namespace zp {

namespace {

// A function-local static is built on first use, so no static initialisation order matters.
GamingServices::Backend& CurrentBackend() {
    static GamingServices::Backend backend;
    return backend;
}

}  // namespace

std::shared_ptr<GamingServices::InitializeOperation> GamingServices::Initialize(
    const std::string& environmentName) {
    auto operation = std::make_shared<InitializeOperation>();
    if (CurrentBackend()) {
        CurrentBackend()(environmentName, operation);
    } else {
        operation->Finish("no gaming services on this platform");
    }
    return operation;
}

void GamingServices::SetBackend(Backend backend) {
    CurrentBackend() = std::move(backend);
}

}  // namespace zp
