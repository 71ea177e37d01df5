// A material asset: a name, the shader it is drawn with, a colour and named textures, floats and
// vectors. Shared by reference (std::shared_ptr); a widget that changes colours or alpha takes a
// private copy from a material pool. Destroy empties it for every holder. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

#include <map>
#include <memory>
#include <string>

namespace zp {

class Material {
public:
    Material() = default;
    Material(std::string name, std::string shaderName)
        : m_Name(std::move(name)), m_ShaderName(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& GetShaderName() const { return m_ShaderName; }

    Color m_Color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Texture names by property ("_MainTex" is the main texture).
    std::map<std::string, std::string> m_Textures;
    std::map<std::string, float> m_Floats;
    std::map<std::string, Vector4> m_Vectors;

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
