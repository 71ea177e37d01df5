// The trophy notifier as the program shows it: a template object that slides a text and an icon
// in and out ("AchievementSlideOnOff", started by "Start"), driven through the animator wrapper,
// with the ping sound through the effects service. The composition root makes the template once
// in the engine's world, installs this view on Engine::ms_Achievements and gives the shipped
// definitions to Achievements::Init at start-up. The view is owned here for the whole run.
#pragma once

#include "profile/progress/AchievementNotifierView.h"

#include <map>
#include <set>
#include <string_view>

namespace zp {

class World;

class AchievementNotifierBinding : public AchievementNotifierView {
public:
    static constexpr std::string_view d_TemplateName = "AchievementNotifier";
    static constexpr std::string_view d_TextChildName = "Text00";
    static constexpr std::string_view d_IconChildName = "Texture01Achievement";
    static constexpr std::string_view d_ClipName = "AchievementSlideOnOff";
    static constexpr std::string_view d_StartTrigger = "Start";
    static constexpr float d_ClipLengthInSeconds = 2.5f;
    static constexpr float d_PingTimeInSeconds = 0.41f;

    void Bind(SceneObject& notifier, std::function<void()> ping) override;
    void Show(SceneObject& notifier, const std::string& text, int iconMeshIndex) override;
    bool IsPlaying(SceneObject& notifier) override;
    void SwitchOff(SceneObject& notifier) override;
    void PlaySfxOneShot(std::string_view name) override;

    // The notifier template: a slide clip on an animator, the text child and the icon child.
    static SceneObject& MakeTemplate(World& world);
    // Start-up: installs the view on the root object's trophies and initialises them with the
    // shipped definitions and the template (made in the engine pool's world). Needs the profile
    // store's start-up check done; without the trophies or their definitions it logs and returns.
    static void InitAchievements();
    // The icon mesh index a shown notifier copy carries, -1 when it shows none.
    int GetIconMeshIndex(const SceneObject& notifier) const;

private:
    // The icon child has no mesh table of its own: the index is kept per copy.
    std::map<const SceneObject*, int> m_IconMeshIndexes;
    std::set<const SceneObject*> m_BoundCopies;
};

}  // namespace zp
