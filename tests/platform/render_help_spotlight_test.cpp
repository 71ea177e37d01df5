// The help spotlight's darkener hands its shader the hole's centre, its size and the screen's
// aspect, read from the material the overlay writes each frame; a material of another shader
// carries none of them.
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp {
namespace {

// Builds the uniforms of a single draw and checks which named material values land in which
// parameter slot. UniformsOf uses identity matrices and an empty static mesh, so the result varies
// only with the material, which the draw merely points to. The shader name given to the material
// decides whether the values are read at all.
DrawUniforms UniformsOf(const Material& material) {
    static const Mesh mesh("Quad");
    const DrawList::Draw draw{&mesh, &material, 0, Matrix4x4::Identity(), 0.0f};
    return DrawUniforms::Make(Matrix4x4::Identity(), draw);
}

TEST(HelpSpotlightUniforms, TheHolesValuesReachTheShader) {
    Material darkener("Darkener", DrawUniforms::d_HelpSpotlightShader);
    // Taken before any property is set, so it shows the defaults: size 0 and aspect 1 in the
    // second slot.
    const DrawUniforms unset = UniformsOf(darkener);
    EXPECT_EQ(unset.m_ShaderKind, DrawUniforms::EShaderKind::eHelpSpotlight);
    EXPECT_EQ(unset.m_Params[0], Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(unset.m_Params[1], Vector4(0.0f, 1.0f, 0.0f, 0.0f)) << "no hole, and a square screen until told";

    darkener.SetVector("_HelpRingPos", Vector4(0.7f, 0.4f, 0.0f, 0.0f));
    darkener.SetFloat("_HelpRingSize", 0.32f);
    darkener.SetFloat("_AspectRatio", 4.0f / 3.0f);
    const DrawUniforms set = UniformsOf(darkener);
    EXPECT_EQ(set.m_Params[0], Vector4(0.7f, 0.4f, 0.0f, 0.0f));
    EXPECT_EQ(set.m_Params[1], Vector4(0.32f, 4.0f / 3.0f, 0.0f, 0.0f));
    EXPECT_EQ(set.m_Params[2], Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(set.m_SecondTexture, nullptr);
}

TEST(HelpSpotlightUniforms, AnotherShaderCarriesNoHole) {
    Material plain("Plain", "Unlit");
    // The same names are set under another shader. Even the default aspect of 1 stays out, so the
    // second slot is all zero.
    plain.SetVector("_HelpRingPos", Vector4(0.7f, 0.4f, 0.0f, 0.0f));
    plain.SetFloat("_HelpRingSize", 0.32f);
    const DrawUniforms uniforms = UniformsOf(plain);
    EXPECT_EQ(uniforms.m_ShaderKind, DrawUniforms::EShaderKind::eStandard);
    EXPECT_EQ(uniforms.m_Params[0], Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(uniforms.m_Params[1], Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace zp
