// The HUD's aiming aids and settings fan-out as a person meets them: the shipped templates
// (data/templates/HudAim*, HudFanOut*) copied under a HUD root that maps HUD space onto the button
// fixture's screen pixels (centre at (400, 300), 150 pixels a unit), pressed by touch events fed
// through the platform's input queue and stepped on the fixture's fixed frame clock.
#pragma once

#include "ui/buttons/button_fixture.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/hud/ManualAim.h"
#include "presentation/hud/ManualAimOld.h"
#include "presentation/hud/MultiButtonSelector.h"
#include "presentation/hud/PocketMarker.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/ButtonVariantsContentLoaders.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zp::test {

class HudAimFixture : public ButtonFixture {
protected:
    static constexpr float d_HudPixelsPerUnit = 150.0f;

    static const std::filesystem::path& DataFolder() {
        static const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        return data;
    }

    // The loaders these templates use: the platform's, the widgets' and the HUD's own.
    static const ComponentLoaderRegistry& Registry() {
        static const ComponentLoaderRegistry registry = [] {
            ComponentLoaderRegistry r;
            PlatformSceneComponents::Register(r);
            EffectsContentLoaders::Register(r);
            TextContentLoaders::Register(r);
            MarkerContentLoaders::Register(r);
            ButtonContentLoaders::Register(r);
            ButtonVariantsContentLoaders::Register(r);
            ManualAim::RegisterLoader(r);
            ManualAimOld::RegisterLoader(r);
            PocketMarker::RegisterLoader(r);
            MultiButtonSelector::RegisterLoader(r);
            return r;
        }();
        return registry;
    }

    Transform& HudRoot() {
        if (m_HudRoot == nullptr) {
            m_HudRoot = &World().CreateObject("Hud");
            m_HudRoot->SetLayer(d_ButtonLayer);
            m_HudRoot->GetTransform().SetPosition({d_Width / 2.0f, d_Height / 2.0f, 0.0f});
            m_HudRoot->GetTransform().SetLocalScale({d_HudPixelsPerUnit, d_HudPixelsPerUnit, 1.0f});
        }
        return m_HudRoot->GetTransform();
    }

    // A copy of a shipped template under the HUD root (or at the world's origin).
    SceneObject& LoadTemplate(const std::string& templateName, bool underHud = true) {
        const SceneFile file(DataFolder() / "templates" / (templateName + SceneFile::d_TemplateSuffix), DataFolder());
        SceneObject& stored = file.BuildTemplate(World(), Registry());
        return World().Instantiate(stored, underHud ? &HudRoot() : nullptr);
    }
    // A template from text in hand, for content errors.
    void BuildTemplateText(std::string_view json) {
        const SceneFile file("Test.tpl.json", json, SceneFile::EKind::eTemplate, DataFolder());
        file.BuildTemplate(World(), Registry());
    }

    static Vector3 PixelOf(const Component& component) { return component.GetTransform().GetPosition(); }

    // One frame with a finger down (first frame) or resting on the point.
    void Touch(const Vector3& pixel, bool first) {
        Step({first ? Down(0, pixel.x, pixel.y) : Held(0, pixel.x, pixel.y)});
    }
    void Lift(const Vector3& pixel) { Step({Up(0, pixel.x, pixel.y)}); }

    SceneObject* m_HudRoot = nullptr;
};

}  // namespace zp::test
