// A material asset: a name, the shader it is drawn with, a colour and named textures, floats,
// integers, colours and vectors (the values a shader reads, such as "_FillFrac", "_FadeFrac" or a
// tile index). Textures
// are named (looked up in the TextureLibrary when drawn) or held directly; each texture property
// has an offset and a scale of its coordinates. Shared by reference (std::shared_ptr); a widget
// that changes colours or alpha takes a private copy from a material pool. Destroy empties it for
// every holder. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture2D.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zp {

class Material {
public:
    static constexpr const char* d_MainTex = "_MainTex";
    static constexpr const char* d_ColorProperty = "_Color";
    // Draw order buckets: opaque first, then blended from back to front.
    static constexpr int d_RenderQueueOpaque = 2000;
    static constexpr int d_RenderQueueTransparent = 3000;

    Material() = default;
    Material(std::string name, std::string shaderName)
        : m_Name(std::move(name)), m_ShaderName(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& GetShaderName() const { return m_ShaderName; }
    void SetShaderName(std::string shaderName) { m_ShaderName = std::move(shaderName); }

    Color m_Color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Texture names by property ("_MainTex" is the main texture).
    std::map<std::string, std::string> m_Textures;
    std::map<std::string, float> m_Floats;
    std::map<std::string, int> m_Ints;
    std::map<std::string, Vector4> m_Vectors;
    std::map<std::string, Color> m_Colors;
    // Textures held directly, by property; they win over a name in m_Textures.
    std::map<std::string, std::shared_ptr<Texture2D>> m_TextureAssets;
    std::map<std::string, Vector2> m_TextureOffsets;
    std::map<std::string, Vector2> m_TextureScales;
    int m_RenderQueue = d_RenderQueueOpaque;

    // Missing values read as 0, 0, clear black, the zero vector, offset 0 and scale 1.
    bool HasProperty(std::string_view name) const;
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { m_Floats[name] = value; }
    int GetInt(const std::string& name) const;
    void SetInt(const std::string& name, int value) { m_Ints[name] = value; }
    // "_Color" is the material's own colour.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& colour);
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value) { m_Vectors[name] = value; }

    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture);
    // The texture held, else the one registered under the property's texture name, else null.
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, const Vector2& offset) { m_TextureOffsets[name] = offset; }
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, const Vector2& scale) { m_TextureScales[name] = scale; }

    // An independent copy with the same name and properties.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    void Destroy();
    bool IsDestroyed() const { return m_Destroyed; }

private:
    std::string m_Name;
    std::string m_ShaderName;
    bool m_Destroyed = false;
};

}  // namespace zp
