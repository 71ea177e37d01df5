// Quaternion construction, interpolation and conversion to Euler angles.
#include "platform/math/Quaternion.h"

#include <cmath>

namespace zp {

namespace {

// Dot products closer to 1 than this are treated as the same orientation.
constexpr float d_SameRotationDot = 1.0f - 0.000001f;

// std::fmod keeps the sign of its first argument, so a negative angle leaves a negative remainder
// and needs one more turn: -90 becomes 270, while 725 becomes 5.
double WrapDegrees(double deg) {
    double v = std::fmod(deg, 360.0);
    if (v < 0.0) {
        v += 360.0;
    }
    return v;
}

float WrapDegreesToFloat(double deg) {
    float v = static_cast<float>(WrapDegrees(deg));
    // A value just below 360 can round up to 360 as a float.
    return v >= 360.0f ? 0.0f : v;
}

}  // namespace

// A unit quaternion holds the sine and cosine of half the angle, hence the factor 0.5. For
// Euler(0, 90, 0), sy and cy are both 0.7071 and the result is (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx);
    float cx = std::cos(hx);
    float sy = std::sin(hy);
    float cy = std::cos(hy);
    float sz = std::sin(hz);
    float cz = std::cos(hz);
    // Ry * Rx * Rz written out.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    // Normalized returns exact zero for an axis of length 1e-5 or less, so this exact comparison
    // catches every axis too short to give a direction.
    if (n == Vector3::Zero()) {
        return Identity();
    }
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// For a rotation matrix 1 + trace is 4w², so s in the first branch is 4w and the off-diagonal
// differences divided by it give x, y and z. The other branches do the same with x, y or z as the
// divisor. Half a turn about y has the diagonal (-1, 1, -1): the trace is -1, the m11 branch gets
// s = 4, and the result is (0, 1, 0, 0).
Quaternion Quaternion::FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    float m00 = right.x, m10 = right.y, m20 = right.z;
    float m01 = up.x, m11 = up.y, m21 = up.z;
    float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidates to stay accurate near 180 degrees.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) {
        return Identity();
    }
    // up need be neither unit length nor at right angles to forward: the cross product keeps only
    // its sideways direction, and the true up is rebuilt below from f and r.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // With up parallel to f, or zero, no right axis exists and FromBasis would get a degenerate
    // matrix.
    if (r == Vector3::Zero()) {
        return FromToRotation(Vector3::Forward(), f);
    }
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) {
        return Identity();
    }
    float d = Vector3::Dot(a, b);
    if (d >= d_SameRotationDot) {
        return Identity();
    }
    // This case has to come before the general formula, whose divisor s shrinks to zero as d nears
    // -1.
    if (d <= -d_SameRotationDot) {
        // Opposite directions: half a turn about any axis at right angles to a.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // When a lies along x the first cross product vanishes; the y axis is then far from
        // parallel. An axis that passes this test is at least 1e-3 long, well above the length
        // AngleAxis treats as zero.
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // s is twice the cosine of half the angle, and c has the sine of the full angle as its length,
    // so c / s has the sine of the half angle. From +x to +y: d = 0, c = (0, 0, 1), s = 1.4142,
    // giving (0, 0, 0.7071, 0.7071).
    float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as one orientation; the cap at 1 keeps rounding from
    // pushing acos out of its domain. The cutoff below reports turns under about 0.16 degrees as
    // 0.
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    if (dot > d_SameRotationDot) {
        return 0.0f;
    }
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion end = b;
    // q and -q are the same rotation, so negating b when the dot product is negative selects the
    // shorter arc.
    if (dot < 0.0f) {
        dot = -dot;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa;
    float wb;
    // This branch also keeps sinTheta away from zero, and acos away from a dot product rounded
    // above 1.
    if (dot > 0.9995f) {
        // Nearly parallel: the sine weights lose precision, a normalised lerp is as good.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(dot);
        float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize(
        {a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // The sign on b's weight does the same flip as in SlerpUnclamped. The turning speed is not
    // constant over t, unlike a slerp.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// The step becomes a fraction of the whole angle: 30 degrees out of 90 gives t = 1/3. Only the
// upper end is limited, so a negative maxDegreesDelta turns away from to. A zero angle returns
// first, which keeps it out of the division.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) {
        return Identity();
    }
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Vector3 Quaternion::EulerAngles() const {
    // Read the angles off the rotation matrix of Ry * Rx * Rz, in double so the round trip holds
    // to float precision: m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z.
    double qx = x, qy = y, qz = z, qw = w;
    // Normalised here in double, since Normalize would round the components to float first.
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n == 0.0) {
        return Vector3::Zero();
    }
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    double m12 = 2.0 * (qy * qz - qx * qw);
    double m02 = 2.0 * (qx * qz + qy * qw);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double m10 = 2.0 * (qx * qy + qz * qw);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m20 = 2.0 * (qx * qz - qy * qw);
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    double sinX = -m12;
    double ex;
    double ey;
    double ez;
    if (sinX >= 0.999999) {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        ex = 90.0;
        // With x at 90 the matrix depends only on y - z, and m02 and m22 are too close to zero to
        // give an angle. Euler(90, 50, 20) therefore reads back as (90, 30, 0).
        ey = std::atan2(-m20, m00) * kRad2Deg;
        ez = 0.0;
    } else if (sinX <= -0.999999) {
        ex = -90.0;
        // With x at -90 it is the sum y + z that remains: Euler(-90, 50, 20) reads back as (270,
        // 70, 0).
        ey = std::atan2(-m20, m00) * kRad2Deg;
        ez = 0.0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(m02, m22) * kRad2Deg;
        ez = std::atan2(m10, m11) * kRad2Deg;
    }
    return {WrapDegreesToFloat(ex), WrapDegreesToFloat(ey), WrapDegreesToFloat(ez)};
}

// The angle is not reduced to the shorter turn: w = -0.5 gives 240 degrees. s is the sine of the
// half angle, which is also the length of (x, y, z), so dividing by it gives a unit axis. It
// vanishes at w = -1 as well as at 1, so a full turn also reports +x.
void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - cw * cw);
    if (s < 1e-6f) {
        axis = Vector3::Right();
        return;
    }
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

}  // namespace zp
