/*
 * Checks what becomes of a statistics event whose upload fails, using an upload that answers from
 * a scripted list. Start puts the upload, a lobby, a reachable network and an enabled, started
 * Stats into the engine's static slots. RecordEvent makes the first attempt itself, and Frames
 * then moves the clock so that Tick can try again from the queue. The upload answers before
 * StatsSendHttp returns, so a test can check the outcome straight after the call. TearDown puts
 * the static state back for the next test.
 */
#include "profile/device/Stats.h"

#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

// An upload whose answer the test chooses: every attempt is recorded and answered with the next
// result in the list.
class ScriptedUpload : public EngineServices {
public:
    ScriptedUpload(std::vector<std::string>& attempts, std::vector<bool> results)
        : m_Attempts(attempts), m_Results(std::move(results)) {}
    void StatsSendHttp(const std::string& eventName, const std::vector<StatEventParameter>* parameters,
                       const StatSendCallback& sentCallback) override {
        (void)parameters;
        m_Attempts.push_back(eventName);
        // Once the list is used up, further attempts succeed, so a test scripts just the answers
        // that matter to it.
        const bool sent = m_Next < m_Results.size() ? m_Results[m_Next++] : true;
        if (sentCallback) {
            sentCallback(sent);
        }
    }

private:
    // Refers to the fixture's list, so the attempts stay readable after the upload has been handed
    // to Engine.
    std::vector<std::string>& m_Attempts;
    std::vector<bool> m_Results;
    std::size_t m_Next = 0;
};

class StatsRequeueTest : public ::testing::Test {
protected:
    void Start(std::vector<bool> results) {
        Engine::ResetClassState();
        Log::MarkMainThread();
        // Half a second per frame makes the 2 s wait between sends a matter of a few frames:
        // Frames(20) covers 10 s.
        Time::Reset(std::make_unique<FixedStepClock>(0.5));
        Engine::InstallServices(std::make_unique<ScriptedUpload>(m_Attempts, std::move(results)));
        Engine::ms_NetworkLobby = &m_World.CreateObject("Engine").AddComponent<NetworkLobby>();
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
        Engine::ms_Stats = std::make_shared<Stats>();
        Engine::ms_Stats->SetEnabledStatus(Stats::EStatsStatus::eEnabled);
        Engine::ms_Stats->StartStats();
    }
    void TearDown() override {
        Engine::InstallServices(nullptr);
        NetworkReachability::SetOverride(std::nullopt);
        Engine::ResetClassState();
        Time::Reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Time::BeginFrame();
            Engine::RefreshUpdateStartTimes();
            Engine::ms_Stats->Tick();
        }
    }

    World m_World;
    std::vector<std::string> m_Attempts;
};

TEST_F(StatsRequeueTest, AFailedUploadStaysQueuedUntilItArrives) {
    Start({false, false, true});
    std::vector<bool> heard;
    Engine::ms_Stats->RecordEvent("Lost", [&heard](bool sent) { heard.push_back(sent); });
    // The first false was used inside RecordEvent. The event is now queued and its sender has
    // heard nothing, because a failure that will be retried is not reported.
    EXPECT_EQ(Engine::ms_Stats->GetNumPending(), 1u);
    EXPECT_TRUE(heard.empty());
    Frames(20);
    EXPECT_EQ(m_Attempts, (std::vector<std::string>{"Lost", "Lost", "Lost"}));
    EXPECT_EQ(Engine::ms_Stats->GetNumPending(), 0u);
    // Three attempts, but one answer: the sender hears the final result and not the two failures
    // before it.
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(StatsRequeueTest, AFailedUploadThatCannotWaitTellsItsSender) {
    Start({false});
    NetworkReachability::SetOverride(NetworkReachability::EReachability::eNotReachable);
    Frames(40);  // past the first-connection grace: offline events wait in the queue
    for (std::size_t i = 0; i < Stats::d_MaxPendingEvents; ++i) {
        ASSERT_TRUE(Engine::ms_Stats->RecordEvent("Queued"));
    }
    NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
    // No frame runs between the override and the next RecordEvent, so the connection is checked
    // here in the instantaneous mode. "Lost" has to be uploaded at once for its failure to meet a
    // full queue.
    Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous);
    std::vector<bool> heard;
    Engine::ms_Stats->RecordEvent("Lost", [&heard](bool sent) { heard.push_back(sent); });
    // A new event goes straight out ahead of the waiting ones, which need a Tick to leave the
    // queue.
    ASSERT_EQ(m_Attempts, std::vector<std::string>{"Lost"});
    EXPECT_EQ(heard, std::vector<bool>{false});  // the full queue had no room for it
    EXPECT_EQ(Engine::ms_Stats->GetNumPending(), Stats::d_MaxPendingEvents);
}

}  // namespace
}  // namespace zp
