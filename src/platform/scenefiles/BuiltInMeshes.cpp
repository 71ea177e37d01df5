/*
 * Builds three small meshes out of four-cornered faces and hands out one shared instance of each
 * by name. The Make functions pass their corners through AddFace and finish with
 * RecalculateBounds; Find keeps the results in function statics. Callers share the instance, so a
 * change to a returned mesh shows wherever it is used.
 */
#include "platform/scenefiles/BuiltInMeshes.h"

#include "platform/render/Mesh.h"

namespace zp {

namespace {

// Each face gets four vertices of its own, so faces that meet at an edge keep separate normals and
// UVs. Give the corners in ring order with (b - a) x (c - a) along normal, or the triangles wind
// against it.
void AddFace(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Vector3& normal) {
    // Taken before the corners are added, since indices count from the vertices already there: the
    // cube's second face starts at 4 and adds 4, 5, 6, 4, 6, 7.
    const auto start = static_cast<std::int32_t>(mesh.m_Vertices.size());
    for (const Vector3& corner : {a, b, c, d}) {
        mesh.m_Vertices.push_back(corner);
        mesh.m_Normals.push_back(normal);
    }
    mesh.m_UVs.insert(mesh.m_UVs.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    mesh.m_Triangles.insert(mesh.m_Triangles.end(),
                            {start, start + 1, start + 2, start, start + 2, start + 3});
}

std::shared_ptr<Mesh> MakeQuad() {
    auto mesh = std::make_shared<Mesh>("Quad");
    AddFace(*mesh, {-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f},
            {0.0f, 0.0f, -1.0f});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>("Cube");
    const float h = 0.5f;
    AddFace(*mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    AddFace(*mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddFace(*mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddFace(*mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddFace(*mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddFace(*mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    mesh->RecalculateBounds();
    return mesh;
}

// The light lines of the aiming aids start at their object and grow along its z axis by scale.
std::shared_ptr<Mesh> MakeAimLine() {
    auto mesh = std::make_shared<Mesh>("AimLine");
    const float h = 0.5f;
    const float length = BuiltInMeshes::d_AimLineLength;
    AddFace(*mesh, {-h, 0.0f, 0.0f}, {-h, 0.0f, length}, {h, 0.0f, length}, {h, 0.0f, 0.0f}, {0, 1, 0});
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> BuiltInMeshes::Find(std::string_view name) {
    static const std::shared_ptr<Mesh> quad = MakeQuad();
    static const std::shared_ptr<Mesh> cube = MakeCube();
    if (name == "Quad") {
        return quad;
    }
    if (name == "Cube") {
        return cube;
    }
    if (name == "AimLine") {
        // Made on the first request for it, while the other two are made on the first call for any
        // name.
        static const std::shared_ptr<Mesh> aimLine = MakeAimLine();
        return aimLine;
    }
    return nullptr;
}

// Keep in step with Find: the MeshRenderer loader prints these names when a lookup fails.
std::vector<std::string_view> BuiltInMeshes::GetNames() {
    return {"Quad", "Cube", "AimLine"};
}

}  // namespace zp
