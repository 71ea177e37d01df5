// A camera pose of the venue's scene data: a name, a position in feet, Euler angles in degrees and
// a vertical field of view. The match camera keeps its plan-view pose in one. Plain data.
#pragma once

#include "platform/math/Vector3.h"

#include <string>

namespace zp {

struct CameraInfo {
    std::string m_Name;
    Vector3 m_Position;
    Vector3 m_Rotation;
    float m_FOV = 60.0f;
};

}  // namespace zp
