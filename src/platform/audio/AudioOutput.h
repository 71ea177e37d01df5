// Where the audio sources' output goes: one sink for the process (none: silence). The headless
// platform installs a RecordingAudioSink so that tests can see what was played, when and how
// loud; a real backend installs its mixer. Main thread.
#pragma once

#include <cstdint>
#include <string>

namespace zp {

struct AudioOutputEvent {
    enum class EKind { ePlay, eStop, eVolume, ePitch };
    EKind m_Kind = EKind::ePlay;
    double m_Time = 0.0;  // frame time
    std::int64_t m_SourceId = 0;
    std::string m_ClipName;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    int m_Frame = 0;  // the frame it happened in (Time::GetFrameCount)
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void OnAudioOutput(const AudioOutputEvent& outputEvent) = 0;
};

class AudioOutput {
public:
    static void SetSink(AudioSink* sink) { ms_Sink = sink; }
    static AudioSink* GetSink() { return ms_Sink; }
    static void Send(const AudioOutputEvent& outputEvent) {
        if (ms_Sink != nullptr) {
            ms_Sink->OnAudioOutput(outputEvent);
        }
    }

private:
    static inline AudioSink* ms_Sink = nullptr;
};

}  // namespace zp
