// One build of a scene or template file: walks the object tree, makes the objects in the world's
// template store, runs the component loaders, keeps the references they ask for and resolves them
// once the whole tree exists. Any ContentError destroys what the build made before it leaves.
// Made by SceneFile for one build; lives only during it.
#pragma once

#include "platform/content/ContentNode.h"
#include "platform/content/FieldTable.h"
#include "platform/math/Vector3.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zp {

class Component;
class ComponentLoaderRegistry;
class SceneObject;
class World;

class SceneFileBuild {
public:
    // The plain fields of one object of the tree; its components and children are walked apart.
    struct ObjectRecord {
        std::string m_Name;
        bool m_Active = true;
        int m_Layer = 0;
        std::vector<float> m_Position{0.0f, 0.0f, 0.0f};
        std::vector<float> m_Rotation{0.0f, 0.0f, 0.0f};
        std::vector<float> m_Scale{1.0f, 1.0f, 1.0f};
    };
    static const FieldTable<ObjectRecord>& ObjectFields();

    SceneFileBuild(World& world, const ComponentLoaderRegistry& registry, std::filesystem::path dataFolder);

    // Builds the object of node (and its tree) under parent (a template, or none for a root of the
    // file); its path is parentPath + "/" + name, or its name at the top.
    SceneObject& BuildObject(const ContentNode& node, SceneObject* parent, const std::string& parentPath);
    // Resolves every reference asked for, in the order asked. Then the build is complete.
    void ResolveReferences();
    // Destroys the given roots of what was built (after a failure).
    static void Discard(World& world, SceneObject& root);

    const std::filesystem::path& GetDataFolder() const { return m_DataFolder; }
    const ComponentLoaderRegistry& GetRegistry() const { return m_Registry; }

    // For ComponentLoadContext: a reference from the component being read on object.
    void AddObjectReference(SceneObject& from, const ContentNode& node, std::function<void(SceneObject&)> set);
    void AddComponentReference(SceneObject& from, const ContentNode& node,
                               std::function<void(Component&)> set, std::function<bool(Component&)> isWanted);

private:
    struct Reference {
        SceneObject* m_From = nullptr;
        ContentNode m_Node;
        std::function<void(SceneObject&)> m_SetObject;
        std::function<void(Component&)> m_SetComponent;
        std::function<bool(Component&)> m_IsWanted;
    };
    void BuildComponents(const ContentNode& list, SceneObject& object);
    SceneObject& FindTarget(const Reference& reference, const std::string& path) const;

    World& m_World;
    const ComponentLoaderRegistry& m_Registry;
    std::filesystem::path m_DataFolder;
    std::map<std::string, SceneObject*> m_ObjectsByPath;
    std::map<const SceneObject*, std::string> m_PathOfObject;
    std::map<const Component*, std::string> m_TypeNameOfComponent;
    std::vector<Reference> m_References;
};

}  // namespace zp
