/*
 * Hands out material copies by their index in a list that only grows until the release, so a
 * handle keeps its meaning. Both getters share one range check; once ReleaseAssetInstances has
 * emptied the list, every handle gives nullptr.
 */
#include "app/pools/MaterialPool.h"

#include "platform/log/Log.h"

namespace zp {

int MaterialPool::CreateMaterialInstance(const Material& material) {
    if (m_Released) {
        Log::Warning("MaterialPool: material \"" + material.GetName() + "\" asked of a released pool");
        return -1;
    }
    m_MaterialContainer.push_back(material.Copy());
    return static_cast<int>(m_MaterialContainer.size()) - 1;
}

Material* MaterialPool::GetMaterialInstance(int materialHandle) const {
    return GetMaterialInstanceShared(materialHandle).get();
}

std::shared_ptr<Material> MaterialPool::GetMaterialInstanceShared(int materialHandle) const {
    if (materialHandle < 0 || static_cast<std::size_t>(materialHandle) >= m_MaterialContainer.size()) {
        return nullptr;
    }
    return m_MaterialContainer[static_cast<std::size_t>(materialHandle)];
}

void MaterialPool::ReleaseAssetInstances() {
    for (auto& copy : m_MaterialContainer) {
        // Destroyed explicitly, since clear() only drops the pool's share and a holder may keep
        // its own.
        copy->Destroy();
    }
    m_MaterialContainer.clear();
    m_Released = true;
}

}  // namespace zp
