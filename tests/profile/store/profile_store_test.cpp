// The profile store on a real file: first run and later starts, damage found at start-up and
// the whole-profile reset, the version rule, registration after start-up and its stored list,
// typed values, and the checksum format pinned so stored profiles stay readable.
#include "profile/profile_Fixture.h"

#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/progress/WalletAndInventory.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp {
namespace {

using test::ProfileOnFile;
using test::RecordedEvent;
using Entry = PersistentDataCheckSumEntry;

// The whole event is compared, so the closing digit tells the two reset paths apart: 2 comes from
// damage or a failed conversion found while starting, 3 from a registration that finds its stored
// value gone. Changing either text in the container breaks these comparisons.
const RecordedEvent d_ResetAtStartUp{"PersistentDataError", "Type", "Resetting to defaults 2"};
const RecordedEvent d_ResetAtRegistration{"PersistentDataError", "Type", "Resetting to defaults 3"};

// Each test gets its own m_File, the profile on a real file that can be started several times
// within one test. The version and post-init fixtures below build on this one.
class ProfileStoreTest : public ::testing::Test {
protected:
    // True when every value of every registered key, and its checksum, is in the store.
    static void ExpectEveryKeyStored(PersistentDataContainer& profile, PrefStore& store) {
        // PlayerNumbers() yields the numbers that MakeValueKey turns into store keys: -1 gives
        // PDC_Engine_Coins, while 12 would add _P12. The checksum key is the value key plus _C.
        // Both are required, because a value without a checksum passes as sound on a later write,
        // so a forgotten checksum would not be noticed there.
        for (const Entry& entry : profile.GetAllEntries()) {
            for (int player : entry.PlayerNumbers()) {
                const std::string key =
                    PersistentDataContainer::MakeValueKey(entry.m_ThreadName, entry.m_Name, player);
                EXPECT_TRUE(store.HasKey(key)) << key;
                EXPECT_TRUE(store.HasKey(PersistentDataContainer::MakeCheckSumKey(key))) << key;
            }
        }
    }

    ProfileOnFile m_File;
};

TEST_F(ProfileStoreTest, FirstRunWritesEveryDefaultWithItsChecksum) {
    EXPECT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    EXPECT_TRUE(profile.GetIsInitialised());
    // The catalogue is counted group by group, 85 entries in all. Adding or removing a catalogue
    // key means changing the matching term here.
    EXPECT_EQ(profile.GetAllEntries().size(), 14u + 33u + 19u + 4u + 15u);
    ExpectEveryKeyStored(profile, m_File.Store());
    EXPECT_EQ(m_File.Store().GetInt("PDC_InitDone"), 1);
    // The start marker is a bare integer with no checksum beside it, unlike the registered values.
    EXPECT_FALSE(m_File.Store().HasKey("PDC_InitDone_C"));
    EXPECT_EQ(profile.GetInt("Global", "VersionNum"), 27);
    EXPECT_EQ(profile.GetInt("Engine", "Coins"), 500);
    EXPECT_EQ(profile.GetString("Global", "Name"), "Player 1");
    EXPECT_TRUE(profile.GetBool("Engine", "MusicOn"));
    EXPECT_FALSE(profile.GetBool("Global", "ConsentAquired"));
    EXPECT_EQ(profile.GetString("NonConsumable", "kelvara.breakcue"), "NotPurchased");
    EXPECT_EQ(profile.GetString("SinglePlayer", "Prac_Locations"), PersistentDataGame::LocationRowsText());
    // Writing the defaults on a first run is not a reset: it sends no event and raises no damage
    // report.
    EXPECT_TRUE(m_File.Events().empty());
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
}

TEST_F(ProfileStoreTest, LaterStartKeepsValuesAndForcesCatalogueTexts) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& first = m_File.Profile();
    EXPECT_TRUE(first.SetInt("Engine", "Coins", 1234));
    EXPECT_TRUE(first.SetString("Global", "Name", "Ada Lovelace"));
    EXPECT_TRUE(first.SetBool("Engine", "MusicOn", false));
    // Both texts are changed through the container, so their checksums are right and the next
    // start sees no damage. They part ways there: Prac_Locations goes back to its catalogue text,
    // while Shop/Chalks keeps the player's own.
    EXPECT_TRUE(first.SetString("SinglePlayer", "Prac_Locations", "Edited,"));
    EXPECT_TRUE(first.SetString("Shop", "Chalks", "0,Own Chalk,Pack of 1,5,"));

    EXPECT_FALSE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    EXPECT_EQ(profile.GetInt("Engine", "Coins"), 1234);
    EXPECT_EQ(profile.GetString("Global", "Name"), "Ada Lovelace");
    EXPECT_FALSE(profile.GetBool("Engine", "MusicOn"));
    EXPECT_EQ(profile.GetString("SinglePlayer", "Prac_Locations"), PersistentDataGame::LocationRowsText());
    EXPECT_EQ(profile.GetString("Shop", "Chalks"), "0,Own Chalk,Pack of 1,5,");
    EXPECT_TRUE(m_File.Events().empty());
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
}

TEST_F(ProfileStoreTest, LaterStartFillsInAMissingValue) {
    ASSERT_TRUE(m_File.Start());
    EXPECT_TRUE(m_File.Profile().SetInt("Engine", "Coins", 900));
    // Value and checksum are removed together, which leaves the key as if it had never been
    // written. Start-up fills in the default for that key alone: Coins stays at 900 and no reset
    // is reported. A value missing at registration after start-up is treated more harshly, see
    // RegisteredButMissingValueResetsTheProfile.
    EXPECT_TRUE(m_File.Store().DeleteKey("PDC_Global_Rank"));
    EXPECT_TRUE(m_File.Store().DeleteKey("PDC_Global_Rank_C"));

    EXPECT_FALSE(m_File.Start());
    EXPECT_EQ(m_File.Profile().GetInt("Engine", "Coins"), 900);
    EXPECT_TRUE(m_File.Store().HasKey("PDC_Global_Rank"));
    EXPECT_TRUE(m_File.Events().empty());
}

// A value changed behind the store's back, its checksum left as it was.
TEST_F(ProfileStoreTest, EditedValueResetsTheWholeProfile) {
    ASSERT_TRUE(m_File.Start());
    EXPECT_TRUE(m_File.Profile().SetString("Global", "Name", "Ada"));
    EXPECT_TRUE(m_File.Profile().SetBool("Global", "ConsentAquired", true));
    EXPECT_TRUE(m_File.Profile().SetString("Shop", "Chalks", "kept?,"));
    // Writing to the store directly leaves PDC_Engine_Coins_C holding the sum for 500, so 501 no
    // longer matches it. This single mismatch costs the whole profile, including the three values
    // above that were stored soundly.
    EXPECT_TRUE(m_File.Store().SetInt("PDC_Engine_Coins", 501));

    EXPECT_FALSE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    EXPECT_EQ(profile.GetInt("Engine", "Coins"), 500);
    EXPECT_EQ(profile.GetString("Global", "Name"), "Player 1");
    EXPECT_FALSE(profile.GetBool("Global", "ConsentAquired"));
    // An ordinary later start keeps an edited Shop/Chalks, but a reset puts back the default of
    // every key, forced or not.
    EXPECT_EQ(profile.GetString("Shop", "Chalks"), PersistentDataGame::ShopChalksText());
    EXPECT_EQ(m_File.Store().GetInt("PDC_InitDone"), 1);
    EXPECT_EQ(m_File.Events(), std::vector<RecordedEvent>{d_ResetAtStartUp});
    // The reset wrote over the damaged value, which raises the report the root object acts on.
    EXPECT_TRUE(profile.GetInvalidChecksumDetectedAndReset());
    // Reading the report also clears it, so the second call answers false. Whoever acts on the
    // report has to do so on the first true answer.
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());

    // The reset profile is sound again.
    m_File.Events().clear();
    // The reset wrote fresh checksums along with the defaults, so this start finds nothing to
    // complain about. The events were cleared first so that the check below speaks of this start
    // alone.
    EXPECT_FALSE(m_File.Start());
    EXPECT_TRUE(m_File.Events().empty());
}

TEST_F(ProfileStoreTest, EditedTextAndBoolAreDetected) {
    // One edit for each case, in the type the store uses for that key. Booleans are held as
    // integers, so Int(0) turns MusicOn from its default true to false while the checksum still
    // belongs to true.
    struct Case {
        const char* m_Key;
        PrefStore::Value m_Edit;
    };
    const Case cases[] = {
        {"PDC_Global_Name", PrefStore::Value::String("Mallory")},
        {"PDC_Engine_MusicOn", PrefStore::Value::Int(0)},
        {"PDC_SinglePlayer_Chall_Packs", PrefStore::Value::String("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Key);
        // Every case works on a profile of its own instead of m_File, so that it begins with a
        // first run and the single expected event can only come from its own edit.
        ProfileOnFile file;
        ASSERT_TRUE(file.Start());
        if (c.m_Edit.m_Type == PrefStore::Value::EType::eInt) {
            EXPECT_TRUE(file.Store().SetInt(c.m_Key, c.m_Edit.m_Int));
        } else {
            EXPECT_TRUE(file.Store().SetString(c.m_Key, c.m_Edit.m_String));
        }
        EXPECT_FALSE(file.Start());
        EXPECT_EQ(file.Events(), std::vector<RecordedEvent>{d_ResetAtStartUp});
    }
}

TEST_F(ProfileStoreTest, WriteOverDamagedValueRaisesTheReport) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    // Damage done while the profile is running raises nothing by itself. The next write to the
    // same key compares the old value with its checksum before replacing it: 7 does not match, so
    // the report goes up, yet the 8 is stored all the same.
    EXPECT_TRUE(m_File.Store().SetInt("PDC_Engine_Tickets", 7));
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
    EXPECT_TRUE(profile.SetInt("Engine", "Tickets", 8));
    EXPECT_TRUE(profile.GetInvalidChecksumDetectedAndReset());
    // The new value carries a correct checksum.
    EXPECT_TRUE(profile.SetInt("Engine", "Tickets", 9));
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
    // A value without a checksum counts as sound.
    EXPECT_TRUE(m_File.Store().SetInt("PDC_Free_Counter", 3));
    EXPECT_TRUE(profile.SetInt("Free", "Counter", 4));
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
}

// Covers what start-up does with the stored Global/VersionNum when the current version is 27.
// Coins is set to 777 beforehand as a witness: it survives a conversion and falls back to 500 in a
// reset.
class ProfileVersionTest : public ProfileStoreTest {
protected:
    // Starts once, stores the version (with a sound checksum, or deletes it), and starts again with
    // a converter that records its calls and answers convertResult.
    void StartWithStoredVersion(std::optional<int> version, bool convertResult) {
        ASSERT_TRUE(m_File.Start());
        EXPECT_TRUE(m_File.Profile().SetInt("Engine", "Coins", 777));
        if (version) {
            // Going through the container keeps the checksum right. A direct store write would
            // count as damage, and the profile would be reset for that reason instead of reaching
            // the version rule under test.
            EXPECT_TRUE(m_File.Profile().SetInt("Global", "VersionNum", *version));
        } else {
            EXPECT_TRUE(m_File.Store().DeleteKey("PDC_Global_VersionNum"));
            EXPECT_TRUE(m_File.Store().DeleteKey("PDC_Global_VersionNum_C"));
        }
        // Open() and Init() are used separately here in place of Start(), because the converter
        // has to be installed before Init() looks at the stored version.
        m_File.Open().SetVersionConverter([this, convertResult](int oldVersion, int newVersion) {
            m_Calls.emplace_back(oldVersion, newVersion);
            return convertResult;
        });
        // False means this was not a first run. It does not mean that starting failed, and it is
        // the answer whether the conversion succeeds or ends in a reset.
        EXPECT_FALSE(m_File.Profile().Init());
    }

    // The arguments of each converter call in order, stored version first and current version
    // second, for example {26, 27}.
    std::vector<std::pair<int, int>> m_Calls;
};

// Zero, a negative number and an absent version all count as unset: 27 is simply stored. The
// converter is told to answer false, so an unwanted call would show twice, once in m_Calls and
// once as a reset that drops Coins from 777 to 500.
TEST_F(ProfileVersionTest, CurrentOrUnsetVersionIsNeverConverted) {
    for (std::optional<int> version :
         {std::optional<int>(27), std::optional<int>(0), std::optional<int>(-3), std::optional<int>()}) {
        SCOPED_TRACE(version.value_or(-999));
        m_Calls.clear();
        m_File.Events().clear();
        // The profile is closed before its file is removed, and the file has to go because
        // StartWithStoredVersion insists on a first run. Without this the second round would start
        // on the profile left by the first.
        m_File.Close();
        std::filesystem::remove(m_File.File());
        StartWithStoredVersion(version, false);
        EXPECT_TRUE(m_Calls.empty());
        EXPECT_EQ(m_File.Profile().GetInt("Global", "VersionNum"), 27);
        EXPECT_EQ(m_File.Profile().GetInt("Engine", "Coins"), 777);
        EXPECT_TRUE(m_File.Events().empty());
    }
}

// A successful conversion keeps the player's values and stores 27 as the new version, so the start
// after it finds the current version and has nothing to convert.
TEST_F(ProfileVersionTest, OlderVersionIsConvertedOnce) {
    StartWithStoredVersion(26, true);
    EXPECT_EQ(m_Calls, (std::vector<std::pair<int, int>>{{26, 27}}));
    EXPECT_EQ(m_File.Profile().GetInt("Global", "VersionNum"), 27);
    EXPECT_EQ(m_File.Profile().GetInt("Engine", "Coins"), 777);
    EXPECT_TRUE(m_File.Events().empty());

    m_Calls.clear();
    EXPECT_FALSE(m_File.Start());
    EXPECT_TRUE(m_Calls.empty());
}

// The rule is inequality, not age: a stored 28 is handed over as {28, 27}, and an accepted
// conversion brings the stored number down to 27.
TEST_F(ProfileVersionTest, NewerVersionGoesToTheConverterToo) {
    StartWithStoredVersion(28, true);
    EXPECT_EQ(m_Calls, (std::vector<std::pair<int, int>>{{28, 27}}));
    EXPECT_EQ(m_File.Profile().GetInt("Global", "VersionNum"), 27);
}

// A refused conversion is handled like damage. The profile goes back to defaults, with the same
// event a checksum mismatch at start-up sends, so the event alone does not tell the two causes
// apart.
TEST_F(ProfileVersionTest, FailedConversionResetsTheProfile) {
    StartWithStoredVersion(12, false);
    EXPECT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(m_File.Profile().GetInt("Engine", "Coins"), 500);
    EXPECT_EQ(m_File.Profile().GetInt("Global", "VersionNum"), 27);
    EXPECT_EQ(m_File.Events(), std::vector<RecordedEvent>{d_ResetAtStartUp});
}

// No converter is installed by this test, so the outcome rests on what Start() sets up by itself:
// version 20 is accepted, Coins stays at 321 and 27 is stored.
TEST_F(ProfileVersionTest, FrontEndConversionAcceptsEveryVersion) {
    ASSERT_TRUE(m_File.Start());
    EXPECT_TRUE(m_File.Profile().SetInt("Global", "VersionNum", 20));
    EXPECT_TRUE(m_File.Profile().SetInt("Engine", "Coins", 321));
    EXPECT_FALSE(m_File.Start());
    EXPECT_EQ(m_File.Profile().GetInt("Engine", "Coins"), 321);
    EXPECT_EQ(m_File.Profile().GetInt("Global", "VersionNum"), 27);
    EXPECT_TRUE(m_File.Events().empty());
}

class ProfilePostInitTest : public ProfileStoreTest {
protected:
    // An integer key without player numbers. Defaults are given as text whatever the type, so "40"
    // is read back as the integer 40. With force set, registering the key again overwrites the
    // stored value.
    static Entry Slider(bool force = false) {
        return Entry("Engine", "Settings_Slider_Test", "Int", "40", force);
    }
};

TEST_F(ProfilePostInitTest, NewKeyIsWrittenAndListed) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    // True means the key was new. Registration then writes the default with its checksum and adds
    // the key to the stored list.
    EXPECT_TRUE(profile.SetPersistentDataFieldPostInit(Slider()));
    EXPECT_EQ(profile.GetInt("Engine", "Settings_Slider_Test"), 40);
    EXPECT_TRUE(m_File.Store().HasKey("PDC_Engine_Settings_Slider_Test_C"));
    EXPECT_TRUE(profile.DoesKeyExist("Engine", "Settings_Slider_Test", "Int", -1));
    // A list record is thread, name, player count, type and then the defaults, separated by \x03.
    // The literal is split before 40 because a hex escape takes in every hex digit that follows,
    // so \x0340 would be read as one escape.
    EXPECT_EQ(m_File.Store().GetString("PDC_PostInit"),
              "Engine\x03Settings_Slider_Test\x03-1\x03Int\x03"
              "40");
}

TEST_F(ProfilePostInitTest, StoredKeyKeepsItsValueUnlessForced) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    ASSERT_TRUE(profile.SetPersistentDataFieldPostInit(Slider()));
    EXPECT_TRUE(profile.SetInt("Engine", "Settings_Slider_Test", 65));

    // The key is already known and stored, so the answer is false and the 65 stays.
    EXPECT_FALSE(profile.SetPersistentDataFieldPostInit(Slider()));
    EXPECT_EQ(profile.GetInt("Engine", "Settings_Slider_Test"), 65);

    // The answer is still false although the value is rewritten from 65 to 40. The result tells
    // whether the key was new, not whether something was written.
    EXPECT_FALSE(profile.SetPersistentDataFieldPostInit(Slider(true)));
    EXPECT_EQ(profile.GetInt("Engine", "Settings_Slider_Test"), 40);
    EXPECT_TRUE(m_File.Events().empty());
}

TEST_F(ProfilePostInitTest, RegisteredButMissingValueResetsTheProfile) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    ASSERT_TRUE(profile.SetPersistentDataFieldPostInit(Slider()));
    EXPECT_TRUE(profile.SetInt("Engine", "Coins", 42));
    // Only the value is deleted. The key stays registered in memory, and a registered key without
    // a stored value is taken as damage when it is registered again.
    EXPECT_TRUE(m_File.Store().DeleteKey("PDC_Engine_Settings_Slider_Test"));

    EXPECT_FALSE(profile.SetPersistentDataFieldPostInit(Slider()));
    EXPECT_EQ(m_File.Events(), std::vector<RecordedEvent>{d_ResetAtRegistration});
    // The reset reaches far beyond the missing key: Coins drops from 42 to its default 500, and
    // the slider is written again as 40.
    EXPECT_EQ(profile.GetInt("Engine", "Coins"), 500);
    EXPECT_EQ(profile.GetInt("Engine", "Settings_Slider_Test"), 40);
    // The reset drops the stored list; the in-memory one is written again by the next new key.
    EXPECT_FALSE(m_File.Store().HasKey("PDC_PostInit"));
    ASSERT_TRUE(profile.SetPersistentDataFieldPostInit(Entry("Online", "Seen", "Bool", "False", false)));
    // Registering a single new key writes out the complete in-memory list, in order of
    // registration, which is how the slider's record returns after the reset dropped it.
    const auto listed = PersistentDataContainer::ParsePostInitList(m_File.Store().GetString("PDC_PostInit"));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].m_Name, "Settings_Slider_Test");
    EXPECT_EQ(listed[1].m_Name, "Seen");
}

TEST_F(ProfilePostInitTest, ListIsReadBackAfterARestart) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& first = m_File.Profile();
    ASSERT_TRUE(first.SetPersistentDataFieldPostInit(Slider()));
    // A key for three players needs three defaults, one for each of the players 0 to 2. The last
    // default is the largest 64-bit value, which checks that the list carries it without loss.
    ASSERT_TRUE(first.SetPersistentDataFieldPostInit(
        Entry("MatchStats", "Frames", 3, "Long", {"10", "-20", "9223372036854775807"}, false)));
    ASSERT_TRUE(first.SetPersistentDataFieldPostInit(Entry("Global", "Motto", "String", "", false)));
    EXPECT_TRUE(first.SetLong("MatchStats", "Frames", 1, 555));

    EXPECT_FALSE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    const auto& listed = profile.GetPostInitEntries();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].m_ThreadName, "MatchStats");
    EXPECT_EQ(listed[1].m_MaxNumPlayers, 3);
    EXPECT_EQ(listed[1].m_DefaultValues, (std::vector<std::string>{"10", "-20", "9223372036854775807"}));
    // A list record has no field for the force flag, so entries read back at start-up are not
    // forced. Otherwise each restart would undo the player's changes.
    EXPECT_FALSE(listed[1].m_ForceSetToDefault);
    // An empty default comes back as one empty text, not as no default at all. The number of
    // defaults has to survive because the reader checks it against the player count.
    EXPECT_EQ(listed[2].m_DefaultValues, std::vector<std::string>{""});
    // The last argument here is the entry's player count, 3, whereas in GetLong below it is the
    // number of one player, 0 to 2.
    EXPECT_TRUE(profile.DoesKeyExist("MatchStats", "Frames", "Long", 3));
    EXPECT_TRUE(profile.DoesKeyExist("Global", "Motto", "String", -1));
    EXPECT_EQ(profile.GetLong("MatchStats", "Frames", 0), 10);
    EXPECT_EQ(profile.GetLong("MatchStats", "Frames", 1), 555);
    EXPECT_EQ(profile.GetLong("MatchStats", "Frames", 2), std::numeric_limits<int64_t>::max());
    // Registered again by its component: known and stored, so nothing changes.
    EXPECT_FALSE(profile.SetPersistentDataFieldPostInit(Slider()));
    EXPECT_TRUE(m_File.Events().empty());

    // Keys from the list are checked at start-up like the others.
    EXPECT_TRUE(m_File.Store().SetString("PDC_MatchStats_Frames_P1", "556"));
    EXPECT_FALSE(m_File.Start());
    EXPECT_EQ(m_File.Events(), std::vector<RecordedEvent>{d_ResetAtStartUp});
    EXPECT_EQ(m_File.Profile().GetLong("MatchStats", "Frames", 1), -20);
}

TEST_F(ProfilePostInitTest, KeyRegisteredAgainWithAnotherTypeKeepsOneRecord) {
    ASSERT_TRUE(m_File.Start());
    ASSERT_TRUE(m_File.Profile().SetPersistentDataFieldPostInit(Slider()));
    // A component that changes the key's type between releases: each start sees a new key.
    for (int start = 0; start < 4; ++start) {
        EXPECT_FALSE(m_File.Start());
        // Rounds 0 and 2 register the key as String, rounds 1 and 3 as Int, so each registration
        // differs from the type the list brought back at that start.
        const Entry changed =
            start % 2 == 0 ? Entry("Engine", "Settings_Slider_Test", "String", "forty", false) : Slider();
        // True, because after start-up a known name with another type counts as a new key. Its
        // record must replace the older one, since appending would leave five records after these
        // four rounds instead of one.
        EXPECT_TRUE(m_File.Profile().SetPersistentDataFieldPostInit(changed));
    }
    const auto listed = PersistentDataContainer::ParsePostInitList(m_File.Store().GetString("PDC_PostInit"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].m_Type, "Int");
    EXPECT_TRUE(m_File.Events().empty());
}

TEST_F(ProfilePostInitTest, TextsHoldingListSeparatorsAreRefused) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    ASSERT_TRUE(profile.SetPersistentDataFieldPostInit(Slider()));
    const std::string listBefore = m_File.Store().GetString("PDC_PostInit");
    // \x02 separates records and \x03 separates fields, so either one inside a text would split
    // the record wrongly when the list is read back. The cases put them in the default, the name
    // and the thread. The literals are split before b because b is a hex digit and would join the
    // escape.
    const Entry unsafe[] = {
        Entry("Global", "Note", "String",
              "a\x02"
              "b",
              false),
        Entry("Global", "Note", "String",
              "a\x03"
              "b",
              false),
        Entry("Global", "No\x03te", "String", "ab", false),
        Entry("Glo\x02"
              "bal",
              "Note", "String", "ab", false),
    };
    for (const Entry& entry : unsafe) {
        EXPECT_FALSE(profile.SetPersistentDataFieldPostInit(entry));
    }
    // False is also the answer for a key that is already known, so the return value alone does not
    // prove a refusal. That the key is unknown and the list unchanged does.
    EXPECT_FALSE(profile.DoesKeyExist("Global", "Note", "String", -1));
    EXPECT_EQ(m_File.Store().GetString("PDC_PostInit"), listBefore);
}

TEST(ProfilePostInitList, DamagedRecordsAreSkipped) {
    // Six records, of which only the first and the last are well formed. A bad record is dropped
    // by itself and reading goes on at the next \x02, so Six is still found after four bad ones.
    // It has two players and two defaults, x and y, whereas Two claims two players but brings one.
    const std::string text = std::string(
                                 "A\x03One\x03-1\x03Int\x03"
                                 "5") +
                             '\x02' +
                             "B\x03Two\x03"
                             "2\x03Int\x03"
                             "1" +
                             '\x02' +  // two players, one default
                             "C\x03Three\x03x\x03Int\x03"
                             "1" +
                             '\x02' +  // count not a number
                             "D\x03"
                             "Four\x03-1\x03Float\x03"
                             "1" +
                             '\x02' +  // unknown type
                             "E\x03"
                             "Five\x03-1" +
                             '\x02' +  // too few fields
                             "F\x03Six\x03"
                             "2\x03String\x03x\x03y";
    const auto entries = PersistentDataContainer::ParsePostInitList(text);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Name, "One");
    EXPECT_EQ(entries[1].m_Name, "Six");
    EXPECT_EQ(entries[1].m_DefaultValues, (std::vector<std::string>{"x", "y"}));
    // Formatting gives back the text of the two good records and nothing of the skipped ones, so a
    // list that is read and written again sheds its damage.
    EXPECT_EQ(PersistentDataContainer::FormatPostInitList(entries), std::string("A\x03One\x03-1\x03Int\x03"
                                                                                "5") +
                                                                        '\x02' +
                                                                        "F\x03Six\x03"
                                                                        "2\x03String\x03x\x03y");
}

TEST_F(ProfileStoreTest, RegisteringTheCatalogueTwiceAddsNothing) {
    // Open() already registers the catalogue but does not start the profile, so the count taken
    // below is the full one, before any default is written.
    PersistentDataContainer& profile = m_File.Open();
    const std::size_t count = profile.GetAllEntries().size();
    PersistentDataGame::DefineAllKeysAndSetDefaultValues(profile);
    PersistentDataGame::DefineEngineKeys(profile);
    // Same thread, name and size but another type: still the same key.
    profile.SetPersistentDataField(Entry("Engine", "Coins", "String", "x", false));
    EXPECT_EQ(profile.GetAllEntries().size(), count);
    // The first registration wins, so Coins stays an Int. Looking a key up is stricter than
    // registering it: DoesKeyExist also compares the type, and the player count has to be the
    // registered one, here -1.
    EXPECT_TRUE(profile.DoesKeyExist("Engine", "Coins", "Int", -1));
    EXPECT_FALSE(profile.DoesKeyExist("Engine", "Coins", "String", -1));
    EXPECT_FALSE(profile.DoesKeyExist("Engine", "Coins", "Int", 2));
}

// The bool and int readers over one stored integer: the strict bool reader takes only a stored 1
// as true, the lenient one any non-zero integer; an absent key reads false or 0 and is reported.
TEST_F(ProfileStoreTest, BoolAndIntReadersOfAStoredInteger) {
    struct Case {
        const char* name;
        std::optional<int32_t> stored;  // nullopt: the key is absent
        bool present;
        bool tryBool;
        bool getBool;
        int32_t intValue;
    };
    const Case cases[] = {
        {"Absent", std::nullopt, false, false, false, 0},
        {"Zero", 0, true, false, false, 0},
        {"One", 1, true, true, true, 1},
        {"Two", 2, true, false, true, 2},
        {"MinusOne", -1, true, false, true, -1},
    };
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored. True is expected in the first round as well,
        // before this test has stored anything under the key.
        EXPECT_TRUE(m_File.Store().DeleteKey("PDC_Free_Flag"));
        if (c.stored) {
            EXPECT_TRUE(m_File.Store().SetInt("PDC_Free_Flag", *c.stored));
        }
        // The output starts as the opposite of the expected answer, so the check below proves that
        // TryGetBool wrote it, even for the absent key.
        bool flag = !c.tryBool;
        // The return value reports presence and the output carries the value. A stored 2 therefore
        // answers true with the flag false, while GetBool reads the same 2 as true.
        EXPECT_EQ(profile.TryGetBool("Free", "Flag", -1, flag), c.present);
        EXPECT_EQ(flag, c.tryBool);
        EXPECT_EQ(profile.GetBool("Free", "Flag"), c.getBool);
        int32_t number = c.intValue + 1;
        EXPECT_EQ(profile.TryGetInt("Free", "Flag", -1, number), c.present);
        EXPECT_EQ(number, c.intValue);
        EXPECT_EQ(profile.GetInt("Free", "Flag"), c.intValue);
    }
}

// A store that refuses every commit while asked to, as a full disk would.
class RefusingStore : public MemoryPrefStore {
public:
    bool m_Refuse = false;

protected:
    // Refuses before the base class sees the changes, so none of the set is applied. The caller
    // learns of it through the false result and the error text.
    bool ApplyChanges(const ChangeSet& changes, std::string& error) override {
        if (m_Refuse) {
            error = "refused";
            return false;
        }
        return MemoryPrefStore::ApplyChanges(changes, error);
    }
};

// Refused writes are reported, never stored in part: a write answers false and keeps the old value
// with its checksum, the reset warns, and the wallet keeps its count for the run and warns.
TEST(ProfileRefusedWritesTest, AreReportedAndStoreNothing) {
    std::vector<std::string> warnings;
    Log::SetSink([&warnings](LogLevel level, std::string_view line) {
        if (level == LogLevel::eWarning) {
            warnings.emplace_back(line);
        }
    });
    RefusingStore store;
    PersistentDataContainer profile(store);
    PersistentDataGame::DefineEngineKeys(profile);
    PersistentDataGame::DefineAllKeysAndSetDefaultValues(profile);
    ASSERT_TRUE(profile.Init());
    WalletAndInventory wallet(profile);
    wallet.Init(false, 0, 0, 2, 0);
    const int32_t coins = profile.GetInt("Engine", "Coins");
    // No warning may exist before the store starts refusing, since the checks below read the
    // latest one and take it to come from the write just refused.
    ASSERT_TRUE(warnings.empty());

    store.m_Refuse = true;
    EXPECT_FALSE(profile.SetInt("Engine", "Coins", coins + 1));
    EXPECT_EQ(profile.GetInt("Engine", "Coins"), coins);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("value not stored under PDC_Engine_Coins"), std::string::npos)
        << warnings.back();
    // The reset returns nothing, so the warning is the only sign that it was not stored.
    profile.SetAllDataToDefaultValues();
    EXPECT_NE(warnings.back().find("reset to defaults not stored"), std::string::npos) << warnings.back();
    wallet.CoinsAddCoins(5);
    // The wallet counts on in memory: it shows five coins more than the profile holds, because the
    // write behind CoinsAddCoins was refused.
    EXPECT_EQ(wallet.CoinsGetNumCoins(), coins + 5);
    EXPECT_NE(warnings.back().find("Wallet: Engine/Coins"), std::string::npos) << warnings.back();

    store.m_Refuse = false;
    // Accepting writes again does not bring the refused ones back: the profile still holds the old
    // coins. Value and checksum were left as a matching pair.
    EXPECT_EQ(profile.GetInt("Engine", "Coins"), coins);
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
    Log::ResetSink();
}

TEST_F(ProfileStoreTest, TypedValues) {
    ASSERT_TRUE(m_File.Start());
    PersistentDataContainer& profile = m_File.Profile();

    // The 64-bit limits and the values around zero are kept as decimal text under
    // PDC_Stats_Long_P4. The output starts as 1, which is none of the four values, so a read that
    // wrote nothing would fail.
    for (int64_t value : {std::numeric_limits<int64_t>::min(), int64_t{-1}, int64_t{0},
                          std::numeric_limits<int64_t>::max()}) {
        EXPECT_TRUE(profile.SetLong("Stats", "Long", 4, value));
        int64_t read = 1;
        EXPECT_TRUE(profile.TryGetLong("Stats", "Long", 4, read));
        EXPECT_EQ(read, value);
        EXPECT_EQ(m_File.Store().GetString("PDC_Stats_Long_P4"), std::to_string(value));
    }

    int32_t number = 5;
    // For an absent key the output is still overwritten, with 0 or an empty text, so a caller's
    // own fallback value does not survive the call.
    EXPECT_FALSE(profile.TryGetInt("Stats", "Nothing", 0, number));
    EXPECT_EQ(number, 0);
    std::string text = "x";
    EXPECT_FALSE(profile.TryGetString("Stats", "Nothing", -1, text));
    EXPECT_EQ(text, "");

    // An absent value counts as 0, and the new sum is stored and returned: 0 + 5 = 5, then 5 - 7 =
    // -2.
    EXPECT_EQ(profile.AddToInt("Stats", "Sum", 2, 5), 5);
    EXPECT_EQ(profile.AddToInt("Stats", "Sum", 2, -7), -2);
    EXPECT_TRUE(profile.DoesPreferenceKeyExist("Stats", "Sum", 2));
    // Player 2's value is PDC_Stats_Sum_P2. Without a player number the key is PDC_Stats_Sum,
    // which was never written.
    EXPECT_FALSE(profile.DoesPreferenceKeyExist("Stats", "Sum", -1));
    profile.SetInt("Stats", "Sum", 2, std::numeric_limits<int32_t>::max() - 1);
    // Sums stop at the 32-bit limits instead of wrapping round: the largest value less 1, plus 10,
    // gives the largest value, and the lower end behaves the same way.
    EXPECT_EQ(profile.AddToInt("Stats", "Sum", 2, 10), std::numeric_limits<int32_t>::max());
    profile.SetInt("Stats", "Sum", 2, std::numeric_limits<int32_t>::min() + 1);
    EXPECT_EQ(profile.AddToInt("Stats", "Sum", 2, -10), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());

    // The stored text is cut at its commas into one flat list, here three runs of five items.
    // Grouping them is left to the caller, so a row with an item too few would shift all the rows
    // after it.
    EXPECT_EQ(profile.GetStringCS("SinglePlayer", "Prac_Patt_GameTypes", -1, true),
              (std::vector<std::string>{"8Ball", "8 Ball", "9", "6", "5", "9Ball", "9 Ball", "11", "8", "9",
                                        "10Ball", "10 Ball", "13", "2", "7"}));
    EXPECT_EQ(profile.GetStringCS("SinglePlayer", "Prac_Opp_GameTypes", -1, true)[1], "Badge_GameType_8Ball");
    // An absent key gives one empty item, not an empty list, so testing the list for emptiness
    // does not detect a missing key.
    EXPECT_EQ(profile.GetStringCS("Stats", "Nothing", -1, true), std::vector<std::string>{""});
}

TEST(ProfileKeys, KeyFormat) {
    EXPECT_EQ(PersistentDataContainer::MakeValueKey("Engine", "Coins", -1), "PDC_Engine_Coins");
    // A negative player number means no player, and the key gets no suffix: -5 gives the same key
    // as -1.
    EXPECT_EQ(PersistentDataContainer::MakeValueKey("Engine", "Coins", -5), "PDC_Engine_Coins");
    EXPECT_EQ(PersistentDataContainer::MakeValueKey("Stats", "Frames", 12), "PDC_Stats_Frames_P12");
    // An empty thread name leaves its place in the key, hence the two underscores in a row.
    EXPECT_EQ(PersistentDataContainer::MakeValueKey("", "Loose", -1), "PDC__Loose");
    EXPECT_EQ(PersistentDataContainer::MakeCheckSumKey("PDC_Engine_Coins"), "PDC_Engine_Coins_C");
    EXPECT_EQ(PersistentDataContainer::GetKeyPrefix(), "PDC_");
}

// Stored profiles carry these checksums: a change here makes every existing profile reset.
TEST(ProfileChecksum, FormatIsPinned) {
    EXPECT_EQ(PersistentDataContainer::CheckSumInt("PDC_Engine_Coins", 500), 24971);
    // A negative number and, further down, text beyond ASCII and the lowest 64-bit value are
    // pinned too, as these are the inputs where a rewritten sum would most easily differ.
    EXPECT_EQ(PersistentDataContainer::CheckSumInt("PDC_Engine_Coins", -1), 36521);
    EXPECT_EQ(PersistentDataContainer::CheckSumBool("PDC_Engine_MusicOn", true), 36585);
    EXPECT_EQ(PersistentDataContainer::CheckSumBool("PDC_Engine_MusicOn", false), 29021);
    EXPECT_EQ(PersistentDataContainer::CheckSumString("PDC_Global_Name", "Player 1"), 19059);
    EXPECT_EQ(PersistentDataContainer::CheckSumString("PDC_Global_Name", ""), 41685);
    EXPECT_EQ(PersistentDataContainer::CheckSumString("PDC_Global_Name", "Zoë"), 49935);
    EXPECT_EQ(PersistentDataContainer::CheckSumLong("PDC_Stats_Long_P4", "-9223372036854775808"), 40063);
    EXPECT_EQ(PersistentDataContainer::CheckSumLong("PDC_Stats_Long_P4", ""), 38333);
}

TEST(ProfileChecksum, SeesTheChangesItIsMeantToSee) {
    // The value key is part of the sum, so a value moved to another key fails.
    EXPECT_NE(PersistentDataContainer::CheckSumInt("PDC_Engine_Coins", 5),
              PersistentDataContainer::CheckSumInt("PDC_Engine_Tickets", 5));
    // This is the edit EditedValueResetsTheWholeProfile makes, 500 to 501. That test can only pass
    // while the two sums differ.
    EXPECT_NE(PersistentDataContainer::CheckSumInt("PDC_Engine_Coins", 500),
              PersistentDataContainer::CheckSumInt("PDC_Engine_Coins", 501));
    EXPECT_NE(PersistentDataContainer::CheckSumBool("PDC_Engine_MusicOn", true),
              PersistentDataContainer::CheckSumBool("PDC_Engine_MusicOn", false));
    EXPECT_NE(PersistentDataContainer::CheckSumString("PDC_Global_Name", "Player 1"),
              PersistentDataContainer::CheckSumString("PDC_Global_Name", ""));
}

TEST(ProfileMemoryStore, WorksWithoutAFile) {
    MemoryPrefStore store;
    PersistentDataContainer profile(store);
    PersistentDataGame::DefineEngineKeys(profile);
    PersistentDataGame::DefineAllKeysAndSetDefaultValues(profile);
    EXPECT_TRUE(profile.Init());
    // False here means a later start, not a failure: the first Init() has already written the
    // profile into the same store.
    EXPECT_FALSE(profile.Init());
    EXPECT_EQ(profile.GetInt("Global", "GoldenChalks"), 30);
}

}  // namespace
}  // namespace zp
