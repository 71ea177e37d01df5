// The pairing controller over fakes: a game-server link and chain-server links whose connection
// state and round trip the test sets and that record what they send, fed the server's replies
// through the links' own dispatch; the lobby, fed its replies as the links hand them on; the
// server information read from a reply the test writes; and the root object's clock.
#pragma once

#include "online/lobby/lobby_fixture.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "app/utils/RandomSimple.h"
#include "online/http/NetworkServerInfo.h"
#include "online/http/ZanthServerLib.h"
#include "online/lobby/NetworkLobby.h"
#include "online/pairing/OnlinePairingController.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp::test {

// A link whose connection state and round trip the test sets; replies go through the link's own
// dispatch, as if they had arrived from the server.
class PairingLink : public RecordingLink {
public:
    // The default suits the game-server link, which is up from the start. Chain-server links are
    // made with eNotConnected, so that a test decides when they connect.
    explicit PairingLink(EConnectedStates state = EConnectedStates::eFullyConnectedWithEncryption) {
        m_State = state;
    }

    float GetAverageRoundTripTimeInMS() const override { return m_RoundTripInMS; }
    void Feed(const std::string& type, const std::vector<std::string>& fields) {
        HandleControlMessage(type, fields, {});
    }
    // The fields of the last message of that type sent, or nothing.
    const std::vector<std::string>* LastSent(const std::string& type) const {
        // Searches from the newest message back. The result points into m_Sent, so read it before
        // the link sends again or the record is changed.
        for (auto it = m_Sent.rbegin(); it != m_Sent.rend(); ++it) {
            if (!it->empty() && (*it)[0] == type) {
                return &*it;
            }
        }
        return nullptr;
    }
    int CountSent(const std::string& type) const {
        int count = 0;
        for (const std::vector<std::string>& message : m_Sent) {
            // The conditional binds more loosely than && and more tightly than +=, so the whole
            // test picks the 1 or 0 that is added. The empty check must come first, or message[0]
            // would read past the end.
            count += !message.empty() && message[0] == type ? 1 : 0;
        }
        return count;
    }

    // Below zero until a test sets it, so a link that is merely marked connected has no usable
    // round trip yet.
    float m_RoundTripInMS = -1.0f;
};

// The root object's link services as the program binds them: states and disconnects go to the link.
class PairingEngineServices : public EngineServices {
public:
    // IsConnectedToServer returns the connection state and not a bool, despite its name.
    ELinkState GetLinkState(NetworkBase& link) override { return link.IsConnectedToServer(); }
    void DisconnectLink(NetworkBase& link, ELinkDisconnectReason reason, const std::string& text) override {
        // Only the normal reason is passed on as it is; any other becomes eNotSet, so a test
        // cannot tell those apart in the recorded text.
        link.Disconnect(reason == ELinkDisconnectReason::eNormalDisconnect
                            ? NetworkBase::EDisconnectReasons::eNormalDisconnect
                            : NetworkBase::EDisconnectReasons::eNotSet,
                        text);
    }
};

// gtest builds a new fixture for each test, but the Engine, GameSettings and Log state it fills is
// static and outlives it. SetUp therefore starts from a reset and TearDown undoes the installs.
// Replies fed to the links or the lobby wait there until Tick is called.
class PairingFixture : public ::testing::Test {
protected:
    using EResults = OnlinePairingController::EPairingResults;
    using EStates = OnlinePairingController::EPairingStates;
    using ELinkState = NetworkBase::EConnectedStates;

    // Sixteen characters, the length of an AES-128 key. SetUp writes it to the settings and
    // Encipher uses it, so both sides agree.
    static constexpr const char* d_DisplayNameKey = "TestNameKey00016";
    // Eight characters, because the key in use is the reply's eight random characters followed by
    // these, sixteen in all.
    static constexpr const char* d_ServerInfoKey = "TestInf8";
    static constexpr const char* d_UniqueID = "424242";
    static constexpr const char* d_PlayerName = "CueMaster";
    static constexpr const char* d_OpponentID = "515151";
    static constexpr const char* d_OpponentName = "PotShot";
    static constexpr const char* d_CompName = "pool_friendly_e9Ball";
    static constexpr int d_ChainPort = 14243;

    void SetUp() override {
        Engine::ResetClassState();
        ASSERT_TRUE(GameSettings::LoadText(std::string(R"({"AesDefaultIV": "TestIvSixteen016", "keys": {)") +
                                           R"("displayNameKey": ")" + d_DisplayNameKey + R"(", )" +
                                           R"("serverInfoDecryptionKey": ")" + d_ServerInfoKey + R"("}})")
                        .Ok());
        Engine::InstallServices(std::make_unique<PairingEngineServices>());
        Engine::ms_PlayerIdentity.Install(m_Profile);
        Engine::SetUniqueID(d_UniqueID, "salt");
        Engine::SetPlayerName(d_PlayerName);
        // The root object only borrows the link and the lobby. The fixture owns them, so the root
        // object must not use them after the fixture is gone.
        Engine::ms_NetworkBase = &m_GameLink;
        Engine::ms_NetworkLobby = &m_Lobby;
        Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
        Engine::ms_Random = std::make_unique<RandomSimple>();
        // A fixed seed makes the controller's draws repeatable; the test of the fresh seed relies
        // on these two numbers.
        Engine::ms_Random->SetSeed(RandomSimple::RandomSimpleSeed(1234u, 5678u));
        Engine::ms_TimeUpdateStartTime = 100.0f;
        // Replaces making and connecting chain links. The first function hands out an unconnected
        // fake and keeps a share of it; the second only notes the link and its address, so a link
        // stays unconnected until the test changes its state.
        m_Controller.SetChainServerLinks(
            [this] {
                auto link = std::make_shared<PairingLink>(ELinkState::eNotConnected);
                m_MadeLinks.push_back(link);
                return link;
            },
            [this](NetworkBase& link, const std::string& ip, int port) {
                m_Connects.push_back({&link, ip + ":" + std::to_string(port)});
            });
        Log::SetSink([this](LogLevel, std::string_view message) { m_LogLines.emplace_back(message); });
    }

    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does. gtest
        // runs TearDown even when an ASSERT in SetUp failed.
        Log::ResetSink();
        Engine::ms_NetworkZanthChainServerActive.reset();
        Engine::ms_NetworkZanthChainServers.clear();
        Engine::ms_PlayerIdentity.Install({});
        Engine::InstallServices(nullptr);
        Engine::ResetClassState();
        GameSettings::Clear();
    }

    static std::string Encipher(const std::string& name) {
        // A failed encryption gives an empty name here and not a test failure, so it would show up
        // later as a name that does not match.
        return ZanthServerLib::EncryptDecrypt::EncryptBase64(name, d_DisplayNameKey).value_or("");
    }

    // The server information as a reply listing these chain-server addresses leaves it.
    static void ServerInfoLists(const std::string& chainAddresses, bool virtualCPUOpponents = false) {
        const std::string random = "abcdefgh";
        // The fields are separated by commas and the chain addresses within their field by colons,
        // with one port for all of them. An empty address list leaves an empty field, so the text
        // ends in "14242,,14243".
        const std::string plain = std::string("poolinfo:") + (virtualCPUOpponents ? "1" : "0") +
                                  ",online,18,1,127.0.0.1,14242," + chainAddresses + "," +
                                  std::to_string(d_ChainPort);
        // The same random text has to be handed to ReadReplyText below, since it forms the first
        // half of the key.
        const std::optional<std::string> text =
            ZanthServerLib::EncryptDecrypt::EncryptBase64(plain, random + d_ServerInfoKey);
        ASSERT_TRUE(text.has_value());
        ASSERT_EQ(Engine::ms_NetworkServerInfo->ReadReplyText(*text, random),
                  NetworkServerInfo::EReadResult::eAccepted);
    }

    // Chain servers already in the root object's list (as from an earlier pairing).
    std::vector<std::shared_ptr<PairingLink>> ListChainServers(const std::vector<std::string>& addresses) {
        std::vector<std::shared_ptr<PairingLink>> links;
        for (const std::string& address : addresses) {
            auto link = std::make_shared<PairingLink>(ELinkState::eNotConnected);
            // The list entry and the returned vector share the link, so a test can go on setting
            // and reading it after the list is cleared.
            Engine::ms_NetworkZanthChainServers.push_back(
                std::make_shared<Engine::ChainServerInfo>(link, address, d_ChainPort));
            links.push_back(link);
        }
        return links;
    }

    // Only moves the clock; a deadline that has passed takes effect at the next Tick.
    void Advance(float seconds) { Engine::ms_TimeUpdateStartTime += seconds; }

    // Starts the pairing and has the lobby answer the name check.
    EResults StartAndValidate(int result, int playersConnected, const std::string& compName = d_CompName) {
        // The start must come before the answer, because it is what asks for the name check. The
        // single Tick then reads the answer, and its result is returned. From 100 players up, with
        // chain servers listed, the controller is left connecting to them.
        m_Controller.StartPairing(compName);
        m_Lobby.MessageInFromNetwork("GetDisplayNameValid",
                                     {std::to_string(result), std::to_string(playersConnected)}, {});
        return m_Controller.Tick();
    }

    // The game server's replies that pair this device.
    void PairAsHost(RandomSimple::RandomSimpleSeed clientSeed) {
        // Three replies in the order the game server gives them: waiting as host, paired, and the
        // acknowledgement. Tests feed them all before one Tick. The seed travels last, as two
        // decimal numbers.
        m_GameLink.Feed("WaitForGamePairing",
                        {"WaitingAsHost", d_UniqueID, Encipher(d_PlayerName), CompName()});
        m_GameLink.Feed("PairedAsHost", {d_UniqueID, Encipher(d_PlayerName), d_OpponentID,
                                         Encipher(d_OpponentName), "5", "True", "Right", CompName(),
                                         std::to_string(clientSeed.seedW), std::to_string(clientSeed.seedZ)});
        m_GameLink.Feed("WaitForGamePairingHostAckAck", {"Success"});
    }
    void PairAsHostAgainstCPU() {
        m_GameLink.Feed("WaitForGamePairing",
                        {"WaitingAsHost", d_UniqueID, Encipher(d_PlayerName), CompName()});
        // The competition comes before the opponent in this reply, and there are no seeds at the
        // end.
        m_GameLink.Feed("PairedAsHostAgainstCPU",
                        {d_UniqueID, Encipher(d_PlayerName), CompName(), d_OpponentID,
                         Encipher(d_OpponentName), "3", "False", "Left"});
        m_GameLink.Feed("WaitForGamePairingHostAckAck", {"Success"});
    }
    void PairAsClient(const std::string& chainIP, int chainPort) {
        // The chain server's address and port are the last two fields; "None" and 0 stand for no
        // chain server.
        m_GameLink.Feed("WaitForGamePairing", {"PairedAsClient", d_UniqueID, Encipher(d_PlayerName),
                                               d_OpponentID, Encipher(d_OpponentName), "5", "True", "Right",
                                               CompName(), CompName(), chainIP, std::to_string(chainPort)});
        m_GameLink.Feed("WaitForGamePairingClientAckAck", {"Success"});
    }
    // Asks the controller and not d_CompName, so the replies also fit a test that started another
    // competition.
    std::string CompName() const { return m_Controller.GetCompetitionName(); }

    bool Logged(std::string_view text) const {
        for (const std::string& line : m_LogLines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    struct ConnectCall {
        // Does not own the link; it serves to compare which link was connected.
        NetworkBase* m_Link;
        std::string m_Address;
    };

    std::shared_ptr<LobbyTestProfile> m_Profile = std::make_shared<LobbyTestProfile>();
    PairingLink m_GameLink;
    NetworkLobby m_Lobby;
    // Declared after the link and the lobby, so it is destroyed before them.
    OnlinePairingController m_Controller;
    // In the order the controller asked for them. Sharing ownership keeps a link readable after
    // the controller or the list has let go of it.
    std::vector<std::shared_ptr<PairingLink>> m_MadeLinks;
    std::vector<ConnectCall> m_Connects;
    std::vector<std::string> m_LogLines;
};

}  // namespace zp::test
