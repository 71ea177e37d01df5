// A head-up display bound to a real match: a 9-ball (or 8-ball) rack in a ball container on the
// standard table, a referee, the computer opponent, two seats whose shot search is a stand-in
// with a chosen power and tip, a wallet over an in-memory profile, and the fixed-step frame
// clock that the display and the seats read.
#pragma once

#include "app/root/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "simulation/physics/WorldFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

// The seat's search: finished at once, with the power and tip set here.
class ChosenShot : public PoolPlayer::IShotSearch {
public:
    void ShotSelectAI_Initialise(GameAITypes::EShotSelectAITypes mode, int, int,
                                 const PoolPlayer::PlayerInfo&, bool, bool, bool) override {
        m_Mode = mode;
    }
    bool ShotSelectAI_IsActive() const override { return false; }
    void ShotSelectAI_Process() override {}
    GameAITypes::EShotSelectAITypes ShotSelectAI_GetMode_LastShot() const override { return m_Mode; }
    float ShotSelectAI_GetBestPower() const override { return m_Power; }
    void ShotSelectAI_GetBestCueBallHitPos(float& x, float& y) const override {
        x = m_TipX;
        y = m_TipY;
    }

    GameAITypes::EShotSelectAITypes m_Mode = GameAITypes::EShotSelectAITypes::eInactive;
    float m_Power = 0.625f;
    float m_TipX = 0.375f;
    float m_TipY = 0.75f;
};

class HudFixture : public ::testing::Test {
protected:
    // 1/64 s is exact in binary, so times add up without rounding.
    static constexpr double d_Step = 1.0 / 64.0;

    using EHudMode = Hud::EHudMode;
    using EHudType = Hud::EHudType;
    using MyStates = Hud::MyStates;
    using EPlayerTypes = PoolPlayer::EPlayerTypes;

    void SetUp() override {
        Time::Reset(std::make_unique<FixedStepClock>(d_Step));
        NextFrame();
        PersistentDataGame::DefineEngineKeys(m_Profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(m_Profile);
        m_Profile.Init();
        m_Wallet.Init(true, 100, 0, 0, 0);
    }

    void TearDown() override {
        Engine::ms_CoinsActive = false;
        Time::Reset();
    }

    // Seats of the given kinds; seat 1 breaks at the given strength.
    void Build(EPlayerTypes seat0, EPlayerTypes seat1,
               GameAI::EGameTypes gameType = GameAI::EGameTypes::e9Ball, int shotClockSeconds = -1,
               bool chalkBoosts = false) {
        m_World.AddRack(gameType == GameAI::EGameTypes::e9Ball ? NineBallRackOffsets()
                                                               : EightBallRackOffsets());
        m_Referee.InitOnLevelLoad(nullptr, false, true);
        m_Referee.StartOfFrame(gameType);
        m_GameAI = std::make_unique<GameAI>(m_World.Container(), StandardTable(), m_Referee, gameType);
        m_Infos = {
            PoolPlayer::PlayerInfo("Ann", 0, 3, seat0, false, true, 0.8f, false,
                                   PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo()),
            PoolPlayer::PlayerInfo("Bob", 1, 7, seat1, false, true, 0.8f, false,
                                   PoolPlayer::PlayerInfo::EBreakingSide::Left,
                                   PoolPlayer::AbilityInfo(90, 90, 90, 90))};
        for (std::size_t i = 0; i < 2; ++i) {
            m_Seats[i] = std::make_unique<PoolPlayer>(
                &m_Search, [this]() { return m_Hud.GetCommunicationDataOneShot("ChalkButton"); }, nullptr);
            m_Seats[i]->InitOnLevelLoad(m_Infos[i]);
            m_Seats[i]->StartMatch(static_cast<int>(i), gameType);
        }
        m_Hud.SetWallet(&m_Wallet);
        ASSERT_TRUE(m_Hud.InitOnLevelLoad(nullptr, m_GameAI.get(), &m_World.Container(), 0, &m_Referee,
                                          nullptr, gameType, shotClockSeconds, Hud::ECoinModes::eNormal,
                                          false, {m_Infos[0], m_Infos[1]}, 2, 2, chalkBoosts, false));
        m_Hud.StartMatch(3, {2}, 0, false);
        m_Hud.TurnOnOffManually(true);
    }

    PoolPlayer& Seat(int index) { return *m_Seats[static_cast<std::size_t>(index)]; }

    // The match controller's set-up of a shot for the seat, as it does it before every shot.
    void SetUpShot(int seatIndex, bool breakShot, EHudMode mode) {
        PoolPlayer& seat = Seat(seatIndex);
        m_Hud.m_HudTypeCurrent = seat.IsNetwork()                ? EHudType::eNetworkPlayer
                                 : seat.IsVirtualNetworkClient() ? EHudType::eVirtualNetworkPlayer
                                 : seat.IsCPU()                  ? EHudType::eCPUPlayer
                                                                 : EHudType::eHumanPlayer;
        m_Referee.PlayerToTheTable(seatIndex, breakShot);
        seat.PlayerToTheTable();
        m_Hud.PlayerToTheTable(&seat, breakShot, false, false, false);
        seat.SetBallAndPocket(0, 1, GameAI::EPockets::eFootLeft, Vector3(), GameAI::EAutoAimTypes::eSuccess);
        m_Hud.SetBallAndPocket(
            1, Vector3(), Vector3(), {}, GameAI::EPockets::eFootLeft, GameAI::EAutoAimTypes::eSuccess,
            breakShot ? Hud::ESetBallAndPocketTypes::eBreakshot : Hud::ESetBallAndPocketTypes::eNextBall);
        seat.StartNextBall(breakShot, false, false, false, false);
        m_Hud.StartNextBall();
        m_Hud.SetHudMode(mode);
    }

    void NextFrame() {
        Time::BeginFrame();
        Engine::RefreshUpdateStartTimes();
    }

    // One frame: the clock moves on, the display steps.
    void Step() {
        NextFrame();
        m_Hud.Tick();
    }

    // Steps until the display posts key (read and cleared), at most limitSeconds.
    std::optional<std::string> StepUntilPosted(const std::string& key, float limitSeconds = 20.0f) {
        for (float t = 0.0f; t < limitSeconds; t += static_cast<float>(d_Step)) {
            Step();
            if (std::optional<std::string> value = m_Hud.GetCommunicationDataOneShot(key)) {
                return value;
            }
        }
        return std::nullopt;
    }

    MemoryPrefStore m_Store;
    PersistentDataContainer m_Profile{m_Store};
    WalletAndInventory m_Wallet{m_Profile};
    World m_World;
    Referee m_Referee;
    std::unique_ptr<GameAI> m_GameAI;
    ChosenShot m_Search;
    std::array<PoolPlayer::PlayerInfo, 2> m_Infos;
    std::array<std::unique_ptr<PoolPlayer>, 2> m_Seats;
    Hud m_Hud;
};

}  // namespace zp::test
