// Test support for the venue, ball and camera views: a frame loop on a fixed 1/60 s clock, the
// scene's object pool, the "Stadium" object with the shipped venue content, and the match's ball
// container, referee and computer opponent over the loaded table.
#pragma once

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/math/Matrix4x4.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/balls/Ball.h"
#include "presentation/venue/Stadium.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/rules/Referee.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zp::test {

inline std::filesystem::path ShippedVenueFolder() {
    return std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues";
}

class VenueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] { Engine::RefreshUpdateStartTimes(); });
        m_Runtime->RunFrame();
        m_Pool = &GetWorld().CreateObject("SceneObjectPool").AddComponent<ObjectPool>();
        m_Stadium = &GetWorld().CreateObject(Stadium::d_ObjectName).AddComponent<Stadium>();
        m_Stadium->SetVenueDataFolder(ShippedVenueFolder());
        m_Stadium->SetObjectPool(m_Pool);
    }
    void TearDown() override {
        m_AI.reset();
        m_Container.Clear();
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::ResetClassState();
    }

    World& GetWorld() { return m_Runtime->GetWorld(); }

    void LoadVenue(const std::string& name = "PreGermany", const std::vector<std::string>& hide = {}) {
        ASSERT_TRUE(m_Stadium->InitOnLevelLoad(name, 0, hide)) << m_Stadium->GetLoadError();
    }

    static Vector3 OnBed(float x, float z) { return {x, 2.626f + BallPhysics::d_BallRadiusInFeet, z}; }

    // Adds the set's balls to the container in a row across the head half (the cue ball at
    // (0, -2.5)), in play, and makes the referee and the opponent over them.
    void RackBalls() {
        const Table& table = *m_Stadium->GetTable();
        int index = 0;
        for (Ball* ball : m_Stadium->GetPoolBallSceneObjects()) {
            const bool cue = ball->GetName() == "CueBall";
            const Vector3 position =
                cue ? OnBed(0.0f, -2.5f) : OnBed(-1.6f + 0.22f * static_cast<float>(index++), 2.0f);
            const int handle = m_Container.AddBall(
                ball, position, Matrix4x4::Identity(), table,
                [](const std::string&, const Vector3&, ZanthCollisionPool::SurfaceTypes, float,
                   const BallPhysics::CushionCollisionInfo&) {},
                [](const std::string&, const Vector3&, const Vector3&) {},
                [](const std::string&, const Vector3&, float, bool) {});
            ASSERT_GE(handle, 0);
            ball->TurnOnOffManually(true);
            m_Container.SetBallInPlay(handle, true, true);
        }
        m_AI = std::make_unique<GameAI>(m_Container, table, m_Referee, GameAI::EGameTypes::e8Ball);
    }

    Ball& BallNamed(const std::string& name) { return *static_cast<Ball*>(m_Container.GetBall(name)); }

    std::unique_ptr<Runtime> m_Runtime;
    ObjectPool* m_Pool = nullptr;
    Stadium* m_Stadium = nullptr;
    BallContainer m_Container;
    Referee m_Referee;
    std::unique_ptr<GameAI> m_AI;
};

}  // namespace zp::test
