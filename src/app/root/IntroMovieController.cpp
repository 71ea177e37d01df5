/*
 * Awake starts the movie routine, which reports its end through m_MovieFinished; Update polls that
 * flag and the clock, and starts the load routine once.
 */
#include "app/root/IntroMovieController.h"

#include "app/root/Engine.h"
#include "app/root/SceneLoadWithHeldActivation.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/video/VideoPlayer.h"

namespace zp {

void IntroMovieController::Awake() {
    m_MovieFinished = false;
    m_LoadStarted = false;
    m_SceneLoadedTime = Time::GetTimeAsDouble();
    m_VideoPlayer = GetComponent<VideoPlayer>();
    StartRoutine(PlayVideoRoutine());
}

Routine IntroMovieController::PlayVideoRoutine() {
    const double playTime = Time::GetTimeAsDouble();
    if (m_VideoPlayer != nullptr) {
        m_VideoPlayer->Play();
    }
    co_await WaitForEndOfFrame{};
    // Without a player only the time test holds the loop, so the flag still waits 2 s; a 5 s movie
    // holds it until IsPlaying turns false.
    while (Time::GetTimeAsDouble() < playTime + d_MinimumShowTimeInSeconds ||
           (m_VideoPlayer != nullptr && m_VideoPlayer->IsPlaying())) {
        co_await WaitForEndOfFrame{};
    }
    co_await WaitForEndOfFrame{};
    m_MovieFinished = true;
}

void IntroMovieController::Update() {
    if (m_LoadStarted) {
        return;
    }
    const double sinceLoaded = Time::GetTimeAsDouble() - m_SceneLoadedTime;
    // Both limits count from Awake: a movie finished at 5 s passes the first test, one still
    // playing is overtaken just after 10 s.
    if ((m_MovieFinished && sinceLoaded > d_MinimumShowTimeInSeconds) ||
        sinceLoaded > d_MaximumWaitInSeconds) {
        m_LoadStarted = true;
        StartRoutine(LoadFrontEndScene_Routine());
    }
}

Routine IntroMovieController::LoadFrontEndScene_Routine() {
    // The marker is switched on before the frame wait, so it is already set when the load begins.
    if (SceneObject* marker = m_ActivityMarkerSimple.Get()) {
        Engine::GetServices().SetActivityMarkerSimpleVisibility(*marker, true);
    }
    co_await WaitForFrame{};
    if (SceneManager* scenes = GetWorld().GetSceneManager()) {
        co_await SceneLoadWithHeldActivation::Load(*scenes, d_NextSceneBuildIndex);
    }
}

}  // namespace zp
