// One picture a menu screen fetches from the asset server before it turns its widgets on: the
// name asked for (after the turn-on's "DLCTexurePrefix") and the texture it replaces, which stays
// when the download does not come. Scene data of MenuScreen, copied freely.
#pragma once

#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace zp {

struct TextureToLoad {
    std::string textureName;
    std::shared_ptr<Texture> textureToLoadInto;
};

}  // namespace zp
