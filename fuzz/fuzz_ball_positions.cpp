// The championship's ball-position text (stored in the save point, which the player can edit) on
// arbitrary texts: it reads as at most the mask's number of named balls at finite positions, or as
// nothing, and what it reads writes back to a text that reads as the same balls.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "profile/store/ChampionshipSaveDataForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using Form = zp::ChampionshipSaveDataForm;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto balls = Form::ParseBallPositions(text);
    if (!balls) {
        return 0;
    }
    if (balls->size() > Form::d_MaxBalls) {
        std::abort();
    }
    for (const Form::BallPosition& ball : *balls) {
        if (ball.m_Name.empty() || ball.m_Name.find(Form::d_BallFieldSeparator) != std::string::npos ||
            !std::isfinite(ball.m_X) || !std::isfinite(ball.m_Z)) {
            std::abort();
        }
    }
    const auto again = Form::FormatBallPositions(*balls);
    if (!again || Form::ParseBallPositions(*again) != balls) {
        std::abort();
    }
    return 0;
}
