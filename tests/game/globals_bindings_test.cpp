// The composition root's bindings for the global settings, linked as tests link zp_game: before
// the root object has made a service, each binding reports the state the system is in (nothing
// loaded, nothing stored, no mouse mode) rather than reaching through an empty slot.
#include "app/root/Engine.h"
#include "game/GlobalsGameServiceBindings.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/camera/CameraMaxAnimationController.h"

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

TEST_F(GlobalsBindingsTest, TheAnimationCameraGetsTheClipsMadeFromTheTableAfterTheScenesRecords) {
    World world;
    auto& animation = world.CreateObject("CameraMaxAnimation").AddComponent<CameraMaxAnimationController>();
    Engine::ms_CameraMaxAnimationController = &animation;
    ASSERT_TRUE(
        m_Bindings.InitCameraAnimations({{"Close", "Cam_BR_closeup", 20.0f}, {"Lost", "NoSuchClip", 10.0f}},
                                        Vector3(0.0f, 0.0f, 0.0f), false, Vector3(1.0f, 1.0f, 1.0f)));
    for (const char* name :
         {"Cameras_Penthouse_1", "Cameras_Stadium_One_3", "Cameras_GarageBig_Day4", "Cam_TL_track_cushion",
          "Cam_ML_closeup", "Cam_Full_2", "Cam_Victory", "Close"}) {
        EXPECT_TRUE(animation.HasAnimation(name)) << name;
    }
    // The scene's alias plays the made clip with its own field of view.
    animation.Trigger({"Close"}, false);
    EXPECT_FALSE(animation.HasFinished());
    EXPECT_FLOAT_EQ(animation.GetCamera()->GetFieldOfView(), 20.0f);
    // A scene record whose clip was not made plays nothing.
    animation.Trigger({"Lost"}, false);
    EXPECT_TRUE(animation.HasFinished());
    Engine::ms_CameraMaxAnimationController = nullptr;
}

}  // namespace
}  // namespace zp
