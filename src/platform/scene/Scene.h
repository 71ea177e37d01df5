// A scene: the set of root objects it owns (each root owns its children). The World keeps
// the loaded scenes, the persistent scene (objects that survive scene loads) and the template
// store (objects that are only ever copied). Scenes are made and unloaded by the World on the
// scene manager's behalf; everyone else holds a pointer only while the scene is loaded.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class SceneObject;
class World;

class Scene {
public:
    enum class EKind { eLoaded, ePersistent, eTemplates };

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& GetName() const { return m_Name; }
    // Position in the scene manager's build list; -1 for scenes made outside it.
    int GetBuildIndex() const { return m_BuildIndex; }
    EKind GetKind() const { return m_Kind; }
    // Live scenes run their objects' life cycle; the template store does not.
    bool IsLive() const { return m_Kind != EKind::eTemplates; }
    bool IsLoaded() const { return m_Loaded; }
    World& GetWorld() const { return *m_World; }

    std::size_t GetRootCount() const { return m_Roots.size(); }
    SceneObject& GetRoot(std::size_t index) const { return *m_Roots[index]; }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class World;

    Scene(World& world, std::string name, int buildIndex, EKind kind);

    World* m_World;
    std::string m_Name;
    int m_BuildIndex;
    EKind m_Kind;
    bool m_Loaded = true;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
};

}  // namespace zp
