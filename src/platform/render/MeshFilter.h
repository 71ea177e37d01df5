// The component that holds an object's mesh (shared with other holders until replaced by a copy).
// Owned by its scene object.
#pragma once

#include "platform/render/BuiltInComponent.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <memory>

namespace zp {

class MeshFilter : public CloneableComponent<MeshFilter>, public BuiltInComponent {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;

    const std::shared_ptr<Mesh>& GetSharedMesh() const { return m_SharedMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_SharedMesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_SharedMesh;
};

}  // namespace zp
