/*
 * Turns particle deaths into sound while the component is enabled. Trigger and Release only flip
 * that switch, and LateUpdate does the work: it counts the particles about to expire, then plays
 * that many explosion and shoot sounds through PlayPicked. Crackles hang on the explosions and run
 * as routines that wait before they pick their sound.
 */
#include "ui/effects/FireworksSFX.h"

#include "app/root/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/GlobalRandom.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"

namespace zp {

// m_ParticleSystem is left out on purpose: a clone starts with null and finds its own system in
// Awake.
FireworksSFX::FireworksSFX(const FireworksSFX& other)
    : CloneableComponent<FireworksSFX>(other),
      IParticleControl(other),
      m_ShootSounds(other.m_ShootSounds),
      m_ShootPitchMax(other.m_ShootPitchMax),
      m_ShootPitchMin(other.m_ShootPitchMin),
      m_ShootVolumeMax(other.m_ShootVolumeMax),
      m_ShootVolumeMin(other.m_ShootVolumeMin),
      m_ExplosionSounds(other.m_ExplosionSounds),
      m_ExplosionPitchMax(other.m_ExplosionPitchMax),
      m_ExplosionPitchMin(other.m_ExplosionPitchMin),
      m_ExplosionVolumeMax(other.m_ExplosionVolumeMax),
      m_ExplosionVolumeMin(other.m_ExplosionVolumeMin),
      m_CrackleSounds(other.m_CrackleSounds),
      m_CrackleDelay(other.m_CrackleDelay),
      m_CrackleMultiplier(other.m_CrackleMultiplier),
      m_CracklePitchMax(other.m_CracklePitchMax),
      m_CracklePitchMin(other.m_CracklePitchMin),
      m_CrackleVolumeMax(other.m_CrackleVolumeMax),
      m_CrackleVolumeMin(other.m_CrackleVolumeMin) {}

void FireworksSFX::Awake() {
    m_ParticleSystem = GetComponent<ParticleSystem>();
    // Stays off until Trigger, so a copy that is merely waiting makes no sound.
    SetEnabled(false);
}

void FireworksSFX::Trigger() {
    SetEnabled(true);
}

void FireworksSFX::Release() {
    SetEnabled(false);
}

void FireworksSFX::PlayPicked(const std::vector<std::string>& names, float volumeMin, float volumeMax,
                              float pitchMin, float pitchMax) {
    if (names.empty() || Engine::ms_MusicAnd2DSFX == nullptr) {
        return;
    }
    // The integer Range has to exclude its upper bound, since size() itself is no valid index.
    const std::string& name =
        names[static_cast<std::size_t>(GlobalRandom::Range(0, static_cast<int>(names.size())))];
    const float volume = GlobalRandom::Range(volumeMin, volumeMax);
    const float pitch = GlobalRandom::Range(pitchMin, pitchMax);
    Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(name, volume, -1, false, pitch);
}

void FireworksSFX::LateUpdate() {
    if (m_ParticleSystem == nullptr) {
        return;
    }
    const float frameTime = Time::GetDeltaTime();
    int dying = 0;
    // With a frame time of 0.016, a particle with 0.010 left counts now and one with 0.020 left
    // waits for a later frame.
    for (const ParticleSystem::Particle& particle : m_ParticleSystem->GetParticles()) {
        // A particle with no more than a frame's life left is gone after the next particle step.
        if (particle.m_RemainingLifetime <= frameTime) {
            ++dying;
        }
    }
    if (!m_ExplosionSounds.empty()) {
        for (int i = 0; i < dying; ++i) {
            PlayPicked(m_ExplosionSounds, m_ExplosionVolumeMin, m_ExplosionVolumeMax, m_ExplosionPitchMin,
                       m_ExplosionPitchMax);
            if (!m_CrackleSounds.empty()) {
                // The defaults 0.25 and 3 give crackles after 0.25, 0.35 and 0.45 seconds for each
                // dying particle. Without explosion sounds this loop is never reached, so there
                // are no crackles either.
                for (int j = 0; j < m_CrackleMultiplier; ++j) {
                    StartRoutine(CrackleRoutine(m_CrackleDelay + 0.1f * static_cast<float>(j)));
                }
            }
        }
    }
    if (!m_ShootSounds.empty()) {
        for (int i = 0; i < dying; ++i) {
            PlayPicked(m_ShootSounds, m_ShootVolumeMin, m_ShootVolumeMax, m_ShootPitchMin, m_ShootPitchMax);
        }
    }
}

Routine FireworksSFX::CrackleRoutine(float delayInSeconds) {
    co_await WaitForSeconds(delayInSeconds);
    // Picked after the wait, so each crackle draws its own sound, volume and pitch.
    PlayPicked(m_CrackleSounds, m_CrackleVolumeMin, m_CrackleVolumeMax, m_CracklePitchMin, m_CracklePitchMax);
}

}  // namespace zp
