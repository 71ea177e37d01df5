// A plain frame loop (no root object) on a screen of a chosen size: screen-fitting tests and the
// display's layout tests size the screen, build their objects and read where the fitting put them.
#pragma once

#include "app/root/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp::test {

class ScreenShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        Screen::ResetToDefaults();
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
    }
    void TearDown() override {
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::ResetClassState();
        Screen::ResetToDefaults();
    }
    // The engine reads the size once; a new size takes a fresh read.
    static void UseScreen(int width, int height) {
        Engine::ResetClassState();
        Screen::SetResolution(width, height);
    }

    std::unique_ptr<Runtime> m_Runtime;
};

}  // namespace zp::test
