#include "platform/render/Material.h"

namespace zp {

void Material::Destroy() {
    m_Textures.clear();
    m_Floats.clear();
    m_Vectors.clear();
    m_Destroyed = true;
}

}  // namespace zp
