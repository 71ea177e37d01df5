/*
 * Registers the loaders that turn component entries of scene and template files into cameras,
 * renderers, text, lights, flares, colliders, animators and particle systems. Each loader is
 * driven by a field table held in a function static. Light and LensFlare are read straight into
 * the component; the others are read into a plain record first, whose values are then checked or
 * looked up where needed and handed to the new component. Meshes come from BuiltInMeshes,
 * controllers and effects from content loaded through the context, and a name that is not found
 * fails on its node.
 */
#include "platform/scenefiles/PlatformSceneComponents.h"

#include "platform/scenefiles/BuiltInMeshes.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneMaterialFields.h"
#include "platform/scenefiles/SceneValueFields.h"

#include "platform/anim/AnimationContent.h"
#include "platform/anim/Animator.h"
#include "platform/particles/ParticleContent.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SphereCollider.h"
#include "platform/render/TextMesh.h"

#include <memory>

namespace zp {

namespace {

// The stem of a content file named by a data path with the given suffix ("fx/X.fx.json" -> "X").
std::string ContentName(ComponentLoadContext& context, const ContentNode& node, const std::string& folder,
                        const std::string& suffix) {
    // DataFile returns the resolved path, so the folder test below sees the real parent:
    // "anim/../fx/X.fx.json" counts as a file in fx. Whether the file exists is not checked here;
    // the loaders find that out when they look the name up in the content.
    const std::filesystem::path file = context.DataFile(node);
    const std::string name = file.filename().string();
    // The size test refuses a file named by the suffix alone, which would leave an empty name:
    // ".fx.json" and the suffix are both 8 characters long. "X.fx.json" has 9, so substr(0, 9 - 8)
    // gives "X".
    if (file.parent_path().filename() != folder || name.size() <= suffix.size() || !name.ends_with(suffix)) {
        node.Fail("expected a file " + folder + "/<Name>" + suffix);
    }
    return name.substr(0, name.size() - suffix.size());
}

// The initial values stand for fields the entry leaves out. A record of this kind is a local of
// its loader and dies when the loader returns, so its table must not use the object and component
// references of SceneReferenceFields: their callbacks hold a reference to the record until the
// whole tree exists.
struct CameraRecord {
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    float m_Depth = 0.0f;
    Camera::EClearFlags m_ClearFlags = Camera::EClearFlags::eSolidColor;
    Color m_Background{0.19f, 0.3f, 0.47f, 0.0f};
    // -1 has every bit of the mask set.
    int m_CullingMask = -1;
    std::vector<float> m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
};

using MaterialRecord = SceneMaterialFields::MaterialRecord;

struct MeshRendererRecord {
    std::string m_Mesh;
    MaterialRecord m_Material;
    bool m_Enabled = true;
};

struct TextMeshRecord {
    std::string m_Text;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    Color m_Color = Color::White();
};

// Serves both collider loaders. The box table fills the center and size, the sphere table the
// center and radius; the member a table does not name keeps its initial value and is not used.
struct ColliderRecord {
    Vector3 m_Center = Vector3::Zero();
    Vector3 m_Size = Vector3::One();
    float m_Radius = 0.5f;
};

struct ContentRecord {
    std::string m_Name;  // the content's name, from its file
    bool m_Play = false;
};

void RegisterCamera(ComponentLoaderRegistry& registry) {
    // Static because the loader below runs long after this function has returned. That also lets
    // the lambda name the table without capturing it.
    static const FieldTable<CameraRecord> table = [] {
        using R = CameraRecord;
        FieldTable<R> t;
        // The two 4s hold rect to exactly four numbers, and the loader depends on that when it
        // indexes m_Rect from 0 to 3 without a size check. The default has four values for the
        // same reason.
        t.Bool("orthographic", &R::m_Orthographic)
            .Float("orthographicSize", &R::m_OrthographicSize, false, 0.0001f, 100000.0f)
            .Float("fieldOfView", &R::m_FieldOfView, false, 1.0f, 179.0f)
            .Float("nearClipPlane", &R::m_Near, false, 0.0001f, 100000.0f)
            .Float("farClipPlane", &R::m_Far, false, 0.001f, 1000000.0f)
            .Float("depth", &R::m_Depth)
            .Int("cullingMask", &R::m_CullingMask)
            .FloatList("rect", &R::m_Rect, false, 4, 4, 0.0f, 1.0f);
        SceneValueFields::Enum(t, "clearFlags", &R::m_ClearFlags,
                               {{"eSolidColor", Camera::EClearFlags::eSolidColor},
                                {"eDepth", Camera::EClearFlags::eDepth},
                                {"eNothing", Camera::EClearFlags::eNothing}});
        SceneValueFields::Colour(t, "backgroundColor", &R::m_Background);
        return t;
    }();
    registry.Add(
        "Camera",
        [](ComponentLoadContext& context) {
            CameraRecord record;
            context.ReadFields(table, record);
            // The ranges of the two planes overlap, so their order has to be tested once both are
            // read. Equal planes are refused too: nearClipPlane 1000 with the far plane left at
            // its default of 1000 fails. The test stands before AddComponent, so a refused entry
            // adds no camera.
            if (record.m_Near >= record.m_Far) {
                context.GetNode().Member("farClipPlane").Fail("must be beyond the near clip plane");
            }
            Camera& camera = context.GetObject().AddComponent<Camera>();
            camera.SetOrthographic(record.m_Orthographic);
            camera.SetOrthographicSize(record.m_OrthographicSize);
            camera.SetFieldOfView(record.m_FieldOfView);
            camera.SetNearClipPlane(record.m_Near);
            camera.SetFarClipPlane(record.m_Far);
            camera.SetDepth(record.m_Depth);
            camera.SetCullingMask(record.m_CullingMask);
            camera.SetClearFlags(record.m_ClearFlags);
            camera.SetBackgroundColor(record.m_Background);
            camera.SetRect(Rect(record.m_Rect[0], record.m_Rect[1], record.m_Rect[2], record.m_Rect[3]));
        },
        ComponentLoaderRegistry::FieldsOf(table));
}

void RegisterMeshRenderer(ComponentLoaderRegistry& registry) {
    static const FieldTable<MeshRendererRecord> table = [] {
        using R = MeshRendererRecord;
        FieldTable<R> t;
        // Only the mesh name is required. The material is a nested object read through its own
        // table, into the record inside this one.
        t.String("mesh", &R::m_Mesh, true).Record("material", &R::m_Material, SceneMaterialFields::Fields()).Bool("enabled", &R::m_Enabled);
        return t;
    }();
    registry.Add(
        "MeshRenderer",
        [](ComponentLoadContext& context) {
            MeshRendererRecord record;
            context.ReadFields(table, record);
            std::shared_ptr<Mesh> mesh = BuiltInMeshes::Find(record.m_Mesh);
            if (!mesh) {
                std::string names;
                // Joins the known names for the message, with a comma before each but the first,
                // so that a file asking for "Ball" is told: no built-in mesh "Ball" (Quad, Cube,
                // AimLine).
                for (std::string_view name : BuiltInMeshes::GetNames()) {
                    names += (names.empty() ? "" : ", ") + std::string(name);
                }
                context.GetNode().Member("mesh").Fail("no built-in mesh \"" + record.m_Mesh + "\" (" + names + ")");
            }
            // Made before any component is added, and given the object's name. Like the mesh
            // lookup above, it leaves the object untouched if it fails.
            std::shared_ptr<Material> material =
                SceneMaterialFields::Make(record.m_Material, context.GetObject().GetName());
            SceneObject& object = context.GetObject();
            // One MeshRenderer entry adds two components: the filter that holds the mesh and the
            // renderer that holds the material. The file has no separate entry for the filter
            // among the types registered here.
            object.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
            MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
            renderer.SetSharedMaterial(std::move(material));
            renderer.SetEnabled(record.m_Enabled);
        },
        ComponentLoaderRegistry::FieldsOf(table));
}

void RegisterTextMesh(ComponentLoaderRegistry& registry) {
    static const FieldTable<TextMeshRecord> table = [] {
        using R = TextMeshRecord;
        FieldTable<R> t;
        t.String("text", &R::m_Text)
            .Float("characterSize", &R::m_CharacterSize, false, 0.0f, 1000.0f)
            .Float("lineSpacing", &R::m_LineSpacing, false, 0.0f, 100.0f);
        SceneValueFields::Colour(t, "color", &R::m_Color);
        return t;
    }();
    registry.Add(
        "TextMesh",
        [](ComponentLoadContext& context) {
            TextMeshRecord record;
            context.ReadFields(table, record);
            SceneObject& object = context.GetObject();
            // Text needs a filter and a renderer beside it. A renderer already on the object is
            // kept, along with its material and enabled flag. The test sees only what was added
            // earlier, and the MeshRenderer loader has no such test, so an object that carries
            // both must get its MeshRenderer first.
            if (object.GetComponent<MeshRenderer>() == nullptr) {
                object.AddComponent<MeshFilter>();
                object.AddComponent<MeshRenderer>();
            }
            TextMesh& text = object.AddComponent<TextMesh>();
            text.SetText(record.m_Text);
            text.SetCharacterSize(record.m_CharacterSize);
            text.SetLineSpacing(record.m_LineSpacing);
            text.SetColor(record.m_Color);
        },
        ComponentLoaderRegistry::FieldsOf(table));
}

void RegisterLightsAndColliders(ComponentLoaderRegistry& registry) {
    // Must be static: the registry's templated Add captures a reference to the table, not a copy,
    // and uses it each time a Light is loaded.
    static const FieldTable<Light> light = [] {
        FieldTable<Light> t;
        t.Float("intensity", &Light::m_Intensity, false, 0.0f, 1000.0f);
        SceneValueFields::Colour(t, "color", &Light::m_Color);
        return t;
    }();
    // This form of Add creates the component and then reads the fields into it, so a field left
    // out of the file keeps the value that Light itself starts with.
    registry.Add<Light>("Light", light);

    static const FieldTable<LensFlare> flare = [] {
        FieldTable<LensFlare> t;
        t.String("flare", &LensFlare::m_Flare);
        SceneValueFields::Colour(t, "color", &LensFlare::m_Color);
        return t;
    }();
    registry.Add<LensFlare>("LensFlare", flare);

    static const FieldTable<ColliderRecord> box = [] {
        FieldTable<ColliderRecord> t;
        SceneValueFields::Vector(t, "center", &ColliderRecord::m_Center);
        SceneValueFields::Vector(t, "size", &ColliderRecord::m_Size);
        return t;
    }();
    registry.Add(
        "BoxCollider",
        [](ComponentLoadContext& context) {
            ColliderRecord record;
            context.ReadFields(box, record);
            BoxCollider& collider = context.GetObject().AddComponent<BoxCollider>();
            collider.SetCenter(record.m_Center);
            collider.SetSize(record.m_Size);
        },
        ComponentLoaderRegistry::FieldsOf(box));

    static const FieldTable<ColliderRecord> sphere = [] {
        FieldTable<ColliderRecord> t;
        SceneValueFields::Vector(t, "center", &ColliderRecord::m_Center);
        t.Float("radius", &ColliderRecord::m_Radius, false, 0.0f, 100000.0f);
        return t;
    }();
    registry.Add(
        "SphereCollider",
        [](ComponentLoadContext& context) {
            ColliderRecord record;
            context.ReadFields(sphere, record);
            SphereCollider& collider = context.GetObject().AddComponent<SphereCollider>();
            collider.SetCenter(record.m_Center);
            collider.SetRadius(record.m_Radius);
        },
        ComponentLoaderRegistry::FieldsOf(sphere));
}

void RegisterAnimatorAndParticles(ComponentLoaderRegistry& registry) {
    static const FieldTable<ContentRecord> animator = [] {
        FieldTable<ContentRecord> t;
        t.Custom("controller", "string", true, [](const ContentNode& node, ContentRecord& record) {
            // A field callback is not given the context, so it fetches the current one. The
            // pointer is not null here, because the table is read only inside the loader below,
            // whose context stays current until the loader is done.
            ComponentLoadContext& context = *ComponentLoadContext::Current();
            record.m_Name = ContentName(context, node, "anim", AnimationContent::d_ControllerSuffix);
        });
        return t;
    }();
    registry.Add(
        "Animator",
        [](ComponentLoadContext& context) {
            ContentRecord record;
            context.ReadFields(animator, record);
            // The first request for AnimationContent loads it for the data folder and later ones
            // reuse it, so further animators cost only the lookup by name.
            std::shared_ptr<AnimatorController> controller =
                context.GetContent<AnimationContent>().FindController(record.m_Name);
            if (!controller) {
                context.GetNode().Member("controller").Fail("no controller \"" + record.m_Name + "\" in the data");
            }
            context.GetObject().AddComponent<Animator>().SetController(std::move(controller));
        },
        ComponentLoaderRegistry::FieldsOf(animator));

    static const FieldTable<ContentRecord> particles = [] {
        FieldTable<ContentRecord> t;
        t.Custom("effect", "string", true,
                 [](const ContentNode& node, ContentRecord& record) {
                     ComponentLoadContext& context = *ComponentLoadContext::Current();
                     record.m_Name = ContentName(context, node, "fx", ParticleContent::d_Suffix);
                 })
            .Bool("playOnAwake", &ContentRecord::m_Play);
        return t;
    }();
    registry.Add(
        "ParticleSystem",
        [](ComponentLoadContext& context) {
            ContentRecord record;
            context.ReadFields(particles, record);
            // The reference stays good for the whole loader, since GetContent keeps what it loaded
            // in a static map.
            const auto& effects = context.GetContent<ParticleContent>().GetEffects();
            const auto effect = effects.find(record.m_Name);
            if (effect == effects.end()) {
                context.GetNode().Member("effect").Fail("no effect \"" + record.m_Name + "\" in the data");
            }
            SceneObject& object = context.GetObject();
            // AddSystems builds the effect on the object itself and returns one system; only that
            // one gets the flag.
            ParticleSystem& system = ParticleContent::AddSystems(object.GetWorld(), object, effect->second);
            // Assigned even when the file says nothing: without playOnAwake the record holds
            // false, which replaces whatever value AddSystems left.
            system.m_PlayOnAwake = record.m_Play;
        },
        ComponentLoaderRegistry::FieldsOf(particles));
}

}  // namespace

// Call once for a registry, before files are read against it; a second call on the same registry
// throws std::logic_error at "Camera". The order of the calls is free, as the type names all
// differ and no loader looks up another.
void PlatformSceneComponents::Register(ComponentLoaderRegistry& registry) {
    RegisterCamera(registry);
    RegisterMeshRenderer(registry);
    RegisterTextMesh(registry);
    RegisterLightsAndColliders(registry);
    RegisterAnimatorAndParticles(registry);
}

}  // namespace zp
