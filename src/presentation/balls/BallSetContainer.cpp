/*
 * Keeps handles to a set's balls and passes calls on to those still alive.
 */
#include "presentation/balls/BallSetContainer.h"

#include "presentation/balls/Ball.h"

namespace zp {

void BallSetContainer::SetCubeMap(const std::string& cubemapName) {
    for (Ball* ball : GetBalls()) {
        ball->SetCubemap(cubemapName);
    }
}

std::vector<Ball*> BallSetContainer::GetBalls() const {
    std::vector<Ball*> balls;
    for (const Handle<Ball>& ball : m_Balls) {
        if (Ball* alive = ball.Get()) {
            balls.push_back(alive);
        }
    }
    return balls;
}

// A copied container starts with handles to the source's balls; mapping them points it at the
// cloned balls instead.
void BallSetContainer::RemapReferences(const CloneMap& map) {
    for (Handle<Ball>& ball : m_Balls) {
        ball = map.Map(ball);
    }
}

}  // namespace zp
