// Ball in hand in the window, as a person meets it: the game scene as the game builds it, a 9-ball
// match between two people on one device, the break and then a foul (a soft shot that meets no
// ball) played through the display, so the other player has ball in hand in the plan view; the
// mouse then presses on the cue ball and drags it across the table. The screenshot shows the plan
// view, the flashing ball-in-hand icon and the carried-ball marker over the cue ball where the
// mouse let it.
#include "window_fixture.h"

#include "app/root/Engine.h"
#include "game/GameSceneContent.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/random/GlobalRandom.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallContainer.h"

#include <memory>
#include <string>

namespace zp {
namespace {

using S = GameController::EGameControllerStates;
using EHudMode = Hud::EHudMode;

// A shot as the match command plays one: aim, the first tap at the tip, the second at the power.
struct Shot {
    float m_Power;
    bool m_Aimed;
    float m_AimX;
    float m_AimZ;
};

class HudTouchBallInHandWindowTest : public test::WindowTest {
protected:
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 360; }

    void SetUp() override {
        test::WindowTest::SetUp();
        if (m_Backend == nullptr) {
            return;
        }
        Engine::ResetClassState();
        GlobalRandom::Seed(1u);
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Backend->Attach(*m_Runtime);
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(static_cast<float>(WindowWidth()),
                                                               static_cast<float>(WindowHeight()), m_Host);
        m_Runtime->AddHook(Runtime::EHook::eInput, [] {
            InputSystem::Update();
            Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
        });
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [this] {
            Engine::RefreshUpdateStartTimes();
            for (Stadium* stadium : m_Runtime->GetWorld().FindComponents<Stadium>()) {
                if (stadium->IsLoaded() &&
                    stadium->GetTransform().Find(VenueDressing::d_TableObjectName) == nullptr) {
                    VenueDressing::Dress(*stadium, *Font::GetDefault());
                }
            }
        });
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const auto person = [](const char* name, int index) {
            return PoolPlayer::PlayerInfo(name, index, 5, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f,
                                          false, Side::Right, {});
        };
        GameController::MatchInfo match(GameController::EMatchModes::eMultiPlayerHandToHand,
                                        GameAI::EGameTypes::e9Ball, "Match", "PreGermany", 1, false, false, true,
                                        false, 0, std::nullopt);
        GlobalsGame::GameStartInfo(std::move(match), person("Player 1", 0), person("Player 2", 1), {}, {1u, 2u})
            .StoreInEngine();
        m_Runtime->RunFrame();
        GameSceneContent::Build(m_Runtime->GetWorld());
        m_Controller = m_Runtime->GetWorld().FindComponent<GameController>();
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Backend->Detach();
            m_Runtime->Quit();
            m_Runtime.reset();
            Engine::ms_TouchScreen.reset();
            Engine::ResetClassState();
        }
        test::WindowTest::TearDown();
    }

    Hud* GetHud() const { return m_Controller != nullptr ? m_Controller->GetHud() : nullptr; }

    // Frames until the person at the table may aim; false when it does not come.
    bool WaitForTheTable() {
        for (int i = 0; i < 60 * 60; ++i) {
            m_Runtime->RunFrame();
            if (m_Controller->GetState() == S::eGamePlayerPlaying && GetHud() != nullptr) {
                return true;
            }
        }
        return false;
    }

    // One shot through the display from the shooting view, to rest.
    ::testing::AssertionResult Play(const Shot& shot) {
        if (!WaitForTheTable()) {
            return ::testing::AssertionFailure() << "nobody came to the table";
        }
        Hud& hud = *GetHud();
        if (shot.m_Aimed) {
            const Vector3 cue = m_Controller->GetCueBallPosition();
            m_Controller->SetAimPoint(Vector3(shot.m_AimX, cue.y, shot.m_AimZ));
        }
        hud.PressButton(Hud::EButtons::eShoot, 0.5f, 0.5f);
        for (int i = 0; i < 600 && hud.GetState() != Hud::MyStates::ePowerBarRunning; ++i) {
            m_Runtime->RunFrame();
        }
        for (int i = 0; i < 600 && hud.GetShotPowerFrac() + 1e-6f < shot.m_Power; ++i) {
            m_Runtime->RunFrame();
        }
        if (!hud.PressButton(Hud::EButtons::eShoot)) {
            return ::testing::AssertionFailure() << "the second tap was refused";
        }
        for (int i = 0; i < 60 * 60 && m_Controller->GetState() != S::eGamePlayerPlayingBallsInMotion; ++i) {
            m_Runtime->RunFrame();
        }
        for (int i = 0; i < 60 * 60 && m_Controller->GetState() == S::eGamePlayerPlayingBallsInMotion; ++i) {
            m_Runtime->RunFrame();
        }
        return ::testing::AssertionSuccess();
    }

    Vector3 PixelOf(const Vector3& world) const {
        const Camera* camera = m_Runtime->GetWorld().FindObject("CameraMain")->GetComponent<Camera>();
        return camera->WorldToScreenPoint(world);
    }
    void Mouse(const Vector3& pixel) {
        InputSystem::QueueEvent(InputEvent::Pointer(m_Backend->GetInput().GetMouseId(), {pixel.x, pixel.y}));
    }
    void MouseButton(bool down) {
        InputSystem::QueueEvent(InputEvent::Button(m_Backend->GetInput().GetMouseId(), "leftButton", down));
    }

    std::unique_ptr<Runtime> m_Runtime;
    PlatformInputHost m_Host;
    GameController* m_Controller = nullptr;
};

TEST_F(HudTouchBallInHandWindowTest, AfterAFoulTheMouseCarriesTheCueBallUnderItsMarker) {
    ASSERT_NE(m_Controller, nullptr);
    // The break pots two balls and leaves the cue ball near (0.95, 1.03); the soft shot towards the
    // head's right side meets no ball.
    ASSERT_TRUE(Play({1.0f, false, 0.0f, 0.0f}));
    ASSERT_TRUE(Play({0.2f, true, 2.2f, -1.5f}));
    ASSERT_TRUE(WaitForTheTable());
    Hud& hud = *GetHud();
    ASSERT_EQ(hud.GetHudMode(), EHudMode::eHud_User_PlanView) << "the foul gives ball in hand";
    ASSERT_TRUE(hud.IsBallInHandActive());

    // The mouse presses on the cue ball and drags it a foot and a half towards the foot.
    BallContainer& balls = *m_Controller->GetBallContainer();
    const int cueHandle = balls.GetBallHandleFromName("CueBall");
    const Vector3 from = balls.GetBallPosition(cueHandle);
    const Vector3 to = from + Vector3(-0.5f, 0.0f, 1.5f);
    Mouse(PixelOf(from));
    m_Runtime->RunFrames(2);
    MouseButton(true);
    m_Runtime->RunFrames(2);
    ASSERT_TRUE(hud.IsBallInHandBallGrabbed()) << "the press on the cue ball picks it up";
    for (int step = 1; step <= 20; ++step) {
        const float f = static_cast<float>(step) / 20.0f;
        Mouse(PixelOf(from + (to - from) * f));
        m_Runtime->RunFrame();
    }
    // Held still until the icon has faded in.
    m_Runtime->RunFrames(40);
    ASSERT_TRUE(hud.IsBallInHandBallGrabbed());
    const Vector3 carried = balls.GetBallPosition(cueHandle);
    EXPECT_NEAR(carried.x, to.x, 0.05f);
    EXPECT_NEAR(carried.z, to.z, 0.05f);

    m_Backend->DrawFrame(m_Runtime->GetWorld());
    const std::vector<Color32> pixels = m_Backend->ReadPixels();
    // The bed fills the middle of the plan view.
    const Color32 bed = PixelAt(pixels, PixelOf(Vector3(0.0f, from.y, 0.0f)).x, PixelOf(Vector3(0.0f, from.y, 0.0f)).y);
    EXPECT_GT(bed.g, bed.r + 30);
    EXPECT_GT(bed.g, bed.b + 30);
    // The carried-ball marker: pale yellow laid over the white ball, and over the bed beside it
    // (the marker is wider than the ball).
    const Vector3 ballPixel = PixelOf(carried);
    const Color32 onBall = PixelAt(pixels, ballPixel.x, ballPixel.y);
    EXPECT_GT(onBall.r, 180);
    EXPECT_GT(onBall.g, 170);
    EXPECT_LT(onBall.b + 40, onBall.r) << "yellow over the white ball";
    const Vector3 besideCamera = m_Runtime->GetWorld().FindObject("CameraHud")->GetComponent<Camera>()->WorldToScreenPoint(
        hud.GetBallInHandCueballMarkerPosition() + Vector3(0.035f, 0.0f, 0.0f));
    const Color32 beside = PixelAt(pixels, besideCamera.x, besideCamera.y);
    EXPECT_GT(beside.r, bed.r + 60) << "the marker tints the bed beside the ball";
    // The ball-in-hand icon, white, left of the table at (-1.60, 0.40) of display space.
    const float aspect = static_cast<float>(WindowWidth()) / static_cast<float>(WindowHeight());
    const Color32 icon = PixelAt(pixels, (0.5f + -1.60f / (2.0f * aspect)) * static_cast<float>(WindowWidth()),
                                 (0.5f + 0.40f / 2.0f) * static_cast<float>(WindowHeight()));
    EXPECT_GT(icon.r, 200);
    EXPECT_GT(icon.g, 200);
    EXPECT_GT(icon.b, 200);

    MouseButton(false);
    m_Runtime->RunFrames(5);
    EXPECT_FALSE(hud.IsBallInHandBallGrabbed()) << "let go three steps after the button comes up";
}

}  // namespace
}  // namespace zp
