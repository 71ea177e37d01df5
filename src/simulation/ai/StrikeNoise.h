// The computer's strike noise: the chosen shot's power and cue-tip position as struck, spread by
// the seat's abilities and kind (a virtual network client or network bot strikes less exactly),
// within the strike's limits. Stateless: the match controller draws the random values and strikes.
#pragma once

namespace zp {

class StrikeNoise {
public:
    struct Input {
        float m_Power = 0.0f;
        float m_TipX = 0.5f;
        float m_TipY = 0.5f;
        float m_PottingFrac = 1.0f;
        float m_PositionalFrac = 1.0f;
        bool m_NetworkSeat = false;
        bool m_Break = false;
        bool m_Lagging = false;
    };

    // r1 and r2 are draws in [-1, 1], g in [0, 1]. A lag keeps power and tip; a break keeps the
    // power. Tips end within [0.05, 0.95], the power within [0.15, 1].
    static void Apply(const Input& in, float r1, float r2, float g, float& power, float& tipX, float& tipY);
};

}  // namespace zp
