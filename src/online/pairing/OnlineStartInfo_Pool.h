// The pool options of an online match: game type, shot clock, who breaks and the three rules.
#pragma once

#include <string>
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

private:
    GlobalsGame::EGameTypes m_GameType = GlobalsGame::EGameTypes::eNone;
    int m_ShotClockTimeInSeconds = 30;
    EWhoBreaksOff m_WhoBreaksOff = EWhoBreaksOff::eAlternate;
    bool m_ThreePointsRuleActive = false;
    bool m_ThreeFoulsRuleActive = true;
    bool m_LagForBreakActive = false;
};

}  // namespace zp
