// The sound of a venue around a match: its loop and the spot effects and crowd moods that follow
// the match's events. Made by the venue loader for the chosen venue and owned by it; the match
// controller drives it. This base keeps what it was told (loop name, volumes, the calls in order)
// so that the match can run and tests can read it; the venue classes with their spot-effect tables
// and the crowd levels build on it.
#pragma once

#include <string>
#include <vector>

namespace zp {

class AmbienceController_Base {
public:
    explicit AmbienceController_Base(std::string ambienceClassName);
    virtual ~AmbienceController_Base() = default;
    AmbienceController_Base(const AmbienceController_Base&) = delete;
    AmbienceController_Base& operator=(const AmbienceController_Base&) = delete;

    virtual void OnceOnlyInitialisation();
    virtual void PreMatchStart();
    virtual void StartAmbience();
    virtual void MatchStart();
    virtual void PlayerStartTurn(float nearnessToMatchEndFrac);
    virtual void PlayerEndTurn();
    virtual void GameSpecificEventTrigger(const std::string& eventName, float nearnessToMatchEndFrac);
    virtual void SetMasterVolumeFrac(float masterVolumeFrac);
    virtual void PrepareForAmbienceStop();
    virtual void StopAmbience();
    virtual void Tick();

    void SetAmbienceLoopName(std::string playName) { m_AmbienceLoopPlayName = std::move(playName); }
    void SetVolumeModifier(float volumeModifier) { m_VolumeModifier = volumeModifier; }

    // The venue class the loader chose ("AmbienceController_Germany" ...).
    const std::string& GetAmbienceClassName() const { return m_AmbienceClassName; }
    const std::string& GetAmbienceLoopName() const { return m_AmbienceLoopPlayName; }
    float GetVolumeModifier() const { return m_VolumeModifier; }
    float GetMasterVolumeFrac() const { return m_MasterVolumeFrac; }
    bool IsAmbienceRunning() const { return m_Running; }
    // Every call so far, by name (and event name), in order; the per-frame Tick is not listed.
    const std::vector<std::string>& GetCalls() const { return m_Calls; }

protected:
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }

private:
    std::string m_AmbienceClassName;
    std::string m_AmbienceLoopPlayName;
    float m_VolumeModifier = 1.0f;
    float m_MasterVolumeFrac = 1.0f;
    bool m_Running = false;
    std::vector<std::string> m_Calls;
};

}  // namespace zp
