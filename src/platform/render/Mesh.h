// A mesh asset: a name and its geometry (positions, normals, texture coordinates, vertex colours)
// with one or more sub-meshes, each a run of triangles drawn with its own material slot. Meshes
// are shared by reference (std::shared_ptr); a widget that changes its mesh takes a private copy
// from a mesh pool. Destroy empties the asset for every holder, as an engine's explicit
// destruction of an asset would. Code that rewrites the arrays in place calls MarkModified (the
// Recalculate and SetTriangles calls do it) so that a renderer re-sends them. Main thread only.
#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class Mesh {
public:
    // A run of m_Triangles: indices [m_Start, m_Start + m_Count).
    struct SubMesh {
        std::size_t m_Start = 0;
        std::size_t m_Count = 0;
    };

    Mesh() = default;
    explicit Mesh(std::string name) : m_Name(std::move(name)) {}
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Vector2> m_UVs;
    std::vector<Color32> m_Colors;
    // Every sub-mesh's indices, in sub-mesh order. Written directly, it is one sub-mesh.
    std::vector<std::int32_t> m_Triangles;

    // At least 1. Growing adds empty sub-meshes; shrinking drops the last ones' triangles.
    std::size_t GetSubMeshCount() const { return m_SubMeshes.empty() ? 1 : m_SubMeshes.size(); }
    void SetSubMeshCount(std::size_t count);
    SubMesh GetSubMesh(std::size_t index) const;
    std::vector<std::int32_t> GetTriangles(std::size_t subMesh) const;
    // False (nothing changed) for a sub-mesh index past the count, a count of indices that is not
    // a multiple of 3 or an index outside the vertices.
    bool SetTriangles(const std::vector<std::int32_t>& triangles, std::size_t subMesh);

    // The box around the vertices (zero when there are none), in the mesh's own space.
    const Bounds& GetBounds() const { return m_Bounds; }
    void RecalculateBounds();
    // Bounds given by the maker (a text's box, which counts the advance past its last glyph).
    void SetBounds(const Bounds& bounds) {
        m_Bounds = bounds;
        MarkModified();
    }
    // Smooth normals: each vertex the normalised sum of its triangles' area-weighted normals.
    void RecalculateNormals();
    // Drops every array and sub-mesh.
    void Clear();

    std::uint64_t GetRevision() const { return m_Revision; }
    void MarkModified() { ++m_Revision; }

    // An independent copy with the same name and geometry.
    std::shared_ptr<Mesh> Copy() const { return std::make_shared<Mesh>(*this); }

    void Destroy();
    bool IsDestroyed() const { return m_Destroyed; }

private:
    std::string m_Name;
    std::vector<SubMesh> m_SubMeshes;
    Bounds m_Bounds;
    std::uint64_t m_Revision = 1;
    bool m_Destroyed = false;
};

}  // namespace zp
