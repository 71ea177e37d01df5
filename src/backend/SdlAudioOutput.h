// The audio device: SDL audio playing our mixer, with the sink that turns the sources' output into
// voices installed for its lifetime. Without an audio device (a machine without sound) it stays
// closed and the game runs silent. Owned by the window backend; main thread.
#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MixerAudioSink.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zp {

class SdlAudioOutput {
public:
    static constexpr int d_SampleRate = 44100;

    SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput();

    // False, with the reason in error, when no device opens.
    bool Open(std::string& error);
    bool IsOpen() const { return m_Device != 0; }

    AudioMixer& GetMixer() { return m_Mixer; }
    MixerAudioSink& GetSink() { return *m_Sink; }

private:
    static void Callback(void* self, std::uint8_t* stream, int length);

    AudioMixer m_Mixer{d_SampleRate};
    std::unique_ptr<MixerAudioSink> m_Sink;
    std::uint32_t m_Device = 0;
};

}  // namespace zp
