#include "screens/framework/ScreenContentLoaders.h"

#include "platform/render/TextureResources.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "profile/textures/TextureCache.h"
#include "screens/framework/MenuScreen.h"

#include <string>

namespace zp {

namespace {

const FieldTable<TextureToLoad>& TextureToLoadFields() {
    static const FieldTable<TextureToLoad> table = [] {
        using R = TextureToLoad;
        FieldTable<R> t;
        t.Custom("textureName", "string", true, [](const ContentNode& node, R& record) {
            record.textureName = node.ReadString();
            // The name becomes an asset-server file name, which the cache refuses at run time.
            if (!TextureCache::IsValidTextureName(record.textureName)) {
                node.Fail("not a texture name (letters, digits, '_', '-', '.')");
            }
        });
        t.Custom("textureToLoadInto", "string", true, [](const ContentNode& node, R& record) {
            const std::string path = node.ReadString();
            if (!TextureCache::IsValidTextureName(path, true)) {
                node.Fail("not a resource path (letters, digits, '_', '-', '.' between '/')");
            }
            record.textureToLoadInto = TextureResources::Load(path);
            if (!record.textureToLoadInto) {
                node.Fail("no texture at this resource path");
            }
        });
        return t;
    }();
    return table;
}

const FieldTable<MenuScreen>& MenuScreenFields() {
    static const FieldTable<MenuScreen> table = [] {
        using R = MenuScreen;
        FieldTable<R> t;
        t.Custom("m_MenuButtons", "array", false, [](const ContentNode& node, R& screen) {
            ComponentLoadContext* context = ComponentLoadContext::Current();
            if (context == nullptr) {
                node.Fail("object references are read only while a scene file is built");
            }
            screen.m_MenuButtons.assign(node.ReadArray().size(), Handle<SceneObject>());
            for (std::size_t i = 0; i < screen.m_MenuButtons.size(); ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                context->ResolveObject(element,
                                       [&screen, i](SceneObject& found) { screen.m_MenuButtons[i] = &found; });
            }
        });
        t.String("m_ButtonPrefixString", &R::m_ButtonPrefixString)
            .RecordList("m_TexturesToLoad", &R::m_TexturesToLoad, TextureToLoadFields());
        return t;
    }();
    return table;
}

}  // namespace

void ScreenContentLoaders::Register(ComponentLoaderRegistry& registry) {
    registry.Add<MenuScreen>(MenuScreen::d_TypeName, MenuScreenFields());
}

}  // namespace zp
