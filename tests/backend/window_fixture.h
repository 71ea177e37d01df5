// A shown window of a fixed size for the drawing tests, and colour checks with a tolerance. Tests
// that need it skip where no display or GL 3.3 context can be had (CI runs them under xvfb-run).
#pragma once

#include "app/root/Engine.h"
#include "backend/WindowBackend.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zp::test {

// The runtime of a window test drawn frame by frame: 60 fixed steps a second, unpaced, each frame
// giving the root object its frame start and step times as the program's start-up does.
inline std::unique_ptr<Runtime> MakeEngineTimedRuntime() {
    auto runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
    runtime->SetPacing(false);
    runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] {
        Engine::ms_TimeUpdateStartTime = Time::GetTime();
        Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
    });
    return runtime;
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr int d_Width = 320;
    static constexpr int d_Height = 240;

    void SetUp() override {
        Screen::ResetToDefaults();
        m_Backend = std::make_unique<WindowBackend>();
        WindowBackend::Options options;
        options.m_Width = WindowWidth();
        options.m_Height = WindowHeight();
        options.m_Audio = false;
        std::string error;
        if (!m_Backend->Open(options, error)) {
            m_Backend.reset();
            GTEST_SKIP() << "no window here: " << error;
        }
    }
    virtual int WindowWidth() const { return d_Width; }
    virtual int WindowHeight() const { return d_Height; }
    void TearDown() override {
        m_Backend.reset();
        Screen::ResetToDefaults();
    }

    // The pixel at screen point (x, y), origin bottom left, after drawing the world.
    Color32 PixelAt(const std::vector<Color32>& pixels, float x, float y) const {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        const int width = m_Backend->GetPixelWidth();
        if (px < 0 || py < 0 || px >= width || py >= m_Backend->GetPixelHeight()) {
            return {};
        }
        return pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(px)];
    }

    std::unique_ptr<WindowBackend> m_Backend;
};

inline ::testing::AssertionResult ColourNear(const Color32& actual, const Color32& expected,
                                             int tolerance = 12) {
    const auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure() << "colour (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << ") is not near (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zp::test
