// The headless audio output: records every play, stop and volume change sent to it, in order, each
// with its time and frame. Installed for its lifetime (the one before it comes back when it goes). Owned by
// whoever records: a test or a headless run.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <string_view>
#include <vector>

namespace zp {

class RecordingAudioSink : public AudioSink {
public:
    RecordingAudioSink();
    RecordingAudioSink(const RecordingAudioSink&) = delete;
    RecordingAudioSink& operator=(const RecordingAudioSink&) = delete;
    ~RecordingAudioSink() override;

    void OnAudioOutput(const AudioOutputEvent& outputEvent) override { m_Events.push_back(outputEvent); }

    const std::vector<AudioOutputEvent>& GetEvents() const { return m_Events; }
    // The plays only, optionally of one clip.
    std::vector<AudioOutputEvent> GetPlays(std::string_view clipName = {}) const;
    void Clear() { m_Events.clear(); }

private:
    AudioSink* m_Previous = nullptr;
    std::vector<AudioOutputEvent> m_Events;
};

}  // namespace zp
