// The effects gallery as a person sees it: the program runs the gallery's scene file in a window for
// a fixed number of fixed-step frames and writes the last frame; around the star burst's emitter,
// projected through the gallery's own camera, the burst's warm particle colour shows, and the dark
// background shows where no effect reaches.
#include "game/SceneFileComponents.h"
#include "platform/math/Color32.h"
#include "platform/render/Camera.h"
#include "platform/render/PngImage.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/screen/Screen.h"

#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zp {
namespace {

const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
constexpr int d_Width = 320;
constexpr int d_Height = 180;

using test::RunProgram;
using Result = test::ProgramResult;

// Where an object of the gallery lands on the screen, in pixels from the top left, through the
// gallery's camera at the window's size.
std::pair<float, float> ProjectedOnScreen(const std::string& objectName) {
    Screen::SetResolution(d_Width, d_Height);
    World world;
    const SceneFile file(d_Data / "scenes" / "EffectsGallery.scene.json", d_Data);
    SceneObject& gallery = file.BuildTemplate(world, SceneFileComponents::Get());
    const Camera* camera = nullptr;
    const SceneObject* target = nullptr;
    for (std::size_t i = 0; i < gallery.GetChildCount(); ++i) {
        SceneObject& root = gallery.GetChild(i);
        camera = camera != nullptr ? camera : root.GetComponent<Camera>();
        target = root.GetName() == objectName ? &root : target;
    }
    EXPECT_NE(camera, nullptr);
    EXPECT_NE(target, nullptr);
    if (camera == nullptr || target == nullptr) {
        return {0.0f, 0.0f};
    }
    const Vector3 viewport = camera->WorldToViewportPoint(target->GetTransform().GetPosition());
    Screen::ResetToDefaults();
    return {viewport.x * d_Width, (1.0f - viewport.y) * d_Height};
}

TEST(EffectsGalleryScreenshotTest, TheStarBurstShowsAroundItsEmitterOnTheDarkBackground) {
    const std::filesystem::path png = ::testing::TempDir() + "zp_effects_gallery.png";
    std::filesystem::remove(png);
    // Frame 24: the burst went off at a tenth of a second into the gallery's clip and its particles
    // are on their way out, well inside their shortest life.
    const Result result = RunProgram("run --window --memory-profile --size " + std::to_string(d_Width) + "x" +
                                     std::to_string(d_Height) + " --scene '" +
                                     (d_Data / "scenes" / "EffectsGallery.scene.json").string() +
                                     "' --frames 24 --fixed-step 0.0166667 --screenshot '" + png.string() + "'");
    if (result.m_ExitCode == 1 && result.m_Output.find("the window cannot be opened") != std::string::npos) {
        GTEST_SKIP() << "no window here: " << result.m_Output;
    }
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(png);
    const std::optional<PngImage> image = PngImage::Decode(bytes);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->m_Width, d_Width);
    ASSERT_EQ(image->m_Height, d_Height);
    const auto pixel = [&image](int x, int y) {
        return image->m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image->m_Width) +
                               static_cast<std::size_t>(x)];
    };
    // The burst's colour runs from gold to orange: much more red than blue, over the dark blue.
    const auto warm = [](const Color32& c) { return c.r >= 40 && c.r >= c.b + 25; };

    const auto [starX, starY] = ProjectedOnScreen("StarSpot");
    int warmNear = 0;
    const int reach = 45;  // pixels: how far the fastest particle gets by now, and a little more
    for (int y = static_cast<int>(starY) - reach; y <= static_cast<int>(starY) + reach; ++y) {
        for (int x = static_cast<int>(starX) - reach; x <= static_cast<int>(starX) + reach; ++x) {
            if (x >= 0 && y >= 0 && x < d_Width && y < d_Height && warm(pixel(x, y))) {
                ++warmNear;
            }
        }
    }
    EXPECT_GE(warmNear, 40) << "the star burst around (" << starX << ", " << starY << ")";

    // The gallery camera's background where no effect reaches: the right-hand corners and the top middle.
    const Color32 background(Color(0.02f, 0.02f, 0.06f, 1.0f));
    for (const auto& [x, y] : {std::pair{d_Width - 3, 2}, std::pair{d_Width - 3, d_Height - 3}, std::pair{d_Width / 2, 2}}) {
        const Color32 actual = pixel(x, y);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
        EXPECT_TRUE(near(actual.r, background.r) && near(actual.g, background.g) && near(actual.b, background.b))
            << "at (" << x << ", " << y << "): (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
            << ")";
    }
}

}  // namespace
}  // namespace zp
