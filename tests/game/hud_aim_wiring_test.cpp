// The head-up display of the game scene driving its real aiming aids and settings fan-out: the
// settings button opens and closes the fan-out and a fan-out button is posted and closes it; an aim
// that needs the manual aimer slides it in, the plan view hides it and the strike takes it away;
// the pocket marker stands over the aimed pocket of the match's table and lies flat in the plan view.
#include "game/GameSceneContent.h"

#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "app/root/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/WorldFixture.h"
#include "simulation/rules/Referee.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zp {
namespace {

using EHudMode = Hud::EHudMode;

class HudAimWiringTest : public ::testing::Test {
protected:
    static constexpr double d_Step = 1.0 / 64.0;

    void SetUp() override {
        Engine::ResetClassState();
        Screen::ResetToDefaults();
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(d_Step));
        m_Runtime->SetPacing(false);
        AnimationSystem::Attach(*m_Runtime);
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
        });
        SceneObject& hudObject =
            GameSceneContent::BuildHud(m_Runtime->GetWorld(), std::filesystem::path(ZP_SOURCE_DIR) / "data");
        m_Hud = hudObject.GetComponent<Hud>();
        m_Balls.AddRack(test::NineBallRackOffsets());
        m_Referee.InitOnLevelLoad(nullptr, false, true);
        m_Referee.StartOfFrame(GameAI::EGameTypes::e9Ball);
        m_GameAI = std::make_unique<GameAI>(m_Balls.Container(), test::StandardTable(), m_Referee,
                                            GameAI::EGameTypes::e9Ball);
        const PoolPlayer::PlayerInfo info("Ann", 0, 3, PoolPlayer::EPlayerTypes::eHuman, false, true, 0.8f, false,
                                          PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo());
        ASSERT_TRUE(m_Hud->InitOnLevelLoad(nullptr, m_GameAI.get(), &m_Balls.Container(), 0, &m_Referee, nullptr,
                                           GameAI::EGameTypes::e9Ball, -1, Hud::ECoinModes::eOff, false,
                                           {info, info}, 0, 0, false, false));
        m_Hud->StartMatch(3, {2}, 0, false);
        m_Hud->TurnOnOffManually(true);
        m_Hud->SetHudMode(EHudMode::eHud_User_Shooting);
    }
    void TearDown() override {
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::ResetClassState();
        Screen::ResetToDefaults();
    }
    // Frames with the display stepped after the widgets, as the match controller steps it.
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / d_Step + 0.5); ++i) {
            m_Runtime->RunFrame();
            m_Hud->Tick();
        }
    }
    void Aim(GameAI::EPockets pocket, GameAI::EAutoAimTypes aimType) {
        m_Hud->SetBallAndPocket(1, Vector3(), Vector3(), {}, pocket, aimType, Hud::ESetBallAndPocketTypes::eNextBall);
    }

    std::unique_ptr<Runtime> m_Runtime;
    Hud* m_Hud = nullptr;
    test::World m_Balls;
    Referee m_Referee;
    std::unique_ptr<GameAI> m_GameAI;
};

TEST_F(HudAimWiringTest, TheGameScenePlacesTheAimingAidsAndTheDisplayHoldsThem) {
    ManualAim* aimer = m_Hud->GetManualAimer();
    ASSERT_NE(aimer, nullptr);
    ASSERT_NE(m_Hud->GetSettingsSelector(), nullptr);
    PocketMarker* marker = m_Hud->GetPocketMarker();
    ASSERT_NE(marker, nullptr);
    // The aimer's sides are fitted to the screen one by one; the marker stands in match space.
    for (const char* side : {"LeftSide", "RightSide"}) {
        Transform* anchor = aimer->GetTransform().Find(side);
        ASSERT_NE(anchor, nullptr) << side;
        EXPECT_NE(anchor->GetSceneObject().GetComponent<MeshAspectRatioOrthoAdjuster>(), nullptr) << side;
        EXPECT_EQ(anchor->GetSceneObject().GetLayer(), Hud::d_HudLayer) << side;
    }
    EXPECT_EQ(marker->GetTransform().GetParent(), nullptr);
    EXPECT_NE(marker->GetSceneObject().GetLayer(), Hud::d_HudLayer);
}

TEST_F(HudAimWiringTest, TheSettingsButtonOpensTheFanOutAndAFanOutButtonIsPostedAndClosesIt) {
    MultiButtonSelector& fanOut = *m_Hud->GetSettingsSelector();
    ASSERT_TRUE(m_Hud->PressButton(Hud::EButtons::eSettings));
    Frames(0.05);
    EXPECT_EQ(fanOut.GetState(), MultiButtonSelector::EMyStates::eComingOn);
    EXPECT_TRUE(m_Hud->IsSettingsFanOutOpen());
    Frames(1.0);
    ASSERT_EQ(fanOut.GetState(), MultiButtonSelector::EMyStates::eOn);
    ASSERT_TRUE(m_Hud->PressSettingsFanOutButton("ButtonMusicVol"));
    Frames(0.05);
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("SettingsButtonPressed"), std::optional<std::string>("ButtonMusicVol"));
    EXPECT_FALSE(m_Hud->IsSettingsFanOutOpen());
    Frames(0.3);
    EXPECT_EQ(fanOut.GetState(), MultiButtonSelector::EMyStates::eOff);

    // Open and closed again by the settings button: nothing posted.
    ASSERT_TRUE(m_Hud->PressButton(Hud::EButtons::eSettings));
    Frames(1.0);
    ASSERT_TRUE(m_Hud->PressButton(Hud::EButtons::eSettings));
    Frames(0.3);
    EXPECT_EQ(fanOut.GetState(), MultiButtonSelector::EMyStates::eOff);
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("SettingsButtonPressed"), std::nullopt);
}

TEST_F(HudAimWiringTest, AnAimThatNeedsTheManualAimerSlidesItInAndThePlanViewHidesIt) {
    ManualAim& aimer = *m_Hud->GetManualAimer();
    // The layout set before any aim had no pot to go by and brought the aimer in.
    Aim(GameAI::EPockets::eFootLeft, GameAI::EAutoAimTypes::eSuccess);
    EXPECT_FALSE(m_Hud->IsManualAimActive());
    Frames(1.0);
    EXPECT_EQ(aimer.GetState(), ManualAim::EMyStates::eOff) << "a clean pot needs no manual aim";
    m_Hud->GetCommunicationDataOneShot("ManualAimActive");

    Aim(GameAI::EPockets::eFootLeft, GameAI::EAutoAimTypes::eBallBetweenCueballAndObjectBall);
    EXPECT_TRUE(m_Hud->IsManualAimActive());
    EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("ManualAimActive"), std::optional<std::string>("True"));
    Frames(1.0);
    EXPECT_EQ(aimer.GetState(), ManualAim::EMyStates::eOn);
    EXPECT_TRUE(aimer.GetVisible());

    m_Hud->SetHudMode(EHudMode::eHud_User_PlanView);
    EXPECT_FALSE(aimer.GetVisible());
    m_Hud->SetHudMode(EHudMode::eHud_User_Shooting);
    EXPECT_TRUE(aimer.GetVisible());

    // The next shot's set-up switches manual aim off: the panels slide out.
    m_Hud->StartNextBall();
    EXPECT_EQ(aimer.GetState(), ManualAim::EMyStates::eGoingOff);
    Frames(1.0);
    EXPECT_EQ(aimer.GetState(), ManualAim::EMyStates::eOff);
}

TEST_F(HudAimWiringTest, ThePocketMarkerStandsOverTheAimedPocketAndLiesFlatInThePlanView) {
    PocketMarker& marker = *m_Hud->GetPocketMarker();
    const Table& table = *m_GameAI->GetTable();
    Aim(GameAI::EPockets::eMiddleRight, GameAI::EAutoAimTypes::eSuccess);
    EXPECT_TRUE(marker.IsOn());
    EXPECT_EQ(marker.GetPosition(), table.middlePocketRightCentreTH());
    EXPECT_FALSE(marker.IsPlanView());
    m_Hud->SetHudMode(EHudMode::eHud_User_PlanView);
    EXPECT_TRUE(marker.IsPlanView());
    EXPECT_FLOAT_EQ(marker.GetPlanViewRot(), 90.0f);
    m_Hud->SetHudMode(EHudMode::eHud_User_Shooting);
    EXPECT_FALSE(marker.IsPlanView());
    // An aim that does not pot takes the marker away.
    Aim(GameAI::EPockets::eMiddleRight, GameAI::EAutoAimTypes::eBallBetweenBoth);
    EXPECT_FALSE(marker.IsOn());
}

}  // namespace
}  // namespace zp
