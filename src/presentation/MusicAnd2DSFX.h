// Music and sound effects (Engine::ms_MusicAnd2DSFX, on the engine template's object
// "MusicAnd2DSFX"). Built so far: the once-only initialisation (empty play-name and effect-channel
// tables, three free music channels, the listener offset (0, 0, 10)) and the registration of
// effects by play name. The in-game presentation issue completes loading clips and playing them;
// until then nothing sounds.
#pragma once

#include "platform/audio/AudioClipInfo.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace zp {

class MusicAnd2DSFX : public CloneableComponent<MusicAnd2DSFX> {
public:
    static constexpr int d_NumMusicChannels = 3;

    MusicAnd2DSFX() = default;
    MusicAnd2DSFX(const MusicAnd2DSFX& other) : CloneableComponent<MusicAnd2DSFX>(other) {}

    void OnceOnlyIntialisation();
    bool IsInitialised() const { return m_Initialised; }
    bool IsMusicChannelFree(int channel) const;
    const Vector3& GetListenerOffset() const { return m_ListenerOffset; }

    // Registers each clip under its play name (a later clip of the same name replaces it). The
    // clips themselves are not loaded yet: there is no audio output.
    void LoadSFXAudioClips(const std::vector<AudioClipInfo>& audioClipInfos);
    bool IsSFXRegistered(const std::string& playName) const;

    float m_SFXMasterVolume = 1.0f;

private:
    bool m_Initialised = false;
    std::map<std::string, int> m_PlayNames;
    std::vector<AudioClipInfo> m_SFXClips;  // indexed by m_PlayNames
    std::vector<int> m_SFXChannels;
    std::array<bool, d_NumMusicChannels> m_MusicChannelInUse{};
    Vector3 m_ListenerOffset;
};

}  // namespace zp
