/*
 * Builds meshes by appending vertices, normals and UVs straight into a new Mesh while the triangle
 * indices gather in a separate list, which Finish hands over at the end. The box and the flat quad
 * are put together from AddQuad; the disc, sphere and cylinder work out their own vertices with
 * sines and cosines and raise too low a segment count to 3. SphereUV runs the sphere's layout
 * backwards, from a direction to texture coordinates, so the two must change together.
 */
#include "presentation/content/ProceduralMesh.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// Takes the corners in order round the face, so that (b - a) x (c - a) points along normal; the
// other way round, the winding would contradict the normal. The four vertices belong to this quad
// alone, which keeps the edges between a box's faces hard.
void AddQuad(Mesh& mesh, std::vector<std::int32_t>& triangles, const Vector3& a, const Vector3& b,
             const Vector3& c, const Vector3& d, const Vector3& normal) {
    // Read before the insert, so that the indices start at this quad's own a: the second face of a
    // box gets 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<std::int32_t>(mesh.m_Vertices.size());
    mesh.m_Vertices.insert(mesh.m_Vertices.end(), {a, b, c, d});
    mesh.m_Normals.insert(mesh.m_Normals.end(), 4, normal);
    mesh.m_UVs.insert(mesh.m_UVs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Comes last in every builder, because the indices and the bounds both depend on the finished
// vertex list.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const std::vector<std::int32_t>& triangles) {
    mesh->SetTriangles(triangles, 0);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> ProceduralMesh::Box(const Vector3& size) {
    auto mesh = std::make_shared<Mesh>("Box");
    std::vector<std::int32_t> triangles;
    const Vector3 h = size * 0.5f;
    // +y, -y, +x, -x, +z, -z faces.
    AddQuad(*mesh, triangles, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z},
            {0, 1, 0});
    AddQuad(*mesh, triangles, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
            {0, -1, 0});
    AddQuad(*mesh, triangles, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z},
            {1, 0, 0});
    AddQuad(*mesh, triangles, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z},
            {-1, 0, 0});
    AddQuad(*mesh, triangles, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z},
            {0, 0, 1});
    AddQuad(*mesh, triangles, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z},
            {0, 0, -1});
    return Finish(mesh, triangles);
}

std::shared_ptr<Mesh> ProceduralMesh::FlatQuad(const Vector2& size) {
    auto mesh = std::make_shared<Mesh>("FlatQuad");
    std::vector<std::int32_t> triangles;
    const float x = size.x * 0.5f;
    const float z = size.y * 0.5f;
    AddQuad(*mesh, triangles, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0});
    return Finish(mesh, triangles);
}

std::shared_ptr<Mesh> ProceduralMesh::FlatDisc(float radius, int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>("FlatDisc");
    std::vector<std::int32_t> triangles;
    mesh->m_Vertices.push_back(Vector3::Zero());
    mesh->m_UVs.emplace_back(0.5f, 0.5f);
    for (int i = 0; i < segments; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        mesh->m_Vertices.emplace_back(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
        mesh->m_UVs.emplace_back(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
        // The modulo closes the fan: with 4 segments the last triangle is 0, 1, 4. Naming the next
        // rim vertex before the current one makes the disc face up.
        triangles.insert(triangles.end(), {0, 1 + (i + 1) % segments, 1 + i});
    }
    mesh->m_Normals.assign(mesh->m_Vertices.size(), Vector3(0, 1, 0));
    return Finish(mesh, triangles);
}

Vector2 ProceduralMesh::SphereUV(const Vector3& direction) {
    const Vector3 d = direction.Normalized();
    // atan2 gives -0.5 to 0.5 of a turn, so the negative half is moved up by one: (0, 0, -1) gives
    // -0.25 and ends as 0.75.
    float u = std::atan2(d.z, d.x) / (2.0f * Mathf::PI);
    if (u < 0.0f) {
        u += 1.0f;
    }
    // Rounding can leave a unit vector's y a hair beyond 1, where asin would return NaN.
    const float v = std::asin(std::clamp(d.y, -1.0f, 1.0f)) / Mathf::PI + 0.5f;
    return {u, v};
}

std::shared_ptr<Mesh> ProceduralMesh::Sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>("Sphere");
    std::vector<std::int32_t> triangles;
    for (int ring = 0; ring <= rings; ++ring) {
        const float v = static_cast<float>(ring) / static_cast<float>(rings);
        const float latitude = (v - 0.5f) * Mathf::PI;
        // Goes one past the last segment, so the seam's vertices exist twice, with u 0 and u 1. If
        // they were shared, the last strip would run the whole texture backwards.
        for (int segment = 0; segment <= segments; ++segment) {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            const float longitude = u * 2.0f * Mathf::PI;
            const Vector3 n(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                            std::cos(latitude) * std::sin(longitude));
            mesh->m_Vertices.push_back(n * radius);
            mesh->m_Normals.push_back(n);
            mesh->m_UVs.emplace_back(u, v);
        }
    }
    const int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const int a = ring * row + segment;
            const int b = a + row;
            // At a pole the row's vertices coincide, so one of the cell's two triangles has no
            // area there.
            triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    return Finish(mesh, triangles);
}

std::shared_ptr<Mesh> ProceduralMesh::Cylinder(float r0, float r1, float length, int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>("Cylinder");
    std::vector<std::int32_t> triangles;
    // Vertices come in pairs, 2i at z = 0 and 2i + 1 at z = length, and the first pair is repeated
    // at the end for u = 1.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float angle = u * 2.0f * Mathf::PI;
        const Vector3 n(std::cos(angle), std::sin(angle), 0.0f);
        mesh->m_Vertices.push_back(Vector3(n.x * r0, n.y * r0, 0.0f));
        mesh->m_Vertices.push_back(Vector3(n.x * r1, n.y * r1, length));
        mesh->m_Normals.insert(mesh->m_Normals.end(), 2, n);
        mesh->m_UVs.insert(mesh->m_UVs.end(), {{u, 0.0f}, {u, 1.0f}});
    }
    for (int i = 0; i < segments; ++i) {
        const int a = 2 * i;
        triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    // The two ends, fanned from their first rim vertex.
    for (int i = 1; i + 1 < segments; ++i) {
        // Even indices are the rim at 0, odd ones the rim at length; 3 segments give the single
        // triangles 0, 4, 2 and 1, 3, 5.
        triangles.insert(triangles.end(), {0, 2 * (i + 1), 2 * i});
        triangles.insert(triangles.end(), {1, 2 * i + 1, 2 * (i + 1) + 1});
    }
    return Finish(mesh, triangles);
}

}  // namespace zp
