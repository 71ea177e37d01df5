/*
 * Keeps one flat index list split into back-to-back runs, one per sub-mesh. While no runs are
 * stored, the whole list counts as a single implied sub-mesh, and the first edit that needs real
 * ranges writes that one down. Vertices have to be filled before triangles are set, since indices
 * are checked against them. Edits that succeed finish by raising the revision.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace zp {

void Mesh::SetSubMeshCount(std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    // The implied sub-mesh becomes a real entry first, so existing triangles stay in slot 0: 6
    // indices grown to 3 sub-meshes give {0,6}, {6,0}, {6,0}.
    if (m_SubMeshes.empty()) {
        m_SubMeshes.push_back({0, m_Triangles.size()});
    }
    if (count < m_SubMeshes.size()) {
        m_SubMeshes.resize(count);
        // Runs are contiguous, so the end of the last kept one is the new list length: {0,6},
        // {6,3}, {9,3} cut to two leaves 9 indices.
        m_Triangles.resize(m_SubMeshes.back().m_Start + m_SubMeshes.back().m_Count);
    }
    while (m_SubMeshes.size() < count) {
        m_SubMeshes.push_back({m_Triangles.size(), 0});
    }
    MarkModified();
}

Mesh::SubMesh Mesh::GetSubMesh(std::size_t index) const {
    // Slot 0 answers with the whole list here, which keeps directly written triangles readable.
    // Other slots give an empty range, so GetTriangles returns an empty list for them.
    if (m_SubMeshes.empty()) {
        return index == 0 ? SubMesh{0, m_Triangles.size()} : SubMesh{};
    }
    return index < m_SubMeshes.size() ? m_SubMeshes[index] : SubMesh{};
}

std::vector<std::int32_t> Mesh::GetTriangles(std::size_t subMesh) const {
    SubMesh range = GetSubMesh(subMesh);
    auto first = m_Triangles.begin() + static_cast<std::ptrdiff_t>(range.m_Start);
    return {first, first + static_cast<std::ptrdiff_t>(range.m_Count)};
}

bool Mesh::SetTriangles(const std::vector<std::int32_t>& triangles, std::size_t subMesh) {
    if (subMesh >= GetSubMeshCount() || triangles.size() % 3 != 0) {
        return false;
    }
    const auto vertexCount = static_cast<std::int32_t>(m_Vertices.size());
    // Both checks run before anything is touched, so a refused call leaves the old triangles and
    // the revision as they were.
    if (std::any_of(triangles.begin(), triangles.end(),
                    [vertexCount](std::int32_t index) { return index < 0 || index >= vertexCount; })) {
        return false;
    }
    // Only slot 0 can get this far with no stored runs, because the count is then 1; the entry
    // must exist before it is indexed below.
    if (m_SubMeshes.empty()) {
        m_SubMeshes.push_back({0, m_Triangles.size()});
    }
    SubMesh& range = m_SubMeshes[subMesh];
    auto first = m_Triangles.begin() + static_cast<std::ptrdiff_t>(range.m_Start);
    m_Triangles.erase(first, first + static_cast<std::ptrdiff_t>(range.m_Count));
    m_Triangles.insert(m_Triangles.begin() + static_cast<std::ptrdiff_t>(range.m_Start), triangles.begin(),
                       triangles.end());
    // Signed, as the new run may be shorter: 3 indices replacing 6 give -3, and later runs start 3
    // earlier. It has to be taken before m_Count is overwritten.
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(triangles.size()) - static_cast<std::ptrdiff_t>(range.m_Count);
    range.m_Count = triangles.size();
    for (std::size_t later = subMesh + 1; later < m_SubMeshes.size(); ++later) {
        m_SubMeshes[later].m_Start =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_SubMeshes[later].m_Start) + shift);
    }
    MarkModified();
    return true;
}

void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = Bounds();
    } else {
        Vector3 min = m_Vertices.front();
        Vector3 max = m_Vertices.front();
        for (const Vector3& vertex : m_Vertices) {
            min = Vector3::Min(min, vertex);
            max = Vector3::Max(max, vertex);
        }
        m_Bounds.SetMinMax(min, max);
    }
    MarkModified();
}

void Mesh::RecalculateNormals() {
    m_Normals.assign(m_Vertices.size(), Vector3::Zero());
    const auto vertexCount = static_cast<std::int32_t>(m_Vertices.size());
    for (std::size_t i = 0; i + 2 < m_Triangles.size(); i += 3) {
        const std::int32_t a = m_Triangles[i];
        const std::int32_t b = m_Triangles[i + 1];
        const std::int32_t c = m_Triangles[i + 2];
        // Triangles written straight into the array have not passed SetTriangles, so a bad index
        // skips its triangle instead of reading outside the vertices.
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            continue;
        }
        const auto ua = static_cast<std::size_t>(a);
        const auto ub = static_cast<std::size_t>(b);
        const auto uc = static_cast<std::size_t>(c);
        // Clockwise seen from the front, as the engine winds its triangles.
        Vector3 normal = Vector3::Cross(m_Vertices[ub] - m_Vertices[ua], m_Vertices[uc] - m_Vertices[ua]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles pull the shared normal further. A vertex used by no triangle keeps
        // zero.
        m_Normals[ua] += normal;
        m_Normals[ub] += normal;
        m_Normals[uc] += normal;
    }
    for (Vector3& normal : m_Normals) {
        normal = normal.Normalized();
    }
    MarkModified();
}

void Mesh::Clear() {
    m_Vertices.clear();
    m_Normals.clear();
    m_UVs.clear();
    m_Colors.clear();
    m_Triangles.clear();
    m_SubMeshes.clear();
    m_Bounds = Bounds();
    MarkModified();
}

// The object itself stays alive for its holders, who find it empty; the raised revision from Clear
// tells them it changed.
void Mesh::Destroy() {
    Clear();
    m_Destroyed = true;
}

}  // namespace zp
