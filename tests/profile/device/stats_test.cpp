// The statistics recorder: the gate, sending at once when clear, the queue of 100 and what
// happens to the 101st, the drain of one event every 2 s, and switching statistics off.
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

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zp {
namespace {

// One upload as it was handed over. m_Parameters is empty when the caller passed a null pointer,
// which keeps "no parameters" apart from an empty array; m_RealTime is the engine's frame time at
// the upload, from which the spacing of sends is measured.
struct SentEvent {
    std::string m_Name;
    std::optional<std::vector<StatEventParameter>> m_Parameters;
    float m_RealTime;
};

// The upload as the recorder sees it: records what it is handed.
class RecordingUpload : public EngineServices {
public:
    explicit RecordingUpload(std::vector<SentEvent>& sent) : m_Sent(sent) {}
    void StatsSendHttp(const std::string& eventName, const std::vector<StatEventParameter>* parameters,
                       const StatSendCallback& sentCallback) override {
        // The parameters are copied, because the pointer is only lent for the call while the tests
        // look at the list much later.
        m_Sent.push_back({eventName, parameters ? std::optional(*parameters) : std::nullopt,
                          Engine::ms_TimeUpdateStartTimeReal});
        if (sentCallback) {
            sentCallback(true);
        }
    }

private:
    std::vector<SentEvent>& m_Sent;
};

class StatsTest : public ::testing::Test {
protected:
    // Leaves the recorder enabled and online but not started. A test that records now fills the
    // queue, and one that calls StartStats first sees its events sent at once.
    void SetUp() override {
        Engine::ResetClassState();
        Log::MarkMainThread();
        Time::Reset(std::make_unique<FixedStepClock>(1.0 / 60.0));
        Engine::InstallServices(std::make_unique<RecordingUpload>(m_Sent));
        m_LobbyObject = &m_World.CreateObject("Engine");
        Engine::ms_NetworkLobby = &m_LobbyObject->AddComponent<NetworkLobby>();
        SetOnline(true);
        m_Stats.SetEnabledStatus(Stats::EStatsStatus::eEnabled);
        // Keeps warnings only, so that tests can count them without other log lines getting in the
        // way. The sink captures the fixture, which is why TearDown resets it before the fixture's
        // members are destroyed.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::eWarning) {
                m_Warnings.emplace_back(line);
            }
        });
    }
    void TearDown() override {
        Log::ResetSink();
        Engine::InstallServices(nullptr);
        NetworkReachability::SetOverride(std::nullopt);
        Engine::ResetClassState();
        Time::Reset();
    }
    static void SetOnline(bool online) {
        NetworkReachability::SetOverride(
            online ? NetworkReachability::EReachability::eReachableViaLocalAreaNetwork
                   : NetworkReachability::EReachability::eNotReachable);
    }
    // One frame of the root object's clock, then the recorder's tick.
    void Frame() {
        Time::BeginFrame();
        Engine::RefreshUpdateStartTimes();
        m_Stats.Tick();
    }

    // Owns the lobby that Engine::ms_NetworkLobby points at. TearDown resets the engine's state
    // while this world still exists.
    World m_World;
    SceneObject* m_LobbyObject = nullptr;
    std::vector<SentEvent> m_Sent;
    std::vector<std::string> m_Warnings;
    Stats m_Stats;
};

// Each case uses its own Stats, so neither the status nor the bits carry over. One switch-off bit
// is enough to refuse events even though the status is enabled, and the three forms of RecordEvent
// must agree with GetStatsDisabled.
TEST_F(StatsTest, RecordsOnlyWhileEnabledWithNoSwitchOffBit) {
    struct Case {
        Stats::EStatsStatus m_Status;
        int m_Bits;
        bool m_Accepted;
    };
    const Case cases[] = {
        {Stats::EStatsStatus::eNotSet, 0, false},
        {Stats::EStatsStatus::eDisabled, 0, false},
        {Stats::EStatsStatus::eEnabled, Stats::eDisabledByLobbyServer, false},
        {Stats::EStatsStatus::eEnabled, Stats::eDisabledByConsentSettings, false},
        {Stats::EStatsStatus::eEnabled, 0, true},
    };
    for (const Case& c : cases) {
        Stats stats;
        stats.SetEnabledStatus(c.m_Status);
        if (c.m_Bits != 0) {
            stats.SetDisableOverride(static_cast<Stats::EStatsDisableOverrides_BitsField>(c.m_Bits), true);
        }
        EXPECT_EQ(stats.GetStatsDisabled(), !c.m_Accepted);
        EXPECT_EQ(stats.RecordEvent("A"), c.m_Accepted);
        EXPECT_EQ(stats.RecordEvent("B", "Key", "Value"), c.m_Accepted);
        const std::vector<std::string> keys{"K1", "K2"};
        const std::vector<std::string> values{"V1", "V2"};
        EXPECT_EQ(stats.RecordEvent("C", keys, values), c.m_Accepted);
        EXPECT_EQ(stats.GetNumPending(), c.m_Accepted ? 3u : 0u);  // never started, so queued
    }
}

// Sending at once needs all the conditions together: started, online, on the main thread and with
// a lobby. The second half takes away one of the last three at a time and expects the event to be
// accepted but queued.
TEST_F(StatsTest, SendsAtOnceWhenStartedOnlineAndOnTheMainThread) {
    m_Stats.StartStats();
    EXPECT_TRUE(m_Stats.RecordEvent("NoParameters"));
    const std::vector<std::string> keys{"Name", "Type"};
    const std::vector<std::string> values{"Trophy_OnlineTop100", "8Ball"};
    EXPECT_TRUE(m_Stats.RecordEvent("Achievement", keys, values));
    ASSERT_EQ(m_Sent.size(), 2u);
    EXPECT_FALSE(m_Sent[0].m_Parameters.has_value());  // no array at all, not an empty one
    ASSERT_TRUE(m_Sent[1].m_Parameters.has_value());
    EXPECT_EQ(*m_Sent[1].m_Parameters,
              (std::vector<StatEventParameter>{{"Name", "Trophy_OnlineTop100"}, {"Type", "8Ball"}}));
    EXPECT_EQ(m_Stats.GetNumPending(), 0u);

    // Offline, from another thread, or without a lobby, the event waits instead.
    SetOnline(false);
    EXPECT_TRUE(m_Stats.RecordEvent("Offline"));
    SetOnline(true);
    // The network is back, so the thread is the only thing that holds this event up. Joining
    // before the next line keeps the change of ms_NetworkLobby from overlapping the worker's call.
    std::thread worker([this] { EXPECT_TRUE(m_Stats.RecordEvent("Worker")); });
    worker.join();
    Engine::ms_NetworkLobby = nullptr;
    EXPECT_TRUE(m_Stats.RecordEvent("NoLobby"));
    // Still the two from before: no Tick ran, so none of the three waiting events could leave the
    // queue.
    EXPECT_EQ(m_Sent.size(), 2u);
    EXPECT_EQ(m_Stats.GetNumPending(), 3u);
}

// Indexes run from 0, so E0 to E99 fill the queue and E100 is the 101st. A full queue refuses the
// newest event and keeps the oldest, which is why E0 is the first to go out later.
TEST_F(StatsTest, TheHundredAndFirstQueuedEventIsDroppedAndSaidSo) {
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(m_Stats.RecordEvent("E" + std::to_string(i)));
    }
    EXPECT_FALSE(m_Stats.RecordEvent("E100"));
    EXPECT_FALSE(m_Stats.RecordEvent("E101"));
    EXPECT_EQ(m_Stats.GetNumPending(), 100u);
    ASSERT_EQ(m_Warnings.size(), 1u);  // one warning for the spell, naming its first loss
    EXPECT_NE(m_Warnings[0].find("\"E100\""), std::string::npos) << m_Warnings[0];

    // Once the queue has room, it accepts again; a new spell is reported again.
    m_Stats.StartStats();
    // 130 frames at 1/60 s are about 2.17 s, enough for one full 2 s wait. The loop stops at the
    // first send, so exactly one place is free afterwards.
    for (int i = 0; i < 130 && m_Sent.empty(); ++i) {
        Frame();
    }
    ASSERT_EQ(m_Sent.size(), 1u);
    EXPECT_EQ(m_Sent[0].m_Name, "E0");
    // Being offline forces the next events into the queue. "Late" takes the free place (99 + 1 =
    // 100) and "Later" finds the queue full again.
    SetOnline(false);
    EXPECT_TRUE(m_Stats.RecordEvent("Late"));
    EXPECT_FALSE(m_Stats.RecordEvent("Later"));
    // The accepted "Late" ended the first spell of losses, so the loss of "Later" earns a second
    // warning, where E101 earned none.
    EXPECT_EQ(m_Warnings.size(), 2u);
}

TEST_F(StatsTest, QueueDrainsOneEventEveryTwoSecondsOnceClear) {
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(m_Stats.RecordEvent("E" + std::to_string(i)));
    }
    // Not started yet: the first check finds sending not clear and only restarts the wait.
    Frame();
    EXPECT_TRUE(m_Sent.empty());
    // A check that cannot send still moves the next one 2 s ahead, so starting the recorder right
    // after it does not send at once.
    EXPECT_FLOAT_EQ(m_Stats.GetNextSendTimeReal(), Engine::ms_TimeUpdateStartTimeReal + 2.0f);
    m_Stats.StartStats();
    // The first event waits out the restarted delay and the others follow at 2 s plus one frame:
    // 100 * (2 + 1/60) is about 201.7 s, just inside the 202 s allowed here.
    for (int frame = 0; frame < 60 * 202 && m_Stats.GetNumPending() > 0; ++frame) {
        Frame();
    }
    ASSERT_EQ(m_Sent.size(), 100u);
    for (std::size_t i = 0; i < m_Sent.size(); ++i) {
        EXPECT_EQ(m_Sent[i].m_Name, "E" + std::to_string(i));
    }
    for (std::size_t i = 1; i < m_Sent.size(); ++i) {
        // 2 s is 120 frames, yet the gap expected is 121: a frame that lands on the due time does
        // not send, the one after it does. The tolerance of 1 ms is far below a frame, so a gap
        // one frame off fails.
        EXPECT_NEAR(m_Sent[i].m_RealTime - m_Sent[i - 1].m_RealTime, 2.0f + 1.0f / 60.0f, 1e-3f) << i;
    }
    // 100 sends have 99 gaps, about 199.65 s together. The wider tolerance leaves room for
    // rounding in float times of this size.
    EXPECT_NEAR(m_Sent.back().m_RealTime - m_Sent.front().m_RealTime, 99 * (2.0f + 1.0f / 60.0f), 0.05f);
}

TEST_F(StatsTest, DrainWaitsForTheLobbyAndForEnabledStatistics) {
    m_Stats.RecordEvent("E");
    m_Stats.StartStats();
    Engine::ms_NetworkLobby = nullptr;
    // 300 frames are 5 s, well over the 2 s wait, so the delay alone cannot explain that nothing
    // was sent.
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    EXPECT_TRUE(m_Sent.empty());
    EXPECT_FLOAT_EQ(m_Stats.GetNextSendTimeReal(), 0.0f);  // no check happened at all
    Engine::ms_NetworkLobby = m_LobbyObject->GetComponent<NetworkLobby>();
    // The due time is still 0 and so long past, which lets the first frame with a lobby send
    // without another wait.
    Frame();
    EXPECT_EQ(m_Sent.size(), 1u);
}

// The recorder is never started here, so accepted events stay in the queue and can be counted.
// Setting a switch-off bit empties the queue, and clearing it does not bring "Early" back.
TEST_F(StatsTest, SwitchingOffDropsTheQueueSwitchingOnKeepsWhatCameSince) {
    m_Stats.RecordEvent("Early");
    m_Stats.SetDisableOverride(Stats::eDisabledByConsentSettings, true);
    EXPECT_FALSE(m_Stats.HasPendingQueue());
    EXPECT_FALSE(m_Stats.RecordEvent("WhileOff"));
    m_Stats.SetDisableOverride(Stats::eDisabledByConsentSettings, false);
    EXPECT_TRUE(m_Stats.RecordEvent("Consent_Stats", "UserSet", "True"));
    m_Stats.SetDisableOverride(Stats::eDisabledByLobbyServer, false);  // the server allows them
    // Clearing a bit that was not set leaves the queue alone, so the consent event recorded just
    // before survives the server's answer.
    EXPECT_EQ(m_Stats.GetNumPending(), 1u);
    m_Stats.SetEnabledStatus(Stats::EStatsStatus::eDisabled);
    EXPECT_FALSE(m_Stats.HasPendingQueue());
    EXPECT_FALSE(m_Stats.RecordEvent("AfterDisable"));
}

// Events recorded on several threads at once are queued while the main thread drains the queue:
// each goes out exactly once, and each thread's events keep their order.
TEST_F(StatsTest, EventsRecordedOnOtherThreadsWhileTheMainThreadDrains) {
    constexpr int d_Threads = 4;
    constexpr int d_EventsPerThread = 20;  // 80 in all: the queue never overflows
    m_Stats.StartStats();
    // Counts the workers still recording. Each lowers it after its last RecordEvent, so at zero no
    // more events can arrive and an empty queue means that all of them were sent.
    std::atomic<int> running{d_Threads};
    std::vector<std::thread> workers;
    for (int t = 0; t < d_Threads; ++t) {
        // t is captured by value because the loop goes on changing it while the worker runs;
        // running is captured by reference and outlives the workers, which are joined below.
        workers.emplace_back([this, t, &running] {
            for (int i = 0; i < d_EventsPerThread; ++i) {
                EXPECT_TRUE(m_Stats.RecordEvent("T" + std::to_string(t), "Index", std::to_string(i)));
            }
            --running;
        });
    }
    while (running > 0) {  // the main thread ticks while the workers record
        Frame();
    }
    // At most 80 events are waiting, and 80 * (2 + 1/60) is about 161.3 s, so the 200 s allowed
    // are enough to drain them.
    for (int frame = 0; frame < 60 * 200 && m_Stats.GetNumPending() > 0; ++frame) {
        Frame();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    ASSERT_EQ(m_Sent.size(), static_cast<std::size_t>(d_Threads * d_EventsPerThread));
    // next[t] is the index expected from thread t. A lost, repeated or reordered event breaks the
    // match for its thread, while events of different threads may mix in any order.
    std::vector<int> next(d_Threads, 0);
    for (const SentEvent& event : m_Sent) {
        const int t = std::stoi(event.m_Name.substr(1));
        ASSERT_TRUE(event.m_Parameters.has_value());
        EXPECT_EQ(*event.m_Parameters, (std::vector<StatEventParameter>{{"Index", std::to_string(next[t])}}));
        ++next[t];
    }
    EXPECT_EQ(next, std::vector<int>(d_Threads, d_EventsPerThread));
    EXPECT_TRUE(m_Warnings.empty());
}

// Uses the real lobby in place of the recording upload. In the event text each parameter is a
// "$Key:Value" part between the name and the version, which comes last, and null parameters simply
// add no part.
TEST(NetworkLobbyStatsTest, EventTextAndUploadWithoutAServer) {
    EXPECT_EQ(NetworkLobby::BuildStatEventString("Start", nullptr), "Start$Ver:27");
    const std::vector<StatEventParameter> one{{"Problem", "CorruptPersistentData"}};
    EXPECT_EQ(NetworkLobby::BuildStatEventString("ERROR", &one),
              "ERROR$Problem:CorruptPersistentData$Ver:27");

    Engine::ResetClassState();
    Log::MarkMainThread();
    Time::Reset(std::make_unique<FixedStepClock>(1.0 / 60.0));
    {
        // The inner scope destroys the world and its lobby before the engine and the clock are
        // reset.
        World world;
        NetworkLobby& lobby = world.CreateObject("Engine").AddComponent<NetworkLobby>();
        std::vector<bool> results;
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eNotReachable);
        lobby.StatsSendHttp("Offline", nullptr, [&results](bool sent) { results.push_back(sent); });
        EXPECT_EQ(lobby.GetNumStatsUploadsStarted(), 0);
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
        Time::BeginFrame();
        lobby.StatsSendHttp("Online", &one, [&results](bool sent) { results.push_back(sent); });
        EXPECT_EQ(lobby.GetNumStatsUploadsStarted(), 1);
        // Nothing from the offline call either: it started no upload and did not call its
        // callback.
        EXPECT_TRUE(results.empty());  // not done when first checked
        Time::BeginFrame();
        // Resumes the routine that waits for the upload. The single false belongs to "Online", so
        // the offline sender has still not been answered.
        world.GetRoutines().ResumeFramePass();
        EXPECT_EQ(results, std::vector<bool>{false});  // no server answered
    }
    NetworkReachability::SetOverride(std::nullopt);
    Engine::ResetClassState();
    Time::Reset();
}

}  // namespace
}  // namespace zp
