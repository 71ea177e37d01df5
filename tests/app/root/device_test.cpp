// Device facts off Android: the internet watch and its 8 s and 15 s rules, log lines on and off
// the main thread, the plug-in objects under concurrent logging, screen facts, memory, route tables.
#include "app/root/engine_test_support.h"

#include "app/root/NativePluginsComponent.h"
#include "platform/net/NetworkReachability.h"

#include <atomic>
#include <thread>

namespace zp::test {
namespace {

using EState = Engine::EInternetConnectionStateInternal;
using EMode = Engine::EInternetConnectedCheckMode;
using EReach = NetworkReachability::EReachability;

// Engine, Time and NetworkReachability are used through static calls, so their state would carry
// over from one test to the next. Each test therefore starts from cleared state and a fresh clock.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        Time::Reset(std::make_unique<FixedStepClock>(1.0));
        // The cap must not be below the 1 s step, or game time would lag behind the seconds that
        // the tests name.
        Time::SetMaximumDeltaTime(10.0f);
        // Only the marked thread gets a frame and time prefix on its log lines, so the thread that
        // runs the test is marked here.
        Log::MarkMainThread();
    }
    void TearDown() override {
        NetworkReachability::SetOverride(std::nullopt);
        Engine::ResetClassState();
        Time::Reset();
    }
    // Runs frames of 1 s until the game time has reached the given second.
    static void AdvanceTo(double seconds) {
        // Each frame adds one clock step. The small tolerance keeps a rounding error in the summed
        // time from costing an extra frame, and a time already reached runs no frame.
        while (Time::GetTimeAsDouble() + 1e-9 < seconds) {
            Time::BeginFrame();
        }
    }
};

// One row sets the reachability at m_Time, asks in both modes and then compares the state. Rows
// must stand in rising time order, since the clock only moves forward.
struct WatchStep {
    double m_Time;  // game seconds when asked
    bool m_Reachable;
    bool m_AllowShortInterruptions;
    bool m_Instantaneous;
    EState m_State;
};

struct WatchCase {
    const char* m_Name;
    std::vector<WatchStep> m_Steps;
};

TEST_F(DeviceTest, InternetWatchTable) {
    // Both limits count from the question that first found the network gone, and the limit itself
    // still belongs to the waiting time. Offline at 1, the state still waits at 9 (8 s later) and
    // is disconnected at 10 (9 s). Lost at 2 after a connection, it still counts as online at 17
    // (15 s) and is disconnected at 18 (16 s).
    const WatchCase cases[] = {
        {"never reachable: offline from the first question, disconnected after 8 s",
         {{1, false, false, false, EState::eWaitingForFirstConnection},
          {9, false, false, false, EState::eWaitingForFirstConnection},
          {10, false, false, false, EState::eDisconnected},
          {11, true, true, true, EState::eConnected}}},
        {"reachable at once",
         {{1, true, true, true, EState::eConnected}, {2, true, true, true, EState::eConnected}}},
        {"first connection within the 8 s",
         {{1, false, false, false, EState::eWaitingForFirstConnection},
          {5, true, true, true, EState::eConnected}}},
        {"lost: short interruptions count as online for 15 s",
         {{1, true, true, true, EState::eConnected},
          {2, false, true, false, EState::eConnectedWaitingForConnectionToReturn},
          {17, false, true, false, EState::eConnectedWaitingForConnectionToReturn},
          {18, false, false, false, EState::eDisconnected}}},
        {"regained within the 15 s",
         {{1, true, true, true, EState::eConnected},
          {2, false, true, false, EState::eConnectedWaitingForConnectionToReturn},
          {12, true, true, true, EState::eConnected},
          {13, false, true, false, EState::eConnectedWaitingForConnectionToReturn}}},
    };
    for (const WatchCase& c : cases) {
        // The fixture is rebuilt by hand between cases, because the watch keeps its state in
        // Engine and the next case begins again at second 1.
        TearDown();
        SetUp();
        for (const WatchStep& step : c.m_Steps) {
            AdvanceTo(step.m_Time);
            // The override has to be in place before the questions, because it is a question that
            // moves the state on.
            NetworkReachability::SetOverride(step.m_Reachable ? EReach::eReachableViaLocalAreaNetwork
                                                              : EReach::eNotReachable);
            // Each question steps the state; asking twice in one frame steps it to the same place.
            const bool allow = Engine::IsThereAnInternetConnection(EMode::eAllowShortInterruptions);
            // The two modes differ only while a lost connection may still return: at 2 s in the
            // "lost" case the first answer is true and this one false.
            const bool instant = Engine::IsThereAnInternetConnection(EMode::eInstantaneous);
            EXPECT_EQ(allow, step.m_AllowShortInterruptions) << c.m_Name << " at " << step.m_Time;
            EXPECT_EQ(instant, step.m_Instantaneous) << c.m_Name << " at " << step.m_Time;
            // Reading the state after both questions also shows whether the second one moved it
            // further than the first.
            EXPECT_EQ(Engine::GetInternetConnectionState(), step.m_State)
                << c.m_Name << " at " << step.m_Time;
        }
    }
}

TEST_F(DeviceTest, LogLinesCarryFrameAndTimeOnlyOnTheMainThread) {
    EXPECT_EQ(Engine::FormatLogLine("hello", true, 42, 1.5), "[42](1.5) hello");
    EXPECT_EQ(Engine::FormatLogLine("hello", false, 42, 1.5), "[---](------) hello");

    LogCapture log;
    // Three frames of 1 s give frame 3 at time 3, hence the [3](3) prefix below.
    AdvanceTo(3.0);
    Engine::Print("on main");
    std::thread worker([] { Engine::Print("from worker"); });
    // Joining before the next print fixes the order of the captured lines, so they can be checked
    // by index.
    worker.join();
    // An empty message raises a warning and still leaves an info line, which is the third one
    // counted below.
    Engine::Print("");
    const std::vector<std::string> info = log.Lines(LogLevel::eInfo);
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0], "[3](3) on main");
    EXPECT_EQ(info[1], "[---](------) from worker");
    EXPECT_EQ(log.Count(LogLevel::eWarning, "Engine.Print() - Zero length message"), 1);
}

TEST_F(DeviceTest, PluginObjectsAreFetchedOnceWhileOtherThreadsLog) {
    // The counter is atomic because the bridge runs on whichever worker thread asks first.
    std::atomic<int> fetches{0};
    // The bridge makes a new object on each call, so a second fetch would show up twice: in the
    // count and as a differing pointer among the slots.
    NativePluginsComponent::SetBridge([&fetches](std::string_view) {
        ++fetches;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // widen the window a race would need
        return std::make_shared<NativePluginsComponent::PluginObject>();
    });
    LogCapture log;
    // Each thread writes only its own slot, so the array needs no lock. The slots are read only
    // after the joins.
    std::shared_ptr<NativePluginsComponent::PluginObject> seen[8];
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] {
            Engine::Print("worker line");
            slot = NativePluginsComponent::GetZanthUtilsPlugin();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(fetches.load(), 1);
    for (const auto& object : seen) {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object, seen[0]);
    }
    // All eight lines must arrive, each in the form for threads other than the main one, so
    // concurrent logging may neither drop nor mix lines.
    EXPECT_EQ(log.Count(LogLevel::eInfo, "[---](------) worker line"), 8);

    // Without a bridge (this platform) there is no plug-in, asked again on every call.
    NativePluginsComponent::SetBridge(nullptr);
    // The object fetched above must not be handed out any more once the bridge is gone.
    EXPECT_EQ(NativePluginsComponent::GetZanthUtilsPlugin(), nullptr);
    EXPECT_EQ(NativePluginsComponent::GetZanthActivityPlugin(), nullptr);
}

TEST_F(DeviceTest, DesktopFacts) {
    // The fallback is the short literal 1.77777, not 16/9. They differ by about 0.000008, more
    // than the few float steps EXPECT_FLOAT_EQ forgives, and the reciprocal shows it too:
    // 0.5625024 instead of 0.5625.
    EXPECT_FLOAT_EQ(Engine::GetAspectRatioActual(), 1.77777f);  // size not known yet
    EXPECT_NE(Engine::GetAspectRatioActual(), 16.0f / 9.0f);
    EXPECT_NEAR(Engine::GetAspectRatioActualRecip(), 0.5625024f, 1e-7f);
    Engine::SetScreenSize(2400, 1080);
    Engine::SetScreenSize(800, 600);  // the first call wins
    EXPECT_EQ(Engine::GetScreenWidth(), 2400);
    EXPECT_EQ(Engine::GetScreenHeightInPixels(), 1080);
    // The fraction is the actual ratio over 16:9, here 2.2222 / 1.7778 = 1.25.
    EXPECT_FLOAT_EQ(Engine::GetAspectRatioAdjustmentFrac(), (2400.0f / 1080.0f) / (16.0f / 9.0f));

    Engine::NotchDetect();
    // The start value differs from the expected 0, so the check proves that the call writes its
    // out parameter even when it returns false. trackPad below starts as true for the same reason.
    float notch = -1.0f;
    EXPECT_FALSE(Engine::GetNotchedDetect_NotchOnLeft(notch));
    EXPECT_EQ(notch, 0.0f);
    bool trackPad = true;
    EXPECT_FALSE(Engine::DeviceSupportsTouch(trackPad));
    EXPECT_FALSE(trackPad);
    EXPECT_EQ(Engine::GetDeviceTypeNameStr(), "Unknown");
    EXPECT_EQ(Engine::GetNativeRamSizeInMB(), -1);
    EXPECT_FALSE(Engine::GetLowNativeRamModeActive());  // -1 compared unsigned is never low
    EXPECT_EQ(Engine::GetMemoryUsageStr(),
              "Engine.GetMemoryUsageStr() - ***** Not Supported on this platform *****");
    EXPECT_EQ(Engine::GetScreenDPI(), 1);
    EXPECT_FLOAT_EQ(Engine::GetScreenDensity(), 1.0f);
    EXPECT_EQ(Engine::GetHWReneringAbility(), Engine::EHWReneringAbility::ePoor);
}

TEST_F(DeviceTest, LowRamModeBelow1536MegabytesOnly) {
    // The limit itself is not low: 1535 is, 1536 is not. A size of 0 counts as low, unlike the -1
    // that stands for an unknown size.
    const std::pair<int, bool> cases[] = {
        {1024, true}, {1535, true}, {1536, false}, {4096, false}, {0, true}};
    for (const auto& [megabytes, low] : cases) {
        Engine::SetNativeRamSizeInMBOverride(megabytes);
        EXPECT_EQ(Engine::GetLowNativeRamModeActive(), low) << megabytes;
    }
}

// No fixture is needed, since the answer depends only on the two texts passed in.
TEST(NetworkReachabilityTest, RouteTablesTellWhetherAnyNetworkRouteExists) {
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string ipv4Default = header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    // A route on the loopback interface leads to no network, so it must not count although its
    // flags mark it as up.
    const std::string ipv4Loopback = header + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n";
    // This row differs from ipv4Default only in its flags, 0002 against 0003. The low bit, which
    // Linux sets for a route that is up, is missing.
    const std::string ipv4Down = header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
    // Link-local and loopback entries exist without any outside connection, so neither may count
    // as a route.
    const std::string ipv6LinkLocal =
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n"
        "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n";
    const std::string ipv6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
    struct Case {
        const std::string* m_Ipv4;
        const std::string* m_Ipv6;
        EReach m_Expected;
    };
    const std::string none;
    // A usable route in either table is enough: the IPv6 default route counts even when the IPv4
    // table holds nothing but its header.
    const Case cases[] = {
        {&ipv4Default, &none, EReach::eReachableViaLocalAreaNetwork},
        {&ipv4Loopback, &ipv6LinkLocal, EReach::eNotReachable},
        {&ipv4Down, &none, EReach::eNotReachable},
        {&header, &ipv6Default, EReach::eReachableViaLocalAreaNetwork},
        {&none, &none, EReach::eNotReachable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkReachability::FromRouteTables(*c.m_Ipv4, *c.m_Ipv6), c.m_Expected)
            << *c.m_Ipv4 << *c.m_Ipv6;
    }
}

}  // namespace
}  // namespace zp::test
