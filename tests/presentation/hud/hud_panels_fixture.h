// The player panels on their real widgets: the widget test frame loop (its clock copied into the
// root object's timer fields, the sounds service recording what plays, animators stepped) with the scene pools the
// text widgets swap meshes from, a text width calculator, and the panels' shipped templates
// copied into the world as the game scene copies them (the counters are their own components). Restores the engine slot it fills.
#pragma once

#include "platform/shipped_template.h"
#include "ui/widgets_fixture.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/counters/CounterContentLoaders.h"
#include "presentation/hud/HudWidget.h"
#include "presentation/hud/PowerBar.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <memory>
#include <string>

namespace zp::test {

class HudPanelsFixture : public WidgetFixture {
protected:
    HudPanelsFixture() {
        // The score bar's halves and the icon animate.
        AnimationSystem::Attach(m_Runtime);
        SceneObject& pools = CreateObject("ScenePools");
        pools.AddComponent<MeshPool>();
        pools.AddComponent<MaterialPool>();
        m_SavedCalculator = Engine::ms_TextMeshWidthCalculator;
        Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
        AudioClipBank::Register(std::make_shared<AudioClip>("Beep", 0.05f));
        m_Sfx->LoadSFXAudioClips({{"Hud_TimerAlert", "Beep", {}, 1.0f}});
    }
    ~HudPanelsFixture() override { Engine::ms_TextMeshWidthCalculator = m_SavedCalculator; }

    // The loaders the panels' templates use, below the game's own registry.
    static const ComponentLoaderRegistry& Registry() {
        static const ComponentLoaderRegistry registry = [] {
            ComponentLoaderRegistry r;
            PlatformSceneComponents::Register(r);
            EffectsContentLoaders::Register(r);
            TextContentLoaders::Register(r);
            PowerBar::RegisterLoader(r);
            CounterContentLoaders::Register(r);
            return r;
        }();
        return registry;
    }

    // A copy of data/templates/<stem>.tpl.json in the world, as the game scene places it.
    SceneObject& Place(const std::string& stem) {
        return PlaceShippedTemplate(m_Runtime.GetWorld(), Registry(), stem);
    }

    // The text a part's real widget shows.
    static std::string ShownText(const HudWidget& part) {
        const TextureText2D3D* text = part.GetTextureText();
        return text != nullptr ? text->GetText().value_or("") : "<no widget>";
    }
    // On and drawn with some alpha.
    static bool Showing(const HudWidget& part) {
        const TextureText2D3D* text = part.GetTextureText();
        return text != nullptr && text->IsTurnedOn() && text->GetVisible();
    }

private:
    std::shared_ptr<TextMeshWidthCalculator> m_SavedCalculator;
};

}  // namespace zp::test
