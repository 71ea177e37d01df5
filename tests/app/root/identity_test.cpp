// The player's identity through the root object's operations: name formatting and trimming,
// the online secrets stored as given without a device key and enciphered at rest with one (the
// clear values of an older profile rewritten, the key's own file readable by the owner only),
// the PIN length rule, the rank clamp and the bot's
// experience reset, the damage check, and an identity without a profile.
#include "app/root/Engine.h"
#include "app/root/PlayerIdentity.h"
#include "app/root/DeviceKeyFile.h"
#include "platform/base_TempDir.h"

#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zp {
namespace {

// The profile as the root layer sees it, in memory: values by key, a damage report to raise.
class FakeProfile : public PersistentDataAccess {
public:
    // A missing value reads as the empty text, so a test that must tell "absent" from "stored
    // empty" has to look into m_Texts itself.
    std::string GetString(std::string_view thread, std::string_view name, int playerNum) const override {
        const auto it = m_Texts.find(Key(thread, name, playerNum));
        return it != m_Texts.end() ? it->second : std::string();
    }
    // A missing number reads as 0, so a new profile starts at rank 0.
    int32_t GetInt(std::string_view thread, std::string_view name, int playerNum) const override {
        const auto it = m_Ints.find(Key(thread, name, playerNum));
        return it != m_Ints.end() ? it->second : 0;
    }
    // Flags share the number map, where any value other than 0 reads as true.
    bool GetBool(std::string_view thread, std::string_view name, int playerNum) const override {
        return GetInt(thread, name, playerNum) != 0;
    }
    // The key is logged even if the text does not change, so m_Writes shows the order and the
    // number of writes.
    bool SetString(std::string_view thread, std::string_view name, int playerNum,
                   std::string_view text) override {
        m_Texts[Key(thread, name, playerNum)] = std::string(text);
        m_Writes.push_back(Key(thread, name, playerNum));
        return true;
    }
    bool SetInt(std::string_view thread, std::string_view name, int playerNum, int32_t value) override {
        m_Ints[Key(thread, name, playerNum)] = value;
        m_Writes.push_back(Key(thread, name, playerNum));
        return true;
    }
    // Stored through SetInt as 1 or 0, which also logs the write. The last argument has no effect
    // here.
    bool SetBool(std::string_view thread, std::string_view name, int playerNum, bool value, bool) override {
        return SetInt(thread, name, playerNum, value ? 1 : 0);
    }
    // Reading the report clears it, so one raised mismatch is seen by exactly one check.
    bool GetInvalidChecksumDetectedAndReset() override { return std::exchange(m_Mismatch, false); }
    // Empties both value maps but keeps the log of writes. The counter lets a test tell one
    // deletion from two, which the empty maps alone could not show.
    bool DeleteAllPreferences() override {
        m_Texts.clear();
        m_Ints.clear();
        ++m_DeleteAllCount;
        return true;
    }

    // A negative player number adds nothing: ("Global", "Name", -1) gives "Global/Name", while
    // player 2 gives "Global/Name/2". The tests look values up without a suffix, so they also
    // check that the root layer asks for no particular player.
    static std::string Key(std::string_view thread, std::string_view name, int playerNum) {
        return std::string(thread) + "/" + std::string(name) +
               (playerNum >= 0 ? "/" + std::to_string(playerNum) : "");
    }

    // Public, so tests can plant values and inspect what was stored without going through Engine.
    std::map<std::string, std::string> m_Texts;
    std::map<std::string, int32_t> m_Ints;
    std::vector<std::string> m_Writes;
    bool m_Mismatch = false;
    int m_DeleteAllCount = 0;
};

// The identity is a class-wide member of Engine, so each test installs a profile of its own and
// takes it out again; otherwise values would leak into the next test.
class IdentityTest : public ::testing::Test {
protected:
    void SetUp() override { Install(false); }
    void TearDown() override { Engine::ms_PlayerIdentity.Install({}); }

    // Replaces the profile link, the event callback and the bot query together. The profile object
    // stays the same, so values stored before a second call are still there after it. No device
    // key is given, so secrets are stored in the clear. The bot flag is captured by value because
    // the query outlives this call.
    void Install(bool networkBot) {
        Engine::ms_PlayerIdentity.Install(
            m_Profile,
            [this](std::string_view name, std::string_view key, std::string_view value) {
                // The arguments are views, so they are copied into strings before being kept.
                m_Events.emplace_back(std::string(name), std::string(key), std::string(value));
            },
            [networkBot] { return networkBot; });
    }

    // This pointer keeps the profile alive. PlayerIdentity does not, as the test with a profile
    // that has gone shows.
    std::shared_ptr<FakeProfile> m_Profile = std::make_shared<FakeProfile>();
    std::vector<std::tuple<std::string, std::string, std::string>> m_Events;
};

TEST(IdentityFormat, NameBuilderNames) {
    // The last two words are joined only if splitting at single spaces gives exactly three pieces
    // and the third starts with a lower-case letter. Every other name comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Big Red rocket", "Big Redrocket"},           // lower-case suffix joins the second word
        {"Big Red Rocket", "Big Red Rocket"},          // upper-case third word stays
        {"Big Red rocket man", "Big Red rocket man"},  // four words
        {"Big  Red rocket", "Big  Red rocket"},        // a double space gives an empty piece
        {"Big Red ", "Big Red "},                      // empty third piece
        {"Big Red 9lives", "Big Red 9lives"},          // not a letter
        {"Ada", "Ada"},
        {"", ""},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(Engine::FormatNameBuilderPlayerName(name), shown) << name;
    }
}

TEST_F(IdentityTest, NameIsTrimmedAndFormattedOnRead) {
    Engine::SetPlayerName(" \tBig Red rocket  \n");
    // The outer white space is already gone in the stored text. Joining the words happens only in
    // GetPlayerNameFormatted, so the profile keeps the name with both its spaces.
    EXPECT_EQ(m_Profile->m_Texts["Global/Name"], "Big Red rocket");
    EXPECT_EQ(Engine::GetPlayerName(), "Big Red rocket");
    EXPECT_EQ(Engine::GetPlayerNameFormatted(), "Big Redrocket");
    Engine::SetLoginType(Engine::ELoginTypes::eNameBuilder);
    // Pins the stored number. Renumbering the enum would make existing profiles read as another
    // login type.
    EXPECT_EQ(m_Profile->m_Ints["Global/LoginType"], 3);
    EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNameBuilder);
}

TEST_F(IdentityTest, OnlineSecretsAreStoredAsGiven) {
    Engine::SetUniqueID("1234567", "s@lt ");
    // Both values are written, the ID before the salt. Unlike the player name, the salt keeps its
    // trailing space.
    EXPECT_EQ(m_Profile->m_Writes, (std::vector<std::string>{"Online/UniqueID", "Online/PassSalt"}));
    Engine::SetPasswordEncrypted(" cGFzcw== ");
    Engine::SetPasswordHash(std::string_view("0c9669ec677a29edba9daea8a68227df"));
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "1234567");
    EXPECT_EQ(Engine::GetPasswordSalt(), "s@lt ");
    EXPECT_EQ(m_Profile->m_Texts["Online/PasswordEncrypted"], " cGFzcw== ");
    EXPECT_EQ(Engine::GetPasswordHash(), "0c9669ec677a29edba9daea8a68227df");

    // An absent hash is stored as the empty text, not left out.
    Engine::SetPasswordHash(std::nullopt);
    // Presence has to be checked first: the operator[] on the next line would insert an empty text
    // for a missing key and pass anyway.
    ASSERT_EQ(m_Profile->m_Texts.count("Online/PassHash"), 1u);
    EXPECT_EQ(m_Profile->m_Texts["Online/PassHash"], "");
    Engine::SetUniqueID("", "");
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "");
}

TEST_F(IdentityTest, RestorePinNeedsSixCharacters) {
    // Six is a minimum and not an exact length, so seven characters come back whole. The accented
    // case has six characters but twelve bytes in UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "123456"}, {"1234567", "1234567"}, {"12345", ""}, {"", ""}, {"éééééé", "éééééé"},
    };
    for (const auto& [stored, read] : cases) {
        Engine::SetOnlineRestorePIN(stored);
        // The rule applies on reading only: "12345" is stored as given and then reads as empty.
        EXPECT_EQ(m_Profile->m_Texts["Online/OnlinePIN"], stored);
        EXPECT_EQ(Engine::GetOnlineRestorePIN(), read) << stored;
    }
}

TEST_F(IdentityTest, IncrementRankClampsAtTheMaximum) {
    struct Case {
        int32_t m_Stored;
        int32_t m_Max;
        int32_t m_New;
        bool m_Rose;
    };
    // A rank below the maximum rises by one, so 8 becomes 9. A rank at or above it ends at the
    // maximum and reports no rise, so 12 is lowered to 9. The largest 32-bit value must be
    // compared before one is added, since the addition would overflow.
    const Case cases[] = {
        {0, 9, 1, true}, {8, 9, 9, true}, {9, 9, 9, false}, {12, 9, 9, false}, {2147483647, 9, 9, false},
    };
    for (const Case& c : cases) {
        m_Profile->m_Ints["Global/Rank"] = c.m_Stored;
        // Starts at a value no case expects, so the check fails if the output is left unwritten.
        int32_t newRank = -1;
        EXPECT_EQ(Engine::IncrementRank(c.m_Max, newRank), c.m_Rose) << c.m_Stored;
        EXPECT_EQ(newRank, c.m_New);
        EXPECT_EQ(Engine::GetRank(), c.m_New);
    }
}

TEST_F(IdentityTest, RankZeroResetsANetworkBotsExperience) {
    // The 2000 points required lie above the 500 of the first level, which is what makes a reset
    // due.
    const auto setExperience = [this] {
        m_Profile->m_Ints["Engine/XPCurrent"] = 300;
        m_Profile->m_Ints["Engine/XPRequired"] = 2000;
        m_Profile->m_Ints["Engine/XPTotal"] = 9000;
    };
    setExperience();
    Engine::SetRank(0);  // not a bot
    // The reset needs three things at once: a network bot, rank 0 and a requirement above the
    // first level. Here the first is missing.
    EXPECT_EQ(m_Profile->m_Ints["Engine/XPRequired"], 2000);

    // The same profile stays in place, so the experience set above carries over and only the
    // answer to the bot query changes.
    Install(true);
    Engine::SetRank(3);  // a bot, but not rank 0
    EXPECT_EQ(m_Profile->m_Ints["Engine/XPRequired"], 2000);
    Engine::SetRank(0);
    EXPECT_EQ(m_Profile->m_Ints["Engine/XPCurrent"], 0);
    // The requirement goes back to the first level's 500, not to 0 as the two other values do.
    EXPECT_EQ(m_Profile->m_Ints["Engine/XPRequired"], 500);
    EXPECT_EQ(m_Profile->m_Ints["Engine/XPTotal"], 0);
    EXPECT_EQ(Engine::GetRank(), 0);

    // Experience not yet above the first level: nothing to reset.
    m_Profile->m_Ints["Engine/XPCurrent"] = 300;
    m_Profile->m_Ints["Engine/XPRequired"] = 500;
    Engine::SetRank(0);
    EXPECT_EQ(m_Profile->m_Ints["Engine/XPCurrent"], 300);
}

TEST_F(IdentityTest, DamageCheckDeletesTheWholeProfileOnce) {
    // Gives the profile some content, so that emptying it can be seen further down.
    Engine::SetPlayerName("Ada");
    EXPECT_FALSE(Engine::ValidatePersistentData());
    EXPECT_EQ(m_Profile->m_DeleteAllCount, 0);
    EXPECT_TRUE(m_Events.empty());

    m_Profile->m_Mismatch = true;
    EXPECT_TRUE(Engine::ValidatePersistentData());
    EXPECT_EQ(m_Profile->m_DeleteAllCount, 1);
    EXPECT_TRUE(m_Profile->m_Texts.empty());
    // Exactly one event goes out for the damage. The check that found nothing wrong sent none.
    EXPECT_EQ(m_Events, (std::vector<std::tuple<std::string, std::string, std::string>>{
                            {"ERROR", "Problem", "CorruptPersistentData"}}));
    // The report was cleared by the check.
    EXPECT_FALSE(Engine::ValidatePersistentData());
    EXPECT_EQ(m_Profile->m_DeleteAllCount, 1);
}

TEST(IdentityWithoutProfile, AnswersEmptyAndDropsWrites) {
    // An object of its own, not Engine's class-wide one, so no fixture is needed and nothing has
    // to be removed afterwards.
    PlayerIdentity identity;
    EXPECT_FALSE(identity.HasProfile());
    identity.SetPlayerName("Ada");
    EXPECT_EQ(identity.GetPlayerName(), "");
    int32_t rank = -1;
    // The result is worked out from the default rank 0, so it reports a rise to 1 although the
    // write goes nowhere. The next read gives 0 again: a true return does not prove that anything
    // was stored.
    EXPECT_TRUE(identity.IncrementRank(9, rank));
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(identity.GetRank(), 0);
    EXPECT_FALSE(identity.ValidatePersistentData());

    // A profile that has gone is the same as none.
    auto profile = std::make_shared<FakeProfile>();
    identity.Install(profile);
    EXPECT_TRUE(identity.HasProfile());
    // This was the only owner, so the profile is destroyed here. The identity must therefore look
    // at its link on each use and must not keep the profile alive.
    profile.reset();
    EXPECT_FALSE(identity.HasProfile());
    EXPECT_EQ(identity.GetOnlineRestorePIN(), "");
}

// ---- Secrets at rest ----

constexpr const char* d_Key = "0123456789abcdefghijABCDEFGHIJkl";
// Used as plain text to compare; nothing in these tests computes it.
constexpr const char* d_Hash = "0c9669ec677a29edba9daea8a68227df";

TEST_F(IdentityTest, WithADeviceKeyTheHashAndPinAreStoredEncipheredAndReadBackClear) {
    // Takes the place of the installation made in SetUp, now with a key. The empty callbacks mean
    // no events and no bot query.
    Engine::ms_PlayerIdentity.Install(m_Profile, {}, {}, std::string(d_Key));
    Engine::SetPasswordHash(std::string_view(d_Hash));
    Engine::SetOnlineRestorePIN("654321");
    // Copies, not references: the hash is stored again below and has to be compared with this
    // first version.
    const std::string storedHash = m_Profile->m_Texts["Online/PassHash"];
    const std::string storedPin = m_Profile->m_Texts["Online/OnlinePIN"];
    EXPECT_TRUE(storedHash.starts_with(PlayerIdentity::d_EncipheredMark)) << storedHash;
    // The clear text must not appear anywhere in the stored value, not even behind the mark.
    EXPECT_EQ(storedHash.find(d_Hash), std::string::npos);
    EXPECT_EQ(storedPin.find("654321"), std::string::npos);
    EXPECT_EQ(Engine::GetPasswordHash(), d_Hash);
    EXPECT_EQ(Engine::GetOnlineRestorePIN(), "654321");
    // A fresh vector every time: the same value is never stored the same way twice.
    Engine::SetPasswordHash(std::string_view(d_Hash));
    EXPECT_NE(m_Profile->m_Texts["Online/PassHash"], storedHash);
    // Cleared values stay empty, so "nothing stored" reads the same as before.
    Engine::SetPasswordHash(std::nullopt);
    // An empty value is stored without a mark, so code that tests for an empty text works with and
    // without a key.
    Engine::SetOnlineRestorePIN("");
    EXPECT_EQ(m_Profile->m_Texts["Online/PassHash"], "");
    EXPECT_EQ(m_Profile->m_Texts["Online/OnlinePIN"], "");
    EXPECT_EQ(Engine::GetOnlineRestorePIN(), "");
}

TEST_F(IdentityTest, AProfileFromBeforeTheKeyIsReadAsItIsAndRewrittenEnciphered) {
    // Planted directly in the map, as they would stand in a profile written while no key was
    // installed.
    m_Profile->m_Texts["Online/PassHash"] = d_Hash;
    m_Profile->m_Texts["Online/OnlinePIN"] = "123456";
    Engine::ms_PlayerIdentity.Install(m_Profile, {}, {}, std::string(d_Key));
    // Checked before any getter is called, so it is Install that rewrites the values and not the
    // first read.
    EXPECT_TRUE(m_Profile->m_Texts["Online/PassHash"].starts_with(PlayerIdentity::d_EncipheredMark));
    EXPECT_TRUE(m_Profile->m_Texts["Online/OnlinePIN"].starts_with(PlayerIdentity::d_EncipheredMark));
    EXPECT_EQ(Engine::GetPasswordHash(), d_Hash) << "nothing is lost";
    EXPECT_EQ(Engine::GetOnlineRestorePIN(), "123456");
    // Installed again, the values are already enciphered and stay as they are.
    const std::string stored = m_Profile->m_Texts["Online/PassHash"];
    // The mark tells enciphered values from clear ones. Enciphering again would change the text,
    // so equality shows that the second installation left it alone.
    Engine::ms_PlayerIdentity.Install(m_Profile, {}, {}, std::string(d_Key));
    EXPECT_EQ(m_Profile->m_Texts["Online/PassHash"], stored);
}

TEST_F(IdentityTest, AnEncipheredValueWithoutItsKeyReadsAsNothing) {
    Engine::ms_PlayerIdentity.Install(m_Profile, {}, {}, std::string(d_Key));
    Engine::SetPasswordHash(std::string_view(d_Hash));
    // The other key has the same 32 characters in length, so it is its content that fails. The
    // result is the empty text, not garbage and not the stored text.
    Engine::ms_PlayerIdentity.Install(m_Profile, {}, {}, std::string("ZZZZZZZZZZabcdefghijABCDEFGHIJkl"));
    EXPECT_EQ(Engine::GetPasswordHash(), "");
    // With no key at all the marked text is not handed out as if it were a clear hash.
    Engine::ms_PlayerIdentity.Install(m_Profile);
    EXPECT_EQ(Engine::GetPasswordHash(), "");
}

TEST(DeviceKeyFileTest, TheKeyIsMadeOnceAndKeptInAFileOnlyItsOwnerCanRead) {
    test::ScopedTempDir dir;
    const std::filesystem::path path = dir.Path() / DeviceKeyFile::d_FileName;
    const std::optional<std::string> made = DeviceKeyFile::ReadOrCreate(path);
    // Must stop the test on failure, because the next line dereferences the value.
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(DeviceKeyFile::IsValidKey(*made));
    // The word struct is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type bits, leaving the permissions: 0600 is read and write for the
    // owner and nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(DeviceKeyFile::ReadOrCreate(path), made) << "read back, not made again";

    // A key file left open to others is closed again; one that holds no key gives none.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // The key does not change when the file was open to others. Only the mode is set back, as a
    // side effect of reading.
    EXPECT_EQ(DeviceKeyFile::ReadOrCreate(path), made);
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::filesystem::path broken = dir.Path() / "broken.key";
    {
        std::FILE* file = std::fopen(broken.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("short", file);
        // Closing flushes the text to the file, so the read below finds "short" and not an empty
        // file.
        std::fclose(file);
    }
    // A file that exists but holds no valid key gives no value; the caller gets no new key in its
    // place.
    EXPECT_FALSE(DeviceKeyFile::ReadOrCreate(broken).has_value());
    // The parent folder does not exist, so no file can be made. That too is reported as an empty
    // optional.
    EXPECT_FALSE(DeviceKeyFile::ReadOrCreate(dir.Path() / "missing-folder" / "k").has_value());
}

}  // namespace
}  // namespace zp
