// The textures known by name: what a material that names a texture ("_MainTex" = "Ball_5") draws
// with. Code-made content and loaders register here; a name nobody registered draws untextured.
// Process-wide, main thread.
#pragma once

#include "platform/render/Texture2D.h"

#include <memory>
#include <string>
#include <string_view>

namespace zp {

class TextureLibrary {
public:
    // Replaces a texture registered under the same name.
    static void Register(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Texture2D> Find(std::string_view name);
    static void Clear();
};

}  // namespace zp
