/*
 * Builds the tables that say which scene-file fields each selector component accepts, and
 * registers them with the loader registry. Simple fields go straight into the component's members;
 * references to other scene objects go through callbacks that run once the object tree exists, and
 * only there are they checked for the component they must carry. The carousel's table is made from
 * the plain selector's table plus its own fields, and both share one range check. The picture
 * strip also decodes its PNG and builds its material while its fields are being read. Each table
 * is a static local built on first use.
 */
#include "ui/selectors/SelectorContentLoaders.h"

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/ResourceFolders.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/buttons/IButtonView.h"
#include "ui/indicators/ITablePositionIndicator.h"
#include "ui/selectors/MenuSelector.h"
#include "ui/selectors/MenuSelectorCarousel.h"
#include "ui/selectors/MenuSelectorScroll.h"
#include "ui/text/TextureText2D3D.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

namespace {

// Object references and data files can be resolved only while a scene or template file is loading,
// since the context comes from that load. The dereference at the end relies on Fail not returning.
ComponentLoadContext& Context(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr) {
        node.Fail("a reference to a scene object is read only inside a scene or template file");
    }
    return *context;
}

const FieldTable<MenuSelectorDisplayPictureInfo>& DisplayPictureInfoFields() {
    static const FieldTable<MenuSelectorDisplayPictureInfo> table = [] {
        using R = MenuSelectorDisplayPictureInfo;
        FieldTable<R> t;
        // The number after the required flag is the lowest value accepted, so a mesh index may be
        // -1 but a texture index may not.
        t.Int("m_TextureIndex", &R::m_TextureIndex, false, 0)
            .Int("m_MeshIndex", &R::m_MeshIndex, false, -1)
            .String("m_TextureName", &R::m_TextureName);
        return t;
    }();
    return table;
}

// An object reference that must carry a button: an arrow without one never steps the value.
template <class T>
void ButtonObject(FieldTable<T>& t, const char* name, Handle<SceneObject> T::*member) {
    // The reader only hands the name to the context; the member is set later, in the callback. The
    // record is captured by reference, so it must stay at the same address until then. The node is
    // captured by copy so that a late error can still point at its place in the file.
    t.Custom(name, "string", true, [member](const ContentNode& node, T& record) {
        node.ReadString();
        Context(node).ResolveObject(node, [&record, member, node](SceneObject& found) {
            if (found.GetComponent<IButtonView>() == nullptr) {
                node.Fail("an arrow must be an object with a button");
            }
            record.*member = &found;
        });
    });
}

// The carousel reuses this table, so a field added here is accepted in a carousel too.
const FieldTable<MenuSelector>& SelectorFields() {
    static const FieldTable<MenuSelector> table = [] {
        using T = MenuSelector;
        FieldTable<T> t;
        ButtonObject(t, "m_ButtonUp", &T::m_ButtonUp);
        ButtonObject(t, "m_ButtonDown", &T::m_ButtonDown);
        SceneReferenceFields::Component(t, "m_NumberTextTT", &T::m_NumberTextTT);
        t.Custom("m_ScrollBar", "string", false, [](const ContentNode& node, T& record) {
            node.ReadString();
            // Resolved late like the arrows, but the field is optional and the object must carry a
            // position indicator instead of a button.
            Context(node).ResolveObject(node, [&record, node](SceneObject& found) {
                if (found.GetComponent<ITablePositionIndicator>() == nullptr) {
                    node.Fail("the position indicator's object carries no position indicator");
                }
                record.m_ScrollBar = &found;
            });
        });
        t.String("m_PersistentDataThread", &T::m_PersistentDataThread)
            .String("m_PersistentDataName", &T::m_PersistentDataName)
            .Int("m_PersistentDataPlayerNum", &T::m_PersistentDataPlayerNum, false, -1, 15)
            .Int("m_NumberDefaultValue", &T::m_NumberDefaultValue)
            .Int("m_MinValueIfNotSequenced", &T::m_MinValueIfNotSequenced)
            .Int("m_MaxValueIfNotSequenced", &T::m_MaxValueIfNotSequenced)
            .StringList("m_SequenceList", &T::m_SequenceList);
        SceneReferenceFields::ComponentList(t, "m_DisplayPictureTTs", &T::m_DisplayPictureTTs);
        t.RecordList("m_DisplayPictureInfos", &T::m_DisplayPictureInfos, DisplayPictureInfoFields());
        return t;
    }();
    return table;
}

// A template so that the same check can be registered for the selector and for the carousel. Equal
// bounds pass: 3 and 3 is a range of one value, while 5 and 3 is an error reported at the
// maximum's field.
template <class T>
void CheckRange(ComponentLoadContext& context, const T& selector) {
    if (selector.m_MinValueIfNotSequenced > selector.m_MaxValueIfNotSequenced) {
        context.GetNode()
            .Member("m_MaxValueIfNotSequenced")
            .Fail("must not be below m_MinValueIfNotSequenced");
    }
}

void RegisterSelector(ComponentLoaderRegistry& registry) {
    registry.Add<MenuSelector>("MenuSelector", SelectorFields(), &CheckRange<MenuSelector>);
}

void RegisterCarousel(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuSelectorCarousel> table = [] {
        using R = MenuSelectorCarousel;
        FieldTable<R> t;
        // The selector's own fields, each read into the carousel's selector part.
        for (const auto& field : SelectorFields().GetFields()) {
            // The field's reader is copied into the closure and called with the carousel, which
            // converts to its selector base. Name, kind and required flag are carried over, so
            // both components read these fields by the same rules.
            t.Custom(field.m_Name, field.m_Kind, field.m_Required,
                     [read = field.m_Read](const ContentNode& node, R& carousel) { read(node, carousel); });
        }
        // The item count must lie between 1 and 64.
        t.Int("m_NumCarouselItems", &R::m_NumCarouselItems, true, 1, 64);
        SceneReferenceFields::Object(t, "m_CarouselItemsParent", &R::m_CarouselItemsParent, true);
        // Item i shows mesh i of the item's picture: the template must hold a mesh for every item,
        // which is checked once the whole tree exists.
        t.Custom("m_CarouselItemTemplate", "string", true, [](const ContentNode& node, R& carousel) {
            node.ReadString();
            Context(node).ResolveObject(node, [&carousel, node](SceneObject& found) {
                // This runs after the fields have been read, so the item count is known here
                // whatever order the file lists the fields in.
                const TextureText2D3D* picture = found.GetComponentInChildren<TextureText2D3D>(true);
                if (picture == nullptr) {
                    node.Fail("the carousel item template has no TextureText2D3D");
                }
                const int meshes = static_cast<int>(picture->m_MeshesToSwapIn.size());
                // Spare meshes are accepted: with 5 items, a template with 6 meshes passes and one
                // with 4 fails.
                if (meshes < carousel.m_NumCarouselItems) {
                    node.Fail("the carousel item template's TextureText2D3D has " + std::to_string(meshes) +
                              " meshes in m_MeshesToSwapIn; it needs one for each of the " +
                              std::to_string(carousel.m_NumCarouselItems) + " items (m_NumCarouselItems)");
                }
                carousel.m_CarouselItemTemplate = &found;
            });
        });
        return t;
    }();
    registry.Add<MenuSelectorCarousel>("MenuSelectorCarousel", table, &CheckRange<MenuSelectorCarousel>);
}

// Holds the values read from the file until the texture has been checked; the material itself is
// made only after that.
struct StripMaterialRecord {
    Color m_Color = Color::White();
    std::string m_MainTexture;
};

// The strip's material: its colour and its main texture, a PNG file of the data folder, which must
// hold at least two tiles a line.
std::shared_ptr<Material> ReadStripMaterial(const ContentNode& node, const std::string& objectName) {
    static const FieldTable<StripMaterialRecord> table = [] {
        FieldTable<StripMaterialRecord> t;
        SceneValueFields::Colour(t, "color", &StripMaterialRecord::m_Color);
        t.String("mainTexture", &StripMaterialRecord::m_MainTexture, true);
        return t;
    }();
    StripMaterialRecord record;
    table.Read(node, record);
    // Kept as a node of its own so that the errors below point at the texture's name and not at
    // the whole material.
    const ContentNode textureNode = node.Member("mainTexture");
    const std::filesystem::path file = Context(node).DataFile(textureNode);
    const std::optional<std::vector<std::uint8_t>> bytes = ResourceFolders::ReadBytes(file);
    std::optional<PngImage> image;
    // A file that cannot be read leaves the image empty, just as data that does not decode does,
    // so both end in the one error below.
    if (bytes) {
        image = PngImage::Decode(*bytes);
    }
    if (!image) {
        textureNode.Fail("not a PNG file of the data folder");
    }
    // Two tiles of 128 pixels make 256, so a picture 255 pixels wide is refused and one of 256 is
    // accepted. A narrower strip would also fail the component's IsUsable test.
    const int minimumWidth = MenuSelectorScroll::d_MinTilesPerLine * MenuSelectorScroll::d_TileWidthInPixels;
    if (image->m_Width < minimumWidth) {
        textureNode.Fail("the strip is " + std::to_string(image->m_Width) +
                         " pixels wide; a strip needs at least " + std::to_string(minimumWidth) +
                         " (two tiles of " + std::to_string(MenuSelectorScroll::d_TileWidthInPixels) +
                         " a line)");
    }
    // The texture is named after the file without its extension: "cards.png" gives "cards". A new
    // texture and material are made on each call, so strips that name the same file do not share
    // them.
    auto texture = std::make_shared<Texture2D>(file.stem().string(), image->m_Width, image->m_Height);
    texture->SetPixels(image->BottomUpPixels());
    auto material = std::make_shared<Material>(objectName, "Unlit");
    material->m_Color = record.m_Color;
    material->SetTexture(Material::d_MainTex, std::move(texture));
    return material;
}

void RegisterPictureStrip(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuSelectorScroll> table = [] {
        using R = MenuSelectorScroll;
        FieldTable<R> t;
        t.Custom("m_Material", "object", true, [](const ContentNode& node, R& strip) {
            node.ReadObject();
            // The material takes the name of the object being loaded, which the context knows only
            // during this read.
            strip.m_Material = ReadStripMaterial(node, Context(node).GetObject().GetName());
        });
        // At least one usable tile is required.
        t.Int("m_iTilesAcrossUsable", &R::m_iTilesAcrossUsable, true, 1);
        ButtonObject(t, "m_ButtonLeftSceneObject", &R::m_ButtonLeftSceneObject);
        ButtonObject(t, "m_ButtonRightSceneObject", &R::m_ButtonRightSceneObject);
        t.Bool("m_AdjustOrthoPosFlag", &R::m_AdjustOrthoPosFlag)
            .Bool("m_AdjustOrthoPosYFlag", &R::m_AdjustOrthoPosYFlag)
            .Bool("m_AdjustOrthoScaleFlag", &R::m_AdjustOrthoScaleFlag)
            .Bool("m_AdjustOrthoKeepAR", &R::m_AdjustOrthoKeepAR)
            .Bool("m_AdjustYScaleOnly", &R::m_AdjustYScaleOnly)
            .Bool("m_AllowExpansion", &R::m_AllowExpansion);
        return t;
    }();
    registry.Add<MenuSelectorScroll>("MenuSelectorScroll", table);
}

}  // namespace

void SelectorContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // The order of these calls is free: the carousel's loader fetches the selector's field table
    // itself, and that table is built on first use.
    RegisterSelector(registry);
    RegisterCarousel(registry);
    RegisterPictureStrip(registry);
}

}  // namespace zp
