// The one ear of the game: where its sounds are heard. Every sound is two-dimensional, so the
// listener carries no settings; it marks the object the audio player's sources live on and the
// audio output counts listeners so that a second one shows. Owned by its scene object.
#pragma once

#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"

namespace zp {

class AudioListener : public CloneableComponent<AudioListener>, public BuiltInComponent {
public:
    AudioListener();
    AudioListener(const AudioListener& other);
    ~AudioListener() override;

    // How many listeners exist now; the game makes exactly one.
    static int GetListenerCount() { return ms_ListenerCount; }

private:
    static inline int ms_ListenerCount = 0;
};

}  // namespace zp
