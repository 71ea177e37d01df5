/*
 * Plays named clips on a fixed pool of sources and hands out integer handles for them.
 * PrepareToLoad must have entered a name in the clip table before Play can find it; Play then
 * takes the first idle source and writes a new handle into the lookup table at that source's
 * index. Stop, SetVolume and IsPlaying go back from handle to source through FindSource. Reference
 * counts let several clip sets share a clip.
 */
#include "ui/audio/AudioPlayerPlatform.h"

#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace zp {

AudioPlayerPlatform::AudioPlayerPlatform(SceneObject& sourcesObject, int numSoundSources) {
    if (sourcesObject.GetComponent<AudioListener>() == nullptr) {
        sourcesObject.AddComponent<AudioListener>();
    }
    for (int i = 0; i < numSoundSources; ++i) {
        AudioSource& source = sourcesObject.AddComponent<AudioSource>();
        source.SetLoop(false);
        m_AudioSources.emplace_back(&source);
        // The two vectors run in parallel, one entry per source; -1 marks a source that has not
        // been given a handle yet.
        m_AudioSourceToHandleLookupTable.push_back(-1);
    }
}

int AudioPlayerPlatform::PrepareToLoad(const std::string& extension,
                                       const std::vector<std::string>& clipNames) {
    (void)extension;  // clips come from the bank, whatever their file type
    for (const std::string& name : clipNames) {
        const auto found = m_AudioNameToAudioClipTable.find(name);
        if (found != m_AudioNameToAudioClipTable.end()) {
            // Each listing counts, even a name repeated within one call, because Release lowers
            // the count once per listing too.
            ++found->second.m_RefCnt;
            continue;
        }
        std::shared_ptr<AudioClip> clip = AudioClipBank::Find(name);
        if (!clip) {
            Log::Warning("AudioPlayerPlatform: no sound clip \"" + name + "\"; it plays nothing");
        }
        // A name without a clip is entered as well, with a null pointer: Play then returns -1 for
        // it, and a later Release still finds a count to lower.
        m_AudioNameToAudioClipTable.emplace(name, AudioClipWithRefCnt{std::move(clip), 1});
    }
    return 0;
}

void AudioPlayerPlatform::DecreaseRefCnt(const std::string& name) {
    const auto found = m_AudioNameToAudioClipTable.find(name);
    if (found != m_AudioNameToAudioClipTable.end() && --found->second.m_RefCnt <= 0) {
        m_AudioNameToAudioClipTable.erase(found);
    }
}

void AudioPlayerPlatform::Close() {
    for (const Handle<AudioSource>& handle : m_AudioSources) {
        if (AudioSource* source = handle.Get()) {
            source->Stop();
            source->SetClip(nullptr);
        }
    }
    // Handles given out before the close must not reach a source any more.
    std::fill(m_AudioSourceToHandleLookupTable.begin(), m_AudioSourceToHandleLookupTable.end(), -1);
    m_AudioNameToAudioClipTable.clear();
}

void AudioPlayerPlatform::Release(const std::vector<AudioClipInfo>& audioClips) {
    // Releasing a set stops every sound, music included: a source may be playing one of its clips.
    for (const Handle<AudioSource>& handle : m_AudioSources) {
        if (AudioSource* source = handle.Get()) {
            source->Stop();
            source->SetClip(nullptr);
        }
    }
    // The sources have let go of their clips by now, so an entry erased here is not in use by one
    // of them. Main and alternative names are lowered alike, matching how MusicAnd2DSFX lists them
    // for loading.
    for (const AudioClipInfo& info : audioClips) {
        DecreaseRefCnt(info.m_ClipName);
        for (const std::string& alternative : info.m_AlternativeClipNames) {
            DecreaseRefCnt(alternative);
        }
    }
}

int AudioPlayerPlatform::Play(const std::string& name, float volume, bool loop, float pitchFrac) {
    const auto found = m_AudioNameToAudioClipTable.find(name);
    if (found == m_AudioNameToAudioClipTable.end() || !found->second.m_AudioClip) {
        return -1;
    }
    for (std::size_t i = 0; i < m_AudioSources.size(); ++i) {
        AudioSource* sourcePointer = m_AudioSources[i].Get();
        if (sourcePointer == nullptr || sourcePointer->IsPlaying()) {
            continue;
        }
        AudioSource& source = *sourcePointer;
        m_HandleNext += 1;
        // Writing the new handle retires the source's earlier one: if source 0 held 3 and now gets
        // 7, FindSource(3) gives nullptr, so a late Stop(3) cannot cut off the new sound.
        m_AudioSourceToHandleLookupTable[i] = m_HandleNext;
        source.SetClip(found->second.m_AudioClip);
        // A negative volume leaves the source at whatever volume it had before.
        if (volume >= 0.0f) {
            source.SetVolume(std::min(volume, 1.0f));
        }
        source.SetPitch(pitchFrac);
        source.SetLoop(loop);
        source.Play();
        return m_HandleNext;
    }
    return -1;
}

AudioSource* AudioPlayerPlatform::FindSource(int soundSourceHandle) const {
    for (std::size_t i = 0; i < m_AudioSourceToHandleLookupTable.size(); ++i) {
        // Without the test for a positive handle, -1 from a failed Play would match a source that
        // has not been used yet.
        if (m_AudioSourceToHandleLookupTable[i] == soundSourceHandle && soundSourceHandle > 0) {
            return m_AudioSources[i].Get();
        }
    }
    return nullptr;
}

void AudioPlayerPlatform::Stop(int soundSourceHandle) {
    if (AudioSource* source = FindSource(soundSourceHandle)) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

void AudioPlayerPlatform::SetVolume(int soundSourceHandle, float volume) {
    if (AudioSource* source = FindSource(soundSourceHandle)) {
        source->SetVolume(volume);
    }
}

bool AudioPlayerPlatform::IsPlaying(int soundSourceHandle) const {
    const AudioSource* source = FindSource(soundSourceHandle);
    return source != nullptr && source->IsPlaying();
}

int AudioPlayerPlatform::GetClipRefCount(const std::string& name) const {
    const auto found = m_AudioNameToAudioClipTable.find(name);
    return found == m_AudioNameToAudioClipTable.end() ? 0 : found->second.m_RefCnt;
}

}  // namespace zp
