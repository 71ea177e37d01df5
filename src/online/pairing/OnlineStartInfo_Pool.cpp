/*
 * Supplies the text forms that the paired names are made of and the readers that turn them back
 * into values. Each reader gives an empty optional for text it does not know, which lets a caller
 * check every field before changing an option. Splitting first takes the separator out of one
 * location name, cuts at the remaining ones and then restores that name.
 */
#include "online/pairing/OnlineStartInfo_Pool.h"

#include "platform/codec/TextSplit.h"

namespace zp {

namespace {

// The one location whose template name holds the separator.
constexpr std::string_view d_LocationWithSeparator = "PreStadium_One";
constexpr std::string_view d_LocationWithSeparatorJoined = "PreStadiumOne";

}  // namespace

const char* OnlineStartInfo_Pool::GetWhoBreaksOffName(EWhoBreaksOff whoBreaks) {
    switch (whoBreaks) {
        case EWhoBreaksOff::eAlternate:
            return "eAlternate";
        case EWhoBreaksOff::eWinner:
            return "eWinner";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it gets
    // the name of the member's default.
    return "eAlternate";
}

std::optional<OnlineStartInfo_Pool::EWhoBreaksOff> OnlineStartInfo_Pool::GetWhoBreaksOffFromName(
    const std::string& name) {
    if (name == "eAlternate") {
        return EWhoBreaksOff::eAlternate;
    }
    if (name == "eWinner") {
        return EWhoBreaksOff::eWinner;
    }
    return std::nullopt;
}

std::vector<std::string> OnlineStartInfo_Pool::GetCompetitionFieldsFromBuddyCompName(const std::string& compName) {
    std::string text = compName;
    // Remembered before the text changes, so in a name without the separated form a field that
    // arrived as "PreStadiumOne" stays as it came.
    const bool protect = text.find(d_LocationWithSeparator) != std::string::npos;
    if (protect) {
        // The search resumes after the 13 characters just written, so replaced text is not scanned
        // again. "a_PreStadium_One_5" becomes "a_PreStadiumOne_5", which splits into three fields
        // instead of four.
        for (std::size_t at = text.find(d_LocationWithSeparator); at != std::string::npos;
             at = text.find(d_LocationWithSeparator, at + d_LocationWithSeparatorJoined.size())) {
            text.replace(at, d_LocationWithSeparator.size(), d_LocationWithSeparatorJoined);
        }
    }
    std::vector<std::string> fields;
    for (const std::string_view field : TextSplit::Split(text, '_')) {
        if (protect && field == d_LocationWithSeparatorJoined) {
            fields.emplace_back(d_LocationWithSeparator);
        } else {
            fields.emplace_back(field);
        }
    }
    return fields;
}

const char* OnlineStartInfo_Pool::GetGameTypeEnumName(GlobalsGame::EGameTypes gameType) {
    switch (gameType) {
        case GlobalsGame::EGameTypes::eNone:
            return "eNone";
        case GlobalsGame::EGameTypes::e8Ball:
            return "e8Ball";
        case GlobalsGame::EGameTypes::e8Ball_UPA:
            return "e8Ball_UPA";
        case GlobalsGame::EGameTypes::e8BallBattle:
            return "e8BallBattle";
        case GlobalsGame::EGameTypes::e9Ball:
            return "e9Ball";
        case GlobalsGame::EGameTypes::e10Ball:
            return "e10Ball";
    }
    return "eNone";
}

std::optional<GlobalsGame::EGameTypes> OnlineStartInfo_Pool::GetGameTypeFromEnumName(std::string_view name) {
    // eNone is no game to launch, so a name carrying it is outside the format.
    for (const GlobalsGame::EGameTypes gameType :
         {GlobalsGame::EGameTypes::e8Ball, GlobalsGame::EGameTypes::e8Ball_UPA, GlobalsGame::EGameTypes::e8BallBattle,
          GlobalsGame::EGameTypes::e9Ball, GlobalsGame::EGameTypes::e10Ball}) {
        // Comparing with the writer's own names keeps one spelling for both directions. A type
        // added to this list but not to that switch would be named "eNone" there and so match that
        // text.
        if (name == GetGameTypeEnumName(gameType)) {
            return gameType;
        }
    }
    return std::nullopt;
}

const char* OnlineStartInfo_Pool::GetBoolName(bool value) {
    return value ? "True" : "False";
}

std::optional<bool> OnlineStartInfo_Pool::GetBoolFromName(std::string_view name) {
    if (name == "True") {
        return true;
    }
    if (name == "False") {
        return false;
    }
    return std::nullopt;
}

std::optional<int> OnlineStartInfo_Pool::GetCountFromText(std::string_view text) {
    // Decimal digits only: no sign, no blanks, and short enough that it cannot overflow.
    constexpr std::size_t d_MaxDigits = 6;
    if (text.empty() || text.size() > d_MaxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // "30" runs through 0, 3 and 30. Six digits reach 999999 at most, and leading zeros pass,
        // so "007" gives 7.
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace zp
