/*
 * Fills in a fixed set of options at construction and exchanges only the game type as text. The
 * host name has three underscore-joined fields; parsing splits them with the Pool helper and
 * changes nothing but the game type. No client name is built here, so that call gives the base
 * class's empty string.
 */
#include "online/pairing/OnlineStartInfo_Friendly.h"

namespace zp {

namespace {

constexpr const char* d_FriendlyKind = "friendly";
constexpr const char* d_FriendlyLocationName = "PreGarageBig";
constexpr int d_FriendlyFirstTo = 3;
constexpr int d_FriendlyShotClockTimeInSeconds = 40;

}  // namespace

OnlineStartInfo_Friendly::OnlineStartInfo_Friendly() {
    SetLocationName(d_FriendlyLocationName);
    SetFirstTo(d_FriendlyFirstTo);
    SetGameType(GlobalsGame::EGameTypes::e9Ball);
    SetShotClockTimeInSeconds(d_FriendlyShotClockTimeInSeconds);
    SetWhoBreaksOff(EWhoBreaksOff::eAlternate);
    SetThreePointsRuleActive(false);
    SetThreeFoulsRuleActive(true);
    SetLagForBreakActive(false);
}

std::string OnlineStartInfo_Friendly::CreateCompetitionNameForGameServer_Host() const {
    return std::string(GlobalsGame::d_GameNameLowerCase) + "_" + d_FriendlyKind + "_" +
           GetGameTypeEnumName(GetGameType());
}

bool OnlineStartInfo_Friendly::ParseCompetitionNameIntoGameOptions(const std::string& competitionNameWithParms) {
    const std::vector<std::string> fields = GetCompetitionFieldsFromBuddyCompName(competitionNameWithParms);
    // The size is tested first, so the fields indexed here and below exist.
    if (fields.size() != 3 || fields[0] != GlobalsGame::d_GameNameLowerCase || fields[1] != d_FriendlyKind) {
        return false;
    }
    const std::optional<GlobalsGame::EGameTypes> gameType = GetGameTypeFromEnumName(fields[2]);
    if (!gameType) {
        return false;
    }
    SetGameType(*gameType);
    return true;
}

}  // namespace zp
