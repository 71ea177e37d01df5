/*
 * Ties the registration of a clip list to the life of a component: Awake registers the list and
 * remembers the service, and Release hands the clips back to that same service.
 */
#include "ui/audio/AudioClipsToLoad.h"

#include "app/root/Engine.h"
#include "ui/audio/MusicAnd2DSFX.h"

namespace zp {

void AudioClipsToLoad::Awake() {
    // Nothing to do per frame.
    SetEnabled(false);
    if (!m_AudioClips.empty() && Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->LoadSFXAudioClips(m_AudioClips);
        m_LoadedInto = Engine::ms_MusicAnd2DSFX;
    }
}

void AudioClipsToLoad::Release() {
    if (MusicAnd2DSFX* sfx = m_LoadedInto.Get()) {
        sfx->Release(m_AudioClips);
    }
    // With the handle empty, OnDestroy after an explicit Release does not lower the reference
    // counts a second time.
    m_LoadedInto.Reset();
}

void AudioClipsToLoad::OnDestroy() {
    Release();
}

}  // namespace zp
