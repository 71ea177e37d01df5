// "BallStates": the shooter's table and referee record sent through two links joined in memory and
// applied on the other device, and every malformed or implausible message refused whole.
#include "online/sync/NetworkGameSync.h"

#include "app/root/Engine.h"
#include "online/netbase_loopback.h"
#include "platform/codec/NumberText.h"
#include "simulation/physics/WorldFixture.h"
#include "simulation/rules/Referee.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zp {
namespace {

using test::LoopbackRelay;
using test::World;
using Result = NetworkGameSync::EStoreResult;

// One device: its table, its referee and its sync.
struct Device {
    Device() : m_Sync(m_World.Container(), m_Referee) { m_World.AddRack(test::EightBallRackOffsets()); }

    std::vector<std::string> RefereeFields() const {
        std::string format;
        return m_Referee.GetSyncDataToSendToPairedPlayer(format);
    }
    std::vector<bool> InPlayFlags() {
        std::vector<bool> flags;
        for (int h = 0; h < m_World.Container().GetNumBallsInContainer(); ++h) {
            flags.push_back(m_World.Container().IsBallInPlay(h));
        }
        return flags;
    }
    // Positions, rotations and flags by their bits, for "nothing changed".
    std::string Snapshot() {
        std::string bits = BallStateHash::ToText(m_World.Hash());
        for (int h = 0; h < m_World.Container().GetNumBallsInContainer(); ++h) {
            const Matrix4x4& rotation = m_World.Physics(h).GetRotationMatrix();
            bits.append(reinterpret_cast<const char*>(rotation.m), sizeof(rotation.m));
            bits += m_World.Container().IsBallInPlay(h) ? 'T' : 'F';
        }
        for (const std::string& field : RefereeFields()) {
            bits += field + ",";
        }
        return bits;
    }

    World m_World;
    Referee m_Referee;
    NetworkGameSync m_Sync;
};

class BallStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Relay.Pair();
        // The shooter breaks and its balls come to rest; its referee saw the shot.
        m_Shooter.m_World.StrikeCueBall(Vector3(0.0f, 0.0f, 0.08f));
        m_Shooter.m_World.RunToRest(1.0f / 60.0f);
        Referee::NetworkSyncedData& shot = m_Shooter.m_Referee.GetNetworkSyncedData();
        shot.m_CueBallHitCount = 1;
        shot.m_NonCueBallHitCount = 23;
        shot.m_NumBallsDrivenToTheRails = 5;
        shot.m_BallHitFlag = true;
        shot.m_CushionAfterContactFlag = true;
        shot.m_StripePottedFlag = true;
        shot.m_LegalBallHitFlag = true;
        // One ball left the table and lies on the floor, out of play.
        m_Shooter.m_World.Container().SnapBallToPosition(3, Vector3(3.6f, 0.09375f, 1.0f));
        m_Shooter.m_World.Container().SetBallInPlay(3, false, true);
    }
    void TearDown() override { Engine::ms_NetworkBase = nullptr; }

    // A valid message as the shooter would send it now.
    std::vector<std::string> ShooterMessage() {
        std::string format;
        return m_Shooter.m_Sync.BuildSyncData(format);
    }

    LoopbackRelay m_Relay;
    Device m_Shooter;
    Device m_Receiver;
};

TEST_F(BallStatesTest, RoundTripGivesTheReceiverTheShootersTable) {
    ASSERT_NE(m_Shooter.m_World.Hash(), m_Receiver.m_World.Hash());
    ASSERT_TRUE(m_Shooter.m_Sync.SendSyncDataToPairedPlayer(m_Relay.Link(0)));
    m_Relay.Link(1).Tick();

    std::vector<std::string> fields;
    ASSERT_TRUE(m_Relay.Link(1).GetMessageFromPairedPlayerWithErrorReturn(fields));
    ASSERT_EQ(fields.at(0), "BallStates");
    ASSERT_TRUE(m_Receiver.m_Sync.StoreData(fields));
    ASSERT_TRUE(m_Receiver.m_Sync.ApplyStoredData());

    EXPECT_EQ(BallStateHash::Of(m_Receiver.m_World.Container()),
              BallStateHash::Of(m_Shooter.m_World.Container()));
    EXPECT_EQ(m_Receiver.Snapshot(), m_Shooter.Snapshot());
    EXPECT_EQ(m_Receiver.RefereeFields(), m_Shooter.RefereeFields());
    EXPECT_TRUE(m_Receiver.m_Referee.GetNetworkSyncDoneFlag());
    // The ball off the table arrives out of play, its view switched with it.
    EXPECT_FALSE(m_Receiver.m_World.Container().IsBallInPlay(3));
    EXPECT_FALSE(m_Receiver.m_World.Ball(3).IsShadowShown());
    EXPECT_FALSE(m_Receiver.m_World.Ball(3).IsClickable());
    EXPECT_EQ(m_Receiver.m_World.Ball(3).GetShownPosition(), Vector3(3.6f, 0.09375f, 1.0f));

    // Stored data is applied once.
    const std::string applied = m_Receiver.Snapshot();
    EXPECT_FALSE(m_Receiver.m_Sync.ApplyStoredData());
    EXPECT_EQ(m_Receiver.Snapshot(), applied);
}

TEST_F(BallStatesTest, SixteenBallsMake145FieldsAndTheSenderKeepsWhatItSent) {
    std::string format;
    const std::vector<std::string> fields = m_Shooter.m_Sync.BuildSyncData(format);
    ASSERT_EQ(m_Shooter.m_World.Container().GetNumBallsInContainer(), 16);
    EXPECT_EQ(fields.size(), 145u);
    std::string expectedFormat = "tiiiibbbbbbbbbbbb";
    for (int i = 0; i < 16; ++i) {
        expectedFormat += "fffffffb";
    }
    EXPECT_EQ(format, expectedFormat);

    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const std::size_t first = 17 + 8 * static_cast<std::size_t>(k);
        const Vector3& position = m_Shooter.m_World.Physics(k).vPos;
        const float held[3] = {position.x, position.y, position.z};
        for (std::size_t i = 0; i < 3; ++i) {
            // The ball holds exactly the float its text reads back as, and writing it again gives
            // the same text.
            const float parsed = *NumberText::ParseFloat(fields[first + i]);
            EXPECT_EQ(std::memcmp(&parsed, &held[i], sizeof(float)), 0);
            EXPECT_EQ(NumberText::FormatG9(held[i]), fields[first + i]);
        }
        EXPECT_EQ(fields[first + 7], m_Shooter.m_World.Container().IsBallInPlay(k) ? "True" : "False");
    }
    // Sending again moves nothing: every coordinate already survives its text. (The rotation is
    // read back from the ball's matrix each time, so its last bits may differ between sends; each
    // send still snaps the sender to exactly what it sent.)
    const std::uint64_t before = m_Shooter.m_World.Hash();
    const std::vector<std::string> again = ShooterMessage();
    EXPECT_EQ(m_Shooter.m_World.Hash(), before);
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 20),
              std::vector<std::string>(fields.begin(), fields.begin() + 20));
}

TEST_F(BallStatesTest, RefusesMalformedOrImplausibleMessagesWhole) {
    using Edit = std::function<void(std::vector<std::string>&)>;
    // Ball k's field i (0-2 position, 3-6 rotation, 7 in play).
    auto ball = [](int k, int i) { return static_cast<std::size_t>(17 + 8 * k + i); };
    struct Case {
        const char* what;
        Edit edit;
        Result result;
    };
    const std::vector<Case> cases = {
        {"another message type", [](auto& f) { f[0] = "BallState"; }, Result::eNotBallStates},
        {"a ball's fields missing", [](auto& f) { f.resize(f.size() - 8); }, Result::eWrongFieldCount},
        {"one field short", [](auto& f) { f.pop_back(); }, Result::eWrongFieldCount},
        {"a ball the table does not have",
         [](auto& f) {
             for (int i = 0; i < 7; ++i) {
                 f.push_back("0");
             }
             f.push_back("True");
         },
         Result::eWrongFieldCount},
        {"only the header", [](auto& f) { f.resize(1); }, Result::eWrongFieldCount},
        {"referee count not a number", [](auto& f) { f[1] = "one"; }, Result::eBadRefereeData},
        {"referee count negative", [](auto& f) { f[2] = "-1"; }, Result::eBadRefereeData},
        {"referee flag misspelt", [](auto& f) { f[5] = "yes"; }, Result::eBadRefereeData},
        {"coordinate not a number", [&](auto& f) { f[ball(4, 0)] = "1.2.3"; }, Result::eBadBallData},
        {"coordinate out of float range", [&](auto& f) { f[ball(4, 2)] = "1e39"; }, Result::eBadBallData},
        {"coordinate empty", [&](auto& f) { f[ball(0, 1)] = ""; }, Result::eBadBallData},
        {"position NaN", [&](auto& f) { f[ball(5, 0)] = "NaN"; }, Result::eNonFiniteBallData},
        {"rotation infinite", [&](auto& f) { f[ball(15, 6)] = "-Infinity"; }, Result::eNonFiniteBallData},
        {"rotation of no length",
         [&](auto& f) {
             for (int i = 3; i < 7; ++i) {
                 f[ball(7, i)] = "0";
             }
         },
         Result::eBadBallData},
        {"rotation far from unit length", [&](auto& f) { f[ball(7, 6)] = "40"; }, Result::eBadBallData},
        {"in-play flag misspelt", [&](auto& f) { f[ball(2, 7)] = "true"; }, Result::eBadBallData},
        {"in-play ball beside the table", [&](auto& f) { f[ball(6, 0)] = "3.5"; }, Result::eBallOffTable},
        {"in-play ball beyond the foot", [&](auto& f) { f[ball(6, 2)] = "5.5"; }, Result::eBallOffTable},
        {"in-play ball above the table", [&](auto& f) { f[ball(6, 1)] = "4.5"; }, Result::eBallOffTable},
        {"out-of-play ball brought back onto the floor", [&](auto& f) { f[ball(3, 7)] = "True"; },
         Result::eBallOffTable},
        {"out-of-play ball outside the venue", [&](auto& f) { f[ball(3, 2)] = "1000"; },
         Result::eBallOffTable},
    };

    // An earlier message is stored and waiting to be applied.
    const std::vector<std::string> earlier = ShooterMessage();
    ASSERT_EQ(m_Receiver.m_Sync.StoreDataWithResult(earlier), Result::eStored);
    const std::string receiverBefore = m_Receiver.Snapshot();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> fields = earlier;
        c.edit(fields);
        EXPECT_EQ(m_Receiver.m_Sync.StoreDataWithResult(fields), c.result);
        EXPECT_FALSE(m_Receiver.m_Sync.StoreData(fields));
        EXPECT_EQ(m_Receiver.m_Sync.GetStoredRefereeData(),
                  std::vector<std::string>(earlier.begin() + 1, earlier.begin() + 17));
        EXPECT_EQ(m_Receiver.Snapshot(), receiverBefore);
    }

    // What was stored before the refused messages is what gets applied.
    ASSERT_TRUE(m_Receiver.m_Sync.ApplyStoredData());
    EXPECT_EQ(m_Receiver.Snapshot(), m_Shooter.Snapshot());
    // And once applied, a refused message brings nothing back.
    std::vector<std::string> bad = earlier;
    bad[ball(1, 0)] = "NaN";
    m_Receiver.m_World.Container().SnapBallToPosition(0, Vector3(0.5f, test::d_BedBallY, 0.5f));
    const std::string moved = m_Receiver.Snapshot();
    EXPECT_FALSE(m_Receiver.m_Sync.StoreData(bad));
    EXPECT_FALSE(m_Receiver.m_Sync.ApplyStoredData());
    EXPECT_EQ(m_Receiver.Snapshot(), moved);
}

TEST_F(BallStatesTest, SendingNeedsAPairedLink) {
    EXPECT_FALSE(m_Shooter.m_Sync.SendSyncDataToPairedPlayer());  // no link at all
    NetworkZanth unconnected(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    Engine::ms_NetworkBase = &unconnected;
    EXPECT_FALSE(m_Shooter.m_Sync.SendSyncDataToPairedPlayer());
    Engine::ms_NetworkBase = &m_Relay.Link(0);
    EXPECT_TRUE(m_Shooter.m_Sync.SendSyncDataToPairedPlayer());
    m_Relay.Link(0).Disconnect(NetworkBase::EDisconnectReasons::eNormalDisconnect, "Done");
    EXPECT_FALSE(m_Shooter.m_Sync.SendSyncDataToPairedPlayer());
}

}  // namespace
}  // namespace zp
