/*
 * Works out playback from the game clock alone: Play notes the start time, and the queries compare
 * the clock with it.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/time/Time.h"

namespace zp {

void VideoPlayer::Play() {
    m_Playing = m_Clip != nullptr && m_Clip->m_LengthInSeconds > 0.0;
    m_StartTime = Time::GetTimeAsDouble();
}

bool VideoPlayer::IsPlaying() const {
    return m_Playing && Time::GetTimeAsDouble() < m_StartTime + m_Clip->m_LengthInSeconds;
}

double VideoPlayer::GetTime() const {
    return IsPlaying() ? Time::GetTimeAsDouble() - m_StartTime : 0.0;
}

}  // namespace zp
