// The composition root's bindings for the global settings, linked as tests link zp_game: before
// the root object has made a service, each binding reports the state the system is in (nothing
// loaded, nothing stored, no mouse mode) rather than reaching through an empty slot.
#include "app/root/Engine.h"
#include "game/GlobalsGameServiceBindings.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

class GlobalsBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::ResetClassState(); }
    void TearDown() override { Engine::ResetClassState(); }

    GlobalsGameServiceBindings m_Bindings;
};

TEST_F(GlobalsBindingsTest, WithoutTheRootObjectsServicesNothingIsReachedOrStored) {
    EXPECT_FALSE(
        m_Bindings.InitCameraAnimations({}, Vector3(0.0f, 0.0f, 0.0f), false, Vector3(1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(m_Bindings.InitPersistentData()) << "no profile store means nothing to reset";
    EXPECT_EQ(m_Bindings.MakeHelpSystem("Help", {}), nullptr);
    EXPECT_EQ(m_Bindings.GetMouseMode(), GlobalsGameServices::EMouseModes::eInActive);
    m_Bindings.SetMouseMode(GlobalsGameServices::EMouseModes::eNormal);
    EXPECT_EQ(m_Bindings.GetMouseMode(), GlobalsGameServices::EMouseModes::eInActive);
    EXPECT_EQ(m_Bindings.GetProfileBool("Global", "Settings_Button_BreakSideToggle"), std::nullopt);
    EXPECT_FALSE(m_Bindings.SetProfileBool("Global", "Settings_Button_BreakSideToggle", true, true));
    EXPECT_EQ(m_Bindings.GetProfileInt("Global", "BallSetIndex8Ball"), std::nullopt);
    EXPECT_FALSE(m_Bindings.SetProfileInt("Global", "BallSetIndex8Ball", 2));
    EXPECT_FALSE(m_Bindings.WalletOwnsNonConsumable("BreakCue"));
    m_Bindings.DefineGameProfileKeys();
    m_Bindings.InitWallet(true, 1, 2, 3, 4);
}

}  // namespace
}  // namespace zp
