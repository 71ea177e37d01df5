// The head-up display's ball widgets in the game scene: the racks' parts bound to the real
// buttons and elements of their templates, and the computer's progress bar and the online marker
// found as real widgets that follow what the display is told.
#include "game/GameSceneContent.h"

#include "app/root/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/hud/Hud.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zp {
namespace {

// Builds the display from the shipped data into a new world for each case, then works it through
// its Hud component and looks at the widgets behind it. The first case checks that the parts are
// bound at all; the second sends progress and marker commands and reads the outcome back from the
// widgets. Engine and Screen keep static state that outlives a runtime, so it is reset before the
// runtime is made and again after it is gone.
class HudBallsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        Screen::ResetToDefaults();
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        SceneObject& hudObject =
            GameSceneContent::BuildHud(m_Runtime->GetWorld(), std::filesystem::path(ZP_SOURCE_DIR) / "data");
        // Borrowed, not owned: the component lives in the runtime's world, so the pointer is of no
        // use once TearDown has reset the runtime. A failed assertion here makes gtest skip the
        // case's body, but TearDown still runs.
        m_Hud = hudObject.GetComponent<Hud>();
        ASSERT_NE(m_Hud, nullptr);
    }
    void TearDown() override {
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::ResetClassState();
        Screen::ResetToDefaults();
    }

    std::unique_ptr<Runtime> m_Runtime;
    Hud* m_Hud = nullptr;
};

TEST_F(HudBallsContentTest, TheRacksPartsAreTheirTemplatesWidgets) {
    HudBallsShooting& rack = m_Hud->GetHudBallsShooting();
    for (int slot = 0; slot < HudBallsShooting::d_MaxSlots; ++slot) {
        EXPECT_NE(rack.GetSlot(slot).GetButton(), nullptr) << slot;
        EXPECT_NE(rack.GetRing(slot).GetTextureText(), nullptr) << slot;
    }
    EXPECT_NE(rack.GetUpButton().GetButton(), nullptr);
    EXPECT_NE(rack.GetDownButton().GetButton(), nullptr);
    EXPECT_NE(rack.GetBackground().GetTextureText(), nullptr);
    // Unlike the rack's slots, which count from 0, these balls are numbered from 1, so the last
    // number is included.
    for (int ballNum = 1; ballNum <= HudBallsTV::d_NumBallWidgets; ++ballNum) {
        EXPECT_NE(m_Hud->GetHudBallsTV().GetBall(ballNum).GetTextureText(), nullptr) << ballNum;
    }
}

TEST_F(HudBallsContentTest, TheProgressBarAndTheOnlineMarkerFollowTheDisplay) {
    HudCPUProgressBar* bar = m_Hud->GetCPUProgressBarWidget();
    HudOnlineActiveMarker* marker = m_Hud->GetOnlineActiveMarkerWidget();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(marker, nullptr);
    m_Hud->SetCPUProgressActive(true);
    m_Hud->SetCPUProgress(0.375f);
    EXPECT_TRUE(bar->IsOn());
    EXPECT_FLOAT_EQ(bar->GetProgressFrac(), 0.375f);
    for (TextureText2D3D* element : bar->GetTextureTexts().Get()) {
        EXPECT_TRUE(element->IsTurnedOn() && element->GetVisible()) << element->GetName();
    }
    // Turned on again, the bar starts empty.
    m_Hud->SetCPUProgressActive(false);
    EXPECT_FALSE(bar->IsOn());
    m_Hud->SetCPUProgressActive(true);
    // The case itself never sets the progress back from 0.375, so reading 0 shows that the off and
    // on again dropped it.
    EXPECT_FLOAT_EQ(bar->GetProgressFrac(), 0.0f);

    m_Hud->SetOnlineActiveMarkerActive(true);
    EXPECT_TRUE(marker->GetIsTurnedOn());
    m_Hud->SetOnlineActiveMarkerBusy(true);
    EXPECT_TRUE(marker->GetRing()->IsTurnedOn());
    // Busy is still set at this point, so the ring going dark shows that switching the marker off
    // overrides it.
    m_Hud->SetOnlineActiveMarkerActive(false);
    EXPECT_FALSE(marker->GetIsTurnedOn());
    EXPECT_FALSE(marker->GetRing()->IsTurnedOn());
}

}  // namespace
}  // namespace zp
