// The audio player below the music and effects service: loads clip sets by asset name, plays
// them on a fixed set of sources by handle, stops them and sets their volume. Owned by
// MusicAnd2DSFX; AudioPlayerPlatform is the one implementation.
#pragma once

#include "platform/audio/AudioClipInfo.h"

#include <string>
#include <vector>

namespace zp {

class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;

    virtual void Close() = 0;
    virtual int PrepareToLoad(const std::string& extension, const std::vector<std::string>& clipNames) = 0;
    virtual void Release(const std::vector<AudioClipInfo>& audioClips) = 0;
    // True when loading has finished.
    virtual bool LoadNextFile() = 0;
    virtual void FinishedLoading() = 0;
    // A handle, -1 when nothing plays (unknown clip, no free source).
    virtual int Play(const std::string& name, float volume, bool loop, float pitchFrac) = 0;
    virtual void Stop(int soundSourceHandle) = 0;
    virtual void SetVolume(int soundSourceHandle, float volume) = 0;
    virtual bool IsPlaying(int soundSourceHandle) const = 0;
};

}  // namespace zp
