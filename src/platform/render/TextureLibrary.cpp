/*
 * Keeps shared textures in one map under the name each had when registered, so a later SetName
 * does not move its entry.
 */
#include "platform/render/TextureLibrary.h"

#include <map>

namespace zp {

namespace {

// std::less<> lets Find search by string_view without building a string.
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Textures() {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
    return textures;
}

}  // namespace

void TextureLibrary::Register(std::shared_ptr<Texture2D> texture) {
    if (texture) {
        Textures()[texture->GetName()] = std::move(texture);
    }
}

std::shared_ptr<Texture2D> TextureLibrary::Find(std::string_view name) {
    auto found = Textures().find(name);
    return found == Textures().end() ? nullptr : found->second;
}

void TextureLibrary::Clear() {
    Textures().clear();
}

}  // namespace zp
