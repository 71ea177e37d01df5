// The record of one camera animation: the name it is played by and its clip. Scene data carries
// an array of them for the camera animation controller. Plain data, copied freely.
#pragma once

#include <string>

namespace zp {

struct AnimationInfo {
    std::string m_Name;
    std::string m_ClipName;
};

}  // namespace zp
