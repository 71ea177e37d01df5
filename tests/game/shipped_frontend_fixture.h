// The shipped menu scene (data/scenes/FrontEnd.scene.json) headless at 1280 x 720, the window the
// shipped input files are written for: a profile with the game's keys and defaults (the lists'
// stored lines among them), the scene built and opened on the main menu, its lists given the
// scene's pool as the program's root object gives it. Restores the switches the menus set.
#pragma once

#include "ui/widgets_fixture.h"

#include "app/globals/GameSettings.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "game/FrontEndSceneContent.h"
#include "input/TouchScreen.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "ui/tables/TableDisplayerScrollableBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp::test {

class ShippedFrontEndFixture : public WidgetFixture {
protected:
    static constexpr float d_WindowWidth = 1280.0f;
    static constexpr float d_WindowHeight = 720.0f;

    ShippedFrontEndFixture() {
        Screen::SetResolution(static_cast<int>(d_WindowWidth), static_cast<int>(d_WindowHeight));
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(d_WindowWidth, d_WindowHeight, m_Host);
        // The selectors step at an event of their press animation.
        AnimationSystem::Attach(m_Runtime);
        // The menus' screen names and feature switches, as the game sets them at start.
        GlobalsGame::SetActiveFeaturesFromVersionNumber();
    }
    ~ShippedFrontEndFixture() override {
        m_Runtime.GetWorld().DestroyAll();
        GlobalsGame::ResetClassState();
        Engine::ms_MainPanelActiveOnMainMenu = Engine::ms_AchivementsActive = Engine::ms_ShopActive = false;
        Engine::ms_TicketsActive = Engine::ms_CoinsActive = Engine::ms_ChallengesActive = false;
        Engine::ms_SinglePlayerActive = Engine::ms_NameBuilderActive = false;
    }
    void SetUp() override {
        // Registered before its start-up check, as the game's start-up does.
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(*m_Store);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(Profile());
        Profile().Init();
        ASSERT_TRUE(Profile().SetBool("Global", "Consent_Prime_Aquired", true));
        BuildMenus();
    }

    // The shipped menu scene, opened on the main menu.
    void BuildMenus() {
        ASSERT_TRUE(m_Content.Build(m_Runtime.GetWorld())) << m_Content.GetProblem();
        // The program's root object hands the lists the scene's pool; here they are given it.
        ObjectPool* pool = m_Runtime.GetWorld().FindObject("SceneObjectPool")->GetComponent<ObjectPool>();
        for (auto* list :
             m_Runtime.GetWorld().FindObject("Screens")->GetComponentsInChildren<TableDisplayerScrollableBase>(true)) {
            list->SetObjectPool(pool);
        }
        Frames(2);
        FramesFor(0.6);
        m_Controller = m_Runtime.GetWorld().FindComponent<GUIController>();
        ASSERT_NE(m_Controller, nullptr);
        ASSERT_EQ(m_Controller->GetGameStateCurrent(), GUIController::EStates::eMainMenu);
    }

    FrontEndSceneContent m_Content{GameSettings::ShippedDataFolder()};
    GUIController* m_Controller = nullptr;
};

}  // namespace zp::test
