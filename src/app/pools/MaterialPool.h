// Private copies of materials, a new one for every request, addressed by integer handle, for
// widgets that change colours and alpha. One pool lives on the root object and one in each scene,
// released with its scene. A component; main thread only.
#pragma once

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace zp {

class MaterialPool : public CloneableComponent<MaterialPool> {
public:
    MaterialPool() { m_MaterialContainer.reserve(256); }
    MaterialPool(const MaterialPool& other) : CloneableComponent<MaterialPool>(other) {
        m_MaterialContainer.reserve(256);
    }

    // Appends a new copy of the material; its index is the handle (-1 from a released pool).
    int CreateMaterialInstance(const Material& material);
    // The copy of the handle, or nullptr.
    Material* GetMaterialInstance(int materialHandle) const;
    // The same copy for a holder that keeps it (a renderer slot), or nullptr.
    std::shared_ptr<Material> GetMaterialInstanceShared(int materialHandle) const;
    // Destroys every copy; the pool gives out nothing afterwards.
    void ReleaseAssetInstances();

    std::size_t GetNumInstances() const { return m_MaterialContainer.size(); }

private:
    std::vector<std::shared_ptr<Material>> m_MaterialContainer;
    bool m_Released = false;
};

}  // namespace zp
