// The main menu as a returning player meets it in the window (`zanthpool run --window`), on a profile
// that has given consent and holds a name and coins: the screenshot shows the menu's six buttons, each
// in its colour where the menu scene puts it, and the top panel with the player's name and coin count;
// a real mouse click on the two-player button, fed through the event queue from an input file, takes
// the front end to the two-player menu.
#include "program_run.h"

#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/PngImage.h"
#include "profile/store/PersistentDataContainer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace zp {
namespace {

constexpr int d_Width = 1280;
constexpr int d_Height = 720;
// The menu camera shows two units of height: 360 pixels a unit round the screen's centre.
constexpr float d_PixelsPerUnit = d_Height / 2.0f;

struct Box {
    int x0, x1, y0, y1;  // pixels, top row first
};

// The box of pixels round a point of the menu (x right, y up from the screen's centre).
Box Around(float x, float y, int halfWidth, int halfHeight) {
    const int px = static_cast<int>(d_Width / 2.0f + x * d_PixelsPerUnit);
    const int py = static_cast<int>(d_Height / 2.0f - y * d_PixelsPerUnit);
    return {px - halfWidth, px + halfWidth, py - halfHeight, py + halfHeight};
}

// The box of pixels between two menu x and two menu y.
Box Span(float x0, float x1, float yTop, float yBottom) {
    return {static_cast<int>(d_Width / 2.0f + x0 * d_PixelsPerUnit), static_cast<int>(d_Width / 2.0f + x1 * d_PixelsPerUnit),
            static_cast<int>(d_Height / 2.0f - yTop * d_PixelsPerUnit),
            static_cast<int>(d_Height / 2.0f - yBottom * d_PixelsPerUnit)};
}

int Count(const PngImage& image, const Box& box, const std::function<bool(const Color32&)>& wanted) {
    int found = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (wanted(image.m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.m_Width) +
                                      static_cast<std::size_t>(x)])) {
                ++found;
            }
        }
    }
    return found;
}

std::function<bool(const Color32&)> Near(float r, float g, float b, int tolerance = 20) {
    return [=](const Color32& c) {
        return std::abs(c.r - static_cast<int>(r * 255.0f)) <= tolerance &&
               std::abs(c.g - static_cast<int>(g * 255.0f)) <= tolerance &&
               std::abs(c.b - static_cast<int>(b * 255.0f)) <= tolerance;
    };
}

class FrontEndMainMenuScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::path(::testing::TempDir()) / ("zp_frontend_menu_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        // A first start makes the profile; then it is given consent, a name and coins.
        const test::ProgramResult made =
            test::RunProgram("run --frames 250 --fixed-step 0.0166667 --profile-dir '" + Profile().string() + "'");
        ASSERT_EQ(made.m_ExitCode, 0) << made.m_Output;
        auto opened = SqlitePrefStore::Open(Profile() / "preferences.sqlite");
        ASSERT_TRUE(opened.m_Store) << opened.m_Error;
        PersistentDataContainer profile(*opened.m_Store);
        profile.Init();
        ASSERT_TRUE(profile.SetBool("Global", "Consent_Prime_Aquired", true));
        ASSERT_TRUE(profile.SetString("Global", "Name", "Ada Lovelace"));
        ASSERT_TRUE(profile.SetInt("Engine", "Coins", 4321));
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    std::filesystem::path Profile() const { return m_Dir / "profile"; }

    test::ProgramResult RunWindow(const std::string& extra) {
        return test::RunProgram("run --window --size " + std::to_string(d_Width) + "x" + std::to_string(d_Height) +
                                " --fixed-step 0.0166667 --profile-dir '" + Profile().string() + "' " + extra);
    }

    std::filesystem::path m_Dir;
};

TEST_F(FrontEndMainMenuScreenshot, TheMainMenuShowsItsButtonsAndThePanelAndAClickChangesTheState) {
    const std::filesystem::path png = m_Dir / "menu.png";
    const test::ProgramResult shown = RunWindow("--frames 420 --screenshot '" + png.string() + "'");
    if (shown.m_ExitCode == 1 && shown.m_Output.find("the window cannot be opened") != std::string::npos) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(shown.m_ExitCode, 0) << shown.m_Output;
    ASSERT_NE(shown.m_Output.find("frontend: state eMainMenu"), std::string::npos) << shown.m_Output;
    EXPECT_EQ(shown.m_Output.find("eConsentScreenGameStart"), std::string::npos) << "consent was given";
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<PngImage> image = PngImage::Decode(bytes);
    ASSERT_TRUE(image) << shown.m_Output;
    ASSERT_EQ(image->m_Width, d_Width);
    ASSERT_EQ(image->m_Height, d_Height);

    // Each button's face right of its text: the menu scene's two columns of three
    // (scripts/make_frontend_scene.py).
    struct Face {
        const char* m_Button;
        float m_X, m_Y, m_R, m_G, m_B;
    };
    for (const Face& face : {Face{"Button01SinglePlayer", -0.5f, 0.25f, 0.2f, 0.42f, 0.85f},
                             Face{"Button02MultiPlayer", 0.5f, 0.25f, 0.85f, 0.42f, 0.15f},
                             Face{"Button02Practice_V1", -0.5f, -0.1f, 0.22f, 0.62f, 0.32f},
                             Face{"Button03Online", 0.5f, -0.1f, 0.55f, 0.28f, 0.75f},
                             Face{"Button04Help", -0.5f, -0.45f, 0.15f, 0.58f, 0.62f},
                             Face{"Button05Earn", 0.5f, -0.45f, 0.78f, 0.62f, 0.1f}}) {
        EXPECT_GT(Count(*image, Around(face.m_X + 0.3f, face.m_Y - 0.05f, 12, 6), Near(face.m_R, face.m_G, face.m_B)),
                  200)
            << face.m_Button;
    }

    // The top panel over the menu: the player's name in white on the name bar at the left, long enough
    // to reach past where the default name ends, and the coin count in gold right of the coin stack,
    // wider than one digit.
    const auto white = [](const Color32& c) { return c.r > 190 && c.g > 190 && c.b > 190; };
    EXPECT_GT(Count(*image, Span(-1.25f, -0.72f, 0.92f, 0.80f), white), 60) << "the name bar's text";
    EXPECT_GT(Count(*image, Span(-0.9f, -0.72f, 0.92f, 0.80f), white), 10) << "the profile's longer name";
    const auto gold = Near(1.0f, 0.85f, 0.3f, 45);
    EXPECT_GT(Count(*image, Span(0.27f, 0.5f, 0.9f, 0.82f), gold), 30) << "the coin count";
    EXPECT_GT(Count(*image, Span(0.37f, 0.5f, 0.9f, 0.82f), gold), 5) << "the profile's four-digit coins";

    // A click on the two-player button's face: pixels from the bottom left in the input file.
    const std::filesystem::path input = m_Dir / "click.replay";
    const int x = static_cast<int>(d_Width / 2.0f + 0.8f * d_PixelsPerUnit);
    const int y = static_cast<int>(d_Height / 2.0f + 0.25f * d_PixelsPerUnit);
    std::ofstream(input) << "0 run screen " << d_Width << " " << d_Height << "\n0 mouse add\n"
                         << "400 mouse move " << x << " " << y << "\n403 mouse down\n406 mouse up\n480 run end\n";
    const test::ProgramResult clicked = RunWindow("--frames 480 --input '" + input.string() + "'");
    ASSERT_EQ(clicked.m_ExitCode, 0) << clicked.m_Output;
    EXPECT_NE(clicked.m_Output.find("frontend: state eMultiPlayer_MainMenu"), std::string::npos) << clicked.m_Output;
}

}  // namespace
}  // namespace zp
