// An online match for the match controller's network tests: a paired link whose peer is scripted
// (messages are queued as the pairing would queue them, the peer's inactivity is set as the server
// would report it) and that records what the match sends.
#pragma once

#include "match/GameController.h"
#include "match/ReturnFromGameInfo.h"
#include "online/link/NetworkMessageFrame.h"
#include "platform/log/Log.h"
#include "match/match_fixture.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zp::test {

class ScriptedLink : public RecordingLink {
public:
    // The peer's message, queued as the pairing queues it.
    void Push(const std::vector<std::string>& fields) {
        GetGamePairInfo().MessageFromPairedAddToQueue(NetworkMessageFrame::JoinFields(fields));
    }
    void BeClient() { GetGamePairInfo().SetGamePairStatus(GamePairInfo::EGamePairStatus::eHumanClientConfirmed); }
    void BeHost() { GetGamePairInfo().SetGamePairStatus(GamePairInfo::EGamePairStatus::eHostConfirmed); }
    void PeerInBackground(bool inBackground, float startRealTime) {
        m_PeerGoingIntoBackgroundFlag = inBackground;
        m_PeerInactiveStartTime = startRealTime;
    }
    void PeerTimeRemaining(float seconds) {
        m_PeerInactiveTimeRemainingInSeconds = seconds;
        m_PeerInactiveTimeRemainingPendingFlag = true;
    }
    void PeerInactiveCount(const std::string& who, int count, float lastInactiveSeconds) {
        m_PeerInactiveWhoWentInactiveStr = who;
        m_PeerInactiveRemainingCount = count;
        m_PeerInactiveTimeInSeconds = lastInactiveSeconds;
        m_PeerInactiveCntPendingFlag = true;
    }
    void TooManyTimes(EInactiveTooManyTimesStates state) { m_PeerInactiveTooManyTimesState = state; }

    bool HasSent(const std::string& type) const {
        for (const auto& message : m_Sent) {
            if (!message.empty() && message[0] == type) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> LastSent(const std::string& type) const {
        for (auto it = m_Sent.rbegin(); it != m_Sent.rend(); ++it) {
            if (!it->empty() && (*it)[0] == type) {
                return *it;
            }
        }
        return {};
    }
};

// Keeps the info lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::eInfo) {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Lines.emplace_back(line);
            }
        });
    }
    ~LogCapture() { Log::ResetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> LinesStartingWith(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> found;
        for (const std::string& line : m_Lines) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

class NetworkMatchFixture : public MatchFixture {
protected:
    using Codes = GameController::EGameEndedReturnCodes;

    // This device's seats: the host plays seat 0, the client seat 1; the other seat is remote.
    static GlobalsGame::GameStartInfo OnlineStart(bool host, RandomSimple::RandomSimpleSeed seed = {3u, 4u}) {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        using Types = PoolPlayer::EPlayerTypes;
        PoolPlayer::PlayerInfo p1("Ann", 0, 5, host ? Types::eHuman : Types::eNetwork, false, true, 1.0f, false,
                                  Side::Right, {});
        PoolPlayer::PlayerInfo p2("Bob", 1, 5, host ? Types::eNetwork : Types::eHuman, false, true, 1.0f, false,
                                  Side::Right, {});
        GameController::MatchInfo match(EMatchModes::eOnlineFriendly, EGameTypes::e9Ball, "Test", "PreGermany", 1,
                                        false, false, true, false, 0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), std::move(p1), std::move(p2), {}, seed);
    }

    // Built and waiting at the opening sync point.
    void BuildOnline(bool host, bool withHud = true, double step = 0.25,
                     RandomSimple::RandomSimpleSeed seed = {3u, 4u}) {
        if (!host) {
            m_Link->BeClient();
        }
        Build(OnlineStart(host, seed), withHud, step, m_Link.get());
        ASSERT_TRUE(RunUntilSyncPoint());
    }

    bool RunUntilSyncPoint(int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            const S state = m_Controller->GetState();
            if (state == S::eGameWaitingToStartPlayerPlaying || state == S::eGameWaitingToStartPlayerPlayingNoDelay) {
                return true;
            }
            m_Runtime->RunFrame();
        }
        return false;
    }

    // The peer's "SYNC" with this device's own seeds.
    void PushOurSync() {
        const auto seed = m_Controller->GetRandomNetworkSynced()->GetSeed();
        m_Link->Push({"SYNC", std::to_string(seed.seedW), std::to_string(seed.seedZ)});
    }

    // Frames until the match has left its return record (a modal message takes a frame or two to
    // come on and, without a pop-up service, acts as read).
    std::optional<GlobalsGame::ReturnFromGameInfo> RunUntilResult(int maxFrames = 40) {
        for (int i = 0; i < maxFrames && !Result(); ++i) {
            m_Runtime->RunFrame();
        }
        return Result();
    }

    static std::optional<GlobalsGame::ReturnFromGameInfo> Result() {
        return GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    }

    std::unique_ptr<ScriptedLink> m_Link = std::make_unique<ScriptedLink>();
};

}  // namespace zp::test
