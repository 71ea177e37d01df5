// The global conversion tables of GlobalsGame: game types, venues, opponents, ball
// sets, breaking rules and competition names.
#include "app/globals/GlobalsGame.h"

#include "platform/codec/Utf16.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace zp {

namespace {

using EGameTypes = GlobalsGame::EGameTypes;
using EBreakingSide = GlobalsGame::EBreakingSide;

// A getter and its setter share one key constant, so both reach the same stored value. The
// spelling is part of the saved profile: a key the store does not know gives nullopt, and the
// getter falls back to its default.
const char* const d_ProfileThreadGlobal = "Global";
const char* const d_ProfileBallSetIndex8Ball = "BallSetIndex8Ball";
const char* const d_ProfileBallSetIndex9Ball = "BallSetIndex9Ball";
const char* const d_ProfileBreakSideToggle = "Settings_Button_BreakSideToggle";

struct VenueRow {
    const char* m_TemplateName;
    const char* m_LocationTextureName;
    const char* m_VenueName;
};

constexpr std::array<VenueRow, 9> d_Venues = {{
    {"PreGarageBig", "FE_Location_Garage", "Garage"},
    {"PreGarageBigDay", "FE_Location_Garage", "Garage"},
    {"PreGamesRoom", "FE_Location_Gamesroom", "Games Room UK"},
    {"PrePoolHall", "FE_Location_Poolhallone", "New York Pool Hall"},
    {"PreGermany", "FE_Location_Germany", "Germany"},
    {"PrePoolClub", "FE_Location_Poolclub", "Pool Club Ireland"},
    {"PreChina", "FE_Location_China", "China"},
    {"PreStadium_One", "FE_Location_Stadium", "Stadium"},
    {"PrePenthouse", "FE_Location_Penthouse", "Megastar Mansion"},
}};
// Used for a template that is not in the table. Its empty template name is not compared, since
// FindVenue searches d_Venues alone.
constexpr VenueRow d_VenueOther = {"", "FE_Location_Garage", "Pool Hall"};

// Compares the whole name, case included. The reference is to a table row or to d_VenueOther, both
// of static lifetime, so callers may keep it.
const VenueRow& FindVenue(std::string_view templateName) {
    for (const VenueRow& row : d_Venues) {
        if (templateName == row.m_TemplateName) {
            return row;
        }
    }
    return d_VenueOther;
}

// Ranks 2 to 8, then everyone else.
constexpr std::array<const char*, 7> d_CPUOpponentNamesRank2To8 = {
    "Danny Marsh", "Kelly Brogan", "Ravi Patel", "Marta Silva", "Joe Kowalski", "Yuki Tanaka", "Viktor Hale",
};
constexpr const char* d_CPUOpponentNameOther = "Sam Carter";

// Ranks 0 to 6; every other rank breaks from the right.
constexpr std::array<EBreakingSide, 7> d_CPUBreakingSides = {
    EBreakingSide::Left, EBreakingSide::Left,  EBreakingSide::Right, EBreakingSide::Left,
    EBreakingSide::Left, EBreakingSide::Right, EBreakingSide::Left,
};

// The row of the game type; 8-ball's for a value outside the table.
const GlobalsGame::GameTypeNames& NamesOf(EGameTypes gameType) {
    for (const GlobalsGame::GameTypeNames& names : GlobalsGame::d_GameTypeNames) {
        if (names.m_GameType == gameType) {
            return names;
        }
    }
    // Relies on 8-ball being the first row of d_GameTypeNames; reordering that table would change
    // the fallback.
    return GlobalsGame::d_GameTypeNames[0];
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The cast to unsigned char matters because std::tolower is undefined for negative values,
        // which the bytes of non-ASCII UTF-8 text are where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

}  // namespace

std::tm GlobalsGame::LocalTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// --- Game types ---

std::optional<GlobalsGame::EGameTypes> GlobalsGame::FindGameType(std::string_view gameTypeStr) {
    for (const GameTypeNames& names : d_GameTypeNames) {
        if (gameTypeStr == names.m_GameTypeStr) {
            return names.m_GameType;
        }
    }
    // An unknown name is reported here rather than replaced, so a caller can tell it from real
    // 8-ball; ConvertGameTypeStrToGameType adds the fallback.
    return std::nullopt;
}

std::string GlobalsGame::ConvertGameTypeToGameTypeStr(EGameTypes gameType) {
    return NamesOf(gameType).m_GameTypeStr;
}

GlobalsGame::EGameTypes GlobalsGame::ConvertGameTypeStrToGameType(std::string_view gameTypeStr) {
    return FindGameType(gameTypeStr).value_or(EGameTypes::e8Ball);
}

std::string GlobalsGame::ConvertGameTypeToBadgeTextureName(EGameTypes gameType) {
    return NamesOf(gameType).m_BadgeTextureName;
}

std::string GlobalsGame::ConvertGameTypeStrToBadgeTextureName(std::string_view gameTypeStr) {
    return ConvertGameTypeToBadgeTextureName(ConvertGameTypeStrToGameType(gameTypeStr));
}

// --- Opponents and venues ---

std::string GlobalsGame::ConvertRankToCPUOpponentName(int rank) {
    if (rank >= 2 && rank <= 8) {
        // Rank 2 reads index 0 and rank 8 reads index 6, so the range test above must keep
        // matching the seven entries.
        return d_CPUOpponentNamesRank2To8[static_cast<std::size_t>(rank - 2)];
    }
    return d_CPUOpponentNameOther;
}

std::string GlobalsGame::ConvertTemplateNameToLocationTextureName(std::string_view templateName) {
    return FindVenue(templateName).m_LocationTextureName;
}

std::string GlobalsGame::ConvertTemplateNameToVenueName(std::string_view templateName) {
    return FindVenue(templateName).m_VenueName;
}

bool GlobalsGame::IsDayTime(const std::tm& localTime) {
    // Both end hours count as day and minutes are ignored: 08:00 to 19:59 is day, 20:00 is night.
    return localTime.tm_hour >= 8 && localTime.tm_hour <= 19;
}

std::string GlobalsGame::GetStadiumTemplateName(int stadiumNumber) {
    return GetStadiumTemplateName(stadiumNumber, LocalTimeNow());
}

std::string GlobalsGame::GetStadiumTemplateName(int stadiumNumber, const std::tm& localTime) {
    // Numbers up to 1, negatives included, mean the stadium whose entry depends on the hour: index
    // 1 by day, 0 by night. This also leaves no negative value for the cast to std::size_t below.
    if (stadiumNumber <= 1) {
        stadiumNumber = IsDayTime(localTime) ? 1 : 0;
    }
    // From 2 up the number is the index itself, and a number beyond the table gets the last entry.
    const std::size_t index = std::min(static_cast<std::size_t>(stadiumNumber), m_StadiumNames.size() - 1);
    return m_StadiumNames[index];
}

// --- Ball sets ---

int GlobalsGame::GetBallSetIndex(EGameTypes gameType) {
    const auto value = static_cast<std::int32_t>(gameType);
    // Enum values 1 to 3 share the 8-ball set; every other value, 0 included, reads the 9-ball
    // key. Renumbering EGameTypes would shift this split.
    const bool eightBallFamily = value >= 1 && value <= 3;
    return GetServices()
        .GetProfileInt(d_ProfileThreadGlobal,
                       eightBallFamily ? d_ProfileBallSetIndex8Ball : d_ProfileBallSetIndex9Ball)
        .value_or(0);
}

void GlobalsGame::SetBallSetIndex8Ball(int ballSetIndex) {
    GetServices().SetProfileInt(d_ProfileThreadGlobal, d_ProfileBallSetIndex8Ball, ballSetIndex);
}

void GlobalsGame::SetBallSetIndex9Ball(int ballSetIndex) {
    GetServices().SetProfileInt(d_ProfileThreadGlobal, d_ProfileBallSetIndex9Ball, ballSetIndex);
}

// --- Breaking rules ---

bool GlobalsGame::GetBreakCueAvailable() {
    return GetServices().WalletOwnsNonConsumable(d_BreakCuePurchaseType);
}

bool GlobalsGame::GetBreakCueAvailableCPU(int rank) {
    return rank > 4;
}

GlobalsGame::EBreakingSide GlobalsGame::GetBreakingSide() {
    // A stored true means right; a missing value counts as false and so breaks from the left.
    return GetServices().GetProfileBool(d_ProfileThreadGlobal, d_ProfileBreakSideToggle).value_or(false)
               ? EBreakingSide::Right
               : EBreakingSide::Left;
}

GlobalsGame::EBreakingSide GlobalsGame::GetBreakingSideCPU(int rank) {
    // The test for a negative rank keeps the cast from turning it into a huge index. Rank 2 gets
    // Right from the table, rank 7 gets Right from the fallback.
    if (rank >= 0 && rank < static_cast<int>(d_CPUBreakingSides.size())) {
        return d_CPUBreakingSides[static_cast<std::size_t>(rank)];
    }
    return EBreakingSide::Right;
}

float GlobalsGame::GetBreakStrengthFrac(bool breakCueAvailable) {
    return breakCueAvailable ? d_BreakStrengthFracWithBreakCue : d_BreakStrengthFracWithoutBreakCue;
}

bool GlobalsGame::GetPairingGameSpecficBool() {
    return GetBreakCueAvailable();
}

std::string GlobalsGame::ConvertBreakingSideToStr(EBreakingSide side) {
    return side == EBreakingSide::Right ? "Right" : "Left";
}

std::string GlobalsGame::GetPairingGameSpecficString() {
    return ConvertBreakingSideToStr(GetBreakingSide());
}

// --- Competitions ---

std::string GlobalsGame::GetGameTypeStrFromCompetitionName(std::string_view competitionName) {
    const std::string lower = ToLowerAscii(competitionName);
    const auto contains = [&lower](std::string_view word) { return lower.find(word) != std::string::npos; };
    // The longer words must be tried before plain 8ball, which both contain: 8BallUPA would
    // otherwise give "8Ball " instead of "8Ball USA ". The game names returned end in a space, and
    // a name with none of the words gives an empty string.
    if (contains("8ballwpa")) {
        return "8Ball ";
    }
    if (contains("8ballupa")) {
        return "8Ball USA ";
    }
    if (contains("8ball")) {
        return "8Ball ";
    }
    if (contains("9ball")) {
        return "9Ball ";
    }
    if (contains("10ball")) {
        return "10Ball ";
    }
    return "";
}

std::string GlobalsGame::GetCompetitionTextureName(std::string_view competitionName) {
    // The name comes from the server; cut in UTF-16 code units as names are counted elsewhere, and
    // never past its end.
    const std::size_t prefixLength = Utf16::Length(std::string(d_GameNameLowerCase) + "_comp_");
    const std::size_t nameLength = Utf16::Length(competitionName);
    // The prefix is cut by length alone, without being compared. With a prefix of 12 units, a name
    // of 20 gives start 12 and length 8; a name of 7 gives start 7 and length 0, which leaves just
    // "OnlineComp_".
    std::size_t start = std::min(prefixLength, nameLength);
    std::size_t length = nameLength - start;
    if (competitionName.find("_rep_") != std::string_view::npos) {
        // A name with _rep_ anywhere in it loses its last five units. The min stops the unsigned
        // length from wrapping: 8 becomes 3, and 4 becomes 0.
        length -= std::min<std::size_t>(5, length);
    }
    return "OnlineComp_" + Utf16::Substring(competitionName, start, length);
}

}  // namespace zp
