// The audio player on the platform's audio sources: a fixed set of sources on one scene object
// (a playing sound is never cut off; handles count up from 1 and are never reused) and a
// reference-counted table of the clips loaded by asset name. Owned by MusicAnd2DSFX; the sources
// are owned by its scene object.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Handle.h"
#include "ui/audio/IAudioPlayer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class AudioSource;
class SceneObject;

class AudioPlayerPlatform : public IAudioPlayer {
public:
    AudioPlayerPlatform(SceneObject& sourcesObject, int numSoundSources);

    // At quit: every source stops and lets go of its clip, and the clip table is emptied.
    void Close() override;
    int PrepareToLoad(const std::string& extension, const std::vector<std::string>& clipNames) override;
    void Release(const std::vector<AudioClipInfo>& audioClips) override;
    bool LoadNextFile() override { return true; }
    void FinishedLoading() override {}
    int Play(const std::string& name, float volume, bool loop, float pitchFrac) override;
    void Stop(int soundSourceHandle) override;
    void SetVolume(int soundSourceHandle, float volume) override;
    bool IsPlaying(int soundSourceHandle) const override;

    int GetNumSoundSources() const { return static_cast<int>(m_AudioSources.size()); }
    // The reference count of a loaded clip name, 0 when not loaded.
    int GetClipRefCount(const std::string& name) const;

private:
    struct AudioClipWithRefCnt {
        std::shared_ptr<AudioClip> m_AudioClip;  // none when the bank has no clip of that name
        int m_RefCnt = 1;
    };

    AudioSource* FindSource(int soundSourceHandle) const;
    void DecreaseRefCnt(const std::string& name);

    std::vector<int> m_AudioSourceToHandleLookupTable;
    int m_HandleNext = 0;
    std::vector<Handle<AudioSource>> m_AudioSources;  // a destroyed source plays nothing
    std::map<std::string, AudioClipWithRefCnt> m_AudioNameToAudioClipTable;
};

}  // namespace zp
