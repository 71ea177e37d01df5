/*
 * Tracks playback by the clock rather than by asking the output: Play notes the start time, and
 * IsPlaying compares the time since then with the clip's duration. Changes are sent on as events
 * carrying the source's whole current state.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioOutput.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// Below this pitch a source is taken as held: it plays on until stopped.
constexpr float d_MinimumPitch = 1e-3f;

}  // namespace

// A copy shares the clip and takes the settings, but starts out not playing.
AudioSource::AudioSource(const AudioSource& other)
    : CloneableComponent<AudioSource>(other),
      m_Clip(other.m_Clip),
      m_Volume(other.m_Volume),
      m_Pitch(other.m_Pitch),
      m_Loop(other.m_Loop) {}

// Reads the clip's name, so a clip must be set: Play checks for one itself, and the other callers
// ask IsPlaying first.
void AudioSource::Send(AudioOutputEvent::EKind kind) const {
    AudioOutput::Send({kind, Time::GetTimeAsDouble(), GetInstanceId(), m_Clip->GetName(), m_Volume, m_Pitch,
                       m_Loop, Time::GetFrameCount()});
}

void AudioSource::SetVolume(float volume) {
    // The finite check is needed because std::clamp lets NaN through.
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (IsPlaying()) {
        Send(AudioOutputEvent::EKind::eVolume);
    }
}

void AudioSource::SetPitch(float pitch) {
    m_Pitch = std::isfinite(pitch) ? pitch : 1.0f;
}

void AudioSource::Play() {
    if (!m_Clip) {
        m_Playing = false;
        return;
    }
    m_Playing = true;
    m_StartTime = Time::GetTimeAsDouble();
    Send(AudioOutputEvent::EKind::ePlay);
}

void AudioSource::Stop() {
    // A clip that has already run out sends no stop event.
    if (IsPlaying()) {
        Send(AudioOutputEvent::EKind::eStop);
    }
    m_Playing = false;
}

bool AudioSource::IsPlaying() const {
    if (!m_Playing || !m_Clip) {
        return false;
    }
    if (m_Loop || std::fabs(m_Pitch) < d_MinimumPitch) {
        return true;
    }
    // A length of 3 at pitch 1.5 lasts 2; a negative pitch counts by its size.
    const double duration =
        static_cast<double>(m_Clip->GetLength()) / std::fabs(static_cast<double>(m_Pitch));
    return Time::GetTimeAsDouble() - m_StartTime < duration;
}

}  // namespace zp
