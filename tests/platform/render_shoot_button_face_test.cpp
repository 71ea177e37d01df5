// The shoot button's face shader takes the blocking balls' points, the cushion's darken line and
// the screen's size from its material; other shaders take none of them.
#include "platform/math/Matrix4x4.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/screen/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp {
namespace {

class ShootButtonFaceReaderTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(1280, 720); }
    void TearDown() override { Screen::ResetToDefaults(); }

    DrawUniforms Read(const Material& material) const {
        const DrawList::Draw draw{m_Mesh.get(), &material, 0, Matrix4x4::Identity(), 0.0f};
        return DrawUniforms::Make(Matrix4x4::Identity(), draw);
    }

    std::shared_ptr<Mesh> m_Mesh = std::make_shared<Mesh>("Quad");
};

TEST_F(ShootButtonFaceReaderTest, PointsDarkenLineAndScreenSizeReachTheParameters) {
    Material face("Face", DrawUniforms::d_ShootButtonFaceShader);
    face.SetVector("_ObjectBallPoint1", Vector4(0.7f, 0.2f, 9.0f, 9.0f));
    face.SetVector("_ObjectBallPoint3", Vector4(0.75f, 0.25f, 0.0f, 0.0f));
    face.SetFloat("_DarkenScreenYFrac", 0.18f);
    const DrawUniforms uniforms = Read(face);
    EXPECT_EQ(uniforms.m_ShaderKind, DrawUniforms::EShaderKind::eShootButtonFace);
    // Only x and y of a point are screen fractions; the rest of the vector is not passed on.
    EXPECT_EQ(uniforms.m_Params[0], Vector4(0.7f, 0.2f, 0.0f, 0.0f));
    // A point not set is all zero: not in use.
    EXPECT_EQ(uniforms.m_Params[1], Vector4());
    EXPECT_EQ(uniforms.m_Params[2], Vector4(0.75f, 0.25f, 0.0f, 0.0f));
    EXPECT_EQ(uniforms.m_Params[3], Vector4(0.18f, 1280.0f, 720.0f, 0.0f));
}

TEST_F(ShootButtonFaceReaderTest, AFaceWithoutValuesHasNoShadowsAndNoDarkenedBand) {
    const Material face("Face", DrawUniforms::d_ShootButtonFaceShader);
    const DrawUniforms uniforms = Read(face);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(uniforms.m_Params[static_cast<std::size_t>(i)], Vector4()) << i;
    }
    // The line at the screen's bottom darkens nothing.
    EXPECT_EQ(uniforms.m_Params[3].x, 0.0f);
}

TEST_F(ShootButtonFaceReaderTest, OtherShadersTakeNoneOfTheFaceValues) {
    Material plain("Plain", "Unlit");
    plain.SetVector("_ObjectBallPoint1", Vector4(0.7f, 0.2f, 0.0f, 0.0f));
    plain.SetFloat("_DarkenScreenYFrac", 0.18f);
    const DrawUniforms uniforms = Read(plain);
    EXPECT_EQ(uniforms.m_ShaderKind, DrawUniforms::EShaderKind::eStandard);
    for (const Vector4& param : uniforms.m_Params) {
        EXPECT_EQ(param, Vector4());
    }
}

}  // namespace
}  // namespace zp
