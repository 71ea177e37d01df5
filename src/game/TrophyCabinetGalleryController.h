// The trophy cabinet gallery's controller, standing in for the front-end controller: at its first
// step it grants the trophies it names (once a profile: a trophy already held stays as it is),
// copies the cabinet screen out of its template file into the scene (the cabinet registers the
// trophy list as it wakes), hands the cabinet the scene's effect handler, registers the camera for
// touches and turns the screen on. A component on its own object; loaded from the scene file as
// "TrophyCabinetGalleryController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class MenuScreen;
class ParticleEffectHandler;
class TrophyCabinet;

class TrophyCabinetGalleryController : public CloneableComponent<TrophyCabinetGalleryController> {
public:
    static constexpr const char* d_TypeName = "TrophyCabinetGalleryController";

    TrophyCabinetGalleryController() = default;
    TrophyCabinetGalleryController(const TrophyCabinetGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_Camera;
    // The template file (data/templates/<name>.tpl.json) whose root is the cabinet's screen.
    std::string m_ScreenTemplate;
    // "<trophy>" or "<trophy>:<game type>", granted before the screen is shown.
    std::vector<std::string> m_TrophiesWon;
    Handle<ParticleEffectHandler> m_ParticleEffectHandler;
    std::filesystem::path m_DataFolder;

    MenuScreen* GetScreen() const { return m_Screen.Get(); }
    TrophyCabinet* GetCabinet() const { return m_Cabinet.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool CopyScreen();
    void GrantTrophies() const;

    Handle<SceneObject> m_Template;
    Handle<MenuScreen> m_Screen;
    Handle<TrophyCabinet> m_Cabinet;
    bool m_Started = false;
};

}  // namespace zp
