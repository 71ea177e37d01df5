// The sound of a venue around a match, and of the front end behind its menus: a looping
// background on music channel 0 at the music volume x a modifier, and now and then a spot effect
// from the venue class's table (a glass clink, a passing car ...), whose volume follows channel 0.
// The match controller reports its events through the virtual hooks; the stadium's crowd builds
// on them (AmbienceController_Stadium). Made by the venue loader for the chosen venue (or by the
// front end) and owned by it. It also keeps the calls it was given, in order, for the match's
// tests.
#pragma once

#include "presentation/audio/AmbienceSpotEffectTable.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace zp {

class MusicAnd2DSFX;

class AmbienceController_Base {
public:
    // The first spot effect is picked this long after the set-up.
    static constexpr float d_FirstSpotEffectDelayInSeconds = 3.0f;

    explicit AmbienceController_Base(std::string ambienceClassName);
    virtual ~AmbienceController_Base() = default;
    AmbienceController_Base(const AmbienceController_Base&) = delete;
    AmbienceController_Base& operator=(const AmbienceController_Base&) = delete;

    virtual void OnceOnlyInitialisation();
    // Once per frame: picks spot effects every 1 to 2 s and keeps the loop going while wanted.
    virtual void Tick();
    // The music volume: the loop follows it at once.
    virtual void SetMasterVolumeFrac(float masterVolumeFrac);
    // Wanted from here: the loop starts at the next Tick.
    virtual void StartAmbience();
    // Unwanted; the loop fades out over 1 s.
    virtual void PrepareForAmbienceStop();
    // Unwanted; the loop stops at once.
    virtual void StopAmbience();
    // A pick from the class's table; false (no effect) when the draw finds no row.
    virtual bool GetNextSpotEffect(std::string& sfxName, float& volumeFrac,
                                   float& minDelayToAnotherOfTheseInSeconds);
    virtual void PreMatchStart();
    virtual void MatchStart();
    virtual void PlayerStartTurn(float nearnessToMatchEndFrac);
    virtual void PlayerEndTurn();
    virtual void GameSpecificEventTrigger(const std::string& eventName, float nearnessToMatchEndFrac,
                                          const std::vector<std::string>& parameters = {});

    void SetBGAmbience(const std::string& ambienceName, float masterVolumeFrac);
    bool GetIsAmbiencePlayingFlag() const { return m_AmbienceShouldBePlaying; }
    void SetAmbienceLoopName(std::string playName) { m_Ambience_Name = std::move(playName); }
    void SetVolumeModifier(float volumeModifier) { m_VolumeModifierFrac = volumeModifier; }

    // The venue class the loader chose ("AmbienceController_Germany" ...).
    const std::string& GetAmbienceClassName() const { return m_AmbienceClassName; }
    const std::string& GetAmbienceLoopName() const { return m_Ambience_Name; }
    float GetVolumeModifier() const { return m_VolumeModifierFrac; }
    float GetMasterVolumeFrac() const { return m_MasterVolumeFrac; }
    bool IsAmbienceRunning() const { return m_AmbienceShouldBePlaying; }
    float GetNextSpotEffectTime() const { return m_CrowdSpotEffect_NextTryTime; }
    // Every call so far, by name (and event name), in order; the per-frame Tick is not listed.
    const std::vector<std::string>& GetCalls() const { return m_Calls; }

protected:
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }
    void ProcessSpotEffects();
    void TriggerSfx(const std::string& sfxName, float volumeFrac, float minDelayInSeconds);
    void PlayOneShotSFX(const std::string& sfxName, float volumeFrac);
    void StartAmbienceHW();
    void StopAmbienceHW(float fadeTimeInSeconds);
    // The shared generator's next value in (0, 1]; 1 without one.
    static float Draw();
    static MusicAnd2DSFX* Sfx();
    static bool IsUserMusicPlaying();

    float m_MasterVolumeFrac = 1.0f;

private:
    std::string m_AmbienceClassName;
    std::span<const AmbienceSpotEffectTable::Row> m_SpotEffects;
    bool m_AmbienceShouldBePlaying = false;
    std::string m_Ambience_Name;
    float m_VolumeModifierFrac = 1.0f;
    std::map<std::string, float> m_SFXNextAllowableTriggerTimes;
    float m_CrowdSpotEffect_NextTryTime = 0.0f;
    std::vector<std::string> m_Calls;
};

}  // namespace zp
