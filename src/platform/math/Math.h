// Umbrella header of the platform maths module: every engine-level maths type in one include.
// y up, x right, z forward (left-handed); Euler angles in degrees applied z, then x, then y.
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
