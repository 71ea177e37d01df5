// Championship save points: what a save stores and a load gives back (in this process and in another),
// the in-play mask, the pack-name rule, clearing, and a table of stored texts that must all read as
// "no save point".
#include "profile/store/SavePointManager.h"

#include "app/globals/GameSettings.h"
#include "platform/base_TempDir.h"
#include "platform/codec/NumberText.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "profile/store/PersistentDataContainer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zp {
namespace {

using Form = ChampionshipSaveDataForm;
using Group = Form::EBallGroups;

// The index is the ball number and also its bit in the in-play mask. No name holds a colon,
// because the position text uses colons to separate its fields.
const char* const d_BallNames[] = {"CueBall",    "OneBall",      "TwoBall",      "ThreeBall",
                                   "FourBall",   "FiveBall",     "SixBall",      "SevenBall",
                                   "EightBall",  "NineBall",     "TenBall",      "ElevenBall",
                                   "TwelveBall", "ThirteenBall", "FourteenBall", "FifteenBall"};

// Hands the manager a rack that the tests can edit through the public vector. A change made after
// the manager is built still counts: one test moves the cue ball between two saves and expects
// different position texts.
class FakeBalls : public SavePointManager::BallSource {
public:
    std::vector<SavePointManager::BallState> GetBallStates() const override { return m_Balls; }
    std::vector<SavePointManager::BallState> m_Balls;
};

// Sixteen balls at distinct positions; the cue ball and balls 3, 8 and 15 in play.
FakeBalls MakeRack() {
    FakeBalls balls;
    // x rises by 0.25 and z falls by 0.45 per ball, so no two balls share a coordinate and both
    // signs occur. Ball 5 lands at x -0.65, z 1.45, and ball 15 at x 1.85, z -3.05.
    for (int i = 0; i < 16; ++i) {
        balls.m_Balls.push_back({d_BallNames[i], -1.9f + 0.25f * static_cast<float>(i),
                                 3.7f - 0.45f * static_cast<float>(i),
                                 i == 0 || i == 3 || i == 8 || i == 15});
    }
    return balls;
}

// Width and length spacing differ so that a swapped axis shows.
constexpr SavePointManager::TableDiamonds d_Diamonds{1.125f, 1.1f};

// Saves the fixed frame state used by the tests under the name.
bool SaveFrame(SavePointManager& manager, std::string_view name) {
    // These arguments must stay in step with the values in ExpectedFrame, which is written out
    // separately. In order they are the racks, the player at the table, who broke off, chalks,
    // group, frames to win, opponent rank, break flag, extra lives per frame and extra lives left.
    return manager.SaveChampionShipSavePointData(name, {2, 1}, 1, 0, 3, Group::eStripes, 5, 7, true, 2, 1);
}

// Builds the expected form by hand instead of asking the manager, so that an error in the manager
// can't hide in both sides of a comparison. Positions follow the balls passed in, but the in-play
// mask is fixed to MakeRack's choice and ignores later changes to it.
Form ExpectedFrame(const FakeBalls& balls) {
    Form form;
    std::string text;
    for (const auto& ball : balls.m_Balls) {
        // Positions are stored in diamonds, not feet: x is divided by the width spacing and z by
        // the length spacing. The cue ball's -1.9 and 3.7 become about -1.689 and 3.364.
        text += ball.m_Name + ":" +
                NumberText::FormatGeneral(ball.m_X / d_Diamonds.m_WidthDiamondDistanceInFeet) + ":" +
                NumberText::FormatGeneral(ball.m_Z / d_Diamonds.m_LengthDiamondDistanceInFeet) + ":";
    }
    // The loop ends each ball with a colon, and the stored text has none at its end. This needs at
    // least one ball, since pop_back on an empty string is undefined.
    text.pop_back();
    form.m_BallPositionDataStr = text;
    // 1 + 8 + 256 + 32768 = 33033, one bit per ball in play.
    form.m_BallActiveFlags = (1 << 0) | (1 << 3) | (1 << 8) | (1 << 15);
    form.m_RacksForEachPlayer = {2, 1};
    form.m_PlayerAtTheTableIndex = 1;
    form.m_PlayerWhoBrokeOffThisFrame = 0;
    form.m_NumChalksRemaining = 3;
    form.m_BallGroupForPlayer = Group::eStripes;
    form.m_FirstToFrames = 5;
    form.m_OppRank = 7;
    form.m_BreakFlag = true;
    form.m_NumExtraLivesPerFrame = 2;
    form.m_NumExtraLivesCurrent = 1;
    return form;
}

// Gives each test its own in-memory store, a started profile and a manager over MakeRack's balls.
// The members are built in the order of their declarations, and each uses those above it, so their
// order must be kept. They are also built before SetUp runs, so the profile starts before the
// settings are loaded.
class SavePointTest : public ::testing::Test {
protected:
    // The settings are shared by the whole process. Loading an empty object keeps a key set by
    // another test from deciding how this one enciphers.
    void SetUp() override { GameSettings::LoadText("{}"); }
    void TearDown() override { GameSettings::Reset(); }

    // A started profile, as the match and the front end find it.
    static PersistentDataContainer& Started(PersistentDataContainer& profile) {
        // Returning the same object lets Init run inside a member initialiser, before the manager
        // is handed the profile.
        profile.Init();
        return profile;
    }

    MemoryPrefStore m_Store;
    PersistentDataContainer m_Container{m_Store};
    // An alias of m_Container, not a second profile. Its initialiser is what starts the container,
    // so it has to stand between m_Container and m_Manager.
    PersistentDataContainer& m_Profile = Started(m_Container);
    FakeBalls m_Balls = MakeRack();
    SavePointManager m_Manager{m_Balls, d_Diamonds, m_Profile};
};

TEST_F(SavePointTest, EveryFieldRoundTrips) {
    ASSERT_TRUE(SaveFrame(m_Manager, "Championship1"));
    EXPECT_TRUE(SavePointManager::GetSavePointDataExists(m_Profile, "Championship1"));
    const auto loaded = SavePointManager::LoadChampionshipSavePointData(m_Profile, "Championship1");
    ASSERT_TRUE(loaded);
    // Compares the whole form at once, so the two arguments of equal value, the player at the
    // table and the lives left, are checked in their own fields as well.
    EXPECT_EQ(*loaded, ExpectedFrame(m_Balls));
    // A colon at the end would read as one more, empty field, and the table of bad texts expects
    // such a text to be rejected.
    EXPECT_NE(loaded->m_BallPositionDataStr.back(), ':');
    // The positions read back to the same floats.
    const auto positions = Form::ParseBallPositions(loaded->m_BallPositionDataStr);
    ASSERT_TRUE(positions);
    ASSERT_EQ(positions->size(), 16u);
    EXPECT_EQ((*positions)[5].m_Name, "FiveBall");
    // An exact comparison, with no tolerance: the text has to carry enough digits to give back the
    // same float. For ball 5 the values are about -0.578 here and 1.318 for z.
    EXPECT_EQ((*positions)[5].m_X, m_Balls.m_Balls[5].m_X / d_Diamonds.m_WidthDiamondDistanceInFeet);
    EXPECT_EQ((*positions)[5].m_Z, m_Balls.m_Balls[5].m_Z / d_Diamonds.m_LengthDiamondDistanceInFeet);
}

// Reads the raw store instead of the profile, which pins down the full key: the PDC prefix, the
// group, then the pack name between SavePointData and the suffix. Changing any part would orphan
// saves already on a device.
TEST_F(SavePointTest, StoresTwoProfileValuesWithALongSingleLineText) {
    ASSERT_TRUE(SaveFrame(m_Manager, "Pack"));
    EXPECT_EQ(m_Store.GetInt("PDC_SinglePlayer_SavePointData_Pack_Exists"), 1);
    const std::string stored = m_Store.GetString("PDC_SinglePlayer_SavePointData_Pack_Data");
    // Common Base64 encoders break lines after 64 or 76 characters. The length check makes sure
    // the text is long enough for the next check, for line breaks, to mean something.
    EXPECT_GT(stored.size(), 64u);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
    EXPECT_TRUE(Base64::Decode(stored));
}

TEST_F(SavePointTest, InPlayMaskHasExactlyTheBallsInPlay) {
    ASSERT_TRUE(SaveFrame(m_Manager, "Pack"));
    const auto loaded = SavePointManager::LoadChampionshipSavePointData(m_Profile, "Pack");
    ASSERT_TRUE(loaded);
    // Read from the right, the set bits are 0, 3, 8 and 15, the same balls that MakeRack puts in
    // play. The cast avoids comparing signed with unsigned.
    EXPECT_EQ(static_cast<uint32_t>(loaded->m_BallActiveFlags), 0b1000'0001'0000'1001u);
}

TEST_F(SavePointTest, TrailingDigitsOfThePackNameAreIgnored) {
    ASSERT_TRUE(SaveFrame(m_Manager, "Pack3"));
    // Each of these comes down to "Pack" once the digits at its end are dropped, one digit or
    // several, so all four find the single save.
    for (const char* name : {"Pack3", "Pack4", "Pack", "Pack12"}) {
        EXPECT_TRUE(SavePointManager::GetSavePointDataExists(m_Profile, name)) << name;
        EXPECT_TRUE(SavePointManager::LoadChampionshipSavePointData(m_Profile, name)) << name;
    }
    // In "Pack3b" the digit is not at the end, so it stays part of the name. "Pac" shows that a
    // mere prefix of a saved name doesn't match.
    for (const char* name : {"Pack3b", "Pac", "Other"}) {
        EXPECT_FALSE(SavePointManager::GetSavePointDataExists(m_Profile, name)) << name;
        EXPECT_FALSE(SavePointManager::LoadChampionshipSavePointData(m_Profile, name)) << name;
    }
}

TEST_F(SavePointTest, PacksDoNotInterfereAndASaveReplacesThePrevious) {
    ASSERT_TRUE(SaveFrame(m_Manager, "PackA"));
    // Moves the cue ball from x -1.9 to 0.5, so the two packs must hold different position texts.
    m_Balls.m_Balls[0].m_X = 0.5f;
    ASSERT_TRUE(m_Manager.SaveChampionShipSavePointData("PackB", {0, 0}, 0, 1, 9, Group::eOpenTable, 3, 2,
                                                        false, 0, 0));
    const auto a = SavePointManager::LoadChampionshipSavePointData(m_Profile, "PackA");
    const auto b = SavePointManager::LoadChampionshipSavePointData(m_Profile, "PackB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_NumChalksRemaining, 3);
    EXPECT_EQ(b->m_NumChalksRemaining, 9);
    EXPECT_NE(a->m_BallPositionDataStr, b->m_BallPositionDataStr);
    // Saves again under a name already in use. The chalk count going from 9 to 3 shows that the
    // newer save took the older one's place.
    ASSERT_TRUE(SaveFrame(m_Manager, "PackB"));
    EXPECT_EQ(SavePointManager::LoadChampionshipSavePointData(m_Profile, "PackB")->m_NumChalksRemaining, 3);
}

TEST_F(SavePointTest, ClearLeavesNoSavePoint) {
    ASSERT_TRUE(SaveFrame(m_Manager, "Pack2"));
    // Saved as "Pack2" and cleared as "Pack1": both come down to "Pack", so clearing any numbered
    // name removes the one save they share.
    SavePointManager::ClearChampionshipSavePointData(m_Profile, "Pack1");
    EXPECT_FALSE(SavePointManager::GetSavePointDataExists(m_Profile, "Pack2"));
    // Clearing writes the default text back and keeps the key, so a reader has to treat "Empty" as
    // no save point.
    EXPECT_EQ(m_Store.GetString("PDC_SinglePlayer_SavePointData_Pack_Data"), "Empty");
    EXPECT_FALSE(SavePointManager::LoadChampionshipSavePointData(m_Profile, "Pack"));
}

TEST_F(SavePointTest, AProfileResetClearsSavePoints) {
    ASSERT_TRUE(SaveFrame(m_Manager, "Pack"));
    m_Profile.SetAllDataToDefaultValues();
    EXPECT_FALSE(SavePointManager::GetSavePointDataExists(m_Profile, "Pack"));
    EXPECT_EQ(m_Profile.GetString("SinglePlayer", "SavePointData_Pack_Data"), "Empty");
}

TEST_F(SavePointTest, ClearingAnUnknownNameRegistersNothing) {
    // The count is taken after the profile has started, so any key that clearing might add would
    // show as a larger size.
    const std::size_t before = m_Store.Size();
    SavePointManager::ClearChampionshipSavePointData(m_Profile, "Never");
    EXPECT_EQ(m_Store.Size(), before);
    EXPECT_TRUE(m_Profile.GetPostInitEntries().empty());
    // Asking registers the keys with their defaults.
    EXPECT_FALSE(SavePointManager::GetSavePointDataExists(m_Profile, "Never"));
    // The 7 is a fallback that differs from the expected 0, so a key that was never written can't
    // pass for one holding its default.
    EXPECT_EQ(m_Store.GetInt("PDC_SinglePlayer_SavePointData_Never_Exists", 7), 0);
    EXPECT_EQ(m_Store.GetString("PDC_SinglePlayer_SavePointData_Never_Data"), "Empty");
}

// A save that a later load would reject must fail at once and leave no save point behind. Each
// case spoils one thing in an otherwise good rack or in the rack counts.
TEST_F(SavePointTest, RefusesToSaveWhatCouldNotBeLoaded) {
    struct Case {
        const char* m_What;
        std::function<void(FakeBalls&)> m_Change;
        std::vector<int32_t> m_Racks;
    };
    // 33 balls is one more than a 32-bit in-play mask has bits for. A colon in a name would split
    // it into two fields. In the last case the racks hold one entry, so player index 1 is out of
    // range; the other cases pass two, so that the index can't be the cause of their refusal.
    const Case cases[] = {
        {"33 balls", [](FakeBalls& b) { b.m_Balls.resize(33, b.m_Balls[0]); }, {0, 0}},
        {"a ball name with a colon", [](FakeBalls& b) { b.m_Balls[2].m_Name = "Two:Ball"; }, {0, 0}},
        {"an empty ball name", [](FakeBalls& b) { b.m_Balls[2].m_Name.clear(); }, {0, 0}},
        {"a position that is not finite",
         [](FakeBalls& b) { b.m_Balls[4].m_X = std::numeric_limits<float>::quiet_NaN(); },
         {0, 0}},
        {"the player at the table outside the racks", [](FakeBalls&) {}, {0}},
    };
    for (const auto& testCase : cases) {
        // A fresh rack for each case keeps the changes from adding up, so a refusal can be blamed
        // on the case's own change.
        FakeBalls balls = MakeRack();
        testCase.m_Change(balls);
        SavePointManager manager(balls, d_Diamonds, m_Profile);
        EXPECT_FALSE(manager.SaveChampionShipSavePointData("Bad", testCase.m_Racks, 1, 0, 3, Group::eSpots, 5,
                                                           7, false, 0, 0))
            << testCase.m_What;
        // All cases share one name, so a save that slipped through would also show in the cases
        // after it.
        EXPECT_FALSE(SavePointManager::GetSavePointDataExists(m_Profile, "Bad")) << testCase.m_What;
    }
}

// A record of another type, in the same format.
struct OtherRecord {
    std::string m_Text = "not a save point";
};
// The type_identity argument carries the type without needing an object of it, so the overload is
// chosen by type alone. It also lets argument-dependent lookup find this function in the test's
// namespace.
constexpr RecordFormat RecordFormatOf(std::type_identity<OtherRecord>) {
    return {RecordTag("OTHR"), 1, 1};
}
void WriteRecord(ByteWriter& writer, const OtherRecord& record) {
    writer.WriteString(record.m_Text);
}
// Must read fields in the order WriteRecord writes them, because the bytes carry no field names
// here.
void ReadRecord(ByteReader& reader, uint32_t, OtherRecord& record) {
    record.m_Text = reader.ReadString();
}

// What the save-point cipher makes of the plain text.
std::string Encipher(std::string_view plain, std::string_view key = GameSettings::d_SavePointKeyDefault) {
    // The result is used without a check, so the key must have a length AES accepts; the ones
    // passed here have 16 characters. Key and IV come from the built-in defaults, not the current
    // settings, so the text matches the manager's own only while the defaults are loaded.
    return *Aes::EncryptToText(Aes::BytesOf(key), Aes::BytesOf(GameSettings::d_AesDefaultIvDefault),
                               Aes::BytesOf(plain), false);
}

std::string StoredFormOf(const Form& form) {
    // EncodeStoredText doesn't apply the checks a save makes, which is what lets the tests produce
    // well-enciphered texts with bad contents.
    return *SavePointManager::EncodeStoredText(form);
}

// A stored text has layers: the record's bytes, Base64 of them, then the cipher over that, written
// as Base64 again. The cases break one layer after another, from the outermost text to single
// fields of a well-formed record, and every one must load as nothing.
TEST_F(SavePointTest, BadStoredTextsAreNoSavePoint) {
    const Form good = ExpectedFrame(m_Balls);
    const std::string valid = StoredFormOf(good);
    // The inner Base64, which is the cipher's plain text. Cases start from it to spoil the record
    // while the cipher layer stays intact.
    const std::string recordBase64 = Base64::Encode(*EncodeRecord(good));

    // Copies the good form, spoils one field and encodes the result properly, so only the check on
    // that field can reject it.
    auto withChange = [&](auto change) {
        Form form = good;
        change(form);
        return StoredFormOf(form);
    };
    struct Case {
        const char* m_What;
        std::string m_Stored;
    };
    // The garbage block is 16 bytes, a full cipher block, so its length doesn't give it away.
    // Cutting 24 characters keeps Base64 groups of four whole. Bit 16 is the first beyond the
    // sixteen balls, and player 2 is the first index beyond two racks.
    const Case cases[] = {
        {"the default", "Empty"},
        {"nothing", ""},
        {"garbage", "}}}} not a save point {{{{"},
        {"Base64 garbage", Base64::Encode(std::string_view("sixteen byte blk"))},
        {"truncated", valid.substr(0, valid.size() - 24)},
        {"truncated inside a block", valid.substr(0, valid.size() - 2) + "=="},
        {"enciphered with another key", Encipher(recordBase64, "AnotherKey123456")},
        {"not enciphered", recordBase64},
        {"a valid record of another type", Encipher(Base64::Encode(*EncodeRecord(OtherRecord{})))},
        {"enciphered text that is not Base64", Encipher("this is not base64")},
        {"a record cut short", Encipher(recordBase64.substr(0, recordBase64.size() - 8))},
        {"a record with bytes after it", Encipher(Base64::Encode(*EncodeRecord(good)) + "AAAA")},
        {"an unknown ball group",
         withChange([](Form& f) { f.m_BallGroupForPlayer = static_cast<Group>(3); })},
        {"a broken position text", withChange([](Form& f) { f.m_BallPositionDataStr += ":"; })},
        {"a position that is not a number",
         withChange([](Form& f) { f.m_BallPositionDataStr = "CueBall:x:1"; })},
        {"an in-play bit beyond the balls", withChange([](Form& f) { f.m_BallActiveFlags = 1 << 16; })},
        {"a player index outside the racks", withChange([](Form& f) { f.m_PlayerWhoBrokeOffThisFrame = 2; })},
        {"no racks", withChange([](Form& f) { f.m_RacksForEachPlayer.clear(); })},
    };
    // The unspoiled text must decode, or every case below would pass for the wrong reason.
    ASSERT_TRUE(SavePointManager::DecodeStoredText(valid));
    for (const auto& testCase : cases) {
        // Written through the profile, checksum and all, as an edited profile would hold it.
        EXPECT_TRUE(m_Profile.SetString("SinglePlayer", "SavePointData_Pack_Data", testCase.m_Stored));
        // With the flag set, the load can't stop at a missing save point and has to reject the
        // text itself.
        EXPECT_TRUE(m_Profile.SetBool("SinglePlayer", "SavePointData_Pack_Exists", true));
        EXPECT_FALSE(SavePointManager::LoadChampionshipSavePointData(m_Profile, "Pack")) << testCase.m_What;
    }
}

TEST_F(SavePointTest, TheKeyIsASetting) {
    ASSERT_TRUE(GameSettings::LoadText(R"({"SavePointKey": "OtherSaveKey0001"})"));
    ASSERT_TRUE(SaveFrame(m_Manager, "Pack"));
    EXPECT_TRUE(SavePointManager::LoadChampionshipSavePointData(m_Profile, "Pack"));
    // The save is still stored and its flag still set, but it was enciphered with the other key,
    // so the default key can't read it.
    GameSettings::LoadText("{}");
    EXPECT_FALSE(SavePointManager::LoadChampionshipSavePointData(m_Profile, "Pack"));
    // A key setting of the wrong length saves nothing.
    GameSettings::LoadText(R"({"SavePointKey": "short"})");
    // AES takes keys of 16, 24 or 32 bytes, and this one has 5, so the save has to report failure.
    EXPECT_FALSE(SaveFrame(m_Manager, "Pack2"));
}

// A save made by one process and loaded by another through the same store file.
TEST(SavePointProcessTest, ASaveIsReadBackByAnotherProcess) {
    // This test has no fixture, so it loads and resets the shared settings itself. Loading them
    // before the fork gives parent and child the same key.
    GameSettings::LoadText("{}");
    test::ScopedTempDir dir;
    const auto file = dir.Path() / "prefs.sqlite";
    // The store is opened separately in each process after this point, since an SQLite connection
    // must not be carried across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it never returns into the test runner and the temporary
    // directory's destructor doesn't run in it; the parent still needs that directory. The opened
    // store isn't destroyed either, so the save must have reached the file by then.
    if (child == 0) {
        auto opened = SqlitePrefStore::Open(file);
        // Stays false if the store can't be opened, which turns into exit code 1 and fails the
        // parent's check.
        bool saved = false;
        if (opened.m_Store) {
            PersistentDataContainer profile(*opened.m_Store);
            profile.Init();
            FakeBalls balls = MakeRack();
            SavePointManager manager(balls, d_Diamonds, profile);
            saved = SaveFrame(manager, "Championship7");
        }
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child makes sure its writing is over before the parent opens the file. The
    // exit code means something only if the child ended normally, hence the order of the checks.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto opened = SqlitePrefStore::Open(file);
    ASSERT_TRUE(opened.m_Store) << opened.m_Error;
    PersistentDataContainer profile(*opened.m_Store);
    // The start-up check restores the keys registered by the other process and finds their checksums good.
    EXPECT_FALSE(profile.Init());
    EXPECT_FALSE(profile.GetInvalidChecksumDetectedAndReset());
    // Saved as "Championship7", asked for as "Championship8" and loaded as "Championship": the
    // rule on trailing digits holds between processes too.
    EXPECT_TRUE(SavePointManager::GetSavePointDataExists(profile, "Championship8"));
    const auto loaded = SavePointManager::LoadChampionshipSavePointData(profile, "Championship");
    ASSERT_TRUE(loaded);
    // MakeRack gives the same positions on each call, so the parent can work out what the child
    // saved without any other exchange.
    EXPECT_EQ(*loaded, ExpectedFrame(MakeRack()));
    GameSettings::Reset();
}

}  // namespace
}  // namespace zp
