// One banner picture of a pop-up or a menu box: a texture of the scene's texture cache by name,
// "UseMeshIndex:" and a mesh index, or no name (clears the banner). Plain data, copied freely;
// the pop-up request form and the front end hold arrays of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zp {

class BannerSetTextureInfo {
public:
    BannerSetTextureInfo() = default;
    explicit BannerSetTextureInfo(
        std::optional<std::string> textureName, int materialIndex = 0,
        std::optional<std::vector<int>> turnOnParticleTriggerInfoIndexToAdd = std::nullopt)
        : m_TextureName(std::move(textureName)),
          m_MaterialIndex(materialIndex),
          m_TurnOnParticleTriggerInfoIndexToAdd(std::move(turnOnParticleTriggerInfoIndexToAdd)) {}

    std::optional<std::string> m_TextureName;
    int m_MaterialIndex = 0;
    std::optional<std::vector<int>> m_TurnOnParticleTriggerInfoIndexToAdd;
};

}  // namespace zp
