// The values one draw hands its shader, worked out from the pass and the material: the
// model-view-projection matrix, the colour, the main texture ("_MainTex", else "_Diffuse") with its offset and scale, whether
// the shader is lit, the fill fraction ("_FillFrac": fragments past it along u are dropped) and
// the alpha fade ("_FadeFrac" and "_Fade" multiplied), and for the few shaders beyond the standard
// one (picked by the material's shader name) their own values. The GL backend sends exactly these; kept
// apart from GL so their cost and meaning can be measured and tested headless. A value type.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/DrawList.h"

#include <array>
#include <memory>
#include <string_view>

namespace zp {

class Texture2D;

struct DrawUniforms {
    // The shaders beyond the standard one, by the material's shader name; each reads its own
    // material values into m_Params and m_SecondTexture (DrawUniforms.cpp).
    enum class EShaderKind : int {
        eStandard = 0,
        // "ShootButtonFace": the cue ball's face on the shoot button, with blocking-ball shadows.
        eShootButtonFace = 1,
        // "HelpSpotlight": the help overlay's darkening with a round hole.
        eHelpSpotlight = 2,
        // "BGCrossFade": a menu background fading between two textures.
        eCrossFade = 3,
    };
    static constexpr const char* d_ShootButtonFaceShader = "ShootButtonFace";
    static constexpr const char* d_HelpSpotlightShader = "HelpSpotlight";
    static constexpr const char* d_CrossFadeShader = "BGCrossFade";
    static constexpr std::size_t d_NumParams = 4;

    // The colour map under another name, drawn where a material has no "_MainTex".
    static constexpr const char* d_DiffuseTex = "_Diffuse";
    // A fill fraction past any u: nothing is dropped.
    static constexpr float d_NoFill = 2.0f;

    Matrix4x4 m_Mvp;
    Color m_Color;
    std::shared_ptr<Texture2D> m_MainTexture;
    Vector4 m_TexTransform{0.0f, 0.0f, 1.0f, 1.0f};  // offset x, y; scale x, y
    bool m_Lit = false;
    bool m_Blended = false;
    float m_FillFrac = d_NoFill;
    float m_Fade = 1.0f;
    EShaderKind m_ShaderKind = EShaderKind::eStandard;
    std::array<Vector4, d_NumParams> m_Params{};
    std::shared_ptr<Texture2D> m_SecondTexture;

    static EShaderKind ShaderKindFromName(std::string_view shaderName);

    static DrawUniforms Make(const Matrix4x4& viewProjection, const DrawList::Draw& draw);
};

}  // namespace zp
