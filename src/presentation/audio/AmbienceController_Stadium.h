// The stadium's ambience: the base loop on channel 0 plus the crowd between frames on channel 1,
// whose volume factor ramps to one or two targets by the state of the match (EBetweenFramesLevels)
// and is written to the channel in steps of at least 0.05, the crowd's reactions to match events
// and its coughs as spot effects. Made by the venue loader for any venue without its own class;
// owned by it.
#pragma once

#include "presentation/audio/AmbienceController_Base.h"

namespace zp {

class AmbienceController_Stadium : public AmbienceController_Base {
public:
    enum class EBetweenFramesLevels {
        eBetweenFramesLevel_None = 0,
        eBetweenFramesLevel_BeforeMatchStart = 1,
        eBetweenFramesLevel_LagStart = 2,
        eBetweenFramesLevel_MatchStart = 3,
        eBetweenFramesLevel_PlayerChange = 4,
        eBetweenFramesLevel_BetweenRacks = 5,
        eBetweenFramesLevel_AfterMatchFinished = 6,
        eBetweenFramesLevel_ReturningToFrontEnd = 7
    };

    AmbienceController_Stadium();

    void OnceOnlyInitialisation() override;
    void Tick() override;
    void SetMasterVolumeFrac(float masterVolumeFrac) override;
    void PrepareForAmbienceStop() override;
    void StopAmbience() override;
    bool GetNextSpotEffect(std::string& sfxName, float& volumeFrac,
                           float& minDelayToAnotherOfTheseInSeconds) override;
    void PreMatchStart() override;
    void MatchStart() override;
    void PlayerStartTurn(float nearnessToMatchEndFrac) override;
    void PlayerEndTurn() override;
    void GameSpecificEventTrigger(const std::string& eventName, float nearnessToMatchEndFrac,
                                  const std::vector<std::string>& parameters = {}) override;

    // Now with a negative delay (cancelling a delayed one), else once the delay has passed.
    void SetCrowdBetweenFramesLevel(EBetweenFramesLevels betweenFramesLevel, float delayInSeconds);
    void SetCrowdBetweenFramesLevel_Now(EBetweenFramesLevels betweenFramesLevel);
    // That level is current and its ramp still has a target above 0.
    bool IsCrowdBetweenFramesLevelSet(EBetweenFramesLevels betweenFramesLevel) const;

    EBetweenFramesLevels GetCrowdBetweenFramesLevel() const { return m_CrowdBetweenFrames_Level_Current; }
    float GetCrowdVolumeModifierFrac() const { return m_CrowdBetweenFrames_Volume_ModifierFrac; }

private:
    void TickCrowdRamp(float deltaTime);

    float m_CrowdBetweenFrames_Volume_ModifierFrac = 0.0f;
    float m_CrowdBetweenFrames_Volume_ModifierFrac_WrittenValue = 0.0f;
    float m_CrowdBetweenFrames_Volume_ModifierDest1 = -1.0f;
    float m_CrowdBetweenFrames_Volume_ModifierDest2 = -1.0f;
    float m_CrowdBetweenFrames_Volume_ModifierDest1_StepPerSecond = 0.0f;
    float m_CrowdBetweenFrames_Volume_ModifierDest2_StepPerSecond = 0.0f;
    float m_CrowdBetweenFrames_Volume_Modifier_DelayTriggerTime = -1.0f;
    EBetweenFramesLevels m_CrowdBetweenFrames_Volume_Modifier_DelayIdleLevel =
        EBetweenFramesLevels::eBetweenFramesLevel_None;
    EBetweenFramesLevels m_CrowdBetweenFrames_Level_Current = EBetweenFramesLevels::eBetweenFramesLevel_None;
};

}  // namespace zp
