/*
 * Keeps one process-wide map from clip name to shared clip, created on first use.
 */
#include "platform/audio/AudioClipBank.h"

namespace zp {

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& AudioClipBank::Clips() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

// A null clip is ignored; a name registered again replaces the earlier clip, which lives on while
// others still share it.
void AudioClipBank::Register(std::shared_ptr<AudioClip> clip) {
    if (clip) {
        std::string name = clip->GetName();
        Clips()[std::move(name)] = std::move(clip);
    }
}

std::shared_ptr<AudioClip> AudioClipBank::Find(std::string_view name) {
    // The map's transparent comparison lets the view be looked up without building a string.
    const auto found = Clips().find(name);
    return found == Clips().end() ? nullptr : found->second;
}

void AudioClipBank::Clear() {
    Clips().clear();
}

}  // namespace zp
