/*
 * Opens a stereo float device whose callback pulls its samples from the mixer on SDL's audio
 * thread.
 */
#include "backend/SdlAudioOutput.h"

#include <SDL.h>

namespace zp {

SdlAudioOutput::SdlAudioOutput() : m_Sink(std::make_unique<MixerAudioSink>(m_Mixer)) {}

SdlAudioOutput::~SdlAudioOutput() {
    // Closed first, because the callback uses the mixer until the device is gone.
    if (m_Device != 0) {
        SDL_CloseAudioDevice(m_Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_Sink.reset();
}

bool SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = d_SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // The final 0 allows no format changes, so SDL converts and the callback can count on stereo
    // floats.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (m_Device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    // A frame is two floats, so 8192 bytes are 1024 frames.
    const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
    output->m_Mixer.Mix(reinterpret_cast<float*>(stream), frames, 2);
}

}  // namespace zp
