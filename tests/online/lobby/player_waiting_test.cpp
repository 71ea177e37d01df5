// The lobby's display-name moderation requests over the game-server link, and the waiting-player
// message the server pushes: kept only when it has all its fields, forgotten on request.
#include "online/lobby/recording_link.h"

#include "app/root/Engine.h"
#include "online/lobby/NetworkLobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Begins without a current link, so a test can check that case first and then point the engine at
// m_Link itself.
class LobbyPlayerWaiting : public ::testing::Test {
protected:
    // The engine's pointer is static and outlives the test, while m_Link is destroyed right after
    // this body. Without the reset, the next test would find a dangling pointer.
    ~LobbyPlayerWaiting() override { Engine::ms_NetworkBase = nullptr; }
    NetworkLobby m_Lobby;
    RecordingLink m_Link;
};

// These calls report by their return value whether the message was sent, first without a link,
// then over a working one, then over one that is not ready.
TEST_F(LobbyPlayerWaiting, ModerationRequestsGoOverTheCurrentLink) {
    EXPECT_FALSE(m_Lobby.DisplayName_Approve("123456", "hash")) << "no link";
    Engine::ms_NetworkBase = &m_Link;
    EXPECT_TRUE(m_Lobby.DisplayName_Approve("123456", "hash"));
    EXPECT_TRUE(m_Lobby.DisplayName_Reject("123456", "hash"));
    EXPECT_TRUE(m_Lobby.DisplayName_Block("654321", "other"));
    const std::vector<std::vector<std::string>> expected = {{"DisplayNameApprove", "123456", "hash"},
                                                            {"DisplayNameReject", "123456", "hash"},
                                                            {"DisplayNameBlock", "654321", "other"}};
    EXPECT_EQ(m_Link.m_Sent, expected);
    // A partial connection is not enough: the recording link sends only when fully connected with
    // encryption, and the lobby passes its refusal on.
    m_Link.m_State = NetworkBase::EConnectedStates::ePartiallyConnected;
    EXPECT_FALSE(m_Lobby.DisplayName_Block("654321", "other")) << "a link that cannot send";
}

TEST_F(LobbyPlayerWaiting, TheLastWellFormedMessageIsKeptUntilStart) {
    EXPECT_FALSE(m_Lobby.PlayerWaiting_HasArrived());
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), std::nullopt);
    // Filled with values no message here contains, so that any write to an output would be
    // visible.
    std::string hash = "-";
    std::string salt = "-";
    std::string name = "-";
    int rank = -1;
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetUniqueIDToChangeTo(hash, salt, name, rank), std::nullopt);
    EXPECT_EQ(hash, "-") << "nothing is written before a message";

    // In order: competition, id, hash, salt, name and rank. The name is handed on as received
    // ("enc"), and the rank is turned from "7" into the number 7.
    ASSERT_TRUE(m_Lobby.PlayerWaiting_Received({"pool_comp_9Ball_Bots", "222333", "h", "s", "enc", "7"}));
    EXPECT_TRUE(m_Lobby.PlayerWaiting_HasArrived());
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), "pool_comp_9Ball_Bots");
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetUniqueIDToChangeTo(hash, salt, name, rank), "222333");
    EXPECT_EQ(hash, "h");
    EXPECT_EQ(salt, "s");
    EXPECT_EQ(name, "enc");
    EXPECT_EQ(rank, 7);

    // A short or malformed message neither replaces nor clears the kept one.
    EXPECT_FALSE(m_Lobby.PlayerWaiting_Received({"pool_comp_8Ball", "1", "h", "s", "enc"}));
    // The count is right, but the sixth field must be a number. The call before fails for having
    // only five fields.
    EXPECT_FALSE(m_Lobby.PlayerWaiting_Received({"pool_comp_8Ball", "1", "h", "s", "enc", "high"}));
    EXPECT_FALSE(m_Lobby.PlayerWaiting_Received({}));
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), "pool_comp_9Ball_Bots");

    // Six fields are the minimum, not the exact count. All seven are kept, as the size check below
    // shows, and they replace the earlier message completely.
    ASSERT_TRUE(m_Lobby.PlayerWaiting_Received({"pool_comp_8Ball", "444555", "h2", "s2", "enc2", "0", "extra"}));
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), "pool_comp_8Ball");
    ASSERT_TRUE(m_Lobby.PlayerWaiting_GetMessages());
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetMessages()->size(), 7u);

    // Also resets the arrival flag, so waiting can begin again.
    m_Lobby.PlayerWaiting_Start();
    EXPECT_FALSE(m_Lobby.PlayerWaiting_HasArrived());
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), std::nullopt);
}

}  // namespace
}  // namespace zp::test
