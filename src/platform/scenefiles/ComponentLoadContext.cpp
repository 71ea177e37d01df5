/*
 * Gives a component loader its view of the file being built: paths checked against the data
 * folder, and references to other objects queued on the SceneFileBuild. Live contexts form a stack
 * through g_Current, so field-table callbacks, which receive only a node and a record, can reach
 * the one in use.
 */
#include "platform/scenefiles/ComponentLoadContext.h"

#include "platform/scenefiles/SceneFile.h"
#include "platform/scenefiles/SceneFileBuild.h"

#include <algorithm>
#include <system_error>

namespace zp {

namespace {
ComponentLoadContext* g_Current = nullptr;
}  // namespace

// m_Previous takes the old g_Current before the body replaces it, so contexts can nest. They must
// be destroyed in reverse order of construction, or the destructor restores the wrong one.
ComponentLoadContext::ComponentLoadContext(SceneFileBuild& build, SceneObject& object, ContentNode node)
    : m_Build(&build), m_Object(&object), m_Node(std::move(node)), m_Previous(g_Current) {
    g_Current = this;
}

ComponentLoadContext::~ComponentLoadContext() {
    g_Current = m_Previous;
}

ComponentLoadContext* ComponentLoadContext::Current() {
    return g_Current;
}

const std::filesystem::path& ComponentLoadContext::GetDataFolder() const {
    return m_Build->GetDataFolder();
}

std::filesystem::path ComponentLoadContext::DataFile(const ContentNode& node) const {
    const std::filesystem::path relative(node.ReadString());
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        node.Fail("must be a path inside the data folder");
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(GetDataFolder(), error);
    const std::filesystem::path full = std::filesystem::weakly_canonical(GetDataFolder() / relative, error);
    // Compares whole path parts, so /g/database does not pass as inside /g/data. With root
    // /g/data, the path /g/data/anim/X uses up root and leaves fullAt at anim; /g does not use up
    // root, and the folder itself leaves nothing in full.
    const auto [rootEnd, fullAt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (error || rootEnd != root.end() || fullAt == full.end()) {
        node.Fail("must be a path inside the data folder");
    }
    return full;
}

// set is stored and runs after this call has returned, so whatever it captures by reference must
// outlive the loader.
void ComponentLoadContext::ResolveObject(const ContentNode& node, std::function<void(SceneObject&)> set) {
    m_Build->AddObjectReference(*m_Object, node, std::move(set));
}

void ComponentLoadContext::ResolveComponentOfType(const ContentNode& node, std::function<void(Component&)> set,
                                                  std::function<bool(Component&)> isWanted) {
    m_Build->AddComponentReference(*m_Object, node, std::move(set), std::move(isWanted));
}

// Returns the text as written, relative to the data folder, not the resolved path that DataFile
// gives for the file check.
std::string SceneReferenceFields::ReadTemplatePath(const ContentNode& node) {
    std::string path = node.ReadString();
    if (!path.starts_with("templates/") || !path.ends_with(SceneFile::d_TemplateSuffix)) {
        node.Fail(std::string("expected a file templates/<Name>") + SceneFile::d_TemplateSuffix);
    }
    const ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr || !std::filesystem::is_regular_file(context->DataFile(node))) {
        node.Fail("no such file in the data folder");
    }
    return path;
}

ComponentLoadContext& SceneReferenceFields::RequireContext(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr) {
        // The code relies on Fail not returning, as the pointer is dereferenced next.
        node.Fail("a reference to a scene object is read only inside a scene or template file");
    }
    return *context;
}

}  // namespace zp
