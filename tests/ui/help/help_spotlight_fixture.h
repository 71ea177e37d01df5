// The selector fixture with the shipped help spotlight: a copy of its template under the engine
// root (so it lives where the game keeps it), the screen's shape chosen by the test, and where a
// point of the overlay's layout lies on the screen in pixels, for presses by real touch events.
#pragma once

#include "ui/selectors_fixture.h"

#include "platform/anim/AnimationContent.h"
#include "platform/scene/SceneObject.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/help/HelpContentLoaders.h"
#include "ui/help/HelpSystemSpotlight.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <memory>
#include <string>

namespace zp::test {

class HelpSpotlightFixture : public SelectorFixture {
protected:
    HelpSpotlightFixture() {
        HelpContentLoaders::Register(m_Registry);
        UseScreen(800, 600);
    }

    // The root object reads the screen's size once; a new shape takes a fresh read, and the
    // services the widget fixture installed stay.
    void UseScreen(int width, int height) {
        auto touch = Engine::ms_TouchScreen;
        auto joypad = Engine::ms_JoypadManager;
        auto profile = Engine::ms_PersistentDataContainer;
        MusicAnd2DSFX* sfx = Engine::ms_MusicAnd2DSFX;
        MeshPool* meshPool = Engine::ms_MeshPoolEngine;
        MaterialPool* materialPool = Engine::ms_MaterialPoolEngine;
        ObjectPool* objectPool = Engine::ms_ObjectPoolEngine;
        Engine::ResetClassState();
        Engine::ms_TouchScreen = touch;
        Engine::ms_JoypadManager = joypad;
        Engine::ms_PersistentDataContainer = profile;
        Engine::ms_MusicAnd2DSFX = sfx;
        Engine::ms_MeshPoolEngine = meshPool;
        Engine::ms_MaterialPoolEngine = materialPool;
        Engine::ms_ObjectPoolEngine = objectPool;
        Screen::SetResolution(width, height);
        Engine::SetScreenSize(width, height);
        m_Width = static_cast<float>(width);
        m_Height = static_cast<float>(height);
    }

    SceneObject& BuildSpotlightTemplate() {
        SceneFile file(DataFolder() / "templates" / "HelpSpotlight.tpl.json", DataFolder());
        return file.BuildTemplate(m_Runtime.GetWorld(), m_Registry);
    }
    HelpSystemSpotlight& MakeSpotlight() {
        SceneObject& copy = m_Runtime.GetWorld().Instantiate(BuildSpotlightTemplate(), &m_EngineRoot->GetTransform());
        auto* spotlight = copy.GetComponent<HelpSystemSpotlight>();
        EXPECT_NE(spotlight, nullptr);
        Frame();
        return *spotlight;
    }

    // A point of the overlay's layout (x from its centre) in screen pixels.
    Vector3 PixelOfLayout(float x, float y) const {
        const float aspect = m_Width / m_Height;
        return Vector3((0.5f + x / (2.0f * aspect)) * m_Width, (0.5f + y * 0.5f) * m_Height, 0.0f);
    }
    void TapGotIt(const HelpSystemSpotlight& spotlight) {
        const Vector3 local = spotlight.m_ButtonGotIt->GetPositionLocal();
        const Vector3 at = PixelOfLayout(local.x, local.y);
        Tap(at.x, at.y);
    }
    static std::string TextOf(const HelpSystemSpotlight& spotlight) {
        return spotlight.m_HelpText->GetText().value_or("");
    }
    static std::string StateOf(const HelpSystemSpotlight& spotlight) {
        return spotlight.GetAnimator()->GetAnimator()->GetCurrentAnimatorStateInfo(0).m_Name;
    }

    float m_Width = 800.0f;
    float m_Height = 600.0f;
};

}  // namespace zp::test
