// The smoke-test switch of the root object: whether a scripted test runs, and whether this device
// is a network test bot (the test's name ends with "_Bots").
#include "app/root/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace zp {
namespace {

class SmokeTestSwitch : public ::testing::Test {
protected:
    ~SmokeTestSwitch() override {
        Engine::ms_SmokeTests_GUISequencer = nullptr;
        Engine::m_SmokeTests_SmokeTestName.clear();
    }
    // The switch only asks whether a sequencer is set up, never uses it: any address stands in.
    void SetUpTest(const std::string& name) {
        Engine::ms_SmokeTests_GUISequencer = reinterpret_cast<GUISequencer*>(&m_SequencerStandIn);
        Engine::m_SmokeTests_SmokeTestName = name;
    }
    int m_SequencerStandIn = 0;
};

TEST_F(SmokeTestSwitch, WithoutATestBothQueriesAreFalse) {
    Engine::ms_SmokeTests_GUISequencer = nullptr;
    Engine::m_SmokeTests_SmokeTestName = "Online_Bots";
    EXPECT_FALSE(Engine::GetSmokeTestActive());
    EXPECT_FALSE(Engine::GetSmokeTestActiveAndWeAreANetworkBot()) << "a name alone makes no bot";
}

TEST_F(SmokeTestSwitch, ABotIsATestWhoseNameEndsWithBots) {
    struct Case {
        const char* m_Name;
        bool m_Bot;
    };
    for (const Case& c : {Case{"Online_Bots", true}, Case{"_Bots", true}, Case{"Offline", false},
                          Case{"Online_Bots2", false}, Case{"Online_Bots_Slow", false}, Case{"Bots", false},
                          Case{"Online_bots", false}, Case{"", false}}) {
        SCOPED_TRACE(c.m_Name);
        SetUpTest(c.m_Name);
        EXPECT_TRUE(Engine::GetSmokeTestActive());
        EXPECT_EQ(Engine::GetSmokeTestActiveAndWeAreANetworkBot(), c.m_Bot);
    }
}

}  // namespace
}  // namespace zp
