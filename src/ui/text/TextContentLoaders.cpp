/*
 * Tells the scene loader how to fill the text components from data: Register enters three
 * component types, and the widget's type comes with a table that maps field names to readers
 * writing into the component. Clips, textures in the texture table and meshes are looked up while
 * their field is read, and a name not found is reported at its node. References to scene objects
 * are resolved later, so a record that holds one must keep its address until then. The field
 * tables and loaded clips are static and shared by later loads.
 */
#include "ui/text/TextContentLoaders.h"

#include "platform/anim/AnimationContent.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/BuiltInMeshes.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/text/CameraOnOffController.h"
#include "ui/text/EffectControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>
#include <map>
#include <memory>

namespace zp {

namespace {

using T = TextureText2D3D;

// Current() is dereferenced without a check, so this may be called only while a load context is
// current, as when a field reader runs during a load.
ComponentLoadContext& Context() {
    return *ComponentLoadContext::Current();
}

// The clips of the data folder, read once a folder for the run.
const AnimationContent& Animations(const std::filesystem::path& dataFolder) {
    // Keyed by the folder's path text, so two spellings of one folder are loaded separately.
    // Entries are not removed, which keeps the returned reference valid for the run; clip files
    // changed on disk after the first read are not noticed.
    static std::map<std::string, std::shared_ptr<const AnimationContent>> loaded;
    auto& slot = loaded[dataFolder.string()];
    if (!slot) {
        slot = std::make_shared<const AnimationContent>(AnimationContent::Load(dataFolder));
    }
    return *slot;
}

}  // namespace

// Uses the path in the node only to derive a clip name, then looks that name up in the content
// already loaded for the data folder. For example, anim/Fade followed by the clip suffix yields
// "Fade". The code after each Fail relies on the check before it having held.
std::shared_ptr<AnimationClip> TextContentLoaders::ReadClip(const ContentNode& node) {
    const std::filesystem::path file = Context().DataFile(node);
    const std::string fileName = file.filename().string();
    const std::string suffix = AnimationContent::d_ClipSuffix;
    // The size test turns away a file name that is nothing but the suffix, which would pass
    // ends_with and leave an empty clip name. Only the directory directly above the file is
    // compared with "anim".
    if (file.parent_path().filename() != "anim" || !fileName.ends_with(suffix) || fileName.size() <= suffix.size()) {
        node.Fail("expected a file anim/<Name>" + suffix);
    }
    const std::string name = fileName.substr(0, fileName.size() - suffix.size());
    std::shared_ptr<AnimationClip> clip = Animations(Context().GetDataFolder()).FindClip(name);
    if (!clip) {
        node.Fail("no clip \"" + name + "\" in the data");
    }
    return clip;
}

namespace {

// The member pointer is captured by value, so the reader stays valid after this call returns and
// the same code serves the constant, turn-on and turn-off clips.
void Clip(FieldTable<T>& table, const char* name, std::shared_ptr<AnimationClip> T::*member) {
    table.Custom(name, "string", false, [member](const ContentNode& node, T& element) { element.*member = TextContentLoaders::ReadClip(node); });
}

// Order and duplicates are kept, and an empty array gives an empty list. The values are not
// compared with m_ParticleTriggerInfos, which is a separate field of the widget.
std::vector<int> ReadIndexes(const ContentNode& node) {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
        indexes.push_back(node.Element(i).ReadInt());
    }
    return indexes;
}

// A list of names, each looked up; a name that finds nothing is an error at its element.
template <class Asset>
std::vector<std::shared_ptr<Asset>> ReadNamed(const ContentNode& node, const std::string& what,
                                              std::shared_ptr<Asset> (*find)(std::string_view)) {
    // The result has one entry for each name, in the order of the data, so an index counted in the
    // scene's list also fits the loaded table.
    std::vector<std::shared_ptr<Asset>> assets;
    for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
        const std::string name = node.Element(i).ReadString();
        std::shared_ptr<Asset> asset = find(name);
        if (!asset) {
            node.Element(i).Fail("no " + what + " \"" + name + "\"");
        }
        assets.push_back(std::move(asset));
    }
    return assets;
}

// Holds a material's values between reading and building, because the Material constructor needs
// the name and shader up front. An entry that gives only a name becomes a white "Unlit" material
// with no main texture.
struct MaterialRecord {
    std::string m_Name;
    std::string m_Shader = "Unlit";
    Color m_Color = Color::White();
    std::string m_MainTexture;
};

const FieldTable<MaterialRecord>& MaterialFields() {
    // The lambda is called on the spot to initialise the static, so the table is filled once, on
    // the first call, and later calls return the same one. The other field tables here are built
    // the same way.
    static const FieldTable<MaterialRecord> table = [] {
        FieldTable<MaterialRecord> t;
        t.String("name", &MaterialRecord::m_Name, true)
            .String("shader", &MaterialRecord::m_Shader)
            .String("mainTexture", &MaterialRecord::m_MainTexture);
        SceneValueFields::Colour(t, "color", &MaterialRecord::m_Color);
        return t;
    }();
    return table;
}

const FieldTable<ParticleTriggerInfo>& ParticleFields() {
    static const FieldTable<ParticleTriggerInfo> table = [] {
        using P = ParticleTriggerInfo;
        FieldTable<P> t;
        t.String("m_ParticleEffectName", &P::m_ParticleEffectName)
            .Custom("m_PositionGO", "string", false,
                    [](const ContentNode& node, P& record) {
                        node.ReadString();
                        // The callback writes through a reference to the record and may run after
                        // this reader has returned. Moving or destroying the record before the
                        // object is resolved would leave it writing to dead memory.
                        Context().ResolveObject(node, [&record](SceneObject& found) {
                            record.m_PositionGO = Handle<Transform>(&found.GetTransform());
                        });
                    })
            .Float("m_ZOffset", &P::m_ZOffset)
            .Float("m_DelayToStartInSeconds", &P::m_DelayToStartInSeconds)
            .Bool("m_StopOnTurnOff", &P::m_StopOnTurnOff);
        SceneValueFields::Enum(t, "m_eParticleEffectHandlerToUse", &P::m_eParticleEffectHandlerToUse,
                               {{"eScene", EParticleEffectHandlerTypes::eScene},
                                {"eEngine", EParticleEffectHandlerTypes::eEngine}});
        return t;
    }();
    return table;
}

const FieldTable<T::WrapTextInfo>& WrapFields() {
    static const FieldTable<T::WrapTextInfo> table = [] {
        using W = T::WrapTextInfo;
        FieldTable<W> t;
        SceneReferenceFields::Component(t, "m_RendererToWrapTextTo", &W::m_RendererToWrapTextTo, true);
        t.Float("m_AdjustmentFrac", &W::m_AdjustmentFrac, false, 0.0f, 100.0f);
        return t;
    }();
    return table;
}

// The keys are the widget's own member names, so renaming a key here breaks scene data that uses
// it, while renaming a member alone does not.
const FieldTable<T>& TextureTextFields() {
    static const FieldTable<T> table = [] {
        FieldTable<T> t;
        t.Bool("m_ManualTurnOnOff", &T::m_ManualTurnOnOff)
            .Bool("m_AutoFade", &T::m_AutoFade)
            .Custom("m_AutoWrapText", "object", false,
                    [](const ContentNode& node, T& element) {
                        // Read in place: the renderer reference is resolved into it later.
                        // Assigned from a value, not emplaced: some compilers do not see the
                        // nested record as default-constructible inside the optional.
                        element.m_AutoWrapText = T::WrapTextInfo{};
                        // Read fills the record inside the optional, the one the widget keeps.
                        // Reading into a local and copying it over would leave the later renderer
                        // reference in the discarded local.
                        WrapFields().Read(node, *element.m_AutoWrapText);
                    });
        Clip(t, "m_ConstantAnimation", &T::m_ConstantAnimation);
        Clip(t, "m_TurnOnAnimation", &T::m_TurnOnAnimation);
        Clip(t, "m_TurnOffAnimation", &T::m_TurnOffAnimation);
        t.String("m_TurnOnAnimatorTrigger", &T::m_TurnOnAnimatorTrigger)
            .String("m_TurnOffAnimatorTrigger", &T::m_TurnOffAnimatorTrigger)
            .Custom("m_ParticleTriggerInfos", "array", false,
                    [](const ContentNode& node, T& element) {
                        // Sized first so that the entries stay where their references resolve.
                        element.m_ParticleTriggerInfos.assign(node.ReadArray().size(), ParticleTriggerInfo{});
                        // The list was just sized from the same array, so the index is in range
                        // for both the node's elements and the records.
                        for (std::size_t i = 0; i < element.m_ParticleTriggerInfos.size(); ++i) {
                            ParticleFields().Read(node.Element(i), element.m_ParticleTriggerInfos[i]);
                        }
                    })
            .Custom("m_TurnOnParticleTriggerInfoIndexes", "array", false,
                    [](const ContentNode& node, T& element) {
                        element.m_TurnOnParticleTriggerInfoIndexes = ReadIndexes(node);
                    })
            .Bool("m_UseSharedMaterial", &T::m_UseSharedMaterial)
            .Custom("m_SetColourTable", "array", false,
                    [](const ContentNode& node, T& element) {
                        // Emptied first so that the data replaces whatever the table held instead
                        // of adding to it; an empty array therefore leaves an empty table.
                        element.m_SetColourTable.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            element.m_SetColourTable.push_back(SceneValueFields::ReadColour(node.Element(i)));
                        }
                    })
            .Custom("m_SetMaterialTable", "array", false,
                    [](const ContentNode& node, T& element) {
                        element.m_SetMaterialTable.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            // Returned by value, unlike the wrap and particle records, because a
                            // material record holds no scene reference that is filled in later.
                            const MaterialRecord record = MaterialFields().Read(node.Element(i));
                            // A new material is made for each entry of each widget, so two widgets
                            // that list the same name do not share one object through this table.
                            auto material = std::make_shared<Material>(record.m_Name, record.m_Shader);
                            material->m_Color = record.m_Color;
                            // Without a texture name the main texture slot gets no entry, rather
                            // than an entry with an empty name.
                            if (!record.m_MainTexture.empty()) {
                                // Stored as a name and not looked up here, so a wrong name is not
                                // reported at this point, unlike one in m_SetTextureTable.
                                material->m_Textures[Material::d_MainTex] = record.m_MainTexture;
                            }
                            element.m_SetMaterialTable.push_back(std::move(material));
                        }
                    })
            .Custom("m_SetTextureTable", "array", false,
                    [](const ContentNode& node, T& element) {
                        // Names become texture objects during the load, and the first one that the
                        // library does not find is reported at its own element.
                        element.m_SetTextureTable = ReadNamed<Texture2D>(node, "texture", &TextureLibrary::Find);
                    })
            .Custom("m_MeshesToSwapIn", "array", false,
                    [](const ContentNode& node, T& element) {
                        // Searches the built-in meshes only, so a mesh from any other source
                        // cannot be named in this list.
                        element.m_MeshesToSwapIn = ReadNamed<Mesh>(node, "built-in mesh", &BuiltInMeshes::Find);
                    })
            .FloatList("m_SetScaleTable", &T::m_SetScaleTable)
            .Float("m_AnimationScaleFactor", &T::m_AnimationScaleFactor);
        SceneReferenceFields::Component(t, "m_CameraToTurnOnOff", &T::m_CameraToTurnOnOff);
        SceneReferenceFields::Component(t, "m_CameraControllerToTurnOnOff", &T::m_CameraControllerToTurnOnOff);
        t.String("m_CameraControllerRequestID", &T::m_CameraControllerRequestID);
        return t;
    }();
    return table;
}

}  // namespace

// The strings are the type names under which the registry knows the components, so they must match
// those used in scene data.
void TextContentLoaders::Register(ComponentLoaderRegistry& registry) {
    registry.Add<TextureText2D3D>("TextureText2D3D", TextureTextFields());
    // The camera controller and the effect controller have no fields to read, hence the empty
    // tables; both find their parts in Awake. Being static, the tables outlive this call, just as
    // the widget's table does, so a registry that keeps references to them stays valid.
    static const FieldTable<CameraOnOffController> camera;
    registry.Add<CameraOnOffController>("CameraOnOffController", camera);
    static const FieldTable<EffectControllerSimple> effect;
    registry.Add<EffectControllerSimple>("EffectControllerSimple", effect);
}

}  // namespace zp
