// The control messages a link sends and the server's messages it handles itself, fed as frames to a
// link joined to an in-memory server: the pairing replies and their checks, the acknowledgements
// sent, the chain-server choice, the paired player's state, the lobby's share, and messages whose
// fields cannot be read (dropped, nothing changed).
#include "online/link/NetworkBase.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "online/http/NetworkServerInfo.h"
#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkZanth.h"
#include "online/lobby/recording_link.h"
#include "online/netbase_loopback.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "profile/device/CrashLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

using Fields = std::vector<std::string>;
using Status = GamePairInfo::EGamePairStatus;
using Seed = RandomSimple::RandomSimpleSeed;
using Reasons = NetworkBase::EDisconnectReasons;
using UseGameServer = NetworkBase::EGamePairingUseGameServerResults;
using RequestStatus = NetworkBase::EServerRequestStatus;
using ELinkState = NetworkBase::EConnectedStates;

// The same key goes into the loaded settings and into Enc, so the link can decipher what the tests
// encipher and the reverse.
constexpr const char* d_DisplayNameKey = "NameKey000000016";
constexpr const char* d_IdUs = "111111";
constexpr const char* d_NameUs = "Ann Archer";
// The competition we ask for. Replies echo it and are checked against it; the client reply also
// carries a second one, "pool_comp_host", which is the host's and is adopted instead.
constexpr const char* d_Comp = "pool_friendly_e9Ball";
constexpr const char* d_IdThem = "654321";
constexpr const char* d_NameThem = "Bo Break";

// Enciphers a display name as the server would put it on the wire. Tests compare sent or returned
// fields with a second call for the same name, so the same name and key must give the same text.
std::string Enc(const std::string& name) {
    return *ZanthServerLib::EncryptDecrypt::EncryptBase64(name, d_DisplayNameKey);
}

// The root object's chain-server operations, carried out on the links themselves.
class ChainServerServices : public EngineServices {
public:
    // The state comes from the link itself, so setting RecordingLink::m_State is enough to make a
    // chain server count as connected or not.
    ELinkState GetLinkState(NetworkBase& link) override { return link.IsConnectedToServer(); }
    void DisconnectLink(NetworkBase& link, ELinkDisconnectReason reason, const std::string& text) override {
        (void)reason;
        // The reason passed in is replaced by a normal disconnect, so tests count the disconnects
        // a chain server got and do not look at their reason.
        link.Disconnect(Reasons::eNormalDisconnect, text);
    }
};

// Joins one link to an in-memory relay and replaces the process-wide state it relies on: settings,
// root services, clock and lobby sink. A test feeds server messages through Feed, then looks at
// the link's getters, at what the relay received (Sent) and at what the lobby was handed
// (m_ToLobby). As that state is static, whatever a test installs must be undone in the destructor
// or it would leak into the next test.
class ControlDispatch : public ::testing::Test {
protected:
    // The members are built before this body runs, so the link already exists when the key,
    // services and clock are put in place. The link must therefore look them up when it needs
    // them, not at construction.
    ControlDispatch() {
        GameSettings::LoadText(std::string(R"({"keys": {"displayNameKey": ")") + d_DisplayNameKey + "\"}}");
        Engine::InstallServices(std::make_unique<ChainServerServices>());
        // Each Time::BeginFrame moves this clock on by one second, which makes the background
        // times below exact.
        Time::Reset(std::make_unique<FixedStepClock>(1.0));
        // The sink captures this fixture and fills its members, so it has to be removed before
        // they are destroyed; the destructor body does that, as it runs ahead of member
        // destruction.
        NetworkBase::SetLobbyMessageSink([this](const std::string& type, const Fields& fields,
                                                const std::vector<std::uint8_t>& data) {
            m_ToLobby.push_back(type);
            m_ToLobbyFields.push_back(fields);
            (void)data;
        });
    }
    ~ControlDispatch() override {
        NetworkBase::SetLobbyMessageSink(nullptr);
        // Tracking, the crash logger, the server information and the chain servers are set by
        // single tests only. They are cleared here for all tests, so a test that stops early at an
        // ASSERT still leaves nothing behind.
        NetworkBase::SetMessageTrackingActive(false);
        Engine::ms_CrashLogger.reset();
        Engine::ms_NetworkServerInfo.reset();
        Engine::ms_NetworkZanthChainServers.clear();
        Engine::ms_NetworkZanthChainServerActive.reset();
        Engine::InstallServices(nullptr);
        Time::Reset();
        GameSettings::Clear();
    }

    // Delivers one server message to the link as a control frame, then ticks the link so that it
    // is handled before this returns. Tests can check the effects on the next line without
    // waiting.
    void Feed(const Fields& message) {
        m_Relay.ControlToEnd(0, message);
        m_Link.Tick();
    }
    // The control messages the link has sent, as field lists, from the given one on.
    std::vector<Fields> Sent(std::size_t from = 0) {
        // Each payload's text is split back into its fields, the type first. When from equals the
        // number of messages sent, the result is empty.
        std::vector<Fields> sent;
        const auto& messages = m_Relay.End(0).m_ControlMessages;
        for (std::size_t i = from; i < messages.size(); ++i) {
            sent.push_back(NetworkMessageFrame::SplitFields(messages[i].m_Payload.m_Text));
        }
        return sent;
    }
    // Taken before a step and passed to Sent afterwards, this count singles out the messages which
    // that step caused.
    std::size_t SentCount() { return m_Relay.End(0).m_ControlMessages.size(); }

    // Starts a pairing as our player, with rank 12, flag true, "Right" and the seed 77, 88. These
    // numbers return in later checks: 77, 88 is the seed expected whenever our own one applies.
    // The id and name are not sent in the request, but replies are checked against them.
    void StartPairing(const std::string& chainIP = "None", int chainPort = 0) {
        m_Link.GamePairingStart(d_IdUs, d_NameUs, 12, "ZanthPool", d_Comp, true, "Right", Seed(77, 88), chainIP,
                                chainPort, false);
    }
    // Brings the link to the state in which a PairedAsHost reply is accepted. The request comes
    // first because the waiting reply has to match the id, name and competition it gave. The
    // function returns void because ASSERT_EQ can only be used in such a function.
    void BecomeHostWaiting() {
        StartPairing();
        Feed({"WaitForGamePairing", "WaitingAsHost", d_IdUs, Enc(d_NameUs), d_Comp});
        ASSERT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), Status::eHostWaitingForPairing);
    }
    // A valid host reply, from which tests spoil single fields by index: 4 is the opponent's
    // enciphered name, 5 the rank, 6 the flag, 8 the competition, 9 and 10 the seed. The seed part
    // 4000000000 is above 2147483647, so it reads correctly only as an unsigned 32-bit number.
    Fields PairedAsHost() {
        return {"PairedAsHost", d_IdUs, Enc(d_NameUs), d_IdThem, Enc(d_NameThem), "9", "True", "Left",
                d_Comp, "4000000000", "17"};
    }
    // A valid client reply. Index 9 is the competition we asked for, which is checked, and index
    // 10 the host's, which is taken over. The chain server's address and port come last, as text,
    // so that a test can pass a port that is not a number.
    Fields PairedAsClient(const std::string& chainIP, const std::string& chainPort) {
        return {"WaitForGamePairing", "PairedAsClient", d_IdUs, Enc(d_NameUs), d_IdThem, Enc(d_NameThem), "9",
                "False", "Left", d_Comp, "pool_comp_host", chainIP, chainPort};
    }
    // Appends a server to the global list, so its index there follows the order of the calls. The
    // returned pointer keeps the link alive and lets the test read its recorded disconnects even
    // after the list is cleared.
    std::shared_ptr<test::RecordingLink> AddChainServer(const std::string& ip, int port, ELinkState state) {
        auto link = std::make_shared<test::RecordingLink>();
        link->m_State = state;
        Engine::ms_NetworkZanthChainServers.push_back(std::make_shared<Engine::ChainServerInfo>(link, ip, port));
        return link;
    }
    // Installs fresh server information holding this version. Until a test calls it there is none
    // at all, which the link has to cope with as well.
    void SetServerVersion(int version) {
        Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
        Engine::ms_NetworkServerInfo->m_InfoServerVersion = version;
    }

    test::LoopbackRelay m_Relay;
    // Refers into m_Relay, so m_Relay must stay declared before it.
    NetworkZanth& m_Link = m_Relay.Link(0);
    std::vector<std::string> m_ToLobby;
    std::vector<Fields> m_ToLobbyFields;
};

TEST_F(ControlDispatch, PairingStartAsksForAnOpponentWithTheTenFieldsAndResetsThePairing) {
    // The flag, the background message and the failure reply leave traces of an earlier pairing.
    // Without them the checks after StartPairing would pass even if it reset nothing.
    m_Link.GetGamePairInfo().SetPairedAsHostConfirmed(true);
    Feed({"PeerWentIntoBackground", "True", "x", "3"});
    Feed({"WaitForGamePairing", "Failure", "Earlier"});
    ASSERT_TRUE(m_Link.GamePairingFailedCheck());

    StartPairing("10.1.2.3", 9001);
    ASSERT_EQ(SentCount(), 1u);
    // The order on the wire differs from the order of the arguments: the rank, 12, is the third
    // argument but the last field. Numbers go as decimal text and flags as "True" or "False".
    EXPECT_EQ(Sent()[0], (Fields{"WaitForGamePairing", "ZanthPool", d_Comp, "True", "Right", "77", "88", "10.1.2.3",
                                 "9001", "False", "12"}));
    EXPECT_FALSE(m_Link.GamePairingFailedCheck());
    EXPECT_EQ(m_Link.GamePairingGetErrorStr(), "Unknown Error");
    EXPECT_FALSE(m_Link.IsPeerInBackGround());
    EXPECT_EQ(m_Link.GamePairingUseGameServerToChain(), UseGameServer::eUnSet);
    // Starting a pairing also clears the disconnect reason but leaves a text saying who reset it,
    // so an empty text is not the sign of "not set".
    std::string reason;
    EXPECT_EQ(m_Link.GetReasonForDisconnect(reason), Reasons::eNotSet);
    EXPECT_EQ(reason, "Reset-GamePairingStart");
    EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), Status::eNotPaired);

    m_Link.GamePairingAbortRequest();
    m_Link.GamePairingEnd();
    EXPECT_EQ(Sent(1), (std::vector<Fields>{{"GamePairingAbortRequest"}, {"GamePairingEnd"}}));
}

// Follows the host's path: waiting, paired but pending, confirmed. The acknowledgement goes out on
// PairedAsHost, and only the server's answer to it makes us the host.
TEST_F(ControlDispatch, AHostIsConfirmedThroughWaitingPairedAndTheServersAck) {
    BecomeHostWaiting();
    const std::size_t before = SentCount();
    Feed(PairedAsHost());
    EXPECT_EQ(Sent(before), (std::vector<Fields>{{"WaitForGamePairingHostAck", d_IdThem, Enc(d_NameThem), d_Comp}}));
    EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), Status::eHostPending);
    // While the pairing is pending the rank getter gives 1 instead of the 9 received, whereas the
    // opponent's string and seed can already be read.
    EXPECT_EQ(m_Link.GetRankOfPairedPlayer(), 1) << "not yet confirmed";
    EXPECT_EQ(m_Link.GetGameSpecificStringPairedPlayer(), "Left");
    EXPECT_EQ(m_Link.GetRandomSeedOfClientOnPairing(), Seed(4000000000u, 17));

    Feed({"WaitForGamePairingHostAckAck", "Success"});
    // "False" stands for the chosen chain server and "True" for the game server. A later message
    // replaces the earlier answer, as the second one below shows.
    Feed({"WaitForGamePairingHostUseGameServer", "False"});
    EXPECT_TRUE(m_Link.AreWeTheHost());
    EXPECT_FALSE(m_Link.GamePairingToVirtualNetworkClient());
    EXPECT_EQ(m_Link.GetDisplayNameOfPairedPlayer(), d_NameThem) << "deciphered";
    EXPECT_EQ(m_Link.GetUniqueIDOfPairedPlayer(), d_IdThem);
    EXPECT_EQ(m_Link.GetRankOfPairedPlayer(), 9);
    EXPECT_TRUE(m_Link.GetGameSpecificBoolPairedPlayer());
    EXPECT_EQ(m_Link.GamePairingUseGameServerToChain(), UseGameServer::eUseChosenChainServer);
    Feed({"WaitForGamePairingHostUseGameServer", "True"});
    EXPECT_EQ(m_Link.GamePairingUseGameServerToChain(), UseGameServer::eUseGameServerToChain);
    EXPECT_FALSE(m_Link.GamePairingFailedCheck());
}

// The active entry is index 0, so after the confirmation the other server has one disconnect and
// the active one none.
TEST_F(ControlDispatch, TheHostsAckAckClosesEveryChainServerButTheActiveOne) {
    auto active = AddChainServer("10.0.0.1", 9001, ELinkState::eFullyConnectedWithEncryption);
    auto other = AddChainServer("10.0.0.2", 9001, ELinkState::eFullyConnectedWithEncryption);
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];
    BecomeHostWaiting();
    Feed(PairedAsHost());
    Feed({"WaitForGamePairingHostAckAck", "Success"});
    EXPECT_TRUE(active->m_Disconnects.empty());
    EXPECT_EQ(other->m_Disconnects.size(), 1u);
}

// This reply carries no seed, so the seed given at the start, 77, 88, is used as the client's. Its
// acknowledgement names only the competition and the opponent's id.
TEST_F(ControlDispatch, AVirtualClientPairsTheHostWithItsOwnSeed) {
    BecomeHostWaiting();
    const std::size_t before = SentCount();
    Feed({"PairedAsHostAgainstCPU", d_IdUs, Enc(d_NameUs), d_Comp, "CPU001", Enc("Cue Bot"), "20", "yes", "Right"});
    EXPECT_EQ(Sent(before), (std::vector<Fields>{{"WaitForGamePairingHostAgainstCPUAck", d_Comp, "CPU001"}}));
    Feed({"WaitForGamePairingHostAckAck", "Success"});
    EXPECT_TRUE(m_Link.AreWeTheHost());
    EXPECT_TRUE(m_Link.GamePairingToVirtualNetworkClient());
    EXPECT_EQ(m_Link.GetDisplayNameOfPairedPlayer(), "Cue Bot");
    // In this reply a flag text other than "True" reads as false and the pairing goes on, while in
    // PairedAsHost the text "Yes" causes the whole message to be dropped.
    EXPECT_FALSE(m_Link.GetGameSpecificBoolPairedPlayer()) << "only \"True\" is true";
    EXPECT_EQ(m_Link.GetRandomSeedOfClientOnPairing(), Seed(77, 88));
}

// Replies that name another player or competition: the pairing error, the status unchanged.
TEST_F(ControlDispatch, RepliesForAnotherPairingRaiseTheirErrors) {
    // m_HostWaitingFirst picks the state the reply arrives in: true for replies meant for a
    // waiting host, false for those that follow a bare request.
    struct Case {
        const char* m_Name;
        bool m_HostWaitingFirst;
        Fields m_Message;
        const char* m_Error;
    };
    // Each row breaks one thing in an otherwise good exchange. In "waiting twice" the message
    // itself is valid and the state is wrong, since we are already waiting as host. The same kind
    // of mismatch gives a different error text depending on the reply, so the texts are compared
    // exactly.
    const std::vector<Case> cases = {
        {"waiting, other id", false, {"WaitForGamePairing", "WaitingAsHost", "999999", Enc(d_NameUs), d_Comp},
         "Validation Error"},
        {"waiting, other name", false, {"WaitForGamePairing", "WaitingAsHost", d_IdUs, Enc("Someone"), d_Comp},
         "Validation Error"},
        {"waiting, other comp", false, {"WaitForGamePairing", "WaitingAsHost", d_IdUs, Enc(d_NameUs), "pool_comp_9"},
         "Validation Error"},
        {"waiting twice", true, {"WaitForGamePairing", "WaitingAsHost", d_IdUs, Enc(d_NameUs), d_Comp},
         "Game Hosting Failed"},
        {"paired as host, other comp", true,
         {"PairedAsHost", d_IdUs, Enc(d_NameUs), d_IdThem, Enc(d_NameThem), "9", "True", "Left", "pool_comp_9", "1",
          "2"},
         "Failed To Host Game"},
        {"against the computer, other id", true,
         {"PairedAsHostAgainstCPU", "999999", Enc(d_NameUs), d_Comp, "CPU001", Enc("Cue Bot"), "20", "True", "Left"},
         "Validation Failed"},
        {"client, other name", false,
         {"WaitForGamePairing", "PairedAsClient", d_IdUs, Enc("Someone"), d_IdThem, Enc(d_NameThem), "9", "False",
          "Left", d_Comp, "pool_comp_host", "None", "0"},
         "ID Mismatch"},
        {"failure with a reason", false, {"WaitForGamePairing", "Failure", "Server full"}, "Server full"},
        {"failure without a reason", false, {"WaitForGamePairing", "Failure"}, "Too many games already in progress"},
        {"host ack refused", true, {"WaitForGamePairingHostAckAck", "Timeout"}, "Client failed to respond"},
        {"client ack refused", false, {"WaitForGamePairingClientAckAck", "Timeout"}, "Host failed to respond"},
    };
    // Both ways of starting a pass go through StartPairing, which clears the error of the previous
    // row, so a row cannot pass on an error left over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        if (c.m_HostWaitingFirst) {
            BecomeHostWaiting();
        } else {
            StartPairing();
        }
        const Status before = m_Link.GetGamePairInfo().GetGamePairStatus();
        // Counted after the pairing request, because that request is itself a sent message.
        const std::size_t sentBefore = SentCount();
        Feed(c.m_Message);
        EXPECT_TRUE(m_Link.GamePairingFailedCheck());
        EXPECT_EQ(m_Link.GamePairingGetErrorStr(), c.m_Error);
        EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), before);
        EXPECT_EQ(SentCount(), sentBefore) << "no acknowledgement";
    }
}

// Follows the client's path: waiting for a host, pending after the reply, confirmed by the
// server's answer to our acknowledgement.
TEST_F(ControlDispatch, AClientIsConfirmedAndPlaysTheHostsCompetition) {
    StartPairing();
    Feed({"WaitForGamePairing", "NoBuddyHostForClient"});
    EXPECT_TRUE(m_Link.WaitingForHostToArrive());
    const std::size_t before = SentCount();
    Feed(PairedAsClient("None", "0"));
    // The acknowledgement repeats the host's competition, not the one we asked for. Its last field
    // is "True" because the reply named no chain server, so the match goes to the game server.
    EXPECT_EQ(Sent(before), (std::vector<Fields>{{"WaitForGamePairingClientAck", d_IdThem, Enc(d_NameThem),
                                                  "pool_comp_host", "True"}}));
    EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), Status::eHumanClientPending);
    Feed({"WaitForGamePairingClientAckAck", "Success"});
    EXPECT_TRUE(m_Link.AreWeTheClient());
    EXPECT_EQ(m_Link.GetPairedCompetitionName(), "pool_comp_host");
    EXPECT_EQ(m_Link.GetDisplayNameOfPairedPlayer(), d_NameThem);
    EXPECT_EQ(m_Link.GetGameSpecificStringPairedPlayer(), "Left");
    // The seed is the client's, and here we are the client, so it is our own.
    EXPECT_EQ(m_Link.GetRandomSeedOfClientOnPairing(), Seed(77, 88));
}

// Where the pair plays: a fully connected chain server of the list, else the game server.
TEST_F(ControlDispatch, AClientChoosesTheChainServerTheServerNamedWhenItHoldsIt) {
    // m_UseGameServerFlag is the last field expected in our acknowledgement, the opposite of
    // m_ChosenFound: "False" when a chain server was chosen.
    struct Case {
        const char* m_Name;
        std::string m_IP;
        std::string m_Port;
        bool m_ChosenFound;
        const char* m_UseGameServerFlag;
    };
    const std::vector<Case> cases = {
        {"listed and connected", "10.0.0.2", "9001", true, "False"},
        {"listed on another port", "10.0.0.2", "9002", false, "True"},
        {"listed but not connected", "10.0.0.3", "9001", false, "True"},
        {"not listed", "10.0.0.9", "9001", false, "True"},
        {"none", "None", "0", false, "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // New links are made for every row so that their disconnect counts start at zero.
        Engine::ms_NetworkZanthChainServers.clear();
        auto first = AddChainServer("10.0.0.1", 9001, ELinkState::eFullyConnectedWithEncryption);
        auto second = AddChainServer("10.0.0.2", 9001, ELinkState::eFullyConnectedWithEncryption);
        auto third = AddChainServer("10.0.0.3", 9001, ELinkState::ePartiallyConnected);
        // The first server is active beforehand and no row names it, so the link has to move the
        // active entry or clear it, and cannot pass by leaving it alone.
        Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];
        StartPairing();
        const std::size_t before = SentCount();
        Feed(PairedAsClient(c.m_IP, c.m_Port));
        // Asserted rather than expected, because the next line reads the first message after the
        // mark and would have nothing to read if none was sent.
        ASSERT_EQ(SentCount(), before + 1);
        EXPECT_EQ(Sent(before)[0].back(), c.m_UseGameServerFlag);
        // Every server that was not chosen is closed: the formerly active one and the partly
        // connected one too. If none was chosen, all three are closed and no server is active.
        EXPECT_EQ(first->m_Disconnects.size(), 1u);
        EXPECT_EQ(second->m_Disconnects.size(), c.m_ChosenFound ? 0u : 1u);
        EXPECT_EQ(third->m_Disconnects.size(), 1u);
        EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive,
                  c.m_ChosenFound ? Engine::ms_NetworkZanthChainServers[1] : nullptr);
        EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), Status::eHumanClientPending)
            << "the client pairs wherever the match is played";
    }
}

// The reply names a listed, connected server that would normally be chosen, but spoils our
// competition. The check must come before the chain servers are touched: a refused reply that had
// already closed them could not be undone.
TEST_F(ControlDispatch, AClientReplyThatFailsItsCheckLeavesTheChainServersAsTheyWere) {
    auto first = AddChainServer("10.0.0.1", 9001, ELinkState::eFullyConnectedWithEncryption);
    auto second = AddChainServer("10.0.0.2", 9001, ELinkState::eFullyConnectedWithEncryption);
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];
    StartPairing();
    Fields message = PairedAsClient("10.0.0.2", "9001");
    message[9] = "pool_comp_other";
    Feed(message);
    EXPECT_EQ(m_Link.GamePairingGetErrorStr(), "ID Mismatch");
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, Engine::ms_NetworkZanthChainServers[0]);
    EXPECT_TRUE(first->m_Disconnects.empty());
    EXPECT_TRUE(second->m_Disconnects.empty());
}

// The result flags are cleared by reading, so a caller that polls sees each answer once. A refusal
// leaves us waiting as host; only "Success" ends the pairing.
TEST_F(ControlDispatch, AnAbortIsConfirmedOrRefusedOnceEach) {
    BecomeHostWaiting();
    m_Link.GamePairingAbortRequest();
    Feed({"GamePairingAbortRequestAck", "AlreadyPaired"});
    EXPECT_TRUE(m_Link.GamePairingAbortFailed());
    EXPECT_FALSE(m_Link.GamePairingAbortFailed()) << "cleared by the read";
    EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), Status::eHostWaitingForPairing);
    Feed({"GamePairingAbortRequestAck", "Success"});
    EXPECT_FALSE(m_Link.GamePairingAbortFailed());
    EXPECT_TRUE(m_Link.GamePairingAbortSuccess());
    EXPECT_FALSE(m_Link.GamePairingAbortSuccess());
    EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), Status::eNotPaired);
}

TEST_F(ControlDispatch, ThePeerQuittingOrDisconnectingEndsThePairingUnlessItSwapsToAChainServer) {
    struct Case {
        Fields m_Message;
        Reasons m_Reason;
        const char* m_Text;
        bool m_StillPaired;
    };
    const std::vector<Case> cases = {
        {{"PeerQuit"}, Reasons::eOtherSideQuit, "OtherSideQuit", false},
        {{"PeerDisconnected", "eOtherSideDisconnected"}, Reasons::eOtherSideDisconnected, "PeerDisconnected", false},
        {{"PeerDisconnected", "eDisconnectSwappingToChainServer"}, Reasons::eDisconnectSwappingToChainServer,
         "PeerDisconnected", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Message.back());
        // Set again in every pass, since the rows before may have ended the pairing. The queued
        // message gives the link something to discard, so that the queue check below means
        // something.
        m_Link.ForcePairingToClientConfirmed();
        ASSERT_TRUE(m_Link.GetGamePairInfo().MessageFromPairedAddToQueue("PushOutCalled"));
        Feed(c.m_Message);
        std::string text;
        // PeerQuit carries no reason and gets a fixed one; PeerDisconnected names its reason as
        // text, which is turned back into the enumerator.
        EXPECT_EQ(m_Link.GetReasonForDisconnect(text), c.m_Reason);
        EXPECT_EQ(text, c.m_Text);
        // A swap to a chain server keeps the pairing because the match goes on there, yet the
        // queued messages from the peer are thrown away in this case too.
        EXPECT_EQ(m_Link.GamePairingIsPaired(), c.m_StillPaired);
        EXPECT_EQ(m_Link.GetGamePairInfo().GetNumMessagesQueued(), 0u);
        EXPECT_EQ(m_Link.IsConnectedToServer(), ELinkState::ePartiallyConnected_EstablishingEncrytedLink)
            << "the server link stays";
    }
}

// The server is sent the enumerator's name, while the free text stays on our side for
// GetReasonForDisconnect. Leaving the peer does not close the link to the server.
TEST_F(ControlDispatch, DisconnectFromPeerTellsTheServerAndEndsThePairing) {
    m_Link.ForcePairingToHostConfirmed();
    m_Link.DisconnectFromPeer(Reasons::eWeQuit, "Quit pressed");
    EXPECT_EQ(Sent(), (std::vector<Fields>{{"ConnectEnd", "eWeQuit"}}));
    EXPECT_FALSE(m_Link.GamePairingIsPaired());
    std::string text;
    EXPECT_EQ(m_Link.GetReasonForDisconnect(text), Reasons::eWeQuit);
    EXPECT_EQ(text, "Quit pressed");
    EXPECT_TRUE(m_Relay.End(0).m_Connected);
}

// With version 17 the link works out the peer's remaining time from the background message. With
// version 18 that message only sets the background state, and the time comes from
// PeerInBackgroundUpdate.
TEST_F(ControlDispatch, APeerInTheBackgroundIsCountedHereOnlyByOldServers) {
    SetServerVersion(17);
    Time::BeginFrame();  // 1 s
    Feed({"PeerWentIntoBackground", "True", "ignored", "12"});
    EXPECT_TRUE(m_Link.IsPeerInBackGround());
    // The start is our clock's time when the message arrives, 1 s, and is not moved back by the 12
    // in the message. The remaining time does use it: 12 and the 28 reported add up to 40.
    EXPECT_FLOAT_EQ(m_Link.GetPeerInactiveStartTime(), 1.0f);
    ASSERT_TRUE(m_Link.GetPeerInactiveTimeRemainingInSecondsPendingFlag());
    EXPECT_FLOAT_EQ(m_Link.GetPeerInactiveTimeRemainingInSeconds(), 28.0f);
    EXPECT_FALSE(m_Link.GetPeerInactiveTimeRemainingInSecondsPendingFlag()) << "cleared by the read";

    Time::BeginFrame();
    Time::BeginFrame();  // 3 s
    Feed({"PeerWentIntoBackground", "False", "ignored", "0"});
    EXPECT_FALSE(m_Link.IsPeerInBackGround());
    // Measured on our clock between the two messages: 3 s minus 1 s is 2 s.
    EXPECT_FLOAT_EQ(m_Link.GetPeerInactiveTimeInSeconds(), 2.0f);
    EXPECT_FALSE(m_Link.GetPeerInactiveTimeRemainingInSecondsPendingFlag());

    SetServerVersion(18);
    Feed({"PeerWentIntoBackground", "True", "ignored", "12"});
    EXPECT_TRUE(m_Link.IsPeerInBackGround());
    EXPECT_FALSE(m_Link.GetPeerInactiveTimeRemainingInSecondsPendingFlag());
    // With nothing reported the getter gives -1, so the 28 of the earlier absence does not show
    // through.
    EXPECT_FLOAT_EQ(m_Link.GetPeerInactiveTimeRemainingInSeconds(), -1.0f);
    Feed({"PeerInBackgroundUpdate", "25.5"});
    ASSERT_TRUE(m_Link.GetPeerInactiveTimeRemainingInSecondsPendingFlag());
    // The update's value is taken as it stands, with nothing subtracted.
    EXPECT_FLOAT_EQ(m_Link.GetPeerInactiveTimeRemainingInSeconds(), 25.5f);
}

TEST_F(ControlDispatch, InactivityReportsCountOnlyFromServersOfVersion18) {
    struct Case {
        const char* m_Name;
        std::optional<int> m_Version;
        bool m_Read;
    };
    const std::vector<Case> cases = {
        {"no server information", std::nullopt, false},
        {"version 17", 17, false},
        {"version 18", 18, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Removes the information first, so a row without a version runs with none instead of with
        // that of the row before.
        Engine::ms_NetworkServerInfo.reset();
        if (c.m_Version) {
            SetServerVersion(*c.m_Version);
        }
        StartPairing();
        Feed({"InactiveCnt", "Us", "2"});
        Feed({"InactiveTooManyTimes", "Us"});
        // Must be checked before the getters below, as reading the count clears the flag.
        EXPECT_EQ(m_Link.GetPeerInactiveCntPendingFlag(), c.m_Read);
        EXPECT_EQ(m_Link.GetPeerInactiveTooManyTimesState(),
                  c.m_Read ? NetworkBase::EInactiveTooManyTimesStates::eTooMany_Us
                           : NetworkBase::EInactiveTooManyTimesStates::eNone);
        if (c.m_Read) {
            EXPECT_EQ(m_Link.GetPeerInactiveWhoWentInactiveStr(), "Us");
            EXPECT_EQ(m_Link.GetPeerInactiveRemainingCount(), 2);
            EXPECT_FALSE(m_Link.GetPeerInactiveCntPendingFlag()) << "cleared by the read";
            // A later report replaces the earlier one, so the state goes from us to them without a
            // new pairing.
            Feed({"InactiveTooManyTimes", "Them"});
            EXPECT_EQ(m_Link.GetPeerInactiveTooManyTimesState(),
                      NetworkBase::EInactiveTooManyTimesStates::eTooMany_Them);
        }
    }
}

TEST_F(ControlDispatch, OnlineStatusSendsTheNameEncipheredAndReadsTheServersName) {
    m_Link.OnlineStatusSet(d_IdUs, d_NameUs, 12, "NoComp");
    // An empty name is sent as an empty field and not enciphered, so the server sees no ciphertext
    // of nothing.
    m_Link.OnlineStatusSet(d_IdUs, "", 12, "NoComp");
    const std::vector<Fields> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].size(), 5u);
    EXPECT_EQ(sent[0][0], "OnlineStatusSet");
    EXPECT_EQ(sent[0][1], d_IdUs);
    // Compared after deciphering, which shows that the field can be read with the shared key.
    EXPECT_EQ(ZanthServerLib::EncryptDecrypt::DecryptBase64(sent[0][2], d_DisplayNameKey), d_NameUs);
    EXPECT_EQ(sent[0][3], "12");
    EXPECT_EQ(sent[0][4], "NoComp");
    EXPECT_EQ(sent[1], (Fields{"OnlineStatusSet", d_IdUs, "", "12", "NoComp"}));
    EXPECT_EQ(m_Link.OnlineStatusSetGetStatus(), RequestStatus::ePending);

    Feed({"OnlineStatusSet", "Success", Enc("Ann Archer 2")});
    EXPECT_EQ(m_Link.OnlineStatusSetGetStatus(), RequestStatus::eSuccess);
    // The name the server returns is handed out still enciphered; the caller has to decipher it.
    EXPECT_EQ(m_Link.OnlineStatusSetGetDisplayNameEncryptedReturned(), Enc("Ann Archer 2"));
    // A success without a name clears the one stored before, so the getter gives no value instead
    // of the previous name.
    Feed({"OnlineStatusSet", "Success"});
    EXPECT_FALSE(m_Link.OnlineStatusSetGetDisplayNameEncryptedReturned().has_value());

    // Without a display-name key nothing can be enciphered, and no name leaves in the clear.
    GameSettings::LoadText("{}");
    // The settings were replaced in the middle of the test, so this also shows that the key is
    // looked up at each send. The status is still sent, with the name field empty.
    m_Link.OnlineStatusSet(d_IdUs, d_NameUs, 12, "NoComp");
    EXPECT_EQ(Sent(2), (std::vector<Fields>{{"OnlineStatusSet", d_IdUs, "", "12", "NoComp"}}));
}

TEST_F(ControlDispatch, ChainServerPairingSendsTheTwelveValuesAndReadsTheVerdict) {
    // The values go out in the order of the arguments. The last reply decides the status:
    // "Failure" is followed by "Success" below, without a new request between them.
    m_Link.ChainServerPairing_Set("111111", "hostName", 12, true, "Right", "654321", "clientName", 9, false, "Left",
                                  true, d_Comp);
    EXPECT_EQ(Sent(), (std::vector<Fields>{{"SetChainServerPairing", "111111", "hostName", "12", "True", "Right",
                                            "654321", "clientName", "9", "False", "Left", "True", d_Comp}}));
    EXPECT_EQ(m_Link.ChainServerPairing_GetStatus(), RequestStatus::ePending);
    Feed({"SetChainServerPairing", "Failure", "No such pairing"});
    EXPECT_EQ(m_Link.ChainServerPairing_GetStatus(), RequestStatus::eFailure);
    Feed({"SetChainServerPairing", "Success", ""});
    EXPECT_EQ(m_Link.ChainServerPairing_GetStatus(), RequestStatus::eSuccess);
}

// The sink gets the type apart from the fields, so the fields start after it. Types the link
// handles itself, such as PeerQuit, do not reach it.
TEST_F(ControlDispatch, EveryOtherTypeGoesToTheLobbyWithItsFields) {
    Feed({"GetPIN", "Success", "123456"});
    Feed({"GetTableSize"});
    ASSERT_EQ(m_ToLobby, (std::vector<std::string>{"GetPIN", "GetTableSize"}));
    EXPECT_EQ(m_ToLobbyFields[0], (Fields{"Success", "123456"}));
    EXPECT_EQ(m_ToLobbyFields[1], (Fields{""})) << "a message without fields has one empty field";
    Feed({"PeerQuit"});
    EXPECT_EQ(m_ToLobby.size(), 2u) << "the link's own messages stay with the link";
}

// Messages whose fields cannot be read: dropped whole, nothing sent, nothing changed, and the link
// goes on reading what follows.
TEST_F(ControlDispatch, UnreadableMessagesAreDroppedWithoutChangingAnything) {
    struct Case {
        const char* m_Name;
        Fields m_Message;
        // Old servers leave the background count to the client, new ones report inactivity counts.
        int m_ServerVersion = 17;
    };
    Fields rankNotANumber = PairedAsHost();
    // These copies each spoil one field of a good reply, so a drop can only come from that field.
    rankNotANumber[5] = "nine";
    Fields seedNegative = PairedAsHost();
    seedNegative[9] = "-1";
    Fields seedTooLarge = PairedAsHost();
    // 4294967296 is 2 to the power 32, one more than the largest 32-bit seed part.
    seedTooLarge[10] = "4294967296";
    Fields flagNotAFlag = PairedAsHost();
    flagNotAFlag[6] = "Yes";
    Fields hostShort = PairedAsHost();
    hostShort.pop_back();
    Fields opponentNameNotEnciphered = PairedAsHost();
    opponentNameNotEnciphered[4] = "Bo Break";
    Fields clientPortNotANumber = PairedAsClient("10.0.0.2", "port");
    Fields clientShort = PairedAsClient("10.0.0.2", "9001");
    // Keeps indexes 0 to 7, so the string, both competitions and the chain server's address and
    // port are gone.
    clientShort.resize(8);
    // Every row needs at least two fields, because the loop below looks at the second one before
    // feeding the message.
    const std::vector<Case> cases = {
        {"rank not a number", rankNotANumber},
        {"seed below zero", seedNegative},
        {"seed beyond 32 bits", seedTooLarge},
        {"flag not a flag", flagNotAFlag},
        {"host reply short of a field", hostShort},
        {"opponent's name in the clear", opponentNameNotEnciphered},
        {"our name in the clear", {"WaitForGamePairing", "WaitingAsHost", d_IdUs, d_NameUs, d_Comp}},
        {"waiting without fields", {"WaitForGamePairing", "WaitingAsHost"}},
        {"client port not a number", clientPortNotANumber},
        {"client reply short", clientShort},
        {"unknown disconnect reason", {"PeerDisconnected", "eBoredNow"}},
        {"background without its seconds", {"PeerWentIntoBackground", "True", "x"}},
        {"background seconds not a number", {"PeerWentIntoBackground", "True", "x", "soon"}},
        {"update not a number", {"PeerInBackgroundUpdate", "later"}},
        {"count not a number", {"InactiveCnt", "Us", "two"}, 18},
        {"use-game-server not a flag", {"WaitForGamePairingHostUseGameServer", "Maybe"}},
    };
    // This is the server the client replies name, so acting on part of such a reply would show as
    // a change of the chain servers.
    auto chain = AddChainServer("10.0.0.2", 9001, ELinkState::eFullyConnectedWithEncryption);
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        SetServerVersion(c.m_ServerVersion);
        BecomeHostWaiting();
        // Puts the link in the state where a readable version of the message would be accepted, so
        // the drop is due to the unreadable field and not to a wrong state. BecomeHostWaiting left
        // us waiting as host, which does not suit a client reply.
        m_Link.GetGamePairInfo().SetGamePairStatus(
            c.m_Message[1] == "PairedAsClient" ? Status::eNotPaired : Status::eHostWaitingForPairing);
        if (c.m_Message[0] == "PeerDisconnected") {
            // A disconnect needs a confirmed pairing, otherwise there would be nothing for it to
            // end. The status to compare with is therefore taken after this.
            m_Link.ForcePairingToHostConfirmed();
        }
        const Status before = m_Link.GetGamePairInfo().GetGamePairStatus();
        const std::size_t sentBefore = SentCount();
        Feed(c.m_Message);
        EXPECT_EQ(m_Link.GetGamePairInfo().GetGamePairStatus(), before);
        EXPECT_EQ(SentCount(), sentBefore);
        // This is the difference from a reply that can be read but does not match: that one raises
        // a pairing error, this one leaves no trace.
        EXPECT_FALSE(m_Link.GamePairingFailedCheck());
        EXPECT_FALSE(m_Link.IsPeerInBackGround());
        EXPECT_FALSE(m_Link.GetPeerInactiveCntPendingFlag());
        EXPECT_FALSE(m_Link.GetPeerInactiveTimeRemainingInSecondsPendingFlag());
        EXPECT_EQ(m_Link.GamePairingUseGameServerToChain(), UseGameServer::eUnSet);
        std::string text;
        EXPECT_EQ(m_Link.GetReasonForDisconnect(text), Reasons::eNotSet);
        EXPECT_TRUE(chain->m_Disconnects.empty());
        EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, Engine::ms_NetworkZanthChainServers[0]);
        // An unreadable message of the link's own types is not passed on to the lobby as if it
        // were unknown.
        EXPECT_TRUE(m_ToLobby.empty());
        EXPECT_TRUE(m_Relay.End(0).m_Connected);
    }
    // The order count moved on with every dropped message: the next one is read.
    Feed({"WaitForGamePairingHostUseGameServer", "True"});
    EXPECT_EQ(m_Link.GamePairingUseGameServerToChain(), UseGameServer::eUseGameServerToChain);
}

TEST_F(ControlDispatch, TrackingKeepsNoSecretOfTheMessagesItRecords) {
    // Without tracking and a crash logger nothing would be recorded, and the searches for the
    // secrets would pass on an empty history.
    NetworkBase::SetMessageTrackingActive(true);
    Engine::ms_CrashLogger = std::make_shared<CrashLogger>();
    const std::string hash = "hashhashhashhash";
    Feed({"PlayerWaiting", d_Comp, d_IdThem, hash, "saltsalt", Enc(d_NameThem), "9"});
    // Carries nothing secret, so its field has to survive; this guards against hiding the fields
    // of every message.
    Feed({"PeerDisconnected", "eOtherSideQuit"});
    m_Link.SendControlMessageToServer({"GetPIN", d_IdUs, Enc(d_NameUs), hash});
    m_Link.SendControlMessageToServer({"SetPasswordHash", d_IdUs, hash});
    m_Link.SendControlMessageToServer({"GetTableSize", "League"});

    // Joins all kinds of history into one text, so a secret is found wherever it was recorded.
    std::string all;
    for (const auto& [kind, lines] : Engine::ms_CrashLogger->GetHistory()) {
        for (const std::string& line : lines) {
            all += kind + " " + line + "\n";
        }
    }
    EXPECT_EQ(all.find(hash), std::string::npos) << all;
    EXPECT_EQ(all.find("saltsalt"), std::string::npos) << all;
    EXPECT_EQ(all.find(Enc(d_NameUs)), std::string::npos) << all;
    // These searches must succeed, which proves that messages in both directions were recorded and
    // that the absences above are due to fields being held back.
    EXPECT_NE(all.find("NetworkMessage-IN PlayerWaiting"), std::string::npos) << all;
    EXPECT_NE(all.find("eOtherSideQuit"), std::string::npos) << "other messages keep their fields: " << all;
    EXPECT_NE(all.find("NetworkMessage-OUT Control"), std::string::npos) << all;
    EXPECT_NE(all.find("GetPIN"), std::string::npos) << "the type of a secret message stays: " << all;
    EXPECT_NE(all.find("League"), std::string::npos) << all;
}

}  // namespace
}  // namespace zp
