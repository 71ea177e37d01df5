/*
 * Builds each rank's medal as a flat star, a fan of triangles around a centre vertex. Get makes
 * the list on its first call and returns that same list afterwards, so callers share the meshes.
 */
#include "frontend_screens/panel/RankMedalMeshes.h"

#include "frontend_screens/panel/FEPlayerNameBar.h"
#include "platform/render/Mesh.h"

#include <cmath>
#include <numbers>
#include <string>

namespace zp {

namespace {

std::shared_ptr<Mesh> MakeStar(int rank) {
    auto mesh = std::make_shared<Mesh>("RankMedal" + std::to_string(rank));
    const int points = rank + 2;
    // Tips and notches alternate, so rank 1 has 3 points, 6 corners, 7 vertices with the centre
    // and 6 triangles.
    const int corners = points * 2;
    const auto addVertex = [&mesh](float x, float y) {
        mesh->m_Vertices.push_back({x, y, 0.0f});
        mesh->m_Normals.push_back({0.0f, 0.0f, -1.0f});
        // Shifts positions from -0.5 to 0.5 into texture coordinates from 0 to 1.
        mesh->m_UVs.push_back({x + 0.5f, y + 0.5f});
    };
    addVertex(0.0f, 0.0f);
    for (int i = 0; i < corners; ++i) {
        // Clockwise from the top, as the quad's corners run, so the star faces the same way.
        const double angle = std::numbers::pi / 2.0 - 2.0 * std::numbers::pi * i / corners;
        const float radius = i % 2 == 0 ? RankMedalMeshes::d_OuterRadius : RankMedalMeshes::d_InnerRadius;
        addVertex(radius * static_cast<float>(std::cos(angle)), radius * static_cast<float>(std::sin(angle)));
    }
    for (int i = 0; i < corners; ++i) {
        // The remainder closes the fan: for rank 1 the last triangle, i = 5, is {0, 6, 1}.
        mesh->m_Triangles.insert(mesh->m_Triangles.end(), {0, 1 + i, 1 + (i + 1) % corners});
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

const std::vector<std::shared_ptr<Mesh>>& RankMedalMeshes::Get() {
    static const std::vector<std::shared_ptr<Mesh>> meshes = [] {
        std::vector<std::shared_ptr<Mesh>> made;
        for (int rank = 1; rank <= FEPlayerNameBar::d_NumRanks; ++rank) {
            made.push_back(MakeStar(rank));
        }
        return made;
    }();
    return meshes;
}

}  // namespace zp
