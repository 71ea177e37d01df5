// Restoring an identity by its name and PIN: a fresh hash is minted (the old one stops working), the
// new PIN is stored, the device's own id goes only when asked and proven, and wrong PINs are limited
// per name and per source, then locked for the hour.
#include "online/lobby/server_lobby_fixture.h"

namespace zp::test {
namespace {

class ServerLobbyRestoreTest : public ServerLobbyTest {
protected:
    ServerLobbyRestoreTest() {
        m_Owner = Connect("10.1.0.1:1");
        m_Account = NewIdentity(m_Owner, "135790");
        TakeName(m_Owner, m_Account, "Big", "Red", "rocket");
        m_Lobby->GetStore().SetRank(std::stoll(m_Account.m_Id), 4);
        m_Lobby->GetStore().SetTrophies(std::stoll(m_Account.m_Id), "Trophy_Rank1,Trophy_Rank2");
    }

    Fields Restore(Client& client, const Identity& device, const std::string& name, const std::string& pin,
                   const std::string& newPin, bool deleteDevice) {
        return AskOne(client, {"RestoreUniqueID", device.m_Id, device.m_Hash, EncName(name), EncPin(pin),
                               EncPin(newPin), deleteDevice ? "True" : "False", "pool"});
    }

    Client m_Owner;
    Identity m_Account;
};

TEST_F(ServerLobbyRestoreTest, ARestoreMintsAFreshHashAndDeletesTheDevicesIdWhenAsked) {
    Client device = Connect("10.2.0.1:1");
    const Identity current = NewIdentity(device);
    const Fields restored = Restore(device, current, "Big Red rocket", "135790", "864200", true);
    ASSERT_EQ(restored.size(), 7u);
    EXPECT_EQ(restored[1], "Success");
    EXPECT_EQ(restored[2], m_Account.m_Id);
    const std::string freshHash = restored[3];
    EXPECT_EQ(freshHash.size(), 32u);
    EXPECT_TRUE(std::all_of(freshHash.begin(), freshHash.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
    EXPECT_NE(freshHash, m_Account.m_Hash);
    EXPECT_EQ(restored[4], m_Account.m_Salt);
    EXPECT_EQ(restored[5], "4");
    EXPECT_EQ(restored[6], "Trophy_Rank1,Trophy_Rank2");
    EXPECT_EQ(m_Lobby->GetBoundId(device.m_Connection), std::stoll(m_Account.m_Id));

    // The old device hears that its hash no longer matches; the fresh one works with the new PIN.
    EXPECT_EQ(NameValid(m_Owner, m_Account, "Big Red rocket"), "2");
    Identity fresh{m_Account.m_Id, m_Account.m_Salt, freshHash, "864200"};
    EXPECT_EQ(NameValid(device, fresh, "Big Red rocket"), "0");
    EXPECT_EQ(AskOne(device, {"GetPIN", fresh.m_Id, "", fresh.m_Hash}),
              (Fields{"GetPIN", "Success", "864200"}));
    // The device's own id is gone, and the old PIN no longer restores.
    EXPECT_EQ(NameValid(device, current, "Player " + current.m_Id), "1");
    EXPECT_EQ(Restore(device, fresh, "Big Red rocket", "135790", "111111", false)[1], "WrongPassword");
}

TEST_F(ServerLobbyRestoreTest, TheDevicesIdStaysUnlessAskedAndProven) {
    struct Case {
        const char* what;
        bool deleteFlag;
        bool rightHash;
    };
    for (const Case& c :
         std::vector<Case>{{"not asked", false, true}, {"asked with a wrong hash", true, false}}) {
        SCOPED_TRACE(c.what);
        Client device = Connect("10.2.0.2:1");
        const Identity current = NewIdentity(device);
        Identity claimed = current;
        if (!c.rightHash) {
            claimed.m_Hash = NextHash();
        }
        const Fields restored =
            Restore(device, claimed, "Big Red rocket", m_Account.m_Pin, "222222", c.deleteFlag);
        ASSERT_EQ(restored.size(), 7u);
        EXPECT_EQ(restored[1], "Success");
        m_Account.m_Pin = "222222";
        EXPECT_TRUE(m_Lobby->GetStore().Find(std::stoll(current.m_Id))) << "kept";
    }
}

TEST_F(ServerLobbyRestoreTest, WrongPinsLockTheNameAndTheSourceForTheHour) {
    // Five wrong PINs for the name, from five sources: the name is locked, even for the right PIN.
    for (int i = 0; i < 5; ++i) {
        Client guesser = Connect("10.3.0." + std::to_string(i) + ":1");
        EXPECT_EQ(
            Restore(guesser, Identity{}, "Big Red rocket", "00000" + std::to_string(i), "999999", false)[1],
            "WrongPassword");
    }
    Client device = Connect("10.3.1.1:1");
    EXPECT_EQ(Restore(device, Identity{}, "Big Red rocket", "135790", "999999", false)[1], "WrongPassword");
    m_Now += 3601.0;
    EXPECT_EQ(Restore(device, Identity{}, "Big Red rocket", "135790", "999999", false)[1], "Success")
        << "the hour has passed";

    // Five wrong guesses from one source, over names that exist or not: that source is locked for
    // every name, another source is not.
    Client other = Connect("10.4.0.1:1");
    const Identity second = NewIdentity(other, "424242");
    TakeName(other, second, "Little", "Blue", "shark");
    Client source = Connect("10.5.0.1:1");
    for (const char* name :
         {"Lucky Green rocket", "Nobody At All", "Big Red rocket", "Big Red rocket", "x"}) {
        EXPECT_EQ(Restore(source, Identity{}, name, "000000", "999999", false)[1], "WrongPassword") << name;
    }
    Client sameSource = Connect("10.5.0.1:2");
    EXPECT_EQ(Restore(sameSource, Identity{}, "Little Blue shark", "424242", "999999", false)[1],
              "WrongPassword");
    Client otherSource = Connect("10.5.0.2:1");
    EXPECT_EQ(Restore(otherSource, Identity{}, "Little Blue shark", "424242", "999999", false)[1], "Success");
}

TEST_F(ServerLobbyRestoreTest, MalformedRestoresAreRefusedWithoutCountingAsGuesses) {
    Client device = Connect("10.6.0.1:1");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(AskOne(device, {"RestoreUniqueID", "", "", EncName("Big Red rocket"), "garbage",
                                  EncPin("1"), "False", "pool"}),
                  (Fields{"RestoreUniqueID", "WrongPassword"}));
        EXPECT_EQ(Restore(device, Identity{}, "Big Red rocket", "135790", "12345", false)[1], "WrongPassword")
            << "a new PIN that is not six digits";
    }
    EXPECT_EQ(Restore(device, Identity{}, "Big Red rocket", "135790", "123456", false)[1], "Success");
}

}  // namespace
}  // namespace zp::test
