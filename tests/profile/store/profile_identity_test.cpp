// The identity over a real profile file: a damaged profile is reset at start-up, the root
// object's damage check then deletes every preference, and the start after that is a first run;
// and no log line ever carries the online secrets, even while the profile is being reset.
#include "app/root/PlayerIdentity.h"
#include "platform/log/Log.h"
#include "profile/profile_Fixture.h"
#include "profile/progress/WalletAndInventory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

class ProfileIdentityTest : public ::testing::Test {
protected:
    // Starts the profile and puts an identity over it (the profile is owned by the fixture, so
    // the identity gets a non-owning shared pointer to it).
    bool Start() {
        const bool firstRun = m_File.Start();
        m_Profile = std::shared_ptr<PersistentDataAccess>(&m_File.Profile(), [](PersistentDataAccess*) {});
        m_Identity.Install(m_Profile,
                           [this](std::string_view name, std::string_view, std::string_view value) {
                               m_File.Events().push_back({std::string(name), "", std::string(value)});
                           });
        return firstRun;
    }

    test::ProfileOnFile m_File;
    std::shared_ptr<PersistentDataAccess> m_Profile;
    PlayerIdentity m_Identity;
};

TEST_F(ProfileIdentityTest, DamagedProfileEndsAsAFirstRun) {
    ASSERT_TRUE(Start());
    m_Identity.SetPlayerName("Ada");
    m_Identity.SetRank(4);
    EXPECT_FALSE(m_Identity.ValidatePersistentData());

    EXPECT_TRUE(m_File.Store().SetInt("PDC_Global_Rank", 9));  // edited behind the store's back
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_Identity.GetRank(), 0);
    EXPECT_EQ(m_Identity.GetPlayerName(), "Player 1");

    // The front end's next change of state.
    EXPECT_TRUE(m_Identity.ValidatePersistentData());
    EXPECT_FALSE(m_File.Store().HasKey("PDC_InitDone"));
    EXPECT_FALSE(m_File.Store().HasKey("PDC_Global_Name"));
    ASSERT_EQ(m_File.Events().size(), 2u);
    EXPECT_EQ(m_File.Events()[1].m_Name, "ERROR");
    EXPECT_EQ(m_File.Events()[1].m_Value, "CorruptPersistentData");

    EXPECT_TRUE(Start());
    WalletAndInventory wallet(m_File.Profile());
    wallet.Init(true, 0, 0, 2, 0);
    EXPECT_EQ(wallet.ChalkBoostsGetNum(), 2);
    EXPECT_EQ(m_Identity.GetPlayerName(), "Player 1");
    EXPECT_FALSE(m_Identity.ValidatePersistentData());
}

TEST_F(ProfileIdentityTest, SecretsNeverReachTheLog) {
    std::vector<std::string> lines;
    Log::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    const std::string pin = "918273";
    const std::string hash = "f00dfacef00dfacef00dfacef00dface";
    const std::string password = "c2VjcmV0IHBhc3N3b3Jk";
    const std::string salt = "pepper-and-salt";

    ASSERT_TRUE(Start());
    m_Identity.SetUniqueID("5550001", salt);
    m_Identity.SetPasswordEncrypted(password);
    m_Identity.SetPasswordHash(std::string_view(hash));
    m_Identity.SetOnlineRestorePIN(pin);
    EXPECT_EQ(m_Identity.GetOnlineRestorePIN(), pin);
    EXPECT_EQ(m_Identity.GetPasswordHash(), hash);

    // Damage the secrets themselves, so the reset and the damage check both have to speak of them.
    EXPECT_TRUE(m_File.Store().SetString("PDC_Online_OnlinePIN", "928273"));
    EXPECT_TRUE(m_File.Store().SetString("PDC_Online_PassHash", "00000000000000000000000000000000"));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(m_Identity.ValidatePersistentData());
    Log::ResetSink();

    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        for (const std::string& secret : {pin, hash, password, salt, std::string("928273")}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace zp
