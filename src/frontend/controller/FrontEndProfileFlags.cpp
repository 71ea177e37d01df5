/*
 * Passes reads and writes on to the profile container held by Engine, testing for null first so
 * that callers may run without a profile.
 */
#include "frontend/controller/FrontEndProfileFlags.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "profile/store/PersistentDataContainer.h"

#include <string>

namespace zp {

bool FrontEndProfileFlags::Get(std::string_view threadName, std::string_view name) {
    return Engine::ms_PersistentDataContainer != nullptr &&
           Engine::ms_PersistentDataContainer->GetBool(threadName, name, -1);
}

void FrontEndProfileFlags::Set(std::string_view threadName, std::string_view name, bool value) {
    // A write without a profile is dropped silently; the warning is kept for a SetBool that
    // returned false.
    if (Engine::ms_PersistentDataContainer != nullptr &&
        !Engine::ms_PersistentDataContainer->SetBool(threadName, name, value)) {
        Log::Warning("frontend: the profile refused " + std::string(threadName) + "/" + std::string(name));
    }
}

}  // namespace zp
