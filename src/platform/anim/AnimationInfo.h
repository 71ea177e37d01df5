// The record of one camera animation: the alias it may be played by, its clip's name and the
// field of view the animation camera takes while it plays. Scene data carries an array of them
// for the camera animation controller. Plain data, copied freely.
#pragma once

#include <string>

namespace zp {

struct AnimationInfo {
    std::string m_Alias;
    std::string m_ClipName;
    float m_FOV = 60.0f;
};

}  // namespace zp
