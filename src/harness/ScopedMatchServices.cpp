/*
 * Fills the shared service slots of Engine and GlobalsGame on construction and empties them on
 * destruction, so an instance must live as long as the run that uses them.
 */
#include "harness/ScopedMatchServices.h"

#include "game/EngineServiceBindings.h"
#include "game/GlobalsGameServiceBindings.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/screen/Screen.h"

#include <memory>

namespace zp::harness {

ScopedMatchServices::ScopedMatchServices() {
    Screen::ResetToDefaults();
    Engine::InstallPrefStore(std::make_unique<MemoryPrefStore>());
    Engine::InstallServices(std::make_unique<EngineServiceBindings>());
    GlobalsGame::InstallServices(std::make_unique<GlobalsGameServiceBindings>());
}

ScopedMatchServices::~ScopedMatchServices() {
    // Reverse order of the constructor; the screen settings stay as they are.
    GlobalsGame::InstallServices(nullptr);
    Engine::InstallServices(nullptr);
    Engine::InstallPrefStore(nullptr);
}

}  // namespace zp::harness
