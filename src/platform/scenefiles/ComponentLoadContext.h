// What a component loader is given while a scene or template file is built: the object the
// component goes on, the component's JSON object, the data folder its content comes from, and a
// way to name other objects and components of the file by path, resolved once the whole tree
// exists ("Path/To/Object" from the file's roots, "./Child/Grandchild" from the component's own
// object, "Path#Type" for the first component of a registered type on that object). Made by
// SceneFile for one component at a time; the field-table helpers below reach it through Current()
// while a file is being built (main thread only).
#pragma once

#include "platform/content/ContentNode.h"
#include "platform/content/FieldTable.h"
#include "platform/scene/Handle.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zp {

class Component;
class SceneObject;
class SceneFileBuild;

class ComponentLoadContext {
public:
    ComponentLoadContext(SceneFileBuild& build, SceneObject& object, ContentNode node);
    ~ComponentLoadContext();
    ComponentLoadContext(const ComponentLoadContext&) = delete;
    ComponentLoadContext& operator=(const ComponentLoadContext&) = delete;

    SceneObject& GetObject() const { return *m_Object; }
    const ContentNode& GetNode() const { return m_Node; }
    // The folder content references resolve in (the shipped data/).
    const std::filesystem::path& GetDataFolder() const;

    // Reads every field of the component's object but "type" through the table.
    template <class T>
    void ReadFields(const FieldTable<T>& table, T& record) const {
        table.Read(m_Node, record, {"type"});
    }

    // Content of the data folder a loader looks names up in (AnimationContent, ParticleContent,
    // AudioContent: any class with a static Load(dataFolder)), read once a data folder for the run.
    template <class Content>
    const Content& GetContent() const {
        static std::map<std::string, std::shared_ptr<const Content>> loaded;
        auto& slot = loaded[GetDataFolder().string()];
        if (!slot) {
            slot = std::make_shared<const Content>(Content::Load(GetDataFolder()));
        }
        return *slot;
    }

    // A file under the data folder named by a relative path in node ("anim/Gallery.ctl.json");
    // an absolute path or one that leaves the data folder is an error naming the node.
    std::filesystem::path DataFile(const ContentNode& node) const;

    // Resolves the object path in node once the whole tree exists and hands the object to set.
    // A path that names no object of the file is an error naming node.
    void ResolveObject(const ContentNode& node, std::function<void(SceneObject&)> set);
    // As ResolveObject for "Path#Type": the first component of that object that is a Wanted.
    template <class Wanted>
    void ResolveComponent(const ContentNode& node, std::function<void(Wanted&)> set) {
        ResolveComponentOfType(node, [set](Component& found) { set(static_cast<Wanted&>(found)); },
                               [](Component& candidate) { return dynamic_cast<Wanted*>(&candidate) != nullptr; });
    }

    // The context of the component being read, while a file is built; null otherwise.
    static ComponentLoadContext* Current();

private:
    void ResolveComponentOfType(const ContentNode& node, std::function<void(Component&)> set,
                                std::function<bool(Component&)> isWanted);

    SceneFileBuild* m_Build;
    SceneObject* m_Object;
    ContentNode m_Node;
    ComponentLoadContext* m_Previous;
};

// Field-table entries for references, read through the current context: the member becomes a
// handle to the object or component the path names, once the tree exists.
class SceneReferenceFields {
public:
    template <class T>
    static void Object(FieldTable<T>& table, std::string name, Handle<SceneObject> T::*member,
                       bool required = false) {
        table.Custom(std::move(name), "string", required, [member](const ContentNode& node, T& record) {
            node.ReadString();
            RequireContext(node).ResolveObject(node,
                                               [&record, member](SceneObject& found) { record.*member = &found; });
        });
    }
    template <class T, class Wanted>
    static void Component(FieldTable<T>& table, std::string name, Handle<Wanted> T::*member,
                          bool required = false) {
        table.Custom(std::move(name), "string", required, [member](const ContentNode& node, T& record) {
            node.ReadString();
            RequireContext(node).template ResolveComponent<Wanted>(
                node, [&record, member](Wanted& found) { record.*member = &found; });
        });
    }

    // A list of object references, each resolved into its place once the tree exists.
    template <class T>
    static void ObjectList(FieldTable<T>& table, std::string name, std::vector<Handle<SceneObject>> T::*member,
                           bool required = false) {
        table.Custom(std::move(name), "array", required, [member](const ContentNode& node, T& record) {
            std::vector<Handle<SceneObject>>& list = record.*member;
            list.assign(node.ReadArray().size(), Handle<SceneObject>());
            ComponentLoadContext& context = RequireContext(node);
            for (std::size_t i = 0; i < list.size(); ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                context.ResolveObject(element, [&record, member, i](SceneObject& found) { (record.*member)[i] = &found; });
            }
        });
    }
    // A list of references, each resolved into its place once the tree exists.
    template <class T, class Wanted>
    static void ComponentList(FieldTable<T>& table, std::string name, std::vector<Handle<Wanted>> T::*member,
                              bool required = false) {
        table.Custom(std::move(name), "array", required, [member](const ContentNode& node, T& record) {
            std::vector<Handle<Wanted>>& list = record.*member;
            list.assign(node.ReadArray().size(), Handle<Wanted>());
            ComponentLoadContext& context = RequireContext(node);
            for (std::size_t i = 0; i < list.size(); ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                context.template ResolveComponent<Wanted>(
                    element, [&record, member, i](Wanted& found) { (record.*member)[i] = &found; });
            }
        });
    }

    // A shipped template named as "templates/<Name>.tpl.json": the text read, refused unless it has
    // that form and the file is in the data folder.
    static std::string ReadTemplatePath(const ContentNode& node);
    template <class T>
    static void TemplatePath(FieldTable<T>& table, std::string name, std::string T::*member, bool required = false) {
        table.Custom(std::move(name), "string", required,
                     [member](const ContentNode& node, T& record) { record.*member = ReadTemplatePath(node); });
    }
    template <class T>
    static void TemplatePathList(FieldTable<T>& table, std::string name, std::vector<std::string> T::*member,
                                 bool required = false) {
        table.Custom(std::move(name), "array", required, [member](const ContentNode& node, T& record) {
            std::vector<std::string>& list = record.*member;
            list.clear();
            for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                list.push_back(ReadTemplatePath(node.Element(i)));
            }
        });
    }

private:
    static ComponentLoadContext& RequireContext(const ContentNode& node);
};

}  // namespace zp
