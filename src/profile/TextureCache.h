// Textures from resources, preloads and the asset server (Engine::ms_TextureCacheEngine, made by
// the root object; each scene may carry its own in a TextureCacheComponent). Built so far: the
// empty cache, which is ready and holds nothing; the texture-cache issue completes Init, the
// preloads, the downloads and the atlases.
#pragma once

namespace zp {

class TextureCache {
public:
    TextureCache() = default;

    bool IsCacheReady() const { return true; }
};

}  // namespace zp
