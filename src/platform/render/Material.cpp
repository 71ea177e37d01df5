/*
 * Stores a material's values in one map per type, keyed by property name, with defaults for
 * missing entries. A directly held texture is recorded under its name as well, and GetTexture
 * compares the two to notice a name written later.
 */
#include "platform/render/Material.h"

#include "platform/render/TextureLibrary.h"

namespace zp {

namespace {

template <class Map, class Value>
Value Lookup(const Map& map, const std::string& name, Value missing) {
    auto found = map.find(name);
    return found == map.end() ? missing : found->second;
}

}  // namespace

bool Material::HasProperty(std::string_view name) const {
    const std::string key(name);
    // "_Color" counts as present in every material, since it is a member and not a map entry; a
    // texture offset or scale alone does not count.
    return key == d_ColorProperty || m_Floats.contains(key) || m_Ints.contains(key) || m_Colors.contains(key) ||
           m_Vectors.contains(key) || m_Textures.contains(key) || m_TextureAssets.contains(key);
}

float Material::GetFloat(const std::string& name) const {
    return Lookup(m_Floats, name, 0.0f);
}

int Material::GetInt(const std::string& name) const {
    return Lookup(m_Ints, name, 0);
}

Color Material::GetColor(const std::string& name) const {
    if (name == d_ColorProperty) {
        return m_Color;
    }
    return Lookup(m_Colors, name, Color::Clear());
}

void Material::SetColor(const std::string& name, const Color& colour) {
    if (name == d_ColorProperty) {
        m_Color = colour;
    } else {
        m_Colors[name] = colour;
    }
}

Vector4 Material::GetVector(const std::string& name) const {
    return Lookup(m_Vectors, name, Vector4());
}

// Writes or erases both maps together, so a held texture's name matches until someone changes
// m_Textures directly. Null removes the property but leaves its offset and scale.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
    if (texture) {
        m_Textures[name] = texture->GetName();
        m_TextureAssets[name] = std::move(texture);
    } else {
        m_Textures.erase(name);
        m_TextureAssets.erase(name);
    }
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& name) const {
    if (auto held = m_TextureAssets.find(name); held != m_TextureAssets.end()) {
        // A name written over the held texture's (as a widget swapping "_MainTex" does) wins.
        auto named = m_Textures.find(name);
        if (named == m_Textures.end() || named->second == held->second->GetName()) {
            return held->second;
        }
    }
    // Reached when nothing is held or the name differs: holding "A" while m_Textures says "B"
    // looks up "B" in the library.
    auto named = m_Textures.find(name);
    return named == m_Textures.end() ? nullptr : TextureLibrary::Find(named->second);
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    return Lookup(m_TextureOffsets, name, Vector2(0.0f, 0.0f));
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    return Lookup(m_TextureScales, name, Vector2(1.0f, 1.0f));
}

// Clearing m_TextureAssets gives up this material's share of its textures. The object itself lives
// on for its holders, who can ask IsDestroyed.
void Material::Destroy() {
    m_Textures.clear();
    m_Floats.clear();
    m_Vectors.clear();
    m_Colors.clear();
    m_TextureAssets.clear();
    m_TextureOffsets.clear();
    m_TextureScales.clear();
    m_Destroyed = true;
}

}  // namespace zp
