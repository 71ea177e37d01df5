// The object that holds the balls of one ball set ("OneBall" ... "FifteenBall", "CueBall").
// A component on the ball set's root object, made by the venue loader; owned by that object.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace zp {

class Ball;

class BallSetContainer : public CloneableComponent<BallSetContainer> {
public:
    BallSetContainer() = default;
    BallSetContainer(const BallSetContainer& other) = default;

    // Every ball of the set shows the reflection map.
    void SetCubeMap(const std::string& cubemapName);
    // The balls still alive, in set order.
    std::vector<Ball*> GetBalls() const;

    std::vector<Handle<Ball>> m_Balls;

protected:
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace zp
