// A scene or template file of the content format: an object tree (name, active, layer, local
// position, rotation as Euler degrees, scale, children) whose objects carry components by type
// name with their fields, read through the loaders of a ComponentLoaderRegistry. A scene file
// ("<Name>.scene.json", format "zp-scene/1") holds the roots of a scene; a template file
// ("<Name>.tpl.json", format "zp-template/1") one root object for the template store (pools copy
// it). Everything is built detached, in the world's template store, with every reference resolved
// after the whole tree exists; only when the whole file has been read is it attached. A missing
// file, an unknown component type or field, a wrong kind, a repeated child name or a path that
// names nothing is one ContentError naming the file and the JSON path, and the world is left as it
// was. Main thread only.
#pragma once

#include "platform/content/ContentFile.h"
#include "platform/content/FieldTable.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ComponentLoaderRegistry;
class SceneObject;
class World;

class SceneFile {
public:
    static constexpr const char* d_SceneFormat = "zp-scene/1";
    static constexpr const char* d_TemplateFormat = "zp-template/1";
    static constexpr const char* d_SceneSuffix = ".scene.json";
    static constexpr const char* d_TemplateSuffix = ".tpl.json";

    enum class EKind { eScene, eTemplate };

    // The top of a file: a scene's name and its "objects", a template's one "object"; the objects
    // are read by SceneFileBuild::ObjectFields, their components by the registry's loaders.
    struct Header {
        std::string m_Name;
    };
    static const FieldTable<Header>& SceneFileFields();
    static const FieldTable<Header>& TemplateFileFields();

    // Reads the file; its kind comes from its suffix (a template ends in ".tpl.json", anything else
    // is read as a scene). Content the components name (controllers, clips, effects) is looked up in
    // dataFolder and must stay inside it.
    SceneFile(const std::filesystem::path& path, std::filesystem::path dataFolder);
    // The same from text in hand (tests); fileName is what errors name.
    SceneFile(std::string fileName, std::string_view jsonText, EKind kind, std::filesystem::path dataFolder);
    ~SceneFile();
    SceneFile(SceneFile&&) noexcept;
    SceneFile& operator=(SceneFile&&) noexcept;

    EKind GetKind() const { return m_Kind; }
    // The scene's "name" (a template's root object name).
    const std::string& GetName() const { return m_Name; }
    const std::string& GetFileName() const { return m_File->GetFileName(); }

    // Scene: builds the roots, then adds copies of them to the world's active scene (awake and
    // enabled as any new object) and returns them in file order. Throws ContentError leaving the
    // world as it was.
    std::vector<SceneObject*> AddToScene(World& world, const ComponentLoaderRegistry& registry) const;
    // Template: builds the root in the template store and returns it (the pools copy it). For a
    // scene file: a template object named after the scene holding its roots as children.
    SceneObject& BuildTemplate(World& world, const ComponentLoaderRegistry& registry) const;
    // One copy of a scene file's built holder (BuildTemplate) added to the world's active scene as
    // its roots, in file order; references between the roots follow the copy. The holder stays.
    static std::vector<SceneObject*> AddCopyToScene(World& world, const SceneObject& holder);
    // Reads and builds the whole file once in a world of its own and throws it away: every error
    // the file holds is found without touching a live world.
    void Check(const ComponentLoaderRegistry& registry) const;

    // The shipped scene and template files of the data folder (data/scenes/*.scene.json,
    // data/templates/*.tpl.json), sorted; missing folders give none.
    static std::vector<std::filesystem::path> ListShipped(const std::filesystem::path& dataFolder);

private:
    void ReadHeader();

    std::unique_ptr<ContentFile> m_File;
    EKind m_Kind = EKind::eScene;
    std::filesystem::path m_DataFolder;
    std::string m_Name;
};

}  // namespace zp
