#include "online/web_test_support.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using namespace std::chrono_literals;

// A silent server (never answers) and a slow one (starts a reply, never ends it): every client ends
// in its own time-out, and no frame step waits on the network.
class TimeoutsTest : public webtest::WebClientFixture, public ::testing::WithParamInterface<bool> {
protected:
    // A frame that waited on these servers would wait for a time-out of seconds; the bound is far
    // below that and far above a preemption of a busy machine, so only a real wait fails it. The
    // scenario runs up to three times and the shortest longest-frame-step counts.
    static constexpr std::chrono::milliseconds d_BlockedFrame{100};

    template <typename Scenario>
    void ExpectNoFrameBlocked(Scenario scenario) {
        std::chrono::steady_clock::duration best = std::chrono::hours(1);
        for (int run = 0; run < 3 && best > d_BlockedFrame; ++run) {
            m_LongestFrameStep = {};
            scenario();
            best = std::min(best, m_LongestFrameStep);
        }
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(best).count();
        RecordProperty("LongestFrameStepMicroseconds", static_cast<int>(micros));
        EXPECT_LE(best, d_BlockedFrame) << micros << " us";
    }
};

TEST_P(TimeoutsTest, EveryClientEndsInItsTimeOut) {
    webtest::StalledListener stalled(GetParam());
    PointClientAt(stalled.GetPort(), stalled.GetPort());
    ExpectNoFrameBlocked([&] {
        // Statistics: 120 frames, then a failure.
        std::vector<bool> results;
        m_Lobby->StatsSendHttp("Slow", nullptr, [&results](bool sent) { results.push_back(sent); });
        int frames = 0;
        while (results.empty() && frames < 200) {
            Frame();
            ++frames;
            std::this_thread::sleep_for(200us);  // lets the listener take the connection and start its reply
        }
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(frames, NetworkLobby::d_StatsWaitFrames - 1);

        // The server date: 600 frames, then eTimedOut.
        m_Lobby->GetDateFromWebServer_Request();
        for (int i = 0; i < NetworkLobby::d_GetDateWaitFrames; ++i) {
            Frame();
        }
        EXPECT_EQ(m_Lobby->GetDateFromWebServer_GetFetchStatus(),
                  NetworkLobby::EGetDateFromServer_FetchStatus::eTimedOut);

        // Server information: each attempt aborted after 10 s, then retried.
        m_ServerInfo = std::make_unique<NetworkServerInfo>();
        m_ServerInfo->TriggerRequest();
        const float started = Engine::ms_TimeUpdateStartTime;
        while (m_ServerInfo->GetFetchRetryCnt() < 2 && Engine::ms_TimeUpdateStartTime < started + 60.0f) {
            Frame();
        }
        EXPECT_EQ(m_ServerInfo->GetRequestStatus(),
                  NetworkServerInfo::EServerInfoRequestState::eWaitingForRetry);
        EXPECT_GE(Engine::ms_TimeUpdateStartTime, started + 10.0f);
        m_ServerInfo.reset();

        // An asset download: aborted after 10 s and retried on the other server.
        AssetServerRequestInfo info("pool", "Data", "Slow", AssetServerRequestInfo::EAssetType::eData, {},
                                    false, "");
        const float assetStarted = Engine::ms_TimeUpdateStartTime;
        while (info.GetFetchRetryCnt() == 0 && Engine::ms_TimeUpdateStartTime < assetStarted + 30.0f) {
            Frame();
            info.Process();
        }
        EXPECT_EQ(info.GetFetchRetryCnt(), 1);
        EXPECT_GE(Engine::ms_TimeUpdateStartTime, assetStarted + 10.0f);
    });
}

INSTANTIATE_TEST_SUITE_P(SilentAndSlow, TimeoutsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Slow" : "Silent";
                         });

}  // namespace
}  // namespace zp
