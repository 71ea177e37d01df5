// The pool balls' looks made by code: each number's colour (1 to 8 solids, 9 to 15 the same
// colours as stripes, 0 the cue ball), and its texture for the sphere mesh: the colour (a band
// about the equator for a stripe), with the number in a white spot on two opposite sides, drawn
// from the font's glyphs. Stateless.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/Texture2D.h"

#include <memory>

namespace zp {

class Font;

class BallTextures {
public:
    static constexpr int d_Width = 256;
    static constexpr int d_Height = 128;
    // The stripe's band in v (latitudes about the equator).
    static constexpr float d_StripeVMin = 0.3f;
    static constexpr float d_StripeVMax = 0.7f;
    static constexpr Color d_White{0.95f, 0.94f, 0.9f, 1.0f};

    // The ball's own colour: white for the cue ball (0), black for the 8.
    static Color BallColour(int ballNumber);
    static bool IsStripe(int ballNumber) { return ballNumber >= 9 && ballNumber <= 15; }
    // "Ball_" + the number.
    static std::shared_ptr<Texture2D> Make(int ballNumber, const Font& font);
};

}  // namespace zp
