/*
 * Builds the object tree depth first, recording the path of each object and the type name of each
 * loaded component. Loaders run as their object is made, but the references they ask for are only
 * queued, each with a setter to call later. ResolveReferences then looks the queued paths up in
 * those records and hands the targets to the setters, so it must follow the last BuildObject call.
 * The records are raw pointers into the world and hold only while the built objects live.
 */
#include "platform/scenefiles/SceneFileBuild.h"

#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <set>

namespace zp {

// The three vectors must have exactly three numbers, which is what lets BuildObject index 0 to 2
// without a check. Fields left out of the file keep the defaults of ObjectRecord.
const FieldTable<SceneFileBuild::ObjectRecord>& SceneFileBuild::ObjectFields() {
    static const FieldTable<ObjectRecord> table = [] {
        using R = ObjectRecord;
        FieldTable<R> t;
        t.Custom("name", "string", true,
                 [](const ContentNode& node, R& record) {
                     // "." is refused as a name because FindTarget reads it as the referring
                     // object itself.
                     record.m_Name = node.ReadString();
                     // A path separates names with '/' and a component with '#'.
                     if (record.m_Name.empty() || record.m_Name.find_first_of("/#") != std::string::npos ||
                         record.m_Name == "." || record.m_Name == "..") {
                         node.Fail("an object name is not empty and holds no '/' or '#'");
                     }
                 })
            .Bool("active", &R::m_Active)
            .Int("layer", &R::m_Layer, false, 0, SceneObject::d_LayerCount - 1)
            .FloatList("position", &R::m_Position, false, 3, 3)
            .FloatList("rotation", &R::m_Rotation, false, 3, 3, -360000.0f, 360000.0f)
            .FloatList("scale", &R::m_Scale, false, 3, 3)
            // Walked by the build itself.
            .Custom("components", "array", false, [](const ContentNode& node, R&) { node.ReadArray(); })
            .Custom("children", "array", false, [](const ContentNode& node, R&) { node.ReadArray(); });
        return t;
    }();
    return table;
}

SceneFileBuild::SceneFileBuild(World& world, const ComponentLoaderRegistry& registry,
                               std::filesystem::path dataFolder)
    : m_World(world), m_Registry(registry), m_DataFolder(std::move(dataFolder)) {}

SceneObject& SceneFileBuild::BuildObject(const ContentNode& node, SceneObject* parent,
                                         const std::string& parentPath) {
    const ObjectRecord record = ObjectFields().Read(node);
    // "Arm" under "Robot" gets the path "Robot/Arm"; a root's path is its bare name.
    const std::string path = parentPath.empty() ? record.m_Name : parentPath + "/" + record.m_Name;
    // Paths must be unique, not names: "A/X" and "B/X" can coexist, but two children "X" of "A"
    // cannot, nor two roots of the same name. The test precedes CreateTemplate, so a duplicate
    // creates no object.
    if (m_ObjectsByPath.contains(path)) {
        node.Member("name").Fail("a second object at \"" + path + "\"");
    }
    SceneObject& object = m_World.CreateTemplate(record.m_Name);
    // Attached before anything else can fail, so destroying the top holder also removes a
    // half-built object.
    if (parent != nullptr) {
        object.GetTransform().SetParent(&parent->GetTransform(), false);
    }
    // Two directions are kept: path to object finds a target, object to path gives the start of a
    // relative reference.
    m_ObjectsByPath[path] = &object;
    m_PathOfObject[&object] = path;
    object.SetLayer(record.m_Layer);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition({record.m_Position[0], record.m_Position[1], record.m_Position[2]});
    transform.SetLocalRotation(Quaternion::Euler({record.m_Rotation[0], record.m_Rotation[1], record.m_Rotation[2]}));
    transform.SetLocalScale({record.m_Scale[0], record.m_Scale[1], record.m_Scale[2]});
    // Done before the components load, so the loaders of an inactive object already see it
    // switched off.
    if (!record.m_Active) {
        object.SetActive(false);
    }
    const auto& members = node.ReadObject();
    if (members.contains("components")) {
        BuildComponents(node.Member("components"), object);
    }
    if (members.contains("children")) {
        const ContentNode children = node.Member("children");
        // Children come after the object's own components, so a loader cannot reach a child
        // directly; it has to ask for a reference.
        for (std::size_t i = 0; i < children.ReadArray().size(); ++i) {
            BuildObject(children.Element(i), &object, path);
        }
    }
    return object;
}

void SceneFileBuild::BuildComponents(const ContentNode& list, SceneObject& object) {
    for (std::size_t i = 0; i < list.ReadArray().size(); ++i) {
        const ContentNode entry = list.Element(i);
        // The result is unused; the call makes an entry that is not an object fail as such, before
        // its type field is looked for.
        entry.ReadObject();
        const ContentNode typeNode = entry.Member(ComponentLoaderRegistry::d_TypeField);
        const std::string typeName = typeNode.ReadString();
        const ComponentLoaderRegistry::Entry* loader = m_Registry.Find(typeName);
        if (loader == nullptr) {
            typeNode.Fail("no component type \"" + typeName + "\"");
        }
        // A loader may add no component, one or several. With 2 present before and 4 after,
        // indices 2 and 3 are given this type name; this relies on new components being appended.
        const std::size_t before = object.GetComponentCount();
        {
            // The context lives for this one load call, so a loader must not keep a reference to
            // it in a setter that runs later.
            ComponentLoadContext context(*this, object, entry);
            loader->m_Load(context);
        }
        // What the loader added answers to its type name in "Path#Type".
        for (std::size_t c = before; c < object.GetComponentCount(); ++c) {
            m_TypeNameOfComponent.emplace(&object.GetComponentAt(c), typeName);
        }
    }
}

// The setter runs only in ResolveReferences, so whatever it captures must still be alive then.
void SceneFileBuild::AddObjectReference(SceneObject& from, const ContentNode& node,
                                        std::function<void(SceneObject&)> set) {
    // A filled object setter is what marks an object reference; ResolveReferences branches on it.
    m_References.push_back({&from, node, std::move(set), nullptr, nullptr});
}

void SceneFileBuild::AddComponentReference(SceneObject& from, const ContentNode& node,
                                           std::function<void(Component&)> set,
                                           std::function<bool(Component&)> isWanted) {
    // Both functions must be non-empty, since ResolveReferences calls them without testing and an
    // empty std::function throws.
    m_References.push_back({&from, node, nullptr, std::move(set), std::move(isWanted)});
}

SceneObject& SceneFileBuild::FindTarget(const Reference& reference, const std::string& path) const {
    std::string full = path;
    // "./A/B" and "." start at the referring object.
    if (path == "." || path.rfind("./", 0) == 0) {
        // For an object at "Robot", "./A/B" becomes "Robot" + "/A/B". Paths without the leading
        // dot are taken from the top of the file. The referring object must have been made by this
        // build, or at() throws.
        const std::string& own = m_PathOfObject.at(reference.m_From);
        full = path == "." ? own : own + path.substr(1);
    }
    const auto found = m_ObjectsByPath.find(full);
    if (found == m_ObjectsByPath.end()) {
        reference.m_Node.Fail("no object \"" + full + "\" in this file");
    }
    return *found->second;
}

// A failure part way leaves earlier setters already run, so the caller has to discard the whole
// tree, as SceneFile::BuildTemplate does.
void SceneFileBuild::ResolveReferences() {
    for (const Reference& reference : m_References) {
        const std::string text = reference.m_Node.ReadString();
        const std::size_t hash = text.find('#');
        // "Robot/Arm#Light" gives the path "Robot/Arm"; without a '#', substr takes the whole
        // text. A component on the referring object is written ".#Light", as "#Light" would search
        // for an empty path, which no object has.
        SceneObject& target = FindTarget(reference, text.substr(0, hash));
        if (reference.m_SetObject) {
            if (hash != std::string::npos) {
                reference.m_Node.Fail("names an object, not a component");
            }
            reference.m_SetObject(target);
            continue;
        }
        const std::string typeName = hash == std::string::npos ? std::string() : text.substr(hash + 1);
        // Checked apart from the search below, so a misspelt type is reported differently from a
        // known type the target lacks.
        if (hash != std::string::npos && m_Registry.Find(typeName) == nullptr) {
            reference.m_Node.Fail("no component type \"" + typeName + "\"");
        }
        Component* chosen = nullptr;
        // The first fitting component in the target's order wins, so with two of one type the
        // second cannot be named.
        for (std::size_t c = 0; c < target.GetComponentCount() && chosen == nullptr; ++c) {
            Component& candidate = target.GetComponentAt(c);
            // Components that no loader added have no recorded name; they can match only when the
            // reference gives no type.
            const auto named = m_TypeNameOfComponent.find(&candidate);
            const bool nameFits = typeName.empty() || (named != m_TypeNameOfComponent.end() && named->second == typeName);
            if (nameFits && reference.m_IsWanted(candidate)) {
                chosen = &candidate;
            }
        }
        if (chosen == nullptr) {
            reference.m_Node.Fail("\"" + text + "\" names no component of the kind this field takes");
        }
        reference.m_SetComponent(*chosen);
    }
    m_References.clear();
}

// The build's records still point at the destroyed objects afterwards, so that build must not be
// used again.
void SceneFileBuild::Discard(World& world, SceneObject& root) {
    world.DestroyImmediate(root);
}

}  // namespace zp
