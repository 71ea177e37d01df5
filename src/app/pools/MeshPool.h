// Private copies of meshes, one per mesh name, for widgets that change their mesh's data; all
// widgets using meshes of one name share that one copy. One pool lives on the root object and
// one in each scene, released with its scene. A component; main thread only.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <string>

namespace zp {

class MeshPool : public CloneableComponent<MeshPool> {
public:
    MeshPool() = default;
    MeshPool(const MeshPool& other) : CloneableComponent<MeshPool>(other) {}

    // The copy stored under the mesh's name, made on the first call for that name.
    Mesh* CreateMeshInstance(const Mesh& mesh);
    // The copy stored under the mesh's name, or nullptr.
    Mesh* GetMeshInstance(const Mesh& mesh) const;
    // The same copy for a holder that keeps it (a mesh holder), or nullptr.
    std::shared_ptr<Mesh> GetMeshInstanceShared(const Mesh& mesh) const;
    // Destroys every copy; the pool gives out nothing afterwards.
    void ReleaseAssetInstances();

    std::size_t GetNumInstances() const { return m_MeshContainer.size(); }

private:
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> m_MeshContainer;
    bool m_Released = false;
};

}  // namespace zp
