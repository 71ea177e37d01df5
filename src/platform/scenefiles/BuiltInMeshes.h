// The meshes a scene file names by name: "Quad" (1 x 1 in the x-y plane, facing -z, the way the
// cameras look), "Cube" (1 x 1 x 1) and "AimLine" (a strip 1 wide in x lying in the x-z plane,
// facing up, from z = 0 to z = 0.0075: a light line whose length is its z scale). One shared
// instance of each for the whole run.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace zp {

class Mesh;

class BuiltInMeshes {
public:
    static constexpr float d_AimLineLength = 0.0075f;

    // The mesh of that name, or null.
    static std::shared_ptr<Mesh> Find(std::string_view name);
    static std::vector<std::string_view> GetNames();
};

}  // namespace zp
