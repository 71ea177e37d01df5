#include "platform/render/DrawUniforms.h"

#include "platform/render/Material.h"

namespace zp {

DrawUniforms DrawUniforms::Make(const Matrix4x4& viewProjection, const DrawList::Draw& draw) {
    const Material& material = *draw.m_Material;
    DrawUniforms uniforms;
    uniforms.m_Mvp = viewProjection * draw.m_LocalToWorld;
    uniforms.m_Color = material.m_Color;
    // A material without "_MainTex" may name its colour map "_Diffuse" (the cue's textures do).
    const char* mainName = Material::d_MainTex;
    uniforms.m_MainTexture = material.GetTexture(mainName);
    if (!uniforms.m_MainTexture && material.HasProperty(d_DiffuseTex)) {
        mainName = d_DiffuseTex;
        uniforms.m_MainTexture = material.GetTexture(mainName);
    }
    const Vector2 offset = material.GetTextureOffset(mainName);
    const Vector2 scale = material.GetTextureScale(mainName);
    uniforms.m_TexTransform = Vector4(offset.x, offset.y, scale.x, scale.y);
    uniforms.m_Lit = material.GetShaderName() == "Lit";
    uniforms.m_Blended = DrawList::IsBlended(material);
    if (auto fill = material.m_Floats.find("_FillFrac"); fill != material.m_Floats.end()) {
        uniforms.m_FillFrac = fill->second;
    }
    for (const char* name : {"_FadeFrac", "_Fade"}) {
        if (auto fade = material.m_Floats.find(name); fade != material.m_Floats.end()) {
            uniforms.m_Fade *= fade->second;
        }
    }
    return uniforms;
}

}  // namespace zp
