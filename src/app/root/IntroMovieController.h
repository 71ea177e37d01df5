// The intro scene's component: plays the intro movie and then loads the engine-load scene (build
// position 1) with held activation, 2 s after the scene loaded at the earliest once the movie has
// ended, and after 10 s whatever the movie does. Owned by the intro scene.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zp {

class SceneObject;
class VideoPlayer;

class IntroMovieController : public CloneableComponent<IntroMovieController> {
public:
    static constexpr double d_MinimumShowTimeInSeconds = 2.0;
    static constexpr double d_MaximumWaitInSeconds = 10.0;
    static constexpr int d_NextSceneBuildIndex = 1;

    IntroMovieController() = default;
    IntroMovieController(const IntroMovieController& other) = default;

    // Scene data: the object of the simple busy marker shown while loading.
    Handle<SceneObject> m_ActivityMarkerSimple;

    bool GetMovieFinished() const { return m_MovieFinished; }
    bool GetLoadStarted() const { return m_LoadStarted; }

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override {
        m_ActivityMarkerSimple = map.Map(m_ActivityMarkerSimple);
    }

private:
    Routine PlayVideoRoutine();
    Routine LoadFrontEndScene_Routine();

    VideoPlayer* m_VideoPlayer = nullptr;
    bool m_MovieFinished = false;
    bool m_LoadStarted = false;
    double m_SceneLoadedTime = 0.0;
};

}  // namespace zp
