// What a component offers the draw list when it draws camera-facing quads of its own (the live
// particles of a particle system): the quads in world space with their colours, the material they
// are drawn with (none: a plain blended one) and the fade value that material's "_Fade" gets. The
// draw list turns them into one draw per source and camera. Implemented by components; read on the
// main thread while the draw list is built.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace zp {

class Material;

class BillboardSource {
public:
    struct Billboard {
        Vector3 m_Center;
        float m_Size = 0.0f;  // the side of the square, in world units
        Color m_Color;
    };

    virtual ~BillboardSource() = default;

    // Whether it draws this frame (enabled, on an active object) and on which layer.
    virtual bool IsBillboardDrawn() const = 0;
    virtual int GetBillboardLayer() const = 0;
    virtual void GetBillboards(std::vector<Billboard>& out) const = 0;
    virtual const Material* GetBillboardMaterial() const = 0;
    virtual float GetBillboardFade() const = 0;
};

}  // namespace zp
