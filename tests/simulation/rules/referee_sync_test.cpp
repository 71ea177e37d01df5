// The per-shot values as the peer receives them: the 16-text form, and what a bad list does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "simulation/rules/Referee.h"
#include "simulation/rules/referee_fixture.h"

namespace zp {
namespace {

using test::CueRail;
using test::Hit;
using test::Kiss;
using test::Play;
using test::Pot;
using test::Rail;
using Sync = Referee::ESyncResult;

// Checks the exchange of a shot's record between two referees as a list of sixteen texts, four
// counts followed by twelve flags. Serialise takes the list from one referee,
// SyncRefereeFromNetworkData reads it into another, and comparing the serialised forms before and
// after shows what changed. BusyShot supplies a record with few default values, so that both an
// overwrite and a refused list are visible. The last test carries a synced shot through to
// GetDecision.
std::vector<std::string> Serialise(const Referee& referee) {
    std::string format;
    return referee.GetSyncDataToSendToPairedPlayer(format);
}

// A shot with every count different and a mix of flags.
Referee BusyShot() {
    Referee referee;
    referee.StartOfFrame(GameAITypes::EGameTypes::e8Ball);
    referee.SetupNextShot(1, false, false);
    // The order matters: the three cue-ball cushions precede Hit(9), so they count as before
    // contact, and the 9 rather than the 4 is the first ball hit.
    Play(referee, {CueRail(), CueRail(), CueRail(), Hit(9), Hit(4), Kiss(9, 4), Rail(), Rail(), Pot(12)});
    referee.HandicapBallHit();
    return referee;
}

class RefereeSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink belongs to Log and not to the fixture, so it outlives a test unless TearDown
        // puts the default back.
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    void TearDown() override { Log::ResetSink(); }
};

TEST_F(RefereeSyncTest, FreshRecordIsFourZerosAndTwelveFalse) {
    Referee referee;
    // Starts with text in it to show that the call replaces the format and does not append to it.
    std::string format = "stale";
    const std::vector<std::string> values = referee.GetSyncDataToSendToPairedPlayer(format);
    EXPECT_EQ(format, "iiiibbbbbbbbbbbb");
    const std::vector<std::string> expected = {"0",     "0",     "0",     "0",     "False", "False",
                                               "False", "False", "False", "False", "False", "False",
                                               "False", "False", "False", "False"};
    EXPECT_EQ(values, expected);
    EXPECT_EQ(Referee::GetSizeOfNetworkSyncData(), 16);
    EXPECT_EQ(Referee::NetworkSyncedData::GetNumberOfFieldsInSyncData(), 16);

    // The peer starts with counts and flags set, so this proves that zeros and False overwrite old
    // values and are not skipped as defaults.
    Referee peer = BusyShot();
    EXPECT_EQ(peer.SyncRefereeFromNetworkData(values), Sync::eApplied);
    EXPECT_EQ(Serialise(peer), expected);
}

TEST_F(RefereeSyncTest, OrderPutsTheCountsFirst) {
    const std::vector<std::string> values = Serialise(BusyShot());
    const std::vector<std::string> expected = {
        "2",     // cue-ball contacts
        "1",     // object-ball contacts
        "3",     // cue-ball cushions before the first contact
        "3",     // rails: two cushions and the pot
        "True",  // ball hit
        "True",  // cushion after contact
        "False", "False",
        "True",  // handicap
        "True",  // potted this visit
        "False",
        "True",  // stripe
        "False", "False", "False",
        "True",  // legal first ball (open table, the 9)
    };
    EXPECT_EQ(values, expected);
}

TEST_F(RefereeSyncTest, RoundTripBetweenTwoReferees) {
    const Referee sender = BusyShot();
    Referee receiver;
    receiver.StartOfFrame(GameAITypes::EGameTypes::e8Ball);
    receiver.SetupNextShot(1, false, false);
    // A cushion of the receiver's own, before the sync. The received count of 3 cushions before
    // contact replaces its 1, while the local list of positions keeps its single entry.
    receiver.CushionHit(true, Vector3(1.0f, 2.7f, 1.0f));
    EXPECT_FALSE(receiver.GetNetworkSyncDoneFlag());
    EXPECT_EQ(receiver.SyncRefereeFromNetworkData(Serialise(sender)), Sync::eApplied);
    EXPECT_TRUE(receiver.GetNetworkSyncDoneFlag());
    EXPECT_EQ(Serialise(receiver), Serialise(sender));
    // The local cushion positions are not part of the exchange.
    EXPECT_EQ(receiver.GetCueballHitCushionCount(), 1);
    // The done flag belongs to one shot, so preparing the next one clears it.
    receiver.SetupNextShot(1, false, false);
    EXPECT_FALSE(receiver.GetNetworkSyncDoneFlag());
}

TEST_F(RefereeSyncTest, FlagsIgnoreCaseAndIntegersAreDecimal) {
    // Begins with a valid flag in every slot; the four counts must then be replaced, as "false" is
    // no integer.
    std::vector<std::string> values(16, "false");
    values[0] = "12";
    // A leading space and a plus sign are accepted, and "007" below reads as 7. The trailing space
    // in "tRuE " does no harm either.
    values[1] = " +3";
    values[2] = "0";
    values[3] = "007";
    values[4] = "TRUE";
    values[15] = "tRuE ";
    Referee referee;
    ASSERT_EQ(referee.SyncRefereeFromNetworkData(values), Sync::eApplied);
    const auto& d = referee.GetNetworkSyncedData();
    EXPECT_EQ(d.m_CueBallHitCount, 12);
    EXPECT_EQ(d.m_NonCueBallHitCount, 3);
    EXPECT_EQ(d.m_NumBallsDrivenToTheRails, 7);
    EXPECT_TRUE(d.m_BallHitFlag);
    EXPECT_TRUE(d.m_LegalBallHitFlag);
    EXPECT_FALSE(d.m_CushionAfterContactFlag);
}

// A refused list leaves every value as it was, whichever text is bad.
TEST_F(RefereeSyncTest, BadListsAreRefusedWhole) {
    // The counts 5, 6, 7 and 8 differ from BusyShot's 2, 1, 3 and 3, so even a partly applied list
    // would show up in the comparison.
    std::vector<std::string> good(16, "True");
    good[0] = "5";
    good[1] = "6";
    good[2] = "7";
    good[3] = "8";
    struct Case {
        const char* name;
        std::vector<std::string> values;
        Sync result;
    };
    // Works on a copy of the good list, so each case built with it has exactly one bad text and
    // the result can only come from that one.
    auto change = [&good](std::size_t index, std::string text) {
        std::vector<std::string> values = good;
        values[index] = std::move(text);
        return values;
    };
    std::vector<std::string> longer = good;
    longer.push_back("True");
    // Text that is no integer, or does not fit one, is eBadValue. A readable number below zero is
    // eNegativeCount: -2147483648 is the lowest 32-bit value, so it still parses and is refused
    // for its sign.
    const Case cases[] = {
        {"empty", {}, Sync::eWrongFieldCount},
        {"fifteen", std::vector<std::string>(good.begin(), good.end() - 1), Sync::eWrongFieldCount},
        {"seventeen", longer, Sync::eWrongFieldCount},
        {"last flag not a flag", change(15, "yes"), Sync::eBadValue},
        {"flag written as a number", change(9, "1"), Sync::eBadValue},
        {"count written as a flag", change(3, "True"), Sync::eBadValue},
        {"fractional count", change(1, "1.5"), Sync::eBadValue},
        {"empty count", change(0, ""), Sync::eBadValue},
        {"count out of range", change(2, "99999999999"), Sync::eBadValue},
        {"negative count", change(2, "-1"), Sync::eNegativeCount},
        {"negative last count", change(3, "-2147483648"), Sync::eNegativeCount},
    };
    for (const Case& c : cases) {
        // A new referee for each case, so that its done flag has not been set by an earlier sync.
        Referee referee = BusyShot();
        const std::vector<std::string> before = Serialise(referee);
        EXPECT_EQ(referee.SyncRefereeFromNetworkData(c.values), c.result) << c.name;
        EXPECT_EQ(Serialise(referee), before) << c.name;
        EXPECT_FALSE(referee.GetNetworkSyncDoneFlag()) << c.name;
    }
    Referee referee = BusyShot();
    EXPECT_EQ(referee.SyncRefereeFromNetworkData(good), Sync::eApplied);
    EXPECT_EQ(Serialise(referee), good);
}

// The peer's values decide the shot exactly as the local ones would.
TEST_F(RefereeSyncTest, ReceivedShotIsJudgedAlike) {
    Referee sender;
    sender.StartOfFrame(GameAITypes::EGameTypes::e9Ball);
    sender.PlayerToTheTable(0, false);
    sender.SetupNextShot(1, false, false);
    Play(sender, {Hit(1), Rail(), Pot(9)});
    // The receiver sets up rack, player and shot itself, because the list holds only the shot's
    // counts and flags. It plays no events, so the win by the 9 after a legal hit on the 1 must
    // come from the received values.
    Referee receiver;
    receiver.StartOfFrame(GameAITypes::EGameTypes::e9Ball);
    receiver.PlayerToTheTable(0, false);
    receiver.SetupNextShot(1, false, false);
    ASSERT_EQ(receiver.SyncRefereeFromNetworkData(Serialise(sender)), Sync::eApplied);
    bool cue = false;
    bool win = false;
    int run = 0;
    EXPECT_EQ(receiver.GetDecision(cue, win, run, Referee::EDecisionTypes::eEndOfShot, false),
              Referee::EJudgments::eFrameWon);
}

}  // namespace
}  // namespace zp
