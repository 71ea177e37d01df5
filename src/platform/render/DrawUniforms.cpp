#include "platform/render/DrawUniforms.h"

#include "platform/render/Material.h"
#include "platform/screen/Screen.h"

namespace zp {

namespace {

// One reader per shader kind: the material values that kind's shader takes.

// The blocking balls' points and the cushion's darken line are screen fractions, so the shader
// also needs the screen's size in pixels to turn its fragment position into one.
void ReadShootButtonFace(const Material& material, DrawUniforms& uniforms) {
    static constexpr const char* d_PointNames[3] = {"_ObjectBallPoint1", "_ObjectBallPoint2",
                                                    "_ObjectBallPoint3"};
    for (std::size_t i = 0; i < 3; ++i) {
        const Vector4 point = material.GetVector(d_PointNames[i]);
        uniforms.m_Params[i] = Vector4(point.x, point.y, 0.0f, 0.0f);
    }
    uniforms.m_Params[3] = Vector4(material.GetFloat("_DarkenScreenYFrac"), static_cast<float>(Screen::GetWidth()),
                                   static_cast<float>(Screen::GetHeight()), 0.0f);
}


// The help overlay's darkener: params 0 the hole's centre in screen fractions ("_HelpRingPos", x
// measured in screen heights from the middle), params 1 x its size ("_HelpRingSize", the hole's
// diameter in screen heights) and y the screen's aspect ("_AspectRatio", 1 when unset).
void ReadHelpSpotlight(const Material& material, DrawUniforms& uniforms) {
    uniforms.m_Params[0] = material.GetVector("_HelpRingPos");
    const float aspect = material.HasProperty("_AspectRatio") ? material.GetFloat("_AspectRatio") : 1.0f;
    uniforms.m_Params[1] = Vector4(material.GetFloat("_HelpRingSize"), aspect, 0.0f, 0.0f);
}


void ReadCrossFade(const Material& material, DrawUniforms& uniforms) {
    (void)material;
    (void)uniforms;
}

}  // namespace

DrawUniforms::EShaderKind DrawUniforms::ShaderKindFromName(std::string_view shaderName) {
    if (shaderName == d_ShootButtonFaceShader) {
        return EShaderKind::eShootButtonFace;
    }
    if (shaderName == d_HelpSpotlightShader) {
        return EShaderKind::eHelpSpotlight;
    }
    if (shaderName == d_CrossFadeShader) {
        return EShaderKind::eCrossFade;
    }
    return EShaderKind::eStandard;
}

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
    uniforms.m_ShaderKind = ShaderKindFromName(material.GetShaderName());
    switch (uniforms.m_ShaderKind) {
        case EShaderKind::eShootButtonFace:
            ReadShootButtonFace(material, uniforms);
            break;
        case EShaderKind::eHelpSpotlight:
            ReadHelpSpotlight(material, uniforms);
            break;
        case EShaderKind::eCrossFade:
            ReadCrossFade(material, uniforms);
            break;
        case EShaderKind::eStandard:
            break;
    }
    return uniforms;
}

}  // namespace zp
