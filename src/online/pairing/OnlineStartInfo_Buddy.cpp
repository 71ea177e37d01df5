/*
 * Turns a buddy game's options into underscore-joined text and reads such text back. The host name
 * joins the game name, a kind tag, an id and eight options in a fixed order; the client name stops
 * after the id, which there comes from SetUniqueIDOpponent. Parsing uses the Pool helpers to split
 * the text and read its fields, and its indexes mirror the order in which the host name is built,
 * so the two must change together.
 */
#include "online/pairing/OnlineStartInfo_Buddy.h"

#include "app/root/Engine.h"

namespace zp {

namespace {

constexpr const char* d_BuddyKind = "buddy";
// "pool", "buddy", the host's id, then the eight options.
constexpr std::size_t d_BuddyHostFieldCount = 11;

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string joined;
    for (const std::string& field : fields) {
        // Testing the text so far puts no separator before the first field, while an empty field
        // later on still gets its own: "a", "" and "b" give "a__b".
        if (!joined.empty()) {
            joined += '_';
        }
        joined += field;
    }
    return joined;
}

}  // namespace

std::string OnlineStartInfo_Buddy::CreateCompetitionNameForGameServer_Host() const {
    // A first-to still at -1 is written as "-1", which the reader refuses for its sign.
    return JoinFields({GlobalsGame::d_GameNameLowerCase, d_BuddyKind, Engine::GetOnlineUniqueID(),
                       GetGameTypeEnumName(GetGameType()), GetLocationName().value_or(std::string()),
                       std::to_string(GetFirstTo()), GetBoolName(GetLagForBreakActive()),
                       GetBoolName(GetThreeFoulsRuleActive()), GetBoolName(GetThreePointsRuleActive()),
                       GetWhoBreaksOffName(GetWhoBreaksOff()), std::to_string(GetShotClockTimeInSeconds())});
}

std::string OnlineStartInfo_Buddy::CreateCompetitionNameForGameServer_Client() const {
    return JoinFields({GlobalsGame::d_GameNameLowerCase, d_BuddyKind, std::to_string(m_UniqueIDOpponent)});
}

bool OnlineStartInfo_Buddy::ParseCompetitionNameIntoGameOptions(const std::string& competitionNameWithParms) {
    // The host's options arrive from the server as text: every field is read before any is kept,
    // so a name outside the format leaves the start info as it was.
    const std::vector<std::string> fields = GetCompetitionFieldsFromBuddyCompName(competitionNameWithParms);
    // The host's id only has to be present; it is not kept. A name ending in
    // "_7_e9Ball_PreStadium_One_5_False_True_False_eWinner_30" gives 11 fields because the
    // location stays whole, with 5 at index 5 and 30 at index 10.
    if (fields.size() != d_BuddyHostFieldCount || fields[0] != GlobalsGame::d_GameNameLowerCase ||
        fields[1] != d_BuddyKind || fields[2].empty() || fields[4].empty()) {
        return false;
    }
    const std::optional<GlobalsGame::EGameTypes> gameType = GetGameTypeFromEnumName(fields[3]);
    const std::optional<int> firstTo = GetCountFromText(fields[5]);
    const std::optional<bool> lagForBreak = GetBoolFromName(fields[6]);
    const std::optional<bool> threeFouls = GetBoolFromName(fields[7]);
    const std::optional<bool> threePoints = GetBoolFromName(fields[8]);
    const std::optional<EWhoBreaksOff> whoBreaks = GetWhoBreaksOffFromName(fields[9]);
    const std::optional<int> shotClock = GetCountFromText(fields[10]);
    if (!gameType || !firstTo || *firstTo < 1 || !lagForBreak || !threeFouls || !threePoints || !whoBreaks ||
        !shotClock) {
        return false;
    }
    SetGameType(*gameType);
    SetLocationName(fields[4]);
    SetFirstTo(*firstTo);
    SetLagForBreakActive(*lagForBreak);
    SetThreeFoulsRuleActive(*threeFouls);
    SetThreePointsRuleActive(*threePoints);
    SetWhoBreaksOff(*whoBreaks);
    SetShotClockTimeInSeconds(*shotClock);
    return true;
}

}  // namespace zp
