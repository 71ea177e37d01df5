// The game server's lobby driven as the network would drive it: a LinkServerCore with a LobbyService
// (its database in memory, few hash rounds, a small name pack) and hand-made clients that agree a key
// and send control messages, each reply read back as its type and fields. Times are given by the
// test, so the hour-long limits can be crossed at once.
#pragma once

#include "LinkServerCore.h"
#include "LobbyService.h"
#include "LobbySettings.h"

#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkMessageFrame.h"
#include "online/link/link_test_client.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zp::test {

// The three lists: first parts, second parts, third parts (the last list one shorter).
inline constexpr const char* d_TestNamePack =
    "Big,Red,rocket\n"
    "Little,Blue,shark\n"
    "Lucky,Green,\n";

// A lobby in memory with few hash rounds and the test keys.
inline LobbySettings LobbyTestKeysAndMemory() {
    LobbySettings settings;
    settings.m_DatabasePath = ":memory:";
    settings.m_HashIterations = 2;
    settings.m_DisplayNameKey = "TestNameKey16chr";
    settings.m_OnlinePinKey = "TestPinKey16char";
    settings.m_PinAtRestKey = "TestRestKey16chr";
    return settings;
}

class ServerLobbyTest : public ::testing::Test {
protected:
    using Fields = std::vector<std::string>;
    using Replies = std::vector<Fields>;
    using ConnectionId = LinkServerCore::ConnectionId;

    struct Client {
        LinkTestClient m_Link;
        ConnectionId m_Connection = 0;
    };
    struct Identity {
        std::string m_Id;
        std::string m_Salt;
        std::string m_Hash;
        std::string m_Pin;
    };

    static LobbySettings TestSettings() {
        LobbySettings settings = LobbyTestKeysAndMemory();
        // Generous, so that only the tests of a limit meet it.
        settings.m_SetDisplayNamePerHour = 1000;
        settings.m_GetPinPerHour = 1000;
        settings.m_CreateUniqueIdPerSourcePerHour = 1000;
        settings.m_ControlBurst = 1000;
        settings.m_NameCheckPerSecond = 1000;
        return settings;
    }

    ServerLobbyTest() : ServerLobbyTest(TestSettings()) {}
    explicit ServerLobbyTest(LobbySettings settings)
        : m_Core(LinkServerSettings(), LinkServerCore::ERole::eGameServer, 0) {
        Restart(std::move(settings));
    }

    // A new lobby (and server) with these settings; every connection is forgotten.
    void Restart(LobbySettings settings) {
        std::string problem;
        m_Lobby = LobbyService::Create(
            std::move(settings), d_TestNamePack, [this](const std::string& line) { m_Log.push_back(line); },
            problem);
        ASSERT_TRUE(m_Lobby) << problem;
        m_Core = LinkServerCore(LinkServerSettings(), LinkServerCore::ERole::eGameServer, 0);
        m_Core.SetLobby(m_Lobby.get());
    }

    // A connection from the source that has agreed its key.
    Client Connect(const std::string& source = "10.0.0.1:40000") {
        Client client;
        client.m_Connection = m_NextConnection++;
        m_Core.OnConnected(client.m_Connection, m_Now, source);
        m_Core.OnData(client.m_Connection, client.m_Link.KeyExchange(), m_Now);
        const std::vector<LinkTestClient::Bytes> sent = SentTo(client.m_Connection);
        EXPECT_EQ(sent.size(), 1u);
        EXPECT_TRUE(!sent.empty() && client.m_Link.TakeKeyAnswer(sent[0]));
        return client;
    }

    std::vector<LinkTestClient::Bytes> SentTo(ConnectionId connection) {
        for (LinkServerCore::Send& send : m_Core.TakeSends()) {
            m_Sent[send.m_To].push_back(std::move(send.m_Message));
        }
        return std::exchange(m_Sent[connection], {});
    }

    // Sends one control message and returns what the server answered, each reply as type + fields.
    Replies Ask(Client& client, const Fields& fields) {
        m_Core.OnData(client.m_Connection, client.m_Link.Control(fields), m_Now);
        Replies replies;
        for (const LinkTestClient::Bytes& message : SentTo(client.m_Connection)) {
            const std::optional<NetworkMessageFrame::Incoming> reply = client.m_Link.Read(message);
            EXPECT_TRUE(reply);
            if (reply) {
                EXPECT_EQ(reply->m_Hash, NetworkMessageFrame::Hash(reply->m_HashCount, reply->m_Text));
                replies.push_back(NetworkMessageFrame::SplitFields(reply->m_Text));
            }
        }
        return replies;
    }
    // The one reply to a request.
    Fields AskOne(Client& client, const Fields& fields) {
        const Replies replies = Ask(client, fields);
        EXPECT_EQ(replies.size(), 1u) << fields.front();
        return replies.empty() ? Fields{} : replies.front();
    }

    std::string EncName(const std::string& name) const {
        return *ZanthServerLib::EncryptDecrypt::EncryptBase64(name, "TestNameKey16chr");
    }
    std::string EncPin(const std::string& pin) const {
        return *ZanthServerLib::EncryptDecrypt::EncryptBase64(pin, "TestPinKey16char");
    }
    std::string DecName(const std::string& text) const {
        return ZanthServerLib::EncryptDecrypt::DecryptBase64(text, "TestNameKey16chr").value_or("<none>");
    }

    // A password hash as the game makes them (32 lower-case hexadecimal digits), different each time.
    std::string NextHash() {
        std::string hash = std::to_string(++m_Hashes);
        return std::string(32 - hash.size(), 'a') + hash;
    }

    // The new-identity flow on this connection: id, hash, the default name and a PIN.
    Identity NewIdentity(Client& client, const std::string& pin = "123456") {
        Identity identity;
        const Fields created = AskOne(client, {"CreateUniqueID"});
        EXPECT_EQ(created.size(), 4u);
        if (created.size() != 4u) {
            return identity;
        }
        identity.m_Id = created[2];
        identity.m_Salt = created[3];
        identity.m_Hash = NextHash();
        identity.m_Pin = pin;
        EXPECT_EQ(AskOne(client, {"SetPasswordHash", identity.m_Id, identity.m_Hash}),
                  (Fields{"SetPasswordHash", "Success"}));
        EXPECT_EQ(SetName(client, identity, "Player " + identity.m_Id)[1], "DisplayNameSet");
        return identity;
    }

    Fields SetName(Client& client, const Identity& identity, const std::string& name, bool changing = false,
                   bool requiresApproval = false, const std::string& pin = "") {
        return AskOne(client, {"SetDisplayName", identity.m_Id, EncName(name), identity.m_Hash,
                               changing ? "True" : "False", "pool", requiresApproval ? "True" : "False", "",
                               EncPin(pin.empty() ? identity.m_Pin : pin)});
    }

    // A name-builder name held and set as the display name.
    void TakeName(Client& client, const Identity& identity, const std::string& a, const std::string& b,
                  const std::string& c) {
        EXPECT_EQ(AskOne(client, {"NameBuilderAddName", a, b, c, "", "", ""})[1], "True");
        EXPECT_EQ(SetName(client, identity, a + " " + b + " " + c, true)[1], "ChangedDisplayName");
    }

    std::string NameValid(Client& client, const Identity& identity, const std::string& name,
                          const std::string& hash = "") {
        const Fields reply = AskOne(client, {"GetDisplayNameValid", identity.m_Id, EncName(name),
                                             hash.empty() ? identity.m_Hash : hash});
        return reply.size() == 3 ? reply[1] : "<none>";
    }

    LinkServerCore m_Core;
    std::unique_ptr<LobbyService> m_Lobby;
    std::vector<std::string> m_Log;
    std::map<ConnectionId, std::vector<LinkTestClient::Bytes>> m_Sent;
    ConnectionId m_NextConnection = 1;
    double m_Now = 0.0;
    int m_Hashes = 0;
};

}  // namespace zp::test
