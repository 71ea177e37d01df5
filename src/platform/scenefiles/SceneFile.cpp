/*
 * Turns one parsed scene or template file into an object tree in a world's template store, and
 * copies scene roots from there into the active scene. Both constructors parse the JSON and read
 * the header at once, while the objects are read only when a build runs. AddToScene goes through
 * BuildTemplate and then AddCopyToScene; Check runs the same build in a temporary world. Each
 * build has its own SceneFileBuild, so one file can be built repeatedly and into different worlds.
 */
#include "platform/scenefiles/SceneFile.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFileBuild.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <system_error>

namespace zp {

namespace {

using SceneHeader = SceneFile::Header;

// The size test comes first because the subtraction would wrap for a text shorter than the suffix.
// "A.tpl.json" (10 characters) against ".tpl.json" (9) compares from index 1.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

const FieldTable<SceneFile::Header>& SceneFile::SceneFileFields() {
    static const FieldTable<SceneHeader> table = [] {
        FieldTable<SceneHeader> t;
        t.FormatTag()
            .Note("about")
            .String("name", &SceneHeader::m_Name, true)
            .Custom("objects", "array", true, [](const ContentNode& node, SceneHeader&) { node.ReadArray(); });
        return t;
    }();
    return table;
}

// The name sits inside "object", so it is picked out here ahead of the build. The rest of that
// object is checked only when SceneFileBuild::BuildObject reads it.
const FieldTable<SceneFile::Header>& SceneFile::TemplateFileFields() {
    static const FieldTable<SceneHeader> table = [] {
        FieldTable<SceneHeader> t;
        t.FormatTag().Note("about").Custom("object", "object", true, [](const ContentNode& node, SceneHeader& header) {
            header.m_Name = node.Member("name").ReadString();
        });
        return t;
    }();
    return table;
}

SceneFile::SceneFile(const std::filesystem::path& path, std::filesystem::path dataFolder)
    : m_Kind(EndsWith(path.filename().string(), d_TemplateSuffix) ? EKind::eTemplate : EKind::eScene),
      m_DataFolder(std::move(dataFolder)) {
    // Made in the body, not the initializer list: m_File is declared before m_Kind, so it would be
    // initialized first and the format choice would read an unset kind.
    m_File = std::make_unique<ContentFile>(path, m_Kind == EKind::eTemplate ? d_TemplateFormat : d_SceneFormat);
    ReadHeader();
}

SceneFile::SceneFile(std::string fileName, std::string_view jsonText, EKind kind, std::filesystem::path dataFolder)
    : m_Kind(kind), m_DataFolder(std::move(dataFolder)) {
    m_File = std::make_unique<ContentFile>(std::move(fileName), jsonText,
                                           m_Kind == EKind::eTemplate ? d_TemplateFormat : d_SceneFormat);
    ReadHeader();
}

SceneFile::~SceneFile() = default;
// A moved-from SceneFile has no ContentFile left, so GetFileName and the build methods must not be
// called on it until it is assigned again.
SceneFile::SceneFile(SceneFile&&) noexcept = default;
SceneFile& SceneFile::operator=(SceneFile&&) noexcept = default;

void SceneFile::ReadHeader() {
    const SceneHeader header =
        (m_Kind == EKind::eTemplate ? TemplateFileFields() : SceneFileFields()).Read(m_File->GetRoot());
    m_Name = header.m_Name;
}

SceneObject& SceneFile::BuildTemplate(World& world, const ComponentLoaderRegistry& registry) const {
    SceneFileBuild build(world, registry, m_DataFolder);
    const ContentNode root = m_File->GetRoot();
    // Everything is built under one holder, so a failure anywhere removes it all at once.
    SceneObject& holder = world.CreateTemplate(m_Name);
    try {
        if (m_Kind == EKind::eTemplate) {
            // The empty parent path keeps the holder out of the paths: a root "A" is referred to
            // as "A", not as "<scene name>/A".
            build.BuildObject(root.Member("object"), &holder, std::string());
        } else {
            const ContentNode objects = root.Member("objects");
            for (std::size_t i = 0; i < objects.ReadArray().size(); ++i) {
                build.BuildObject(objects.Element(i), &holder, std::string());
            }
        }
        // Runs after the last root is built, so a component in the first root may refer to an
        // object in the last one.
        build.ResolveReferences();
    } catch (...) {
        SceneFileBuild::Discard(world, holder);
        throw;
    }
    if (m_Kind == EKind::eScene) {
        return holder;
    }
    // Exactly one BuildObject call had the holder as its parent, so the template's root is child
    // 0. It has to be detached before the holder is destroyed, or it would go with it.
    SceneObject& built = holder.GetChild(0);
    built.GetTransform().SetParent(nullptr, false);
    world.DestroyImmediate(holder);
    return built;
}

std::vector<SceneObject*> SceneFile::AddToScene(World& world, const ComponentLoaderRegistry& registry) const {
    if (m_Kind != EKind::eScene) {
        throw ContentError(GetFileName(), std::string(), "a template file is not a scene");
    }
    // The holder is only a stepping stone here: the scene gets copies, and the built original is
    // destroyed once they are made.
    SceneObject& holder = BuildTemplate(world, registry);
    std::vector<SceneObject*> roots = AddCopyToScene(world, holder);
    world.DestroyImmediate(holder);
    return roots;
}

std::vector<SceneObject*> SceneFile::AddCopyToScene(World& world, const SceneObject& holder) {
    // One copy of the whole tree, so references between roots follow the copy.
    SceneObject& copy = world.Instantiate(holder);
    std::vector<SceneObject*> roots;
    // Detaching a child removes it from the copy, so the next root moves to index 0. With A, B, C
    // the loop takes A, then B, then C; a rising index would skip B.
    while (copy.GetChildCount() > 0) {
        SceneObject& child = copy.GetChild(0);
        child.GetTransform().SetParent(nullptr, false);
        roots.push_back(&child);
    }
    world.DestroyImmediate(copy);
    return roots;
}

void SceneFile::Check(const ComponentLoaderRegistry& registry) const {
    // The scratch world owns everything built and takes it down on return, so the reference
    // BuildTemplate returns is dropped here.
    World scratch;
    BuildTemplate(scratch, registry);
}

std::vector<std::filesystem::path> SceneFile::ListShipped(const std::filesystem::path& dataFolder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overload makes a missing folder answer false instead of throwing. Scenes come
    // before templates in the result, with no sorting across the two groups.
    if (std::filesystem::is_directory(dataFolder / "scenes", error)) {
        files = ContentFile::ListFolder(dataFolder / "scenes", d_SceneSuffix);
    }
    if (std::filesystem::is_directory(dataFolder / "templates", error)) {
        for (auto& path : ContentFile::ListFolder(dataFolder / "templates", d_TemplateSuffix)) {
            files.push_back(std::move(path));
        }
    }
    return files;
}

}  // namespace zp
