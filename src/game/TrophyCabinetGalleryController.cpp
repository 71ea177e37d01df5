/*
 * Brings a trophy cabinet screen from its template file into the world and turns it on, all within
 * the first Update. CopyScreen fills the handles to the template, the screen and the cabinet; the
 * later steps use the last two, and OnDestroy uses the first. A failed copy ends the set-up there,
 * and as the started flag is already set, it is not tried again.
 */
#include "game/TrophyCabinetGalleryController.h"

#include "app/root/Engine.h"
#include "frontend_screens/trophies/TrophyCabinet.h"
#include "game/SceneFileComponents.h"
#include "input/TouchScreen.h"
#include "platform/content/ContentError.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "profile/progress/Achievements.h"
#include "screens/framework/MenuScreen.h"
#include "ui/effects/ParticleEffectHandler.h"

#include <optional>

namespace zp {

// Copies the editor data and the data folder. The template, screen and cabinet handles start
// empty, so a clone builds its own set and does not destroy the original's template.
TrophyCabinetGalleryController::TrophyCabinetGalleryController(const TrophyCabinetGalleryController& other)
    : CloneableComponent<TrophyCabinetGalleryController>(other),
      m_Camera(other.m_Camera),
      m_ScreenTemplate(other.m_ScreenTemplate),
      m_TrophiesWon(other.m_TrophiesWon),
      m_ParticleEffectHandler(other.m_ParticleEffectHandler),
      m_DataFolder(other.m_DataFolder) {}

// Only the handles from the scene data are mapped; the run-time ones are empty in a fresh clone.
void TrophyCabinetGalleryController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_ParticleEffectHandler = map.Map(m_ParticleEffectHandler);
}

void TrophyCabinetGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<TrophyCabinetGalleryController> table = [] {
        using R = TrophyCabinetGalleryController;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        // Checked while the scene file is read, because CopyScreen joins the name to a path with
        // no further test. Dots and slashes are not in the permitted set, so a name such as "../x"
        // fails here.
        t.Custom("m_ScreenTemplate", "string", true, [](const ContentNode& node, R& controller) {
            controller.m_ScreenTemplate = node.ReadString();
            // A plain name: it becomes a file name under data/templates.
            if (controller.m_ScreenTemplate.empty() ||
                controller.m_ScreenTemplate.find_first_not_of(
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
                node.Fail("a template name: letters, digits and '_'");
            }
        });
        t.StringList("m_TrophiesWon", &R::m_TrophiesWon);
        SceneReferenceFields::Component(t, "m_ParticleEffectHandler", &R::m_ParticleEffectHandler);
        return t;
    }();
    // The data folder is not a field of the scene file; this callback takes it from the load
    // context, and CopyScreen starts its path from it.
    registry.Add<TrophyCabinetGalleryController>(
        d_TypeName, table, [](ComponentLoadContext& context, TrophyCabinetGalleryController& controller) {
            controller.m_DataFolder = context.GetDataFolder();
        });
}

bool TrophyCabinetGalleryController::CopyScreen() {
    const std::filesystem::path path =
        m_DataFolder / "templates" / (m_ScreenTemplate + SceneFile::d_TemplateSuffix);
    try {
        const SceneFile file(path, m_DataFolder);
        SceneObject& screenTemplate = file.BuildTemplate(GetWorld(), SceneFileComponents::Get());
        // Kept at once, so OnDestroy can destroy the template even when the check below fails.
        m_Template = &screenTemplate;
        SceneObject& copy = GetWorld().Instantiate(screenTemplate);
        copy.SetName(screenTemplate.GetName());
        m_Screen = copy.GetComponent<MenuScreen>();
        m_Cabinet = copy.GetComponentInChildren<TrophyCabinet>();
        // Update uses both handles without testing them, so a missing component has to end the
        // set-up here.
        if (m_Screen.Get() == nullptr || m_Cabinet.Get() == nullptr) {
            Log::Error("trophy cabinet gallery: the template " + m_ScreenTemplate +
                       " has no MenuScreen at its root or no TrophyCabinet below it");
            return false;
        }
        return true;
    } catch (const ContentError& e) {
        Log::Error(std::string("trophy cabinet gallery: the screen was not built: ") + e.what());
        return false;
    }
}

// A missing service is only a warning: the cabinet is still shown, just without grants.
void TrophyCabinetGalleryController::GrantTrophies() const {
    Achievements* achievements = Engine::ms_Achievements.get();
    if (achievements == nullptr) {
        Log::Warning("trophy cabinet gallery: no trophies service; every trophy shows its outline");
        return;
    }
    for (const std::string& entry : m_TrophiesWon) {
        // The entry splits at its first colon. "Cup:League" gives the name "Cup" and the type
        // "League"; "Cup" alone gives no type, while "Cup:" gives an empty type, which is not the
        // same as none. Without a colon, substr up to npos takes the whole entry as the name.
        const std::size_t colon = entry.find(':');
        const std::string name = entry.substr(0, colon);
        const std::optional<std::string> type =
            colon == std::string::npos ? std::nullopt : std::optional<std::string>(entry.substr(colon + 1));
        if (!achievements->HasAchievementBeenAchieved(name, type)) {
            achievements->RegisterAchievementAchieved("", name, type, 0.0f, false);
        }
    }
}

// The handle is empty if no template was built, for example when the controller is destroyed
// before its first Update.
void TrophyCabinetGalleryController::OnDestroy() {
    if (SceneObject* screenTemplate = m_Template.Get()) {
        screenTemplate->Destroy();
    }
}

void TrophyCabinetGalleryController::Update() {
    if (m_Started) {
        return;
    }
    m_Started = true;
    // The cabinet registers the trophy list when it wakes: the grants come after it.
    if (!CopyScreen()) {
        return;
    }
    GrantTrophies();
    // CopyScreen has already checked the cabinet. The effect handler may be null and is passed on
    // as it is.
    m_Cabinet.Get()->SetParticleEffectHandler(m_ParticleEffectHandler.Get());
    if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    // Comes last, so the grants, the effect handler and the touch camera are in place when the
    // screen turns on.
    m_Screen.Get()->TurnOn(true, "");
}

}  // namespace zp
