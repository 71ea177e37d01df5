// A mesh asset: a name and its geometry. Meshes are shared by reference (std::shared_ptr); a
// widget that changes its mesh takes a private copy from a mesh pool. Destroy empties the asset
// for every holder, as an engine's explicit destruction of an asset would. Main thread only.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_Name(std::move(name)) {}
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    std::vector<Vector3> m_Vertices;
    std::vector<Vector2> m_UVs;
    std::vector<std::int32_t> m_Triangles;

    // An independent copy with the same name and geometry.
    std::shared_ptr<Mesh> Copy() const { return std::make_shared<Mesh>(*this); }

    void Destroy();
    bool IsDestroyed() const { return m_Destroyed; }

private:
    std::string m_Name;
    bool m_Destroyed = false;
};

}  // namespace zp
