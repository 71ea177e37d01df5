// The program's own screenshot of a shipped scene (`zanthpool run --window --scene FILE
// --screenshot`), read back for checks by colour at points of a menu camera's view (orthographic,
// 2 units high, centred on the screen), with the readers of the scene and template files the
// checks take their places and colours from. Skips the test where no window can be opened.
#pragma once

#include "program_run.h"
#include "window_fixture.h"

#include "platform/render/PngImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zp::test {

inline const std::filesystem::path& ShippedData() {
    static const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
    return data;
}

inline nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The first entry of a list of objects with that "name".
inline const nlohmann::json& NamedEntry(const nlohmann::json& list, const std::string& name) {
    for (const nlohmann::json& entry : list) {
        if (entry.at("name") == name) {
            return entry;
        }
    }
    throw std::runtime_error("nothing named " + name);
}

inline Color32 JsonColour32(const nlohmann::json& rgba) {
    auto c = [&rgba](int i) { return static_cast<std::uint8_t>(rgba.at(i).get<double>() * 255.0 + 0.5); };
    return {c(0), c(1), c(2), 255};
}

class SceneScreenshotTest : public ::testing::Test {
protected:
    static constexpr int d_Width = 640;
    static constexpr int d_Height = 360;

    // Runs the scene file of data/scenes for that many 60 Hz frames and keeps the last one in
    // m_Image; skips the test where no window can be opened. Callers go on only while
    // HasScreenshot().
    void Shoot(const std::string& sceneFileName, int frames, const std::string& pngName) {
        const std::filesystem::path png = ::testing::TempDir() + pngName;
        std::filesystem::remove(png);
        const ProgramResult result =
            RunProgram("run --window --memory-profile --size " + std::to_string(d_Width) + "x" +
                       std::to_string(d_Height) + " --frames " + std::to_string(frames) +
                       " --fixed-step 0.0166667 --scene '" + (ShippedData() / "scenes" / sceneFileName).string() +
                       "' --screenshot '" + png.string() + "'");
        if (result.m_ExitCode == 1 && result.m_Output.find("the window cannot be opened") != std::string::npos) {
            GTEST_SKIP() << "no window here";
        }
        ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
        std::ifstream in(png, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<PngImage> image = PngImage::Decode(bytes);
        std::filesystem::remove(png);
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->m_Width, d_Width);
        ASSERT_EQ(image->m_Height, d_Height);
        m_Image = std::move(*image);
    }
    bool HasScreenshot() const { return m_Image.m_Width == d_Width && m_Image.m_Height == d_Height; }

    // The pixel at a point of the menu camera's view: one unit is half the screen's height, the
    // screen's centre is 0, 0.
    Color32 At(double x, double y) const {
        const int px = static_cast<int>(d_Width / 2.0 + x * d_Height / 2.0);
        const int py = static_cast<int>(d_Height / 2.0 + y * d_Height / 2.0);
        if (px < 0 || py < 0 || px >= m_Image.m_Width || py >= m_Image.m_Height) {
            ADD_FAILURE() << "off the screen: " << x << ", " << y;
            return {};
        }
        return m_Image.m_Pixels[static_cast<std::size_t>(m_Image.m_Height - 1 - py) * m_Image.m_Width + px];
    }
    // How many pixels of the rectangle are near the colour.
    int CountNear(double left, double bottom, double right, double top, const Color32& colour, int tolerance) const {
        int count = 0;
        for (double y = bottom; y <= top; y += 1.0 / d_Height) {
            for (double x = left; x <= right; x += 1.0 / d_Height) {
                count += ColourNear(At(x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return count;
    }
    bool AnyNear(double left, double bottom, double right, double top, const Color32& colour, int tolerance) const {
        return CountNear(left, bottom, right, top, colour, tolerance) > 0;
    }

    PngImage m_Image;
};

}  // namespace zp::test
