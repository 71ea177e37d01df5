/*
 * Appends incoming events to a list that callers read whole or filtered, and holds the sink slot
 * while it lives.
 */
#include "platform/audio/RecordingAudioSink.h"

namespace zp {

RecordingAudioSink::RecordingAudioSink() : m_Previous(AudioOutput::GetSink()) {
    AudioOutput::SetSink(this);
}

RecordingAudioSink::~RecordingAudioSink() {
    // Leaves the slot alone if another sink has since taken it.
    if (AudioOutput::GetSink() == this) {
        AudioOutput::SetSink(m_Previous);
    }
}

// An empty name matches every clip; the result is a copy, unaffected by Clear.
std::vector<AudioOutputEvent> RecordingAudioSink::GetPlays(std::string_view clipName) const {
    std::vector<AudioOutputEvent> plays;
    for (const AudioOutputEvent& outputEvent : m_Events) {
        if (outputEvent.m_Kind == AudioOutputEvent::EKind::ePlay &&
            (clipName.empty() || outputEvent.m_ClipName == clipName)) {
            plays.push_back(outputEvent);
        }
    }
    return plays;
}

}  // namespace zp
