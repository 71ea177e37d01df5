/*
 * Builds the list of profile keys, each with its type and default text, and hands it to the
 * profile store's registry. Scalar settings come from constant tables; catalogues such as game
 * types, opponents and locations are flattened into single comma-separated strings. Both paths end
 * in SetPersistentDataFields, which only registers, so the keys have to be in place before the
 * store's Init for the start-up check to cover them. Player-owned values are registered without
 * force and most catalogues with it, so that the check can put a catalogue back to the text built
 * here.
 */
#include "profile/store/PersistentDataGame.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "profile/store/PersistentDataContainer.h"

#include <string_view>

namespace zp {

namespace {

using Entry = PersistentDataCheckSumEntry;

constexpr std::string_view d_Int = PersistentDataCheckSumEntry::d_TypeInt;
constexpr std::string_view d_Bool = PersistentDataCheckSumEntry::d_TypeBool;
constexpr std::string_view d_String = PersistentDataCheckSumEntry::d_TypeString;

// Defaults are held as text whatever the type, so an integer 30 is written "30" and a false flag
// "False"; the store parses them by type. The views point at string literals, which live as long
// as the program.
struct Row {
    std::string_view m_Thread;
    std::string_view m_Name;
    std::string_view m_Type;
    std::string_view m_Default;
};

// Copies the views into owned strings, so an entry doesn't depend on where its texts came from.
// The default is taken by value because some callers build it on the spot, and it is then moved
// into the entry.
void Append(std::vector<Entry>& entries, std::string_view thread, std::string_view name,
            std::string_view type, std::string defaultValue, bool force) {
    entries.emplace_back(std::string(thread), std::string(name), std::string(type), std::move(defaultValue),
                         force);
}

// Taking the table by array reference lets the compiler deduce its length, so rows can be added
// without keeping a count.
template <std::size_t N>
void AppendRows(std::vector<Entry>& entries, const Row (&rows)[N]) {
    for (const Row& row : rows) {
        // Table rows hold what the player changes, so none is forced: forcing one would put a
        // setting or counter back to its default.
        Append(entries, row.m_Thread, row.m_Name, row.m_Type, std::string(row.m_Default), false);
    }
}

// Settings, identity and wallet counters, up to the profile version.
constexpr Row d_SettingsRowsBeforeVersion[] = {
    {"Global", "ConsentAquired", d_Bool, "False"},
    {"Global", "Consent_DefaultsSet", d_Bool, "False"},
    {"Global", "Consent_DoNotSell", d_Bool, "False"},
    {"Global", "Consent_Prime_Aquired", d_Bool, "False"},
    {"Global", "Consent_Prime_DoNotSell", d_Bool, "False"},
};

// Settings, identity and wallet counters, after the profile version.
constexpr Row d_SettingsRowsAfterVersion[] = {
    {"Global", "SettingChangeNameRequested", d_Bool, "False"},
    {"Global", "SettingChangeNameRequired", d_Bool, "False"},
    {"Global", "MouseModeSet", d_Bool, "False"},
    {"Global", "Rank", d_Int, "0"},
    {"Global", "Name", d_String, "Player 1"},
    {"Global", "LoginType", d_Int, "0"},
    {"Online", "UniqueID", d_String, ""},
    {"Online", "PassSalt", d_String, ""},
    {"Online", "PasswordEncrypted", d_String, ""},
    {"Online", "PassHash", d_String, ""},
    {"Online", "OnlinePIN", d_String, ""},
    {"Global", "BallSetIndex8Ball", d_Int, "0"},
    {"Global", "BallSetIndex9Ball", d_Int, "0"},
    {"Online", "Leag_CompSelect_CurrCard", d_Int, "0"},
    {"Online", "Leag_CompSelect_CurrCard_e8Ball", d_Int, "0"},
    {"Online", "Leag_CompSelect_CurrCard_e8BallBattle", d_Int, "0"},
    {"Online", "Leag_CompSelect_CurrCard_e9Ball", d_Int, "0"},
    {"Online", "Leag_CompSelect_CurrCard_e10Ball", d_Int, "0"},
    {"Global", "GoldenChalks", d_Int, "30"},
    {"Global", "ChalkBoosts", d_Int, "2"},
    {"Global", "ChalkBoostsPopupDate", d_String, ""},
    {"Global", "ChalkBoostsPopupNumTimes", d_Int, "0"},
    {"Global", "EarnCoinsPromptDate", d_String, ""},
    {"Global", "EarnCoinsPromptNumToday", d_Int, "0"},
    {"Global", "FreeTicketsApplied", d_Bool, "False"},
    {"Global", "FreeTicketsAppliedCnt", d_Int, "0"},
    {"SinglePlayer", "Chall_Select_DotCount", d_Int, "0"},
};

// Items of the coin shop: "NotPurchased" until bought.
constexpr std::string_view d_OwnedItemIds[] = {
    "kelvara.breakcue",       "kelvara.xpmultx2",           "kelvara.extrachalk",
    "kelvara.ballsetengbb",   "kelvara.ballsetchina",       "kelvara.ballsetemoticons",
    "kelvara.ballseteng",     "kelvara.ballsetgermany",     "kelvara.ballsetlottery",
    "kelvara.ballsetmarb",    "kelvara.ballsetmodern",      "kelvara.ballsetnetherlands",
    "kelvara.ballsetireland", "kelvara.ballsetphilippines", "kelvara.ballsetscotland",
    "kelvara.ballsetspain",   "kelvara.ballsetusa",         "kelvara.ballsetwales",
    "kelvara.extremecuetip",
};

// The same two names appear under two threads and stay separate values, because the thread is part
// of the stored key: "PDC_Stats_PositionTotal" and "PDC_MatchStats_PositionTotal".
constexpr Row d_StatisticsRows[] = {
    {"Stats", "PositionSuccess", d_Int, "0"},
    {"Stats", "PositionTotal", d_Int, "0"},
    {"MatchStats", "PositionSuccess", d_Int, "0"},
    {"MatchStats", "PositionTotal", d_Int, "0"},
};

// Holds just the numbers that differ between rounds; ChampionshipText supplies the fixed fields
// around them.
struct ChampionshipRound {
    int m_Experience;
    int m_Rank;
    int m_FirstTo;
    int m_Chalks;
};

constexpr ChampionshipRound d_ChampionshipRounds[] = {
    {200, 1, 2, 5},  {300, 2, 3, 7},  {400, 3, 5, 12}, {500, 4, 5, 12},
    {600, 5, 7, 15}, {700, 6, 7, 15}, {800, 7, 9, 18}, {1000, 8, 10, 20},
};

struct Opponent {
    std::string_view m_Name;
    int m_Number;
};

// Row order matters: PracticeOpponentsText derives the rank from the position, so inserting or
// moving a row renumbers those after it.
constexpr Opponent d_PracticeOpponents[] = {
    {"Danny Marsh", 200},  {"Rosa Quill", 400},  {"Tomas Wren", 600},    {"Ivy Calder", 1000},
    {"Milo Brandt", 1400}, {"Nadia Voss", 2000}, {"Otto Lenning", 2500}, {"Greta Sorel", 4000},
};

// The four members become four consecutive comma-separated fields, so none may contain a comma, or
// every later field would shift.
struct Location {
    std::string_view m_DisplayName;
    std::string_view m_Decoration;
    std::string_view m_VenueTemplate;
    std::string_view m_ItemId;
};

constexpr Location d_Locations[] = {
    {"Garage", "FE_Location_Garage", "PreGarageBig", "NoItemID"},
    {"Stadium", "FE_Location_Stadium", "PreStadium_One", "NoItemID"},
    {"English Pub", "FE_Location_Gamesroom", "PreGamesRoom", "NoItemID"},
    {"German Kneipe", "FE_Location_Germany", "PreGermany", "NoItemID"},
    {"New York Pool Hall", "FE_Location_Poolhallone", "PrePoolHall", "NoItemID"},
    {"Chinese Siheyuan", "FE_Location_China", "PreChina", "NoItemID"},
    {"Irish Pool Club", "FE_Location_Poolclub", "PrePoolClub", "NoItemID"},
    {"Megastar Mansion", "FE_Location_Penthouse", "PrePenthouse", "NoItemID"},
};

}  // namespace

// Three records of four fields, the first field counting 0, 1, 2. The closing comma gives a plain
// split one extra empty field at the end.
std::string PersistentDataGame::ShopChalksText() {
    return "0,Standard Chalk,Pack of 9,100,1,Standard Chalk,Pack of 24,200,2,Standard Chalk,Pack of 48,350,";
}

// One record of 15 fields. The long description is a single field and has to stay free of commas;
// its parts are set off with "#" and "*" instead.
std::string PersistentDataGame::ChallPacksText() {
    return "100,ChallengeCoffeeBreak,Coffee Break Local,Quick Challenge to earn some coins updated daily##* "
           "Mixture of 8Ball and 9Ball#* 5 Challenge Tasks#* Earn up to 900 coins in the Bonus "
           "Round,1,None,0,6,30m,9,0,10,9999,31-12-2020,1,";
}

// Ten fields per round, joined without a record separator, so a reader has to step by ten. The
// first round gives "CHAMP, 9Ball,
// XP200,Lives0,Rank1,Time0,FirstTo2,Chalks5,Empty,BallGroupSpots,".
std::string PersistentDataGame::ChampionshipText() {
    std::string text;
    for (const ChampionshipRound& round : d_ChampionshipRounds) {
        text += "CHAMP, 9Ball, XP" + std::to_string(round.m_Experience) + ",Lives0,Rank" +
                std::to_string(round.m_Rank) + ",Time0,FirstTo" + std::to_string(round.m_FirstTo) +
                ",Chalks" + std::to_string(round.m_Chalks) + ",Empty,BallGroupSpots,";
    }
    return text;
}

// Five fields per game type, three game types.
std::string PersistentDataGame::PracticePatternGameTypesText() {
    return "8Ball,8 Ball,9,6,5,9Ball,9 Ball,11,8,9,10Ball,10 Ball,13,2,7,";
}

// Three fields per game type. The spaces after some commas vanish when the text is read through
// GetStringCS, which trims each field.
std::string PersistentDataGame::GameTypeRowsA() {
    return "8Ball, Badge_GameType_8Ball, 8 Ball,9Ball, Badge_GameType_9Ball,9 Ball,10Ball, "
           "Badge_GameType_10Ball,10 Ball,";
}

// The same three-field layout as GameTypeRowsA with an "8BallUPA" record added in second place, so
// positions after the first differ between the two lists.
std::string PersistentDataGame::GameTypeRowsB() {
    return "8Ball, Badge_GameType_8Ball, 8 Ball,8BallUPA, Badge_GameType_8Ball_USA, US 8 Ball,9Ball, "
           "Badge_GameType_9Ball,9 Ball,10Ball, Badge_GameType_10Ball,10 Ball,";
}

std::string PersistentDataGame::PracticeOpponentsText() {
    std::string text;
    int rank = 1;
    for (const Opponent& opponent : d_PracticeOpponents) {
        // The first row becomes "Rank1, Danny Marsh, 200," and the eighth starts with "Rank8".
        text += "Rank" + std::to_string(rank++) + ", " + std::string(opponent.m_Name) + ", " +
                std::to_string(opponent.m_Number) + ",";
    }
    return text;
}

// Four fields per location; the first is "Garage, FE_Location_Garage, PreGarageBig, NoItemID,".
std::string PersistentDataGame::LocationRowsText() {
    std::string text;
    for (const Location& location : d_Locations) {
        text += std::string(location.m_DisplayName) + ", " + std::string(location.m_Decoration) + ", " +
                std::string(location.m_VenueTemplate) + ", " + std::string(location.m_ItemId) + ",";
    }
    return text;
}

std::vector<PersistentDataCheckSumEntry> PersistentDataGame::EngineKeys() {
    std::vector<Entry> entries;
    for (const EngineServices::PersistentKey& key : Engine::d_EngineProfileKeys) {
        Append(entries, key.m_ThreadName, key.m_Name, key.m_Type, key.m_DefaultValue, false);
    }
    return entries;
}

std::vector<PersistentDataCheckSumEntry> PersistentDataGame::GameKeys() {
    std::vector<Entry> entries;
    AppendRows(entries, d_SettingsRowsBeforeVersion);
    // Uses the store's own constants for thread and name, so both sides address the same key. It
    // isn't forced: overwriting the stored number would lose the older version that a conversion
    // has to start from.
    Append(entries, PersistentDataContainer::d_VersionThread, PersistentDataContainer::d_VersionName, d_Int,
           std::to_string(GlobalsGame::d_VersionNumber), false);
    AppendRows(entries, d_SettingsRowsAfterVersion);

    for (std::string_view itemId : d_OwnedItemIds) {
        // The item id serves as the key name, giving "PDC_NonConsumable_kelvara.breakcue".
        // Renaming an id would leave the stored purchase under the old key.
        Append(entries, "NonConsumable", itemId, d_String, "NotPurchased", false);
    }

    AppendRows(entries, d_StatisticsRows);

    // Unlike the catalogues that follow, this one is not forced.
    Append(entries, "Shop", "Chalks", d_String, ShopChalksText(), false);
    // From here on entries are forced, as they carry game content and not player progress.
    // Anything written to these keys at run time shouldn't be expected to outlast the next
    // start-up check.
    Append(entries, "SinglePlayer", "Chall_Packs", d_String, ChallPacksText(), true);
    Append(entries, "SinglePlayer", "Chall_Championship", d_String, ChampionshipText(), true);
    Append(entries, "SinglePlayer", "Prac_Patt_GameTypes", d_String, PracticePatternGameTypesText(), true);
    Append(entries, "SinglePlayer", "Prac_Opp_GameTypes", d_String, GameTypeRowsA(), true);
    Append(entries, "SinglePlayer", "Championship_GameTypes", d_String, GameTypeRowsB(), true);
    Append(entries, "MultiPlayer", "HandToHand_GameTypes", d_String, GameTypeRowsB(), true);
    Append(entries, "MultiPlayer", "BlueTooth_GameTypes", d_String, GameTypeRowsA(), true);
    Append(entries, "SinglePlayer", "Prac_Opponents", d_String, PracticeOpponentsText(), true);
    Append(entries, "SinglePlayer", "Prac_Locations", d_String, LocationRowsText(), true);
    Append(entries, "MultiPlayer", "HandToHand_Locations", d_String, LocationRowsText(), true);
    Append(entries, "MultiPlayer", "BlueTooth_Locations", d_String, LocationRowsText(), true);
    Append(entries, "Online", "Comps_GameTypes", d_String, GameTypeRowsA(), true);
    Append(entries, "Online", "FriendlyAndBuddy_GameTypes", d_String, GameTypeRowsA(), true);
    Append(entries, "Online", "Friendly_Locations", d_String, LocationRowsText(), true);
    return entries;
}

void PersistentDataGame::DefineEngineKeys(PersistentDataContainer& store) {
    store.SetPersistentDataFields(EngineKeys());
}

// Despite the name, no value is written here: the defaults travel with the entries and are stored
// later by the start-up check or a reset. Calling it again adds no duplicates, since entries whose
// thread, name and size are already registered are skipped; for the same reason the earlier
// default wins.
void PersistentDataGame::DefineAllKeysAndSetDefaultValues(PersistentDataContainer& store) {
    store.SetPersistentDataFields(GameKeys());
}

void PersistentDataGame::DefineAllKeysAndSetDefaultValues() {
    // Without a store nothing is registered and the caller gets no sign of it, so this has to run
    // after the root object has created the container.
    if (Engine::ms_PersistentDataContainer) {
        DefineAllKeysAndSetDefaultValues(*Engine::ms_PersistentDataContainer);
    }
}

}  // namespace zp
