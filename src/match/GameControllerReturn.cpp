// The match controller's way out of a match: the return record for the front end, the shut-down
// of the match's components, the fade, the release of the scene and the load of "FrontEnd".
#include "app/globals/GlobalsGame.h"
#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "match/GameController.h"
#include "match/ReturnFromGameInfo.h"
#include "platform/log/Log.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/camera/CameraController.h"
#include "presentation/camera/CameraMaxAnimationController.h"
#include "presentation/hud/Hud.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "presentation/transitions/ScreenTransition1.h"
#include "presentation/venue/Stadium.h"
#include "profile/progress/Achievements.h"
#include "profile/textures/TextureCache.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/popups/MessagePopUp.h"

namespace zp {

// Takes a running match back to the front end in two stages. StartReturnToFrontEndGameState runs
// first and once: it stores the return record, detaches display, camera, balls and seats, and
// enters eReturningToFrontEnd. ReturnToFrontEndProcess must then be called repeatedly, since each
// call does at most one step: start the fade, wait for it and release the scene, then count down
// and load. The states hold all the progress between calls, while m_ReturnToFrontEndStarted and
// m_SceneReleased keep the request and the release from running twice.
void GameController::StartReturnToFrontEndGameState(
    EGameEndedReturnCodes returnCode, std::optional<std::map<std::string, std::string>> keyValueData) {
    if (m_ReturnToFrontEndStarted) {
        // The first way out of the match stands: its record is the front end's, and the match's
        // components are already released.
        Log::Warning("GameController: a second return to the front end (code " +
                     std::to_string(static_cast<int>(returnCode)) + ") ignored");
        return;
    }
    m_ReturnToFrontEndStarted = true;
    Log::Info("match: returning to the front end: " + GetReturnCodeName(returnCode));
    // No game-state message may act once the match is leaving.
    ++m_GameStateMessageSerial;
    // A record that fails to encode is only logged, and the way out goes on, so the player is not
    // held in the match.
    if (!GlobalsGame::ReturnFromGameInfo(returnCode, std::move(keyValueData)).StoreInEngine()) {
        Log::Error("GameController: the return record could not be encoded");
    }
    if (m_Hud != nullptr) {
        m_Hud->TurnOnOffManually(false);
        m_Hud = nullptr;
    }
    if (m_CameraController != nullptr) {
        m_CameraController->EndMatch();
    }
    if (m_BallContainer) {
        m_BallContainer->Release();
    }
    if (Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraRemoveAll();
    }
    // A seat can be empty here: InitOnLevelLoad takes this way out when the venue fails to load,
    // before it creates the players.
    for (auto& seat : m_PoolPlayers) {
        if (seat) {
            seat->Reset();
        }
    }
    SetState(EGameControllerStates::eReturningToFrontEnd);
}

// Without an achievements object there is nothing to wait for, so the answer is true. An active
// notification holds the match in the fade-out wait.
bool GameController::IsItSafeToExitTheGame() const {
    return !Engine::ms_Achievements || !Engine::ms_Achievements->IsNotificationActive();
}

void GameController::ReturnToFrontEndProcess() {
    using S = EGameControllerStates;
    switch (m_StateCurrent) {
        case S::eReturningToFrontEnd:
            if (Engine::ms_MessagePopupHandler != nullptr) {
                Engine::ms_MessagePopupHandler->ForceEndAll();
            }
            if (Engine::ms_ScreenDarkener != nullptr) {
                Engine::ms_ScreenDarkener->Trigger(1.0f, 0.7f, 0);
            }
            if (m_Stadium != nullptr && m_Stadium->GetAmbienceController() != nullptr) {
                m_Stadium->GetAmbienceController()->PrepareForAmbienceStop();
            }
            if (Engine::ms_MusicAnd2DSFX != nullptr) {
                Engine::ms_MusicAnd2DSFX->StopSFX(0.7f);
            }
            SetState(S::eReturningToFrontEndWaitingForFadeOut);
            break;
        case S::eReturningToFrontEndWaitingForFadeOut:
            // Both conditions must hold in the same call. Until then the state stays as it is and
            // the next call tests again.
            if (Now() > m_ReturningToFrontEndFadeOutEndTime && IsItSafeToExitTheGame()) {
                ReleaseTheScene();
                // The load waits for two things: four calls and more than 0.5 on the clock. The
                // counter goes 4, 3, 2, 1, 0, so the fourth call is the earliest that can load; if
                // the time is not up by then, the counter runs below zero and still passes the
                // test.
                m_LoadGameDelayCnt = 4;
                m_LoadGameStartTime = Engine::ms_TimeUpdateStartTime;
                SetState(S::eLoadingFrontEnd);
            }
            break;
        case S::eLoadingFrontEnd:
            --m_LoadGameDelayCnt;
            if (m_LoadGameDelayCnt <= 0 && Now() > m_LoadGameStartTime + 0.5f) {
                // The state moves on before the load is asked for, so a further call lands in the
                // default case and cannot ask again.
                SetState(S::eReturnToFrontEnd);
                if (Engine* engine = Engine::GetInstance()) {
                    engine->Scene_Load(std::string(Engine::d_FrontEndSceneName));
                }
            }
            break;
        default:
            break;
    }
}

// Once per match, in this order; the scene's objects themselves go with the scene.
void GameController::ReleaseTheScene() {
    if (m_SceneReleased) {
        return;
    }
    m_SceneReleased = true;
    m_Hud = nullptr;
    m_CameraController = nullptr;
    // The ambience controller is reached through m_Stadium, so it has to be stopped before the
    // pointer is cleared below.
    if (m_Stadium != nullptr && m_Stadium->GetAmbienceController() != nullptr) {
        m_Stadium->GetAmbienceController()->StopAmbience();
    }
    if (Engine::ms_CameraMaxAnimationController != nullptr) {
        Engine::ms_CameraMaxAnimationController->End();
    }
    for (auto& seat : m_PoolPlayers) {
        if (seat) {
            seat->Release();
        }
    }
    if (m_Stadium != nullptr) {
        m_Stadium->Release();
        m_Stadium = nullptr;
    }
    if (Engine::ms_ScreenTransitioner != nullptr) {
        Engine::ms_ScreenTransitioner->Release();
    }
    HelpSystemPool::Release();
    // The asset pools come after the seats and the venue, so the users let go before the assets
    // do.
    if (ObjectPool* pool = Engine::GetObjectPoolScene()) {
        pool->ReleaseAssetInstances();
    }
    if (MeshPool* pool = Engine::GetMeshPoolScene()) {
        pool->ReleaseAssetInstances();
    }
    if (MaterialPool* pool = Engine::GetMaterialPoolScene()) {
        pool->ReleaseAssetInstances();
    }
    if (TextureCache* cache = Engine::GetTextureCacheScene()) {
        cache->ReleaseAssetInstances();
    }
    // The clip list belongs to GlobalsGame, so both objects must exist for the clips to be
    // released.
    if (Engine::ms_MusicAnd2DSFX != nullptr && GlobalsGame::GetInstance() != nullptr) {
        Engine::ms_MusicAnd2DSFX->Release(GlobalsGame::GetInstance()->m_GameSpecificAudioClips);
    }
}

}  // namespace zp
