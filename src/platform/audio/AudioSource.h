// A sound source on a scene object: one clip at a volume (0 to 1), pitch and loop flag, playing
// from Play until Stop or, without looping, until the clip's length (divided by the pitch) has
// passed in frame time. Plays, stops and volume changes go to the audio output. Owned by its
// scene object.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"

#include <memory>

namespace zp {

class AudioSource : public CloneableComponent<AudioSource>, public BuiltInComponent {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& GetClip() const { return m_Clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { m_Clip = std::move(clip); }
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }

    // Starts the clip from its beginning; without a clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    void Send(AudioOutputEvent::EKind kind) const;

    std::shared_ptr<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Playing = false;
    double m_StartTime = 0.0;
};

}  // namespace zp
