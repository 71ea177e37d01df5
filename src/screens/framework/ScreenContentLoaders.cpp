/*
 * Describes in field tables how a menu screen is read from a scene file, and gives the outer table
 * to the registry under the screen's type name. The texture table is nested in it as a record
 * list, so names and paths are checked while the scene loads, before a screen asks for a picture.
 * Both tables are function statics, built at first use and valid until the program ends.
 */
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
            // The second argument admits '/', which a texture name may not contain: "ui/logo"
            // passes here but not as textureName.
            if (!TextureCache::IsValidTextureName(path, true)) {
                node.Fail("not a resource path (letters, digits, '_', '-', '.' between '/')");
            }
            record.textureToLoadInto = TextureResources::Load(path);
            // Without this check a record could reach the screen with no picture to keep when the
            // download does not come.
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
        SceneReferenceFields::ObjectList(t, "m_MenuButtons", &R::m_MenuButtons);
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
