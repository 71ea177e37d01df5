// Scrolling text pages on the button fixture's 800 x 600 screen: an up and a down button pressed by
// taps fed as touch events through the platform's event queue, the scrollers under the persistent
// root "GameEngine" so that their blocks come from the engine-wide object pool and their pictures
// from its material pool, and the shipped block templates (data/templates/PreScrolling*.tpl.json)
// in that pool. Block places are read in the template parent's space: page p starts at y = -2p.
#pragma once

#include "ui/buttons/button_fixture.h"

#include "app/pools/ObjectPool.h"
#include "platform/files/TextFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "screens/text/MenuTextScroller.h"
#include "screens/text/MenuTextScrollerTemplates.h"
#include "screens/text/TextAsset.h"
#include "screens/text/TextScrollerContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zp::test {

class TextScrollerFixture : public ButtonFixture {
protected:
    static constexpr float d_UpX = 200.0f;
    static constexpr float d_DownX = 600.0f;
    static constexpr float d_ButtonsY = 60.0f;

    static const std::filesystem::path& DataFolder() {
        static const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        return data;
    }

    // The loaders of everything the block templates and the scrollers carry.
    static const ComponentLoaderRegistry& Registry() {
        static const ComponentLoaderRegistry registry = [] {
            ComponentLoaderRegistry r;
            PlatformSceneComponents::Register(r);
            EffectsContentLoaders::Register(r);
            TextContentLoaders::Register(r);
            TextScrollerContentLoaders::Register(r);
            return r;
        }();
        return registry;
    }

    static std::shared_ptr<const TextAsset> Asset(std::string text, std::string name = "Test") {
        auto asset = std::make_shared<TextAsset>();
        asset->m_Name = std::move(name);
        asset->m_Text = std::move(text);
        return asset;
    }
    static std::shared_ptr<const TextAsset> ShippedHelpText() {
        const std::optional<std::string> text = TextFile::Read(DataFolder() / "text" / "help" / "HelpEnglish.txt");
        EXPECT_TRUE(text.has_value());
        return Asset(text.value_or(""), "HelpEnglish");
    }

    // The four shipped block templates in the engine pool, a few copies each.
    void PoolShippedBlockTemplates() {
        EngineRoot();
        for (const char* name : {MenuTextScrollerTemplates::d_TemplateNameText,
                                 MenuTextScrollerTemplates::d_TemplateNameTextPageTitle,
                                 MenuTextScrollerTemplates::d_TemplateNameTextMainTitle,
                                 MenuTextScrollerTemplates::d_TemplateNameImage}) {
            const SceneFile file(DataFolder() / "templates" / (std::string(name) + SceneFile::d_TemplateSuffix),
                                 DataFolder());
            Engine::ms_ObjectPoolEngine->AddToPoolIfLessThen(file.BuildTemplate(World(), Registry()), 4, false);
        }
    }

    MenuButtonMesh& UpButton() { return *m_Up; }
    MenuButtonMesh& DownButton() { return *m_Down; }
    void MakeButtons() {
        m_Up = &MakeButton("Button01Up", d_UpX, d_ButtonsY);
        m_Down = &MakeButton("Button02Down", d_DownX, d_ButtonsY);
        m_Up->TurnOnOffManually(true, "");
        m_Down->TurnOnOffManually(true, "");
    }

    using TemplatesSetUp = std::function<void(MenuTextScrollerTemplates&)>;
    // A template scroller under the engine root with its "Blocks" parent and the two buttons; the
    // set-up runs before it wakes. Not yet on.
    MenuTextScrollerTemplates& MakeTemplates(std::shared_ptr<const TextAsset> english, int pages,
                                             const TemplatesSetUp& setUp = {}) {
        PoolShippedBlockTemplates();
        MakeButtons();
        SceneObject& object = World().CreateObject("Pages", &EngineRoot());
        object.SetActive(false);
        object.SetLayer(d_ButtonLayer);
        object.GetTransform().SetPosition({400.0f, 300.0f, 0.0f});
        SceneObject& blocks = World().CreateObject("Blocks", &object.GetTransform());
        blocks.SetLayer(d_ButtonLayer);
        auto& scroller = object.AddComponent<MenuTextScrollerTemplates>();
        scroller.m_ButtonUpSceneObject = &m_Up->GetSceneObject();
        scroller.m_ButtonDownSceneObject = &m_Down->GetSceneObject();
        scroller.m_ButtonNumberOfPages = pages;
        scroller.m_TemplateParent = &blocks;
        scroller.m_LocalizationInfos.push_back({std::move(english), 40});
        if (setUp) {
            setUp(scroller);
        }
        object.SetActive(true);
        m_Blocks = &blocks;
        return scroller;
    }

    using ScrollerSetUp = std::function<void(MenuTextScroller&)>;
    // A paged text with its title and main elements and the two buttons; not yet on.
    MenuTextScroller& MakeScroller(float totalPages, const ScrollerSetUp& setUp = {}) {
        MakeButtons();
        SceneObject& object = World().CreateObject("Text");
        object.SetActive(false);
        object.GetTransform().SetPosition({400.0f, 300.0f, 0.0f});
        auto& scroller = object.AddComponent<MenuTextScroller>();
        scroller.m_TitleTextTT = &AddTextElement(object, "Title");
        scroller.m_MainTextTT = &AddTextElement(object, "Main");
        scroller.m_ButtonUpSceneObject = &m_Up->GetSceneObject();
        scroller.m_ButtonDownSceneObject = &m_Down->GetSceneObject();
        scroller.m_TotalNumberOfPages = totalPages;
        if (setUp) {
            setUp(scroller);
        }
        object.SetActive(true);
        return scroller;
    }
    static TextureText2D3D& AddTextElement(SceneObject& parent, const std::string& name) {
        SceneObject& child = parent.GetWorld().CreateObject(name, &parent.GetTransform());
        child.AddComponent<MeshFilter>();
        child.AddComponent<MeshRenderer>();
        child.AddComponent<TextMesh>();
        return child.AddComponent<TextureText2D3D>();
    }

    // Taps a button where it is drawn and runs the frames of the step that follows.
    void TapAndSettle(MenuButtonMesh& button, double seconds = 1.5) {
        const Vector3 at = button.GetTransform().GetPosition();
        Step({Down(0, at.x, at.y)});
        Step({Up(0, at.x, at.y)});
        FramesFor(seconds);
    }

    // One placed block: its element, its kind of template, where it stands and how tall it is.
    struct PlacedBlock {
        TextureText2D3D* m_Element = nullptr;
        std::string m_Template;
        float m_LocalX = 0.0f;
        float m_LocalY = 0.0f;
        float m_Height = 0.0f;
        int m_Page = 0;
    };
    std::vector<PlacedBlock> Blocks(const MenuTextScrollerTemplates& scroller) const {
        std::vector<PlacedBlock> placed;
        for (int handle : scroller.GetTemplateHandles()) {
            const ObjectPool::SceneObjectInfo* entry = Engine::ms_ObjectPoolEngine->GetEntry(handle);
            SceneObject* root = Engine::ms_ObjectPoolEngine->GetSceneObject(handle);
            if (entry == nullptr || root == nullptr) {
                ADD_FAILURE() << "handle " << handle << " names no copy";
                continue;
            }
            PlacedBlock block;
            block.m_Element = scroller.GetBlockElement(handle);
            block.m_Template = entry->m_Name;
            block.m_LocalX = root->GetTransform().GetLocalPosition().x;
            block.m_LocalY = root->GetTransform().GetLocalPosition().y;
            const bool text = block.m_Template != MenuTextScrollerTemplates::d_TemplateNameImage;
            const MeshRenderer* renderer =
                text ? block.m_Element->GetTextMeshRenderer() : block.m_Element->GetMeshRenderer();
            block.m_Height = 2.0f * renderer->GetBounds().extents.y;
            block.m_Page = static_cast<int>(std::floor((-block.m_LocalY + 1e-4f) / 2.0f));
            placed.push_back(block);
        }
        return placed;
    }
    // How many copies of the pool are handed out.
    static int CopiesTaken() {
        int taken = 0;
        for (int i = 0; i < Engine::ms_ObjectPoolEngine->GetNumEntries(); ++i) {
            taken += Engine::ms_ObjectPoolEngine->GetEntry(i)->m_Active ? 1 : 0;
        }
        return taken;
    }

    MenuButtonMesh* m_Up = nullptr;
    MenuButtonMesh* m_Down = nullptr;
    SceneObject* m_Blocks = nullptr;
};

}  // namespace zp::test
