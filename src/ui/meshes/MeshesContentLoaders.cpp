/*
 * Describes how the two mesh components are filled from scene files. Each component has a field
 * table that pairs the names written in a scene with the members they set; it is built on first
 * use and added to the registry under the component's type name. The movie player's table nests a
 * second one for the entries of its movie list. Texture paths are checked while the scene loads,
 * so a bad one is reported at its own node and not when a movie is first asked for.
 */
#include "ui/meshes/MeshesContentLoaders.h"

#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneMaterialFields.h"
#include "profile/textures/TextureCache.h"
#include "ui/meshes/MoviePlayer.h"
#include "ui/meshes/NumberedSpriteSheet.h"

namespace zp {

namespace {

const FieldTable<MovieNameToTexture>& MovieEntryFields() {
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the run.
    static const FieldTable<MovieNameToTexture> table = [] {
        using R = MovieNameToTexture;
        FieldTable<R> t;
        t.String("name", &R::name, true).Custom("textureName", "string", true, [](const ContentNode& node, R& entry) {
            entry.textureName = node.ReadString();
            // Loaded through the texture cache, which refuses other names at run time.
            if (!TextureCache::IsValidTextureName(entry.textureName, true)) {
                node.Fail("not a resource path (letters, digits, '_', '-', '.' between '/')");
            }
        });
        return t;
    }();
    return table;
}

void RegisterMoviePlayer(ComponentLoaderRegistry& registry) {
    static const FieldTable<MoviePlayer> table = [] {
        using R = MoviePlayer;
        FieldTable<R> t;
        t.Bool("m_AdjustForAspectRatio", &R::m_AdjustForAspectRatio)
            .RecordList("m_MovieNamesToTextures", &R::m_MovieNamesToTextures, MovieEntryFields());
        SceneMaterialFields::InlineMaterial(t, "m_MaterialMovie", &R::m_MaterialMovie, true);
        SceneMaterialFields::InlineMaterial(t, "m_MaterialFrameOptional", &R::m_MaterialFrameOptional);
        SceneReferenceFields::Component(t, "m_CameraOptional", &R::m_CameraOptional);
        return t;
    }();
    registry.Add<MoviePlayer>("MoviePlayer", table);
}

// The ranges given for the three numbers are the ones NumberedSpriteSheet::Make clamps to, so a
// value inside them is drawn unchanged.
void RegisterNumberedSpriteSheet(ComponentLoaderRegistry& registry) {
    static const FieldTable<NumberedSpriteSheet> table = [] {
        using R = NumberedSpriteSheet;
        FieldTable<R> t;
        t.Custom("m_ResourcePath", "string", false,
                 [](const ContentNode& node, R& sheet) {
                     sheet.m_ResourcePath = node.ReadString();
                     // Held to the same rule as a movie entry's textureName, because a player can
                     // fetch the sheet by this path through the texture cache.
                     if (!TextureCache::IsValidTextureName(sheet.m_ResourcePath, true)) {
                         node.Fail("not a resource path (letters, digits, '_', '-', '.' between '/')");
                     }
                 })
            .Int("m_FramesAcross", &R::m_FramesAcross, false, 1, NumberedSpriteSheet::d_MaxFramesAcross)
            .Int("m_FramesDown", &R::m_FramesDown, false, 1, NumberedSpriteSheet::d_MaxFramesAcross)
            .Int("m_FramePixels", &R::m_FramePixels, false, 8, NumberedSpriteSheet::d_MaxFramePixels);
        return t;
    }();
    registry.Add<NumberedSpriteSheet>("NumberedSpriteSheet", table);
}

}  // namespace

void MeshesContentLoaders::Register(ComponentLoaderRegistry& registry) {
    RegisterMoviePlayer(registry);
    RegisterNumberedSpriteSheet(registry);
}

}  // namespace zp
