// The sounds of a fireworks effect: for each particle that dies in a frame, an explosion and a
// launch sound and a few crackles shortly after, each picked and pitched at random by the engine's
// own generator. Part of the effect's template; its handler switches it on with Trigger and off
// with Release, so it runs only while its effect plays.
#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "ui/effects/IParticleControl.h"

#include <string>
#include <vector>

namespace zp {

class ParticleSystem;

class FireworksSFX : public CloneableComponent<FireworksSFX>, public IParticleControl {
public:
    FireworksSFX() = default;
    FireworksSFX(const FireworksSFX& other);

    // Editor data: play names and their pitch and volume ranges.
    std::vector<std::string> m_ShootSounds;
    float m_ShootPitchMax = 1.25f;
    float m_ShootPitchMin = 0.75f;
    float m_ShootVolumeMax = 0.75f;
    float m_ShootVolumeMin = 0.25f;
    std::vector<std::string> m_ExplosionSounds;
    float m_ExplosionPitchMax = 1.25f;
    float m_ExplosionPitchMin = 0.75f;
    float m_ExplosionVolumeMax = 0.75f;
    float m_ExplosionVolumeMin = 0.25f;
    std::vector<std::string> m_CrackleSounds;
    float m_CrackleDelay = 0.25f;
    int m_CrackleMultiplier = 3;
    float m_CracklePitchMax = 1.25f;
    float m_CracklePitchMin = 0.75f;
    float m_CrackleVolumeMax = 0.75f;
    float m_CrackleVolumeMin = 0.25f;

    void Trigger() override;
    void Release() override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static void PlayPicked(const std::vector<std::string>& names, float volumeMin, float volumeMax,
                           float pitchMin, float pitchMax);
    Routine CrackleRoutine(float delayInSeconds);

    ParticleSystem* m_ParticleSystem = nullptr;
};

}  // namespace zp
