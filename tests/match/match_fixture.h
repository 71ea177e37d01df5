// A game scene for the match controller's tests: a fixed-step frame loop, the scene's object pool,
// the venue with the shipped venue content, optionally the head-up display, and the controller,
// started from a start record left in the root object's slot. No camera, wipe or pop-up service:
// the controller runs without them, as it must when a scene lacks them.
#pragma once

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "online/link/NetworkBase.h"
#include "platform/net/NetworkReachability.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace zp::test {

// A link as a match finds it once paired: connected with encryption and paired as the host.
class PairedTestLink : public NetworkBase {
public:
    PairedTestLink() { GetGamePairInfo().SetPairedAsHostConfirmed(true); }
    EConnectedStates IsConnectedToServer() const override {
        return EConnectedStates::eFullyConnectedWithEncryption;
    }
};

// A network link that accepts every message and delivers none.
class QuietLink : public PairedTestLink {
public:
    bool SendToPairedPlayerWithErrorReturn(const std::vector<std::string>&) override { return true; }
    bool SendToPairedPlayerFormattedWithErrorReturn(const std::vector<std::string>&,
                                                    const std::string&) override {
        return true;
    }
};

// A link that records what the match sends and has nothing queued from the peer.
class RecordingLink : public PairedTestLink {
public:
    bool SendToPairedPlayerWithErrorReturn(const std::vector<std::string>& asMessage) override {
        m_Sent.push_back(asMessage);
        return true;
    }
    bool SendToPairedPlayerFormattedWithErrorReturn(const std::vector<std::string>& asMessage,
                                                    const std::string&) override {
        m_Sent.push_back(asMessage);
        return true;
    }
    std::vector<std::vector<std::string>> m_Sent;
};

class MatchFixture : public ::testing::Test {
protected:
    using S = GameController::EGameControllerStates;
    using EMatchModes = GameController::EMatchModes;
    using EGameTypes = GameAITypes::EGameTypes;

    void TearDown() override {
        if (m_Runtime) {
            m_Runtime->Quit();
            m_Runtime.reset();
        }
        Engine::ResetClassState();
        NetworkReachability::SetOverride(std::nullopt);
    }

    static GlobalsGame::GameStartInfo StartInfo(EGameTypes game,
                                                EMatchModes mode = EMatchModes::eMultiPlayerHandToHand,
                                                RandomSimple::RandomSimpleSeed seed = {3u, 4u},
                                                bool lag = false) {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        PoolPlayer::PlayerInfo p1("Ann", 0, 5, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f, false,
                                  Side::Right, {});
        PoolPlayer::PlayerInfo p2("Bob", 1, 5,
                                  mode == EMatchModes::eOnlineFriendly ? PoolPlayer::EPlayerTypes::eNetwork
                                                                       : PoolPlayer::EPlayerTypes::eHuman,
                                  false, true, 1.0f, false, Side::Right, {});
        GameController::MatchInfo match(mode, game, "Test", "PreGermany", 1, lag, false, true, false, 0,
                                        std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), std::move(p1), std::move(p2), {}, seed);
    }

    // The scene, the start record in the slot, and the first frame (the match build). services
    // installs what the match should find in the root object when it builds (a wallet, ...).
    void Build(const GlobalsGame::GameStartInfo& start, bool withHud = true, double step = 1.0 / 60.0,
               NetworkBase* link = nullptr, const std::function<void()>& services = {}) {
        Engine::ResetClassState();
        // An online match checks the device's internet route; the machine running the tests may
        // have none.
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
        if (services) {
            services();
        }
        ASSERT_TRUE(start.StoreInEngine());
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(step));
        m_Runtime->SetPacing(false);
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] { Engine::RefreshUpdateStartTimes(); });
        m_Runtime->RunFrame();
        World& world = m_Runtime->GetWorld();
        ObjectPool& pool = world.CreateObject("SceneObjectPool").AddComponent<ObjectPool>();
        Stadium& stadium = world.CreateObject(GameController::d_StadiumObjectName).AddComponent<Stadium>();
        stadium.SetVenueDataFolder(std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues");
        stadium.SetObjectPool(&pool);
        if (withHud) {
            world.CreateObject(GameController::d_HudObjectName).AddComponent<Hud>();
        }
        m_Controller = &world.CreateObject("GameController").AddComponent<GameController>();
        // An online match without a link would lose its pairing at once: it gets a quiet one.
        const EMatchModes mode = start.m_MatchInfo.GetMatchMode();
        if (link == nullptr && (mode == EMatchModes::eOnlineCompetition || mode == EMatchModes::eOnlineFriendly ||
                                mode == EMatchModes::eBluetoothFriendly)) {
            m_DefaultLink = std::make_unique<QuietLink>();
            link = m_DefaultLink.get();
        }
        m_Controller->SetNetworkLinkForMatch(link);
        m_Runtime->RunFrame();
    }

    // Frames until the controller is in the state; false after maxFrames.
    bool RunUntil(S state, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (m_Controller->GetState() == state) {
                return true;
            }
            m_Runtime->RunFrame();
        }
        return m_Controller->GetState() == state;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Runtime->RunFrame();
        }
    }

    std::unique_ptr<Runtime> m_Runtime;
    std::unique_ptr<NetworkBase> m_DefaultLink;
    GameController* m_Controller = nullptr;
};

}  // namespace zp::test
