// Umbrella header of the platform maths module: every engine-level maths type in one include.
// y up, x right, z forward (left-handed); Euler angles in degrees applied z, then x, then y.
#pragma once

// clang-format off
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
// clang-format on
