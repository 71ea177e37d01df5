// The pool options of an online match: game type, shot clock, who breaks and the three rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals/GlobalsGame.h"
#include "online/pairing/OnlineStartInfo_Base.h"

namespace zp {

class OnlineStartInfo_Pool : public OnlineStartInfo_Base {
public:
    enum class EWhoBreaksOff { eAlternate = 0, eWinner = 1 };

    OnlineStartInfo_Pool() = default;

    static const char* GetWhoBreaksOffName(EWhoBreaksOff whoBreaks);
    static std::optional<EWhoBreaksOff> GetWhoBreaksOffFromName(const std::string& name);
    // The name split at '_', with the one location that holds a '_' ("PreStadium_One") kept whole.
    static std::vector<std::string> GetCompetitionFieldsFromBuddyCompName(const std::string& compName);
    // The game types by their enumerator names ("e8Ball", "e9Ball" ...), the form the names carry.
    static const char* GetGameTypeEnumName(GlobalsGame::EGameTypes gameType);
    // Exact and case-sensitive; nothing for any other text, and nothing for "eNone" (no game).
    static std::optional<GlobalsGame::EGameTypes> GetGameTypeFromEnumName(std::string_view name);

    GlobalsGame::EGameTypes GetGameType() const { return m_GameType; }
    void SetGameType(GlobalsGame::EGameTypes gameType) { m_GameType = gameType; }
    int GetShotClockTimeInSeconds() const { return m_ShotClockTimeInSeconds; }
    void SetShotClockTimeInSeconds(int seconds) { m_ShotClockTimeInSeconds = seconds; }
    EWhoBreaksOff GetWhoBreaksOff() const { return m_WhoBreaksOff; }
    void SetWhoBreaksOff(EWhoBreaksOff whoBreaks) { m_WhoBreaksOff = whoBreaks; }
    bool GetThreePointsRuleActive() const { return m_ThreePointsRuleActive; }
    void SetThreePointsRuleActive(bool active) { m_ThreePointsRuleActive = active; }
    bool GetThreeFoulsRuleActive() const { return m_ThreeFoulsRuleActive; }
    void SetThreeFoulsRuleActive(bool active) { m_ThreeFoulsRuleActive = active; }
    bool GetLagForBreakActive() const { return m_LagForBreakActive; }
    void SetLagForBreakActive(bool active) { m_LagForBreakActive = active; }

protected:
    // The field forms of the names: "True"/"False", and counts as plain decimal digits.
    static const char* GetBoolName(bool value);
    static std::optional<bool> GetBoolFromName(std::string_view name);
    static std::optional<int> GetCountFromText(std::string_view text);

private:
    GlobalsGame::EGameTypes m_GameType = GlobalsGame::EGameTypes::eNone;
    int m_ShotClockTimeInSeconds = 30;
    EWhoBreaksOff m_WhoBreaksOff = EWhoBreaksOff::eAlternate;
    bool m_ThreePointsRuleActive = false;
    bool m_ThreeFoulsRuleActive = true;
    bool m_LagForBreakActive = false;
};

}  // namespace zp
