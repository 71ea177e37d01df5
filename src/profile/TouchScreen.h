// Touches, mouse and virtual mouse as pointer records, clicks on colliders, touch areas and
// gestures (Engine::ms_TouchScreen, made by the root object with the screen size in pixels and
// ticked once per frame after the virtual mouse).
// Built so far: its size and the per-frame step. The platform has no pointer input yet, so
// there are no touches and no clicks; the touch-screen issue completes the pointer slots, the
// click queue and the gestures.
#pragma once

namespace zp {

class TouchScreen {
public:
    TouchScreen(float screenWidthInPixels, float screenHeightInPixels)
        : m_ScreenWidth(screenWidthInPixels), m_ScreenHeight(screenHeightInPixels) {}

    // The frame time is not used.
    void Tick(float timeDeltaInSeconds) { (void)timeDeltaInSeconds; }
    float GetScreenWidth() const { return m_ScreenWidth; }
    float GetScreenHeight() const { return m_ScreenHeight; }
    int GetNumClicksPending() const { return 0; }

private:
    float m_ScreenWidth;
    float m_ScreenHeight;
};

}  // namespace zp
