/*
 * Counts live listeners, up in both constructors and down in the destructor.
 */
#include "platform/audio/AudioListener.h"

namespace zp {

AudioListener::AudioListener() {
    ++ms_ListenerCount;
}

// An implicit copy constructor would skip the increment, and the copy's destructor would then
// leave the count too low.
AudioListener::AudioListener(const AudioListener& other) : CloneableComponent<AudioListener>(other) {
    ++ms_ListenerCount;
}

AudioListener::~AudioListener() {
    --ms_ListenerCount;
}

}  // namespace zp
