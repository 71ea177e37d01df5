// The help message scheduler over the frame clock and a profile on a real store file: showings
// left kept across a restart, one help at a time with the 2 s gap after each, delays, the pending
// list (one per name, the one asked for last shown first), Clear and the handler that cannot show.
#include "ui/widgets_fixture.h"

#include "ui/help/HelpSystem.h"

#include <string>
#include <vector>

namespace zp {
namespace {

using test::WidgetFixture;

// A help set whose handlers record what they were asked to show and keep the ended callback, as
// the spotlight does until the player dismisses the help.
class RecordingHelpSystem : public HelpSystem {
public:
    struct Spec {
        std::string m_Name;
        int m_Repeat;
        float m_Delay;
    };
    explicit RecordingHelpSystem(std::vector<Spec> specs) : m_Specs(std::move(specs)) {}

    std::vector<std::string> m_Shown;
    EndedCallback m_Ended;
    bool m_Refuse = false;

    void Dismiss() {
        EndedCallback ended = std::move(m_Ended);
        m_Ended = nullptr;
        ASSERT_TRUE(ended);
        ended();
    }

protected:
    std::vector<HelpMessageInfo> GetHelpMessageInfos() override {
        std::vector<HelpMessageInfo> infos;
        for (const Spec& spec : m_Specs) {
            infos.emplace_back(spec.m_Name, spec.m_Repeat, spec.m_Delay,
                               [this](const HelpMessageInfo& info, const std::string& data, EndedCallback ended) {
                                   if (m_Refuse) {
                                       return false;
                                   }
                                   m_Shown.push_back(info.MessageTypeName + (data.empty() ? "" : ":" + data));
                                   m_Ended = std::move(ended);
                                   return true;
                               });
        }
        return infos;
    }

private:
    std::vector<Spec> m_Specs;
};

class HelpSystemTest : public WidgetFixture {
protected:
    HelpSystemTest() { Frame(); }

    RecordingHelpSystem MakeHelps() {
        return RecordingHelpSystem({{"ID_BallInHand", 2, 0.0f}, {"ID_Snooker", 3, 0.0f}, {"ID_Delayed", 3, 1.0f}});
    }
    // Frames with the scheduler ticked after the frame's clock was set, as the global settings do.
    void Ticks(HelpSystem& helps, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / d_Step + 0.5); ++i) {
            Frame();
            helps.Tick();
        }
    }
    // Frames until the help set shows something; the seconds that took, or -1.
    double SecondsUntilShown(RecordingHelpSystem& helps, double limit) {
        const std::size_t before = helps.m_Shown.size();
        for (int i = 1; i <= static_cast<int>(limit / d_Step + 0.5); ++i) {
            Frame();
            helps.Tick();
            if (helps.m_Shown.size() != before) {
                return i * d_Step;
            }
        }
        return -1.0;
    }
    // Init, then a frame: a help may start only once the clock is past Init's time.
    void Start(HelpSystem& helps) {
        helps.Init();
        Frame();
    }
    int Stored(const std::string& name) { return Profile().GetInt(HelpSystem::d_PersistentDataThread, name, -1); }
};

TEST_F(HelpSystemTest, ShowingsLeftAreStoredAndSurviveARestart) {
    {
        RecordingHelpSystem helps = MakeHelps();
        Start(helps);
        EXPECT_EQ(Stored("ID_BallInHand"), 2);
        helps.Trigger("ID_BallInHand", "", false);
        ASSERT_EQ(helps.m_Shown, std::vector<std::string>{"ID_BallInHand"});
        EXPECT_EQ(Stored("ID_BallInHand"), 1);
        helps.Dismiss();
    }
    OpenProfile();
    Frame();
    RecordingHelpSystem helps = MakeHelps();
    Start(helps);
    EXPECT_EQ(helps.GetRepeatCount("ID_BallInHand"), 1);
    helps.Trigger("ID_BallInHand", "", false);
    EXPECT_EQ(helps.m_Shown.size(), 1u);
    helps.Dismiss();
    Ticks(helps, 2.5);
    // Used up: never shown again, never queued, whatever runs come after.
    EXPECT_EQ(Stored("ID_BallInHand"), 0);
    helps.Trigger("ID_BallInHand", "", false);
    EXPECT_TRUE(helps.GetPendingList().empty());
    OpenProfile();
    RecordingHelpSystem again = MakeHelps();
    Start(again);
    again.Trigger("ID_BallInHand", "", false);
    Ticks(again, 3.0);
    EXPECT_TRUE(again.m_Shown.empty());
    EXPECT_TRUE(again.GetPendingList().empty());
}

TEST_F(HelpSystemTest, ZeroDelayHelpWaitsForTheShownOneAndTheGap) {
    RecordingHelpSystem helps = MakeHelps();
    Start(helps);
    helps.Trigger("ID_BallInHand", "", false);
    helps.Trigger("ID_Snooker", "red", false);
    EXPECT_EQ(helps.m_Shown.size(), 1u);
    EXPECT_EQ(helps.GetPendingList().size(), 1u);
    Ticks(helps, 1.0);
    EXPECT_EQ(helps.m_Shown.size(), 1u);
    helps.Dismiss();
    const double waited = SecondsUntilShown(helps, 3.0);
    EXPECT_GT(waited, HelpSystem::d_GapAfterHelpInSeconds);
    EXPECT_LT(waited, HelpSystem::d_GapAfterHelpInSeconds + 2.5 * d_Step);
    EXPECT_EQ(helps.m_Shown.back(), "ID_Snooker:red");
}

TEST_F(HelpSystemTest, AfterTheGapAZeroDelayHelpShowsAtOnce) {
    RecordingHelpSystem helps = MakeHelps();
    Start(helps);
    helps.Trigger("ID_BallInHand", "", false);
    helps.Dismiss();
    Ticks(helps, 1.0);
    helps.Trigger("ID_Snooker", "", false);
    EXPECT_EQ(helps.m_Shown.size(), 1u);
    Ticks(helps, 1.1);
    helps.Trigger("ID_BallInHand", "", false);
    // Snooker came out of the list after the gap; ball in hand now waits for it.
    EXPECT_EQ(helps.m_Shown, (std::vector<std::string>{"ID_BallInHand", "ID_Snooker"}));
    helps.Dismiss();
    Ticks(helps, 2.1);
    EXPECT_EQ(helps.m_Shown.size(), 3u);
    helps.Dismiss();
    Ticks(helps, 2.1);
    helps.Trigger("ID_Snooker", "", false);
    EXPECT_EQ(helps.m_Shown.size(), 4u);
}

TEST_F(HelpSystemTest, DelayedHelpShowsInTheFirstFrameAfterItsDelay) {
    RecordingHelpSystem helps = MakeHelps();
    Start(helps);
    helps.Trigger("ID_Delayed", "", false);
    helps.Trigger("ID_Delayed", "", false);
    EXPECT_EQ(helps.GetPendingList().size(), 1u);
    const double waited = SecondsUntilShown(helps, 2.0);
    EXPECT_GT(waited, 1.0);
    EXPECT_LT(waited, 1.0 + 2.5 * d_Step);
}

TEST_F(HelpSystemTest, OfTwoDueHelpsTheLaterAskedShowsFirst) {
    RecordingHelpSystem helps({{"First", 3, 0.5f}, {"Second", 3, 0.5f}});
    Start(helps);
    helps.Trigger("First", "", false);
    helps.Trigger("Second", "", false);
    Ticks(helps, 0.6);
    EXPECT_EQ(helps.m_Shown, std::vector<std::string>{"Second"});
    helps.Dismiss();
    Ticks(helps, 1.9);
    EXPECT_EQ(helps.m_Shown.size(), 1u);
    Ticks(helps, 0.2);
    EXPECT_EQ(helps.m_Shown, (std::vector<std::string>{"Second", "First"}));
}

TEST_F(HelpSystemTest, ClearAndOffAndRefusingHandler) {
    RecordingHelpSystem helps = MakeHelps();
    Start(helps);
    helps.Trigger("ID_Delayed", "", false);
    helps.Clear();
    Ticks(helps, 1.5);
    EXPECT_TRUE(helps.m_Shown.empty());

    // Off stops new requests only.
    helps.Trigger("ID_Delayed", "", false);
    helps.TriggerEnabled(false);
    helps.Trigger("ID_Snooker", "", false);
    EXPECT_EQ(helps.GetPendingList().size(), 1u);
    Ticks(helps, 1.5);
    EXPECT_EQ(helps.m_Shown, std::vector<std::string>{"ID_Delayed"});
    helps.TriggerEnabled(true);

    // A handler that cannot show: a direct request leaves no trace, a pending one is dropped.
    helps.Clear();
    helps.m_Refuse = true;
    Frame();
    helps.Trigger("ID_Snooker", "", false);
    helps.Trigger("ID_Delayed", "", false);
    Ticks(helps, 1.5);
    EXPECT_TRUE(helps.GetPendingList().empty());
    EXPECT_EQ(Stored("ID_Snooker"), 3);
    EXPECT_EQ(Stored("ID_Delayed"), 2);
    // Unknown names are ignored.
    helps.Trigger("ID_Unknown", "", false);
    EXPECT_TRUE(helps.GetPendingList().empty());
}

TEST_F(HelpSystemTest, ForceShowsAUsedUpHelp) {
    RecordingHelpSystem helps({{"Once", 0, 0.0f}});
    Start(helps);
    helps.Trigger("Once", "", false);
    EXPECT_TRUE(helps.m_Shown.empty());
    helps.Trigger("Once", "", true);
    EXPECT_EQ(helps.m_Shown.size(), 1u);
    EXPECT_EQ(Stored("Once"), 0);
}

}  // namespace
}  // namespace zp
