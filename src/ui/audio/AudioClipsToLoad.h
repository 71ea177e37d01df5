// A clip set that comes and goes with its scene: at creation it registers its clips with the music
// and sound effects service (when it lists any), and releases them again with Release or when it
// is destroyed with its scene. Placed in a venue or a scene file beside what plays those sounds;
// owned by its object.
#pragma once

#include "platform/audio/AudioClipInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace zp {

class MusicAnd2DSFX;

class AudioClipsToLoad : public CloneableComponent<AudioClipsToLoad> {
public:
    AudioClipsToLoad() = default;
    // A copy lists the same clips; it registers them itself when it is created.
    AudioClipsToLoad(const AudioClipsToLoad& other)
        : CloneableComponent<AudioClipsToLoad>(other), m_AudioClips(other.m_AudioClips) {}

    // Editor data.
    std::vector<AudioClipInfo> m_AudioClips;

    void Release();
    bool IsLoaded() const { return m_LoadedInto.IsAlive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The service the clips went to, while they are registered there.
    Handle<MusicAnd2DSFX> m_LoadedInto;
};

}  // namespace zp
