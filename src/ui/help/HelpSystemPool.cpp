#include "ui/help/HelpSystemPool.h"

#include <utility>

namespace zp {

Hud* HelpSystemPool::ms_Hud = nullptr;
HelpSystemPool::PauseGameCallback HelpSystemPool::ms_PauseGameCallback;

void HelpSystemPool::SetGameMode(Hud* hud, PauseGameCallback pauseGameCallback) {
    ms_Hud = hud;
    ms_PauseGameCallback = std::move(pauseGameCallback);
}

void HelpSystemPool::Release() {
    ms_Hud = nullptr;
    ms_PauseGameCallback = nullptr;
}

}  // namespace zp
