// The ball widgets of the head-up display made from their shipped templates, in the widget
// tests' headless frame loop with the animation and particle steps added: a copy of a template
// is placed in the scene as the game scene would hold it, and the frames run its widgets, their
// animators and their particles.
#pragma once

#include "ui/widgets_fixture.h"

#include "platform/anim/Animator.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/hud/HudBallsContentLoaders.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

#include <filesystem>
#include <string>

namespace zp::test {

class HudBallsFixture : public WidgetFixture {
protected:
    HudBallsFixture() {
        AnimationSystem::Attach(m_Runtime);
        ParticleSystem::Attach(m_Runtime);
        PlatformSceneComponents::Register(m_Registry);
        EffectsContentLoaders::Register(m_Registry);
        TextContentLoaders::Register(m_Registry);
        ButtonContentLoaders::Register(m_Registry);
        HudBallsContentLoaders::Register(m_Registry);
        // One frame, so that the root object's frame times are this loop's before anything reads
        // them (they are class-wide and keep the last test's otherwise).
        Frame();
    }
    ~HudBallsFixture() override {
        // The frame times are class-wide: the next test starts from a clock at zero.
        Engine::ms_TimeUpdateStartTime = 0.0f;
        Engine::ms_TimeUpdateDeltaTime = 0.0f;
    }

    static std::filesystem::path DataFolder() { return std::filesystem::path(ZP_SOURCE_DIR) / "data"; }

    // A copy of the shipped template data/templates/<name>.tpl.json, awake in the scene, and the
    // component of type T on its root.
    template <class T>
    T& Instantiate(const std::string& name, Transform* parent = nullptr) {
        SceneFile file(DataFolder() / "templates" / (name + SceneFile::d_TemplateSuffix), DataFolder());
        SceneObject& original = file.BuildTemplate(m_Runtime.GetWorld(), m_Registry);
        SceneObject& copy = m_Runtime.GetWorld().Instantiate(original, parent);
        copy.SetActive(true);
        T* component = copy.GetComponent<T>();
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }

    // Frames until the condition holds, at most the given number; whether it came.
    template <class Condition>
    bool FramesUntil(Condition condition, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }

    ComponentLoaderRegistry m_Registry;
};

}  // namespace zp::test
