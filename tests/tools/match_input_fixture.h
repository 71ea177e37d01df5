// A headless match whose person (seat 0, and hand to hand seat 1 too) is played by a hand of real
// input events: a test lists the steps of the hand (wait until the display shows something, move the
// mouse, press, drag, let go), each run frame by frame through the match driver, and every event goes
// through the platform's input event queue to the touch screen front end, so the display takes it as
// a person's mouse (this platform's touch screen front end takes no finger touches). The
// positions come from where the widgets stand, seen through their cameras, so the steps follow the
// display's layout. Nothing here calls the display or the match controller: they are only read.
#pragma once

#include "harness/MatchDriver.h"

#include "app/root/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"
#include "simulation/ai/GameAI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {

class MatchHand : public harness::MatchDriver::Client {
public:
    using EMatchModes = GameController::EMatchModes;
    using EGameTypes = GameAITypes::EGameTypes;
    using S = GameController::EGameControllerStates;
    // A step of the hand, run once a frame (after it) until it says it is done.
    using Step = std::function<bool(GameController& controller, Hud& hud)>;

    // Each step must be done within this many frames (a minute of game time).
    static constexpr int d_StepFrames = 3600;

    MatchHand(EMatchModes mode, EGameTypes game, RandomSimple::RandomSimpleSeed seed)
        : m_Mode(mode), m_Game(game), m_Seed(seed) {}

    void Add(std::string what, Step step) { m_Steps.push_back({std::move(what), std::move(step)}); }

    // Plays until the hand's last step is done (then the run ends there), the run fails, or the cap.
    harness::MatchDriver::EEnd Play(long maxFrames) {
        InputSystem::Reset();
        harness::MatchDriver driver(*this);
        m_Driver = &driver;
        m_World = &driver.GetRuntime().GetWorld();
        // Before the root object makes its touch screen front end, which takes the mouse when one is there.
        InputDevice* mouse = InputSystem::AddDevice({"Headless", "Mouse", "Test Hand", {}});
        m_MouseId = mouse != nullptr ? mouse->GetDeviceId() : 0;
        const harness::MatchDriver::EEnd end = driver.Run(maxFrames);
        m_Problem = driver.GetProblem();
        m_Driver = nullptr;
        m_World = nullptr;
        InputSystem::Reset();
        return end;
    }

    const std::string& GetProblem() const { return m_Problem; }
    const std::vector<GameController::VisitRecord>& GetVisits() const { return m_Visits; }
    // The person's strikes as the display struck them: power, tip x and y.
    struct Strike {
        float m_Power;
        float m_TipX;
        float m_TipY;
        Vector3 m_CueBall;
    };
    const std::vector<Strike>& GetStrikes() const { return m_Strikes; }

    // --- Where things are, in screen pixels from the bottom left ---
    World& GetWorld() const { return *m_World; }
    Camera* FindCamera(const std::string& objectName) const {
        SceneObject* object = m_World != nullptr ? m_World->FindObject(objectName) : nullptr;
        return object != nullptr ? object->GetComponent<Camera>() : nullptr;
    }
    Vector2 Pixel(const Camera& camera, const Vector3& world) const {
        const Vector3 p = camera.WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The enabled camera of the highest depth that draws the object's layer.
    Camera* CameraSeeing(const SceneObject& object) const {
        Camera* best = nullptr;
        for (Camera* camera : m_World->FindComponents<Camera>()) {
            if (camera->IsEnabled() && (camera->GetCullingMask() & (1 << object.GetLayer())) != 0 &&
                (best == nullptr || camera->GetDepth() > best->GetDepth())) {
                best = camera;
            }
        }
        return best;
    }
    // Where an active object stands on screen, through the camera that draws it; nothing when no
    // object of that name is active or no camera draws it.
    std::optional<Vector2> PixelOf(const std::string& objectName) const {
        SceneObject* object = m_World != nullptr ? m_World->FindObject(objectName) : nullptr;
        Camera* camera = object != nullptr ? CameraSeeing(*object) : nullptr;
        if (camera == nullptr) {
            return std::nullopt;
        }
        return Pixel(*camera, object->GetTransform().GetPosition());
    }
    // Where a widget of the display stands on screen; nothing while it is not bound or not drawn.
    std::optional<Vector2> PixelOf(const HudWidget& widget) const {
        SceneObject* object = widget.GetBoundObject();
        Camera* camera = object != nullptr ? CameraSeeing(*object) : nullptr;
        if (camera == nullptr) {
            return std::nullopt;
        }
        return Pixel(*camera, object->GetTransform().GetPosition());
    }
    // Whether the match's own messages are answered with OK for the hand (as the match command does).
    bool m_AnswersMessages = true;
    bool AnswersMessages() const override { return m_AnswersMessages; }

    // --- The mouse ---
    void MoveTo(const Vector2& at) { InputSystem::QueueEvent(InputEvent::Pointer(m_MouseId, at)); }
    void Press(bool down) { InputSystem::QueueEvent(InputEvent::Button(m_MouseId, "leftButton", down)); }

    // --- Step makers ---
    static Step WaitUntil(std::function<bool(GameController&, Hud&)> condition) {
        return [condition = std::move(condition)](GameController& c, Hud& h) { return condition(c, h); };
    }
    Step Frames(int frames) {
        auto left = std::make_shared<int>(frames);
        return [left](GameController&, Hud&) { return --*left <= 0; };
    }
    // A click where `where` says at the time: the pointer there, the button down a frame later, held
    // three frames, up, then a few frames without a press.
    Step Tap(std::function<Vector2(GameController&, Hud&)> where) {
        auto frame = std::make_shared<int>(0);
        return [this, where = std::move(where), frame](GameController& c, Hud& h) {
            switch ((*frame)++) {
                case 0:
                    MoveTo(where(c, h));
                    return false;
                case 1:
                    Press(true);
                    return false;
                case 4:
                    Press(false);
                    return false;
                default:
                    return *frame > 8;
            }
        };
    }
    // The button pressed at `from`, the pointer moved to `to` in `frames` even steps, held there a
    // few frames and let go.
    Step Drag(std::function<Vector2(GameController&, Hud&)> from, std::function<Vector2(GameController&, Hud&)> to,
              int frames) {
        auto frame = std::make_shared<int>(0);
        auto a = std::make_shared<Vector2>();
        auto b = std::make_shared<Vector2>();
        return [this, from = std::move(from), to = std::move(to), frames, frame, a, b](GameController& c, Hud& h) {
            const int n = (*frame)++;
            if (n == 0) {
                *a = from(c, h);
                *b = to(c, h);
                MoveTo(*a);
                return false;
            }
            if (n == 1) {
                Press(true);
                return false;
            }
            if (n <= frames + 1) {
                const float t = static_cast<float>(n - 1) / static_cast<float>(frames);
                MoveTo({a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t});
                return false;
            }
            if (n == frames + 5) {
                Press(false);
            }
            return n > frames + 9;
        };
    }

    // The person is at the table in the shooting view, the display waiting for the first tap.
    static bool PersonAiming(GameController& c, Hud& h) {
        return c.GetState() == S::eGamePlayerPlaying && h.GetState() == Hud::MyStates::ePlayerPlaying &&
               h.GetHudMode() == Hud::EHudMode::eHud_User_Shooting && h.ClearToTakeShot();
    }

    // --- The driver's client ---
    GlobalsGame::GameStartInfo BuildStartInfo() override {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const bool cpu = m_Mode == EMatchModes::eSinglePlayerAgainstCPU;
        PoolPlayer::PlayerInfo p1("Player 1", 0, 5, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f, false,
                                  Side::Right, {});
        PoolPlayer::PlayerInfo p2(cpu ? "CPU" : "Player 2", 1, 5,
                                  cpu ? PoolPlayer::EPlayerTypes::eCPU : PoolPlayer::EPlayerTypes::eHuman, false,
                                  true, 1.0f, false, Side::Right, GameAI::GetCPUOpponentAbilityInfo(5));
        GameController::MatchInfo match(m_Mode, m_Game, "Match", "PreGermany", 1, false, false, true, false, 0,
                                        std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), std::move(p1), std::move(p2), {}, m_Seed);
    }
    void OnVisit(GameController&, const GameController::VisitRecord& visit) override { m_Visits.push_back(visit); }
    void OnBackInFrontEnd() override { m_Driver->Finish(); }
    void OnFrame(GameController& controller) override {
        Hud* hud = controller.GetHud();
        if (hud == nullptr) {
            return;
        }
        if (hud->GetState() == Hud::MyStates::eCueHittingCueball && m_HudState == Hud::MyStates::ePowerBarRunning &&
            hud->GetPoolPlayerCurrent() != nullptr && hud->GetPoolPlayerCurrent()->IsHuman()) {
            m_Strikes.push_back({hud->GetShotPowerFrac(), hud->GetCueBallMarkerXFrac(), hud->GetCueBallMarkerYFrac(),
                                 controller.GetCueBallPosition()});
        }
        m_HudState = hud->GetState();
        if (m_Next >= m_Steps.size()) {
            m_Driver->Finish();
            return;
        }
        if (m_Steps[m_Next].second(controller, *hud)) {
            ++m_Next;
            m_StepFrames = 0;
        } else if (++m_StepFrames > d_StepFrames) {
            m_Driver->Fail("step " + std::to_string(m_Next + 1) + " (" + m_Steps[m_Next].first +
                           ") was not done within " + std::to_string(d_StepFrames) + " frames");
        }
    }

    // The steps done, for a failure's message.
    std::string StepsDone() const {
        return std::to_string(m_Next) + " of " + std::to_string(m_Steps.size()) + " steps done";
    }

private:
    EMatchModes m_Mode;
    EGameTypes m_Game;
    RandomSimple::RandomSimpleSeed m_Seed;
    harness::MatchDriver* m_Driver = nullptr;
    World* m_World = nullptr;
    int m_MouseId = 0;
    std::vector<std::pair<std::string, Step>> m_Steps;
    std::size_t m_Next = 0;
    int m_StepFrames = 0;
    Hud::MyStates m_HudState = Hud::MyStates::eDormant;
    std::vector<GameController::VisitRecord> m_Visits;
    std::vector<Strike> m_Strikes;
    std::string m_Problem;
};

}  // namespace zp::test
