/*
 * Keeps mesh copies in a map keyed by name: creation returns the stored copy if there is one, and
 * the getters never create. The raw pointers must not be used after ReleaseAssetInstances.
 */
#include "app/pools/MeshPool.h"

#include "platform/log/Log.h"

namespace zp {

Mesh* MeshPool::CreateMeshInstance(const Mesh& mesh) {
    if (m_Released) {
        Log::Warning("MeshPool: mesh \"" + mesh.GetName() + "\" asked of a released pool");
        return nullptr;
    }
    // Only the name is compared, so a mesh with other data under a known name gets the earlier
    // copy.
    auto found = m_MeshContainer.find(mesh.GetName());
    if (found != m_MeshContainer.end()) {
        return found->second.get();
    }
    return m_MeshContainer.emplace(mesh.GetName(), mesh.Copy()).first->second.get();
}

Mesh* MeshPool::GetMeshInstance(const Mesh& mesh) const {
    return GetMeshInstanceShared(mesh).get();
}

std::shared_ptr<Mesh> MeshPool::GetMeshInstanceShared(const Mesh& mesh) const {
    auto found = m_MeshContainer.find(mesh.GetName());
    return found == m_MeshContainer.end() ? nullptr : found->second;
}

void MeshPool::ReleaseAssetInstances() {
    for (auto& [name, copy] : m_MeshContainer) {
        copy->Destroy();
    }
    m_MeshContainer.clear();
    m_Released = true;
}

}  // namespace zp
