/*
 * Initialises the component's own cache on waking, from its scene data and the game's lower-case
 * name.
 */
#include "profile/textures/TextureCacheComponent.h"

#include "app/globals/GlobalsGame.h"

namespace zp {

void TextureCacheComponent::Awake() {
    m_TextureCache.Init(m_UniqueCacheID, std::string(GlobalsGame::d_GameNameLowerCase), m_PreloadResourceDirs,
                        m_PreloadTextures);
}

}  // namespace zp
