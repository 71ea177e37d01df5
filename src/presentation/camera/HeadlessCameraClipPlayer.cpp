/*
 * Times clips by counting their lengths down in Step; Play restarts the count and records the
 * name.
 */
#include "presentation/camera/HeadlessCameraClipPlayer.h"

namespace zp {

void HeadlessCameraClipPlayer::AddClip(const std::string& clipName) {
    // A length already set by SetClipLength is kept, so registering the clip again does not reset
    // it.
    m_ClipLengths.try_emplace(clipName, d_DefaultClipLengthInSeconds);
}

void HeadlessCameraClipPlayer::SetClipLength(const std::string& clipName, float lengthInSeconds) {
    m_ClipLengths[clipName] = lengthInSeconds;
}

bool HeadlessCameraClipPlayer::Play(const std::string& clipName) {
    const auto found = m_ClipLengths.find(clipName);
    if (found == m_ClipLengths.end()) {
        return false;
    }
    m_ClipPlaying = clipName;
    m_ClipsPlayed.push_back(clipName);
    m_TimeLeftInSeconds = found->second;
    m_Playing = true;
    return true;
}

void HeadlessCameraClipPlayer::Step(float deltaTimeInSeconds) {
    if (!m_Playing) {
        return;
    }
    m_TimeLeftInSeconds -= deltaTimeInSeconds;
    // A 3 second clip stepped by 0.5 ends on the sixth step, when exactly 0 is left.
    if (!(m_TimeLeftInSeconds > 0.0f)) {
        m_Playing = false;
    }
}

}  // namespace zp
