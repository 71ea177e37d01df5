// The program's own screenshot of the pop-up gallery (`zanthpool run --window --scene ...
// --screenshot`): the first request's shipped box stands where its template puts it, over the
// dimmed gallery: its face in its colour, its text in white on it, its OK button in its colour, and
// the gallery around it dimmed by the darkener (colours checked with a tolerance).
#include "program_run.h"
#include "window_fixture.h"

#include "platform/render/PngImage.h"
#include "ui/popups/MessagePopUp.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace zp {
namespace {

using Json = nlohmann::json;

constexpr int d_Width = 640;
constexpr int d_Height = 360;

const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

const Json& Child(const Json& object, const std::string& name) {
    for (const Json& child : object.at("children")) {
        if (child.at("name") == name) {
            return child;
        }
    }
    throw std::runtime_error("no child " + name);
}

Color32 ToColour32(const Json& rgba) {
    auto c = [&rgba](int i) { return static_cast<std::uint8_t>(rgba.at(i).get<double>() * 255.0 + 0.5); };
    return {c(0), c(1), c(2), 255};
}

// a over b, by a's alpha.
Color32 Over(const Json& a, const Color32& b) {
    const double alpha = a.at(3).get<double>();
    auto mix = [alpha](double top, std::uint8_t under) {
        return static_cast<std::uint8_t>(top * 255.0 * alpha + under * (1.0 - alpha) + 0.5);
    };
    return {mix(a.at(0), b.r), mix(a.at(1), b.g), mix(a.at(2), b.b), 255};
}

class PopUpGalleryScreenshotTest : public ::testing::Test {
protected:
    // The pixel at a point of the pop-up camera's view: one unit is half the screen's height, the
    // box's centre the screen's.
    Color32 At(double x, double y) const {
        const int px = static_cast<int>(d_Width / 2.0 + x * d_Height / 2.0);
        const int py = static_cast<int>(d_Height / 2.0 + y * d_Height / 2.0);
        if (px < 0 || py < 0 || px >= m_Image.m_Width || py >= m_Image.m_Height) {
            ADD_FAILURE() << "off the screen: " << x << ", " << y;
            return {};
        }
        return m_Image.m_Pixels[static_cast<std::size_t>(m_Image.m_Height - 1 - py) * m_Image.m_Width + px];
    }
    // Whether a pixel near the colour lies in the rectangle.
    bool AnyNear(double left, double bottom, double right, double top, const Color32& colour,
                 int tolerance) const {
        for (double y = bottom; y <= top; y += 1.0 / d_Height) {
            for (double x = left; x <= right; x += 1.0 / d_Height) {
                if (test::ColourNear(At(x, y), colour, tolerance)) {
                    return true;
                }
            }
        }
        return false;
    }

    PngImage m_Image;
};

TEST_F(PopUpGalleryScreenshotTest, TheFirstBoxStandsWhereItsTemplatePutsItOverTheDimmedGallery) {
    const std::filesystem::path png = ::testing::TempDir() + "zp_popup_gallery.png";
    std::filesystem::remove(png);
    const test::ProgramResult result = test::RunProgram(
        "run --window --memory-profile --size " + std::to_string(d_Width) + "x" + std::to_string(d_Height) +
        " --frames 90 --fixed-step 0.0166667 --scene '" +
        (d_Data / "scenes" / "PopUpGallery.scene.json").string() + "' --screenshot '" + png.string() + "'");
    if (result.m_ExitCode == 1 && result.m_Output.find("the window cannot be opened") != std::string::npos) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::optional<PngImage> image = PngImage::Decode(bytes);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->m_Width, d_Width);
    ASSERT_EQ(image->m_Height, d_Height);
    m_Image = std::move(*image);
    std::filesystem::remove(png);

    // The gallery's first request: the OK box, its one-line text sized to three lines' room (the box
    // keeps its width and takes 0.7 of its height; texts keep their size).
    const Json box = ReadJson(d_Data / "templates" / "PopUpWithOKButton.tpl.json").at("object");
    constexpr double d_BoxYFactor = 0.7;
    const Json scene = ReadJson(d_Data / "scenes" / "PopUpGallery.scene.json");
    const Json& camera = scene.at("objects").at(0).at("components").at(0);
    ASSERT_EQ(camera.at("type"), "Camera");
    const Json& clear = camera.at("backgroundColor");
    const double keep = 1.0 - MessagePopUp::d_ModalDarkenAlphaFrac;
    const Color32 dimmed{static_cast<std::uint8_t>(clear.at(0).get<double>() * keep * 255.0 + 0.5),
                         static_cast<std::uint8_t>(clear.at(1).get<double>() * keep * 255.0 + 0.5),
                         static_cast<std::uint8_t>(clear.at(2).get<double>() * keep * 255.0 + 0.5), 255};

    const Json& background = Child(box, "Background");
    const double halfWidth = background.at("scale").at(0).get<double>() / 2.0;
    const double halfHeight = background.at("scale").at(1).get<double>() * d_BoxYFactor / 2.0;
    const Json& face = background.at("components").at(0).at("material").at("color");
    EXPECT_TRUE(test::ColourNear(At(halfWidth * 0.8, 0.0), Over(face, dimmed), 12)) << "the box's face";
    EXPECT_TRUE(test::ColourNear(At(-halfWidth * 0.8, -halfHeight * 0.2), Over(face, dimmed), 12))
        << "the box's face, left";
    EXPECT_TRUE(test::ColourNear(At(halfWidth + 0.15, 0.0), dimmed, 8)) << "the dimmed gallery beside it";
    EXPECT_TRUE(test::ColourNear(At(0.0, halfHeight + 0.2), dimmed, 8)) << "the dimmed gallery above it";

    const Json& text = Child(box, "MessageText00");
    const double textX = text.at("position").at(0).get<double>();
    const double textY = text.at("position").at(1).get<double>() * d_BoxYFactor;
    const Color32 white = ToColour32(text.at("components").at(0).at("color"));
    EXPECT_TRUE(AnyNear(textX, textY - 0.1, textX + 0.5, textY + 0.05, white, 40)) << "its text, in white";
    EXPECT_FALSE(AnyNear(halfWidth * 0.5, -0.05, halfWidth * 0.9, 0.05, white, 40))
        << "no text right of the line";

    const Json& ok = Child(box, "PopupButtonOK");
    const double okX = ok.at("position").at(0).get<double>();
    const double okY = ok.at("position").at(1).get<double>() * d_BoxYFactor;
    const Json& okFace = Child(ok, "Texture0");
    const double okHalfWidth = okFace.at("scale").at(0).get<double>() / 2.0;
    const Color32 okColour = ToColour32(okFace.at("components").at(0).at("material").at("color"));
    EXPECT_TRUE(test::ColourNear(At(okX, okY - 0.045), okColour, 12)) << "its OK button, below its caption";
    EXPECT_TRUE(test::ColourNear(At(okX + okHalfWidth * 0.6, okY - 0.045), okColour, 12))
        << "its OK button, right";
    // Small white letters on green blend at their edges: brighter than the face is enough.
    EXPECT_TRUE(AnyNear(okX - okHalfWidth + 0.04, okY - 0.03, okX, okY + 0.05, white, 90)) << "its caption";
}

}  // namespace
}  // namespace zp
