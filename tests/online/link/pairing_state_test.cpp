// One link's pairing: which step each status allows, what a step stores, the message queue and its
// sync rule, and what the link answers about the opponent with and without a confirmed pairing.
#include "online/link/GamePairInfo.h"

#include "online/link/NetworkZanth.h"
#include "online/netbase_loopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

using Status = GamePairInfo::EGamePairStatus;
using Seed = RandomSimple::RandomSimpleSeed;

// The tests below try each step from each status in this list. It is kept by hand, so a new status
// is covered only once it is added here.
constexpr Status d_AllStatuses[] = {
    Status::eNotPaired,   Status::eHostWaitingForPairing, Status::eHostPending,
    Status::eHostConfirmed, Status::eHumanClientPending, Status::eHumanClientConfirmed,
    Status::eHumanClientWaitingForHostToArrive,
};

// One step of the pairing: the call to make, the statuses it may start from and the status it
// leads to.
struct StepCase {
    const char* m_Name;
    std::function<bool(GamePairInfo&)> m_Step;
    std::vector<Status> m_AllowedFrom;
    Status m_To;
};

std::vector<StepCase> StepCases() {
    // The host goes from waiting to pending to confirmed, the client from pending to confirmed. A
    // client may become pending either from no pairing or while waiting for its host to arrive.
    // Passing true to a confirming step skips the check of the status, so the forced rows allow
    // the whole list.
    return {
        {"HostWaitingForPairing", [](GamePairInfo& p) { return p.SetPairedAsHostWaitingForPairing(); },
         {Status::eNotPaired}, Status::eHostWaitingForPairing},
        {"HostPending",
         [](GamePairInfo& p) { return p.SetPairedAsHostPending("654321", "Bo", 7, true, "Right", Seed(1, 2), false); },
         {Status::eHostWaitingForPairing}, Status::eHostPending},
        {"HostConfirmed", [](GamePairInfo& p) { return p.SetPairedAsHostConfirmed(false); }, {Status::eHostPending},
         Status::eHostConfirmed},
        {"ClientPending",
         [](GamePairInfo& p) {
             return p.SetPairedAsClientPending("654321", "comp_host", "Bo", 7, true, "Right", "127.0.0.1", 9000);
         },
         {Status::eNotPaired, Status::eHumanClientWaitingForHostToArrive}, Status::eHumanClientPending},
        {"ClientConfirmed", [](GamePairInfo& p) { return p.SetPairedAsClientConfirmed(false); },
         {Status::eHumanClientPending}, Status::eHumanClientConfirmed},
        {"HostConfirmedForced", [](GamePairInfo& p) { return p.SetPairedAsHostConfirmed(true); },
         {std::begin(d_AllStatuses), std::end(d_AllStatuses)}, Status::eHostConfirmed},
        {"ClientConfirmedForced", [](GamePairInfo& p) { return p.SetPairedAsClientConfirmed(true); },
         {std::begin(d_AllStatuses), std::end(d_AllStatuses)}, Status::eHumanClientConfirmed},
    };
}

TEST(PairingStateTest, EachStepIsAllowedOnlyFromItsStatuses) {
    for (const StepCase& step : StepCases()) {
        for (Status from : d_AllStatuses) {
            GamePairInfo pairing;
            // Puts the object straight into the status, without the steps that would normally lead
            // there.
            pairing.SetGamePairStatus(from);
            const bool allowed = std::find(step.m_AllowedFrom.begin(), step.m_AllowedFrom.end(), from) !=
                                 step.m_AllowedFrom.end();
            // A step reports a refusal by returning false.
            EXPECT_EQ(step.m_Step(pairing), allowed) << step.m_Name << " from " << static_cast<int>(from);
            // A refused step must leave the status as it was, not halfway to the new one.
            EXPECT_EQ(pairing.GetGamePairStatus(), allowed ? step.m_To : from)
                << step.m_Name << " from " << static_cast<int>(from);
        }
    }
}

TEST(PairingStateTest, TheUnconditionalStepsGoFromAnyStatus) {
    for (Status from : d_AllStatuses) {
        GamePairInfo pairing;
        pairing.SetGamePairStatus(from);
        pairing.SetAsClientWaitingForHostToArrive();
        EXPECT_EQ(pairing.GetGamePairStatus(), Status::eHumanClientWaitingForHostToArrive);
        // The step before has changed the status, so it is set again for the next one.
        pairing.SetGamePairStatus(from);
        pairing.SetPairingAborted();
        EXPECT_EQ(pairing.GetGamePairStatus(), Status::eNotPaired);
        pairing.SetGamePairStatus(from);
        pairing.SetAsDisconnected(true);
        EXPECT_EQ(pairing.GetGamePairStatus(), from) << "a swap to a chain server keeps the status";
        // Needs no reset, because the call before kept the status. Here the link is really gone,
        // so the pairing ends.
        pairing.SetAsDisconnected(false);
        EXPECT_EQ(pairing.GetGamePairStatus(), Status::eNotPaired);
    }
}

TEST(PairingStateTest, AStartForgetsTheOpponentButKeepsTheVirtualClientFlag) {
    GamePairInfo pairing;
    // Gives our own side: id, name, competition, seed and the chain server's address and port. The
    // opponent's details come later, with the pending step.
    pairing.SetPairingStart("111111", "Ann", "comp_a", Seed(5, 6), "None", 0);
    ASSERT_TRUE(pairing.SetPairedAsHostWaitingForPairing());
    // The last argument marks the opponent as a virtual client; the seed before it is the client's
    // and replaces the Seed(5, 6) given at the start.
    ASSERT_TRUE(pairing.SetPairedAsHostPending("654321", "Bo", 7, true, "Right", Seed(8, 9), true));
    EXPECT_EQ(pairing.GetRandomSeedOnClientOnInitialPairing(), Seed(8, 9)) << "the host plays the client's seed";
    ASSERT_TRUE(pairing.SetPairedAsHostConfirmed(false));

    // A second start from a confirmed pairing, with other values, so that anything left from the
    // first would show.
    pairing.SetPairingStart("111111", "Ann", "comp_b", Seed(1, 2), "10.0.0.1", 9100);
    EXPECT_EQ(pairing.GetGamePairStatus(), Status::eNotPaired);
    // The opponent's fields return to fixed defaults: "Undefined" for the id and name, rank 1,
    // false and an empty string.
    EXPECT_EQ(pairing.GetUniqueIDThem(), "Undefined");
    EXPECT_EQ(pairing.GetDisplayNameThem(), "Undefined");
    EXPECT_EQ(pairing.GetRankThem(), 1);
    EXPECT_FALSE(pairing.GetGameSpecificBoolThem());
    EXPECT_EQ(pairing.GetGameSpecificStringThem(), "");
    EXPECT_EQ(pairing.GetCompetitionName(), "comp_b");
    EXPECT_EQ(pairing.GetRandomSeedOnClientOnInitialPairing(), Seed(1, 2));
    EXPECT_EQ(pairing.GetChainServerIP(), "10.0.0.1");
    EXPECT_EQ(pairing.GetChainServerPort(), 9100);
    EXPECT_TRUE(pairing.isPlayingVirtualNetworkClient()) << "kept until the next pending step";

    // The client's step takes neither a seed nor a virtual client flag: it clears the flag and
    // leaves the seed alone. It does take a competition and a server address, and these replace
    // the ones from the start.
    ASSERT_TRUE(pairing.SetPairedAsClientPending("222222", "comp_host", "Cy", 3, false, "Left", "10.0.0.2", 9200));
    EXPECT_FALSE(pairing.isPlayingVirtualNetworkClient());
    EXPECT_EQ(pairing.GetCompetitionName(), "comp_host") << "a client plays the host's competition";
    EXPECT_EQ(pairing.GetChainServerIP(), "10.0.0.2");
    EXPECT_EQ(pairing.GetRandomSeedOnClientOnInitialPairing(), Seed(1, 2)) << "the client keeps its own seed";
}

TEST(PairingStateTest, TheQueueTakesMessagesOnlyWhilePairedAndASyncWaitsForTheSyncPoint) {
    GamePairInfo pairing;
    // Without a confirmed pairing there is no opponent the message could come from, so it is
    // refused and not stored.
    EXPECT_FALSE(pairing.MessageFromPairedAddToQueue("PushOutCalled"));
    pairing.SetPairedAsClientConfirmed(true);
    // The sync is queued first, to stand in the way of the ordinary message behind it.
    ASSERT_TRUE(pairing.MessageFromPairedAddToQueue("SYNC\x01" "1\x01" "2"));
    ASSERT_TRUE(pairing.MessageFromPairedAddToQueue("PushOutCalled"));

    // Starts with a value so that the check below proves a failed read clears it.
    std::optional<std::string> message = "stale";
    // The first argument says who is reading: false for the ordinary reader, true for a sync
    // point. The ordinary reader does not skip over the sync to reach "PushOutCalled", so messages
    // keep their order.
    EXPECT_FALSE(pairing.GetNextMessageFromQueueWithErrorReturn(false, message));
    EXPECT_FALSE(message.has_value());
    EXPECT_EQ(pairing.GetNumMessagesQueued(), 2u) << "the sync message stays for the sync point";
    EXPECT_TRUE(pairing.GetNextMessageFromQueueWithErrorReturn(true, message));
    EXPECT_EQ(message, "SYNC\x01" "1\x01" "2");
    EXPECT_TRUE(pairing.GetNextMessageFromQueueWithErrorReturn(false, message));
    EXPECT_EQ(message, "PushOutCalled");
    // Here the queue is empty, and the result is cleared again.
    EXPECT_FALSE(pairing.GetNextMessageFromQueueWithErrorReturn(true, message));
    EXPECT_FALSE(message.has_value());

    // A text that only begins like the sync type is an ordinary message.
    ASSERT_TRUE(pairing.MessageFromPairedAddToQueue("SYNCED"));
    // The whole first field is compared with "SYNC", not just its first four letters.
    EXPECT_TRUE(pairing.GetNextMessageFromQueueWithErrorReturn(false, message));

    ASSERT_TRUE(pairing.MessageFromPairedAddToQueue("PushOutCalled"));
    // A swap to a chain server keeps the status but still empties the queue, so nothing from the
    // old connection is read on the new one.
    pairing.SetAsDisconnected(true);
    EXPECT_EQ(pairing.GetNumMessagesQueued(), 0u);
}

// Gives each test a relay of its own and looks at the pairing through its first link.
class PairedPlayerAnswers : public ::testing::Test {
protected:
    test::LoopbackRelay m_Relay;
    // Refers to a link owned by the relay. The relay must stay declared above it, since members
    // are built in order of declaration.
    NetworkZanth& m_Link = m_Relay.Link(0);
};

TEST_F(PairedPlayerAnswers, UntilConfirmedTheLinkAnswersForNoOpponent) {
    GamePairInfo& pairing = m_Link.GetGamePairInfo();
    pairing.SetPairingStart("111111", "Ann", "comp_a", Seed(5, 6), "None", 0);
    ASSERT_TRUE(pairing.SetPairedAsHostWaitingForPairing());
    // The opponent's details are stored from here on, but the link must not give them out yet.
    ASSERT_TRUE(pairing.SetPairedAsHostPending("654321", "Bo", 7, true, "Right", Seed(8, 9), false));

    // Before the confirmation the link answers with neutral values of its own instead of what the
    // pairing holds: the id is empty although "654321" is stored.
    EXPECT_EQ(m_Link.GetUniqueIDOfPairedPlayer(), "");
    EXPECT_EQ(m_Link.GetDisplayNameOfPairedPlayer(), "");
    EXPECT_EQ(m_Link.GetRankOfPairedPlayer(), 1);
    EXPECT_FALSE(m_Link.GetGameSpecificBoolPairedPlayer());
    // The link's own default is "Left"; the stored value is "Right", and a pairing that has just
    // started holds an empty string.
    EXPECT_EQ(m_Link.GetGameSpecificStringPairedPlayer(), "Left");
    EXPECT_FALSE(m_Link.GetPairedCompetitionName().has_value());
    // The seed is the exception: the link gives it out while the pairing is still pending.
    EXPECT_EQ(m_Link.GetRandomSeedOfClientOnPairing(), Seed(8, 9));

    // Nothing but the status changes here, and the same questions now return the stored details.
    ASSERT_TRUE(pairing.SetPairedAsHostConfirmed(false));
    EXPECT_TRUE(m_Link.AreWeTheHost());
    EXPECT_FALSE(m_Link.AreWeTheClient());
    EXPECT_EQ(m_Link.GetUniqueIDOfPairedPlayer(), "654321");
    EXPECT_EQ(m_Link.GetDisplayNameOfPairedPlayer(), "Bo");
    EXPECT_EQ(m_Link.GetRankOfPairedPlayer(), 7);
    EXPECT_TRUE(m_Link.GetGameSpecificBoolPairedPlayer());
    EXPECT_EQ(m_Link.GetGameSpecificStringPairedPlayer(), "Right");
    EXPECT_EQ(m_Link.GetPairedCompetitionName(), "comp_a");
}

TEST_F(PairedPlayerAnswers, TheLinksQueueReadKeepsTheSyncRule) {
    m_Link.ForcePairingToClientConfirmed();
    // Put into the queue directly, so the test needs no second link and no tick.
    ASSERT_TRUE(m_Link.GetGamePairInfo().MessageFromPairedAddToQueue("SYNC\x01" "4\x01" "5"));
    std::optional<std::string> message;
    std::vector<std::string> fields;
    EXPECT_FALSE(m_Link.GetMessageFromPairedPlayerWithErrorReturn(fields)) << "a SYNC blocks the match's reader";
    // The link's inner read follows the same rule, and the refused reads leave the message in
    // place for the sync read below.
    EXPECT_FALSE(m_Link.GetReceivedDataInternalWithErrorReturn(false, message));
    EXPECT_TRUE(m_Link.GetReceivedDataInternalWithErrorReturn(true, message));
    EXPECT_EQ(message, "SYNC\x01" "4\x01" "5");
}

}  // namespace
}  // namespace zp
