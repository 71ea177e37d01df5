// What the window tests of the menus share: a profile made by a first start and given consent (so
// the menus open on the main menu), the screenshot read back, and pixels of it counted by colour
// round a point of the menu at 1280 x 720, where the menu camera shows two units of height.
#pragma once

#include "program_run.h"

#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/PngImage.h"
#include "profile/store/PersistentDataContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace zp::test {

constexpr int d_MenuShotWidth = 1280;
constexpr int d_MenuShotHeight = 720;
constexpr float d_MenuShotPixelsPerUnit = d_MenuShotHeight / 2.0f;

// A first start makes the profile in the folder; then it is given consent.
inline void MakeProfileWithConsent(const std::filesystem::path& profileDir) {
    const ProgramResult made =
        RunProgram("run --frames 250 --fixed-step 0.0166667 --profile-dir '" + profileDir.string() + "'");
    ASSERT_EQ(made.m_ExitCode, 0) << made.m_Output;
    auto opened = SqlitePrefStore::Open(profileDir / "preferences.sqlite");
    ASSERT_TRUE(opened.m_Store) << opened.m_Error;
    PersistentDataContainer profile(*opened.m_Store);
    profile.Init();
    ASSERT_TRUE(profile.SetBool("Global", "Consent_Prime_Aquired", true));
}

// The screenshot the run wrote; null when it is missing, cannot be decoded or is not 1280 x 720.
inline std::optional<PngImage> ReadMenuShot(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<PngImage> image = PngImage::Decode(bytes);
    if (!image || image->m_Width != d_MenuShotWidth || image->m_Height != d_MenuShotHeight) {
        return std::nullopt;
    }
    return image;
}

inline std::function<bool(const Color32&)> NearColour(float r, float g, float b, int tolerance = 20) {
    return [=](const Color32& c) {
        return std::abs(c.r - static_cast<int>(r * 255.0f)) <= tolerance &&
               std::abs(c.g - static_cast<int>(g * 255.0f)) <= tolerance &&
               std::abs(c.b - static_cast<int>(b * 255.0f)) <= tolerance;
    };
}

// The wanted pixels of the box round a point of the menu (x right, y up from the screen's centre).
inline int CountAroundMenuPoint(const PngImage& image, float x, float y, int halfWidth, int halfHeight,
                                const std::function<bool(const Color32&)>& wanted) {
    const int px = static_cast<int>(d_MenuShotWidth / 2.0f + x * d_MenuShotPixelsPerUnit);
    const int py = static_cast<int>(d_MenuShotHeight / 2.0f - y * d_MenuShotPixelsPerUnit);
    int found = 0;
    for (int row = py - halfHeight; row < py + halfHeight; ++row) {
        for (int column = px - halfWidth; column < px + halfWidth; ++column) {
            if (wanted(image.m_Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.m_Width) +
                                      static_cast<std::size_t>(column)])) {
                ++found;
            }
        }
    }
    return found;
}

}  // namespace zp::test
