/*
 * Counts extra lives and rewrites the counter's text on each change made through its methods.
 */
#include "presentation/hud/HudLives.h"

#include <string>

namespace zp {

void HudLives::InitOnLevelLoad(int numExtraLivesPerFrame, int numExtraLivesCurrent) {
    m_NumExtraLivesPerFrame = numExtraLivesPerFrame;
    m_NumExtraLivesCurrent = numExtraLivesCurrent;
    m_Display.SetText(0, std::to_string(m_NumExtraLivesCurrent));
}

void HudLives::Reset() {
    m_NumExtraLivesCurrent = m_NumExtraLivesPerFrame;
    m_Display.SetText(0, std::to_string(m_NumExtraLivesCurrent));
}

int HudLives::ReduceLives() {
    // The -1 keeps "none was left" apart from 0, which means the last life was just used.
    if (m_NumExtraLivesCurrent <= 0) {
        return -1;
    }
    --m_NumExtraLivesCurrent;
    m_Display.SetText(0, std::to_string(m_NumExtraLivesCurrent));
    m_Display.Trigger("LifeUsed");
    return m_NumExtraLivesCurrent;
}

}  // namespace zp
