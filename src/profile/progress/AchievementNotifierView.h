// What the trophy notifier needs from the layers that draw and animate it: bind a borrowed copy
// of the notifier template (its animation controller, its text and icon meshes, the ping event),
// show a notification on it, tell whether its slide is still playing, switch it off, and play a
// one-shot sound. The composition root installs the real one on Engine::ms_Achievements; tests
// give their own. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zp {

class SceneObject;

class AchievementNotifierView {
public:
    AchievementNotifierView() = default;
    AchievementNotifierView(const AchievementNotifierView&) = delete;
    AchievementNotifierView& operator=(const AchievementNotifierView&) = delete;
    virtual ~AchievementNotifierView() = default;

    // Once per borrowed copy: finds its parts and calls ping at the clip's ping time.
    virtual void Bind(SceneObject& notifier, std::function<void()> ping) = 0;
    // Sets the text ("#" is a line break) and icon, switches the meshes on and starts the slide.
    virtual void Show(SceneObject& notifier, const std::string& text, int iconMeshIndex) = 0;
    virtual bool IsPlaying(SceneObject& notifier) = 0;
    // Switches every mesh of the copy off before it goes back to the pool.
    virtual void SwitchOff(SceneObject& notifier) = 0;
    virtual void PlaySfxOneShot(std::string_view name) = 0;
};

}  // namespace zp
