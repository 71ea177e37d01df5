// The "BGCrossFade" shader's values as a draw hands them over: the first picture ("_BG1Tex") as
// the main texture, the second ("_BG2Tex") as the second texture, the cross-fade and brightness
// in the first parameter; without them nothing is drawn from a stale value, and other shaders do
// not read them.
#include "platform/math/Matrix4x4.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp {
namespace {

DrawUniforms Read(const Material& material) {
    static const Mesh quad("Quad");
    const DrawList::Draw draw{&quad, &material, 0, Matrix4x4::Identity(), 0.0f};
    return DrawUniforms::Make(Matrix4x4::Identity(), draw);
}

TEST(DrawUniformsCrossFade, ThePicturesFractionAndBrightnessReachTheShader) {
    auto first = std::make_shared<Texture2D>("BackgroundWarm", 2, 2);
    auto second = std::make_shared<Texture2D>("BackgroundCool", 2, 2);
    Material material("Background", DrawUniforms::d_CrossFadeShader);
    material.SetTexture("_BG1Tex", first);
    material.SetTexture("_BG2Tex", second);
    material.SetFloat("_BG1To2CrossFade", 0.25f);
    material.SetFloat("_Brighten", 0.5f);
    material.SetTextureOffset(Material::d_MainTex, {0.1f, 0.2f});

    const DrawUniforms uniforms = Read(material);
    EXPECT_EQ(uniforms.m_ShaderKind, DrawUniforms::EShaderKind::eCrossFade);
    EXPECT_EQ(uniforms.m_MainTexture, first);
    EXPECT_EQ(uniforms.m_SecondTexture, second);
    EXPECT_EQ(uniforms.m_Params[0], Vector4(0.25f, 0.5f, 0.0f, 0.0f));
    EXPECT_EQ(uniforms.m_TexTransform, Vector4(0.1f, 0.2f, 1.0f, 1.0f)) << "both pictures pan with the main offset";
}

TEST(DrawUniformsCrossFade, MissingValuesReadAsNoPictureAndNoFade) {
    Material material("Background", DrawUniforms::d_CrossFadeShader);
    // A main texture of its own is not the first picture: only "_BG1Tex" is.
    material.SetTexture(Material::d_MainTex, std::make_shared<Texture2D>("Other", 1, 1));
    const DrawUniforms uniforms = Read(material);
    EXPECT_EQ(uniforms.m_MainTexture, nullptr);
    EXPECT_EQ(uniforms.m_SecondTexture, nullptr);
    EXPECT_EQ(uniforms.m_Params[0], Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(DrawUniformsCrossFade, TheStandardShaderIgnoresTheCrossFadeValues) {
    auto first = std::make_shared<Texture2D>("BackgroundWarm", 1, 1);
    Material material("Plain", "Unlit");
    material.SetTexture("_BG1Tex", first);
    material.SetTexture("_BG2Tex", first);
    material.SetFloat("_BG1To2CrossFade", 1.0f);
    const DrawUniforms uniforms = Read(material);
    EXPECT_EQ(uniforms.m_ShaderKind, DrawUniforms::EShaderKind::eStandard);
    EXPECT_EQ(uniforms.m_MainTexture, nullptr);
    EXPECT_EQ(uniforms.m_SecondTexture, nullptr);
    EXPECT_EQ(uniforms.m_Params[0], Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace zp
