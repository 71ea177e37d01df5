/*
 * Teaches the component registry to load the background components from scene and template files.
 * Register is the entry point: it pairs each component type with a field table whose entries read
 * one named field from a content node into the component. Pictures go through ReadPicture, which
 * decodes each PNG file once and shares the texture, while references to objects and components
 * are given to the current load context with a callback that fills the slot.
 */
#include "screens/backgrounds/BackgroundContentLoaders.h"

#include "platform/anim/AnimationClip.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/ResourceFolders.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "screens/backgrounds/AtlasTileSetter.h"
#include "screens/backgrounds/BGTint.h"
#include "screens/backgrounds/MovingBG.h"
#include "screens/backgrounds/MovingBG1.h"
#include "screens/backgrounds/TabbedBackground.h"
#include "ui/text/TextContentLoaders.h"
#include "ui/text/TextureText2D3D.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp {

namespace {

// Fail must not return here, as the null context would be dereferenced next.
ComponentLoadContext& Context(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr) {
        node.Fail("a picture or a reference is read only inside a scene or template file");
    }
    return *context;
}

// Keeps the order of the list. A picture named twice appears twice, both entries pointing at the
// same texture.
std::vector<std::shared_ptr<Texture2D>> ReadPictures(const ContentNode& node) {
    std::vector<std::shared_ptr<Texture2D>> pictures;
    for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
        pictures.push_back(BackgroundContentLoaders::ReadPicture(node.Element(i)));
    }
    return pictures;
}

// A list that must hold exactly count entries.
void RequireCount(const ContentNode& node, std::size_t count) {
    if (node.ReadArray().size() != count) {
        node.Fail("needs " + std::to_string(count) + " entries");
    }
}

void RegisterMovingBG1(ComponentLoaderRegistry& registry) {
    // The lambda runs on the first call only; later calls register the same table.
    static const FieldTable<MovingBG1> table = [] {
        using R = MovingBG1;
        FieldTable<R> t;
        t.Custom("m_BGTextures", "array", true,
                 [](const ContentNode& node, R& background) { background.m_BGTextures = ReadPictures(node); });
        t.StringList("m_AnimatorTriggerNames", &R::m_AnimatorTriggerNames);
        return t;
    }();
    registry.Add<MovingBG1>("MovingBG1", table);
}

void RegisterMovingBG(ComponentLoaderRegistry& registry) {
    static const FieldTable<MovingBG> table = [] {
        using R = MovingBG;
        FieldTable<R> t;
        t.Custom("e_BGTextures", "array", true,
                 [](const ContentNode& node, R& background) { background.e_BGTextures = ReadPictures(node); });
        t.Custom("e_AnimationClips", "array", true, [](const ContentNode& node, R& background) {
            // Emptied first, so the list read replaces clips the component already holds instead
            // of adding to them.
            background.e_AnimationClips.clear();
            for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                background.e_AnimationClips.push_back(TextContentLoaders::ReadClip(node.Element(i)));
            }
        });
        t.Custom("e_TextureDisplayObject", "array", true, [](const ContentNode& node, R& background) {
            // The target is a fixed-size array and the loop runs to its size, so a shorter list
            // would be read past its end and the extra entries of a longer one would be dropped
            // unnoticed.
            RequireCount(node, MovingBG::d_NumPlanes);
            for (std::size_t i = 0; i < MovingBG::d_NumPlanes; ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                // The index is captured by value, so each callback fills its own slot even if it
                // runs after the loop has ended. The component is captured by reference and must
                // stay where it is until then.
                Context(node).ResolveObject(element, [&background, i](SceneObject& found) {
                    background.e_TextureDisplayObject[i] = &found;
                });
            }
        });
        return t;
    }();
    registry.Add<MovingBG>("MovingBG", table);
}

void RegisterBGTint(ComponentLoaderRegistry& registry) {
    static const FieldTable<BGTint> table = [] {
        using R = BGTint;
        FieldTable<R> t;
        t.Custom("e_ScrollingPlanes", "array", true, [](const ContentNode& node, R& tint) {
            RequireCount(node, BGTint::d_NumScrollingPlanes);
            for (std::size_t i = 0; i < BGTint::d_NumScrollingPlanes; ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                // Resolves to the component itself, not its object, since the handle refers to a
                // TextureText2D3D. The captures follow the same rule as in RegisterMovingBG.
                Context(node).ResolveComponent<TextureText2D3D>(
                    element, [&tint, i](TextureText2D3D& found) { tint.e_ScrollingPlanes[i] = &found; });
            }
        });
        return t;
    }();
    registry.Add<BGTint>("BGTint", table);
}

}  // namespace

std::shared_ptr<Texture2D> BackgroundContentLoaders::ReadPicture(const ContentNode& node) {
    const std::filesystem::path file = Context(node).DataFile(node);
    // One texture a file for the run, so that backgrounds naming the same picture share it.
    static std::map<std::string, std::shared_ptr<Texture2D>> loaded;
    // The lookup creates an empty slot for a new path. The reference stays valid while the file is
    // decoded, because a std::map doesn't move its elements.
    std::shared_ptr<Texture2D>& slot = loaded[file.string()];
    if (slot) {
        return slot;
    }
    std::optional<PngImage> image;
    if (const std::optional<std::vector<std::uint8_t>> bytes = ResourceFolders::ReadBytes(file)) {
        image = PngImage::Decode(*bytes);
    }
    // Reached both when the file can't be read and when its bytes don't decode.
    if (!image) {
        // Takes the empty slot out again before failing, so the map keeps only loaded pictures.
        // The slot reference is dead from here on.
        loaded.erase(file.string());
        node.Fail("not a PNG file of the data folder");
    }
    // The texture is named after the file without folder or extension: "sky.png" becomes "sky".
    auto texture = std::make_shared<Texture2D>(file.stem().string(), image->m_Width, image->m_Height);
    // The pixel rows are handed over bottom row first.
    texture->SetPixels(image->BottomUpPixels());
    slot = texture;
    return texture;
}

void BackgroundContentLoaders::Register(ComponentLoaderRegistry& registry) {
    RegisterMovingBG1(registry);
    RegisterMovingBG(registry);
    RegisterBGTint(registry);
    // An empty table: the component is registered by name with no fields of its own to read.
    static const FieldTable<TabbedBackground> tabbed;
    registry.Add<TabbedBackground>("TabbedBackground", tabbed);
    static const FieldTable<AtlasTileSetter> tile = [] {
        FieldTable<AtlasTileSetter> t;
        t.String("m_TileName", &AtlasTileSetter::m_TileName);
        return t;
    }();
    registry.Add<AtlasTileSetter>("AtlasTileSetter", tile);
}

}  // namespace zp
