// Benchmark of one frame of a match as a person plays it, on the CPU: the game scene as the game
// builds it (the venue dressed with the content made by code, the whole head-up display copied from
// its templates, the match camera, the match controller), a 9-ball match between two people on one
// device at its first shot, and each frame stepped whole (input, the match controller, the display
// and every widget, animation) with its draw list built. Three moments: the shooting view with no
// finger down, the shooting view with a finger dragging the free camera, and the plan view with a
// finger held on the table (every touch cast through both cameras and all of the table's touch
// layers). Counter: the draws in the frame's draw list.
#include <benchmark/benchmark.h>

#include "app/root/Engine.h"
#include "game/GameSceneContent.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touchscreen.h"
#include "platform/random/GlobalRandom.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace {

using zp::GameController;
using zp::Hud;
using zp::PoolPlayer;
using S = GameController::EGameControllerStates;

constexpr float d_Width = 1280.0f;
constexpr float d_Height = 720.0f;
// The intro and the opening message are over well within this.
constexpr int d_MaxFramesToFirstShot = 60 * 60;

// The game scene with its match at the first shot, on a headless frame loop with a touch screen.
class HudMatchFrame {
public:
    HudMatchFrame() : m_Runtime(std::make_unique<zp::FixedStepClock>(1.0 / 60.0)) {
        zp::Engine::ResetClassState();
        zp::GlobalRandom::Seed(5u);
        m_Runtime.SetPacing(false);
        zp::Screen::SetResolution(static_cast<int>(d_Width), static_cast<int>(d_Height));
        zp::InputSystem::Reset();
        m_Host.SetDeviceSupportsTouch(true, false);
        m_Screen = zp::InputSystem::AddDevice({"Headless", "Touchscreen", "Screen", {}})->GetDeviceId();
        zp::Engine::ms_TouchScreen = std::make_shared<zp::TouchScreen>(d_Width, d_Height, m_Host);
        m_Runtime.AddHook(zp::Runtime::EHook::eInput, [this] {
            for (zp::InputEvent& e : m_Pending) {
                zp::InputSystem::QueueEvent(std::move(e));
            }
            m_Pending.clear();
            zp::InputSystem::Update();
            zp::Engine::ms_TouchScreen->Tick(zp::Time::GetDeltaTime());
        });
        m_Runtime.AddHook(zp::Runtime::EHook::eBeforeUpdate, [this] {
            zp::Engine::RefreshUpdateStartTimes();
            // As the window run does: the venue is dressed once it has loaded.
            for (zp::Stadium* stadium : m_Runtime.GetWorld().FindComponents<zp::Stadium>()) {
                if (stadium->IsLoaded() &&
                    stadium->GetTransform().Find(zp::VenueDressing::d_TableObjectName) == nullptr) {
                    zp::VenueDressing::Dress(*stadium, *zp::Font::GetDefault());
                }
            }
        });
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const auto person = [](const char* name, int index) {
            return PoolPlayer::PlayerInfo(name, index, 5, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f, false,
                                          Side::Right, {});
        };
        GameController::MatchInfo match(GameController::EMatchModes::eMultiPlayerHandToHand,
                                        zp::GameAI::EGameTypes::e9Ball, "Bench", "PreGermany", 3, false, false,
                                        true, false, 0, std::nullopt);
        zp::GlobalsGame::GameStartInfo(std::move(match), person("A", 0), person("B", 1), {}, {7u, 8u})
            .StoreInEngine();
        m_Runtime.RunFrame();
        zp::GameSceneContent::Build(m_Runtime.GetWorld());
        m_Controller = m_Runtime.GetWorld().FindComponent<GameController>();
    }
    ~HudMatchFrame() {
        m_Runtime.Quit();
        zp::Engine::ms_TouchScreen.reset();
        zp::InputSystem::Reset();
        zp::Engine::ResetClassState();
    }
    HudMatchFrame(const HudMatchFrame&) = delete;
    HudMatchFrame& operator=(const HudMatchFrame&) = delete;

    // Frames until the person at the table aims the first shot in the layout; false if it never comes.
    bool ReachFirstShot(Hud::EHudMode mode) {
        for (int i = 0; i < d_MaxFramesToFirstShot; ++i) {
            Frame();
            Hud* hud = m_Controller != nullptr ? m_Controller->GetHud() : nullptr;
            if (hud == nullptr || m_Controller->GetState() != S::eGamePlayerPlaying) {
                continue;
            }
            if (hud->GetHudMode() == mode) {
                return true;
            }
            // The plan view is the person's own choice: the view toggle, pressed as a script presses it.
            if (mode == Hud::EHudMode::eHud_User_PlanView) {
                hud->PressButton(Hud::EButtons::eViewToggle);
            }
        }
        return false;
    }

    // One frame with these events queued, its draw list built; the draws in it.
    std::size_t Frame(std::vector<zp::InputEvent> events = {}) {
        m_Pending = std::move(events);
        m_Runtime.RunFrame();
        m_DrawList.Build(m_Runtime.GetWorld());
        std::size_t draws = 0;
        for (const zp::DrawList::Pass& pass : m_DrawList.GetPasses()) {
            draws += pass.m_Draws.size();
        }
        return draws;
    }

    // A finger on the screen at pixel (x, y), in the phase given.
    zp::InputEvent Finger(zp::Touchscreen::ETouchPhase phase, float x, float y) const {
        return zp::InputEvent::Touch(m_Screen, 0, phase, {x, y});
    }

private:
    zp::Runtime m_Runtime;
    zp::PlatformInputHost m_Host;
    int m_Screen = 0;
    std::vector<zp::InputEvent> m_Pending;
    zp::DrawList m_DrawList;
    GameController* m_Controller = nullptr;
};

enum class EMoment { eShootingIdle = 0, eShootingFreeCamDrag = 1, ePlanViewFingerHeld = 2 };

void BM_HudMatchFrame(benchmark::State& state) {
    const auto moment = static_cast<EMoment>(state.range(0));
    HudMatchFrame frame;
    const Hud::EHudMode mode =
        moment == EMoment::ePlanViewFingerHeld ? Hud::EHudMode::eHud_User_PlanView : Hud::EHudMode::eHud_User_Shooting;
    if (!frame.ReachFirstShot(mode)) {
        state.SkipWithError("the match did not reach its first shot");
        return;
    }
    // Over the table, away from the display's buttons.
    const float x = d_Width * 0.45f;
    const float y = d_Height * 0.5f;
    if (moment != EMoment::eShootingIdle) {
        frame.Frame({frame.Finger(zp::Touchscreen::ETouchPhase::eBegan, x, y)});
    }
    std::size_t draws = 0;
    float dx = 1.0f;
    for (auto _ : state) {
        switch (moment) {
            case EMoment::eShootingIdle:
                draws = frame.Frame();
                break;
            case EMoment::eShootingFreeCamDrag:
                dx = -dx;
                draws = frame.Frame({frame.Finger(zp::Touchscreen::ETouchPhase::eMoved, x + dx, y)});
                break;
            case EMoment::ePlanViewFingerHeld:
                draws = frame.Frame({frame.Finger(zp::Touchscreen::ETouchPhase::eStationary, x, y)});
                break;
        }
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_HudMatchFrame)
    ->ArgName("moment")
    ->Arg(static_cast<int>(EMoment::eShootingIdle))
    ->Arg(static_cast<int>(EMoment::eShootingFreeCamDrag))
    ->Arg(static_cast<int>(EMoment::ePlanViewFingerHeld))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
