// One value's picture on a selector: which picture mesh shows it, the mesh to swap into that
// picture mesh (below 0: none) and the texture to take from the scene's texture cache (empty:
// none). A plain record the screens and the selector's editor data hold.
#pragma once

#include <string>
#include <utility>

namespace zp {

struct MenuSelectorDisplayPictureInfo {
    int m_TextureIndex = 0;
    int m_MeshIndex = -1;
    std::string m_TextureName;

    MenuSelectorDisplayPictureInfo() = default;
    MenuSelectorDisplayPictureInfo(int textureIndex, int meshIndex, std::string textureName)
        : m_TextureIndex(textureIndex), m_MeshIndex(meshIndex), m_TextureName(std::move(textureName)) {}
};

}  // namespace zp
