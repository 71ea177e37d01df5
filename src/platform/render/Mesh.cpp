#include "platform/render/Mesh.h"

namespace zp {

void Mesh::Destroy() {
    m_Vertices.clear();
    m_UVs.clear();
    m_Triangles.clear();
    m_Destroyed = true;
}

}  // namespace zp
