// Meshes made by code where a venue would ship modelled ones: boxes, flat quads and discs, UV
// spheres (u around the equator from +x towards +z, v from the south pole up, so a texture made
// for them can say which texel faces a direction) and tapered cylinders. Stateless.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace zp {

class ProceduralMesh {
public:
    // A box of the given size about its centre, each face with its own normal.
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    // A horizontal rectangle facing up, size.x across and size.y deep, centred on the origin.
    static std::shared_ptr<Mesh> FlatQuad(const Vector2& size);
    // A horizontal disc facing up; the centre vertex has UV (0.5, 0.5).
    static std::shared_ptr<Mesh> FlatDisc(float radius, int segments);
    static std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments);
    // Along +z from 0 to length, radius r0 at 0 and r1 at length, closed at both ends.
    static std::shared_ptr<Mesh> Cylinder(float r0, float r1, float length, int segments);

    // The sphere's texture coordinates of a direction from its centre.
    static Vector2 SphereUV(const Vector3& direction);
};

}  // namespace zp
