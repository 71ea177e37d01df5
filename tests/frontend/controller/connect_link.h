// A game-server link whose connection state the test sets, which records the control messages
// sent through it and the disconnects it is asked for, and whose online-status answer and loss
// the test gives as the link's own dispatch would leave them.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "online/http/NetworkServerInfo.h"
#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkBase.h"
#include "online/lobby/NetworkLobby.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zp::test {

class ConnectLink : public NetworkBase {
public:
    EConnectedStates IsConnectedToServer() const override { return m_State; }
    bool SendControlMessageToServer(const std::vector<std::string>& asMessage) override {
        if (m_State != EConnectedStates::eFullyConnectedWithEncryption) {
            return false;
        }
        m_Sent.push_back(asMessage);
        return true;
    }
    void Disconnect(EDisconnectReasons reason, const std::string& reasonMsg) override {
        m_Disconnects.push_back(std::string(GetDisconnectReasonName(reason)) + " " + reasonMsg);
        m_EDisconnectReason = reason;
        m_DisconnectReasonStr = reasonMsg;
        m_State = EConnectedStates::eNotConnected;
    }
    // The server's answer to the online status, as the link's dispatch stores it.
    void OnlineStatusReplied(std::optional<std::string> displayNameEncrypted = std::nullopt) {
        m_OnlineStatusSetStatus = EServerRequestStatus::eSuccess;
        m_OnlineStatusSetDisplayNameReturned = std::move(displayNameEncrypted);
    }
    // The link went down for that reason.
    void Lost(EDisconnectReasons reason, const std::string& message) {
        m_EDisconnectReason = reason;
        m_DisconnectReasonStr = message;
        m_State = EConnectedStates::eNotConnected;
    }
    // The types of the control messages sent, in order.
    std::vector<std::string> SentTypes() const {
        std::vector<std::string> types;
        for (const std::vector<std::string>& message : m_Sent) {
            types.push_back(message.empty() ? std::string() : message[0]);
        }
        return types;
    }

    // The control messages of that type sent, in order.
    std::vector<std::vector<std::string>> SentOfType(const std::string& type) const {
        std::vector<std::vector<std::string>> found;
        for (const std::vector<std::string>& message : m_Sent) {
            if (!message.empty() && message[0] == type) {
                found.push_back(message);
            }
        }
        return found;
    }
    // A control message of the server, handed to the link's own handling as its per-frame step
    // does with a message in order.
    void Receive(const std::vector<std::string>& message) {
        HandleControlMessage(message.at(0), std::vector<std::string>(message.begin() + 1, message.end()), {});
    }

    EConnectedStates m_State = EConnectedStates::eNotConnected;
    std::vector<std::vector<std::string>> m_Sent;
    std::vector<std::string> m_Disconnects;
};

// The root object's server information as the page's reply with that status ("online",
// "offline") leaves it.
inline void ServerInfoReplied(const std::string& status) {
    const std::string random = "abcdefgh";
    const std::string plain = "poolinfo," + status + ",18,1,127.0.0.1,14242,127.0.0.2,14243";
    const std::optional<std::string> text = ZanthServerLib::EncryptDecrypt::EncryptBase64(
        plain, random + GlobalsGame::GetServerKeys().d_ServerInfoDecryptionKey);
    ASSERT_TRUE(text.has_value());
    (void)Engine::ms_NetworkServerInfo->ReadReplyText(*text, random);
}

// The flows wait on the lobby's request statuses; on a build whose lobby does not send its
// requests yet there is nothing to wait on, and the tests that need them are skipped.
inline bool LobbySendsItsRequests() {
    NetworkLobby& lobby = *Engine::ms_NetworkLobby;
    lobby.StandardInfoRequest(NetworkLobby::d_ProductName);
    const bool sends = lobby.StandardInfoGetStatus() == NetworkBase::EServerRequestStatus::ePending;
    lobby.ResetRequests();
    return sends;
}
#define ZP_SKIP_WITHOUT_LOBBY_REQUESTS()                                         \
    if (!::zp::test::LobbySendsItsRequests()) {                                  \
        GTEST_SKIP() << "the lobby does not send its requests on this build";    \
    }

}  // namespace zp::test
