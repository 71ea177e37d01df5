// The meshes a scene file names by name: "Quad" (1 x 1 in the x-y plane, facing -z, the way the
// cameras look), "Quad2" (the same, 2 x 2: a scroll bar's thumb and track span -1 to 1) and "Cube"
// (1 x 1 x 1). One shared instance of each for the whole run.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace zp {

class Mesh;

class BuiltInMeshes {
public:
    // The mesh of that name, or null.
    static std::shared_ptr<Mesh> Find(std::string_view name);
    static std::vector<std::string_view> GetNames();
};

}  // namespace zp
