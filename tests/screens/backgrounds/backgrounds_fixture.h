// A headless frame loop for the menu backgrounds: the effects fixture's runtime and animation step
// with the root object's frame clock set before the widgets step, and the shipped background
// templates copied into the world through the loaders of the layers they use.
#pragma once

#include "ui/effects_fixture.h"

#include "app/root/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/Time.h"
#include "screens/backgrounds/BackgroundContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zp::test {

class BackgroundsFixture : public EffectsFixture {
protected:
    static constexpr float d_Frame = static_cast<float>(d_Step);

    BackgroundsFixture() {
        m_SavedStartTime = Engine::ms_TimeUpdateStartTime;
        m_SavedDeltaTime = Engine::ms_TimeUpdateDeltaTime;
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
        });
        PlatformSceneComponents::Register(m_Registry);
        EffectsContentLoaders::Register(m_Registry);
        TextContentLoaders::Register(m_Registry);
        BackgroundContentLoaders::Register(m_Registry);
    }
    ~BackgroundsFixture() override {
        m_Runtime.GetWorld().DestroyAll();
        Engine::ms_TimeUpdateStartTime = m_SavedStartTime;
        Engine::ms_TimeUpdateDeltaTime = m_SavedDeltaTime;
    }

    static std::filesystem::path DataFolder() { return std::filesystem::path(ZP_SOURCE_DIR) / "data"; }

    // A copy of the shipped template, awake in the world.
    SceneObject& Instantiate(const std::string& name) {
        SceneFile file(DataFolder() / "templates" / (name + ".tpl.json"), DataFolder());
        SceneObject& original = file.BuildTemplate(m_Runtime.GetWorld(), m_Registry);
        return m_Runtime.GetWorld().Instantiate(original, nullptr);
    }

    // The picture file a texture of the backgrounds was read from ("BackgroundWarm"), or "".
    static std::string PictureName(const std::shared_ptr<Texture2D>& texture) {
        return texture ? texture->GetName() : std::string();
    }
    static std::string PictureOf(TextureText2D3D& widget, const std::string& sampler = Material::d_MainTex) {
        std::shared_ptr<Material> material = widget.GetMaterial();
        return material ? PictureName(material->GetTexture(sampler)) : std::string();
    }

    ComponentLoaderRegistry m_Registry;
    float m_SavedStartTime = 0.0f;
    float m_SavedDeltaTime = 0.0f;
};

}  // namespace zp::test
