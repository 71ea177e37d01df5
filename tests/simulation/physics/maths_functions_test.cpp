// Orientation helpers: matrix and quaternion round trips, the three-angle roll and its sine and
// cosine, point rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "simulation/physics/MathsFunctions.h"
#include "simulation/physics/Vector3Extensions.h"

namespace zp {
namespace {

void ExpectRotationNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "element " << r << "," << c;
        }
    }
}

TEST(MathsFunctionsTest, MatrixToQuaternionToMatrixRoundTrips) {
    const Vector3 angleSets[] = {
        {0.0f, 0.0f, 0.0f},  {0.3f, 0.0f, 0.0f},  {0.0f, -1.2f, 0.0f}, {0.0f, 0.0f, 2.9f},
        {0.4f, 1.1f, -0.7f}, {3.0f, -2.5f, 1.9f}, {-1.5f, 0.2f, 3.1f},
    };
    for (const Vector3& angles : angleSets) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        Matrix4x4 original = Matrix4x4::Identity();
        MathsFunctions::RotateZYX2(original, angles);
        const Quaternion q = MathsFunctions::QuaternionFromMatrix(original);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        Matrix4x4 rebuilt = Matrix4x4::Zero();
        rebuilt(3, 3) = 7.0f;
        MathsFunctions::SetMatrixRotationFromQuaternion(q, rebuilt);
        // Each component is the square root of a sum that is near zero for small components, so
        // rounding there shows up as about 1e-4 in the rebuilt matrix.
        ExpectRotationNear(rebuilt, original, 5e-4f);
        // Only the 3 x 3 part is written.
        EXPECT_EQ(rebuilt(3, 3), 7.0f);
        EXPECT_EQ(rebuilt(0, 3), 0.0f);
        // And the quaternion agrees with the maths module's own conversion up to sign.
        const Quaternion reference = original.Rotation();
        EXPECT_NEAR(std::fabs(Quaternion::Dot(q, reference)), 1.0f, 1e-5f);
    }
}

TEST(MathsFunctionsTest, QuaternionFromMatrixGivesTheBitsOfItsFormula) {
    // Each component: the square root of its sum of diagonal elements (0 for a sum that is not
    // positive), halved, with the sign of its off-diagonal difference; computed here one at a time.
    auto reference = [](const Matrix4x4& m) {
        auto root = [](float v) { return v > 0.0f ? std::sqrt(v) : 0.0f; };
        Quaternion q;
        q.w = root(1.0f + m(0, 0) + m(1, 1) + m(2, 2)) / 2.0f;
        q.x = root(1.0f + m(0, 0) - m(1, 1) - m(2, 2)) / 2.0f;
        q.y = root(1.0f - m(0, 0) + m(1, 1) - m(2, 2)) / 2.0f;
        q.z = root(1.0f - m(0, 0) - m(1, 1) + m(2, 2)) / 2.0f;
        q.x = q.x * (m(2, 1) - m(1, 2)) < 0.0f ? -q.x : q.x;
        q.y = q.y * (m(0, 2) - m(2, 0)) < 0.0f ? -q.y : q.y;
        q.z = q.z * (m(1, 0) - m(0, 1)) < 0.0f ? -q.z : q.z;
        return q;
    };
    std::uint32_t state = 12345u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        Matrix4x4 m = Matrix4x4::Identity();
        MathsFunctions::RotateZYX2Portable(
            m, Vector3(6.0f * next() - 3.0f, 6.0f * next() - 3.0f, 6.0f * next() - 3.0f));
        if (i % 50 == 0) {
            // Degenerate and broken matrices too: a sum of exactly zero, a negative one, a NaN.
            m.m[static_cast<std::size_t>(i / 50 % 11)] = (i / 50) % 3 == 0 ? nan : 2.0f * next() - 1.0f;
        }
        const Quaternion got = MathsFunctions::QuaternionFromMatrix(m);
        const Quaternion want = reference(m);
        if (std::memcmp(&got, &want, sizeof(got)) != 0 && ++mismatches <= 5) {
            ADD_FAILURE() << "matrix " << i;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(MathsFunctionsTest, QuaternionOfAnyLengthGivesARotation) {
    Matrix4x4 m = Matrix4x4::Zero();
    MathsFunctions::SetMatrixRotationFromQuaternion(Quaternion(0.0f, 0.0f, 0.0f, 2.0f), m);
    ExpectRotationNear(m, Matrix4x4::Identity(), 0.0f);
}

TEST(MathsFunctionsTest, RotateZYX2) {
    Matrix4x4 m = Matrix4x4::Identity();
    m(3, 0) = 5.0f;
    m(0, 3) = 6.0f;
    const Matrix4x4 before = m;
    MathsFunctions::RotateZYX2(m, Vector3::Zero());
    EXPECT_EQ(m, before);

    // A quarter turn about z takes the x column onto y; the fourth row and column stay.
    const float quarter = 1.5707964f;
    MathsFunctions::RotateZYX2(m, Vector3(0.0f, 0.0f, quarter));
    EXPECT_NEAR(m(0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(m(1, 0), -1.0f, 1e-6f);
    EXPECT_NEAR(m(0, 1), 1.0f, 1e-6f);
    EXPECT_EQ(m(2, 2), 1.0f);
    EXPECT_EQ(m(3, 0), 5.0f);
    EXPECT_EQ(m(0, 3), 6.0f);
}

// SinCos must give exactly the bits of Sin and Cos: across its fast range (both signs, every binade,
// the ends and values just beyond them) and outside it.
TEST(MathsFunctionsTest, SinCosGivesTheBitsOfSinAndCos) {
    std::vector<float> angles = {0.0f,     -0.0f,    1.0f,        -1.0f,      std::nextafter(1.0f, 2.0f),
                                 0x1p-30f, 0x1p-31f, 1e-38f,      1.5707964f, 3.1415927f,
                                 -2.5f,    100.0f,   -12345.678f, 0.7853982f, 0.2f};
    std::uint32_t state = 12345u;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        // A random exponent from 2^-32 to 2^1 and a random mantissa, either sign.
        const std::uint32_t exponent = 127u - 32u + (state >> 27) % 34u;
        state = state * 1664525u + 1013904223u;
        const std::uint32_t bits = (state & 0x80000000u) | (exponent << 23) | (state & 0x7fffffu);
        float angle = 0.0f;
        std::memcpy(&angle, &bits, sizeof(angle));
        angles.push_back(angle);
    }
    int mismatches = 0;
    for (const float angle : angles) {
        float sine = 0.0f;
        float cosine = 0.0f;
        MathsFunctions::SinCos(angle, sine, cosine);
        const float expectedSine = MathsFunctions::Sin(angle);
        const float expectedCosine = MathsFunctions::Cos(angle);
        if (std::memcmp(&sine, &expectedSine, sizeof(float)) != 0 ||
            std::memcmp(&cosine, &expectedCosine, sizeof(float)) != 0) {
            if (++mismatches <= 5) {
                ADD_FAILURE() << "angle " << std::hexfloat << angle;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The roll takes the same bits whichever instruction set evaluates it: random orientations and
// angles of every size a frame can have, zeros of both signs and angles outside the series' range.
TEST(MathsFunctionsTest, RotateZYX2GivesTheBitsOfThePortableRoll) {
    std::uint32_t state = 777u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    auto randomAngle = [&]() {
        const std::uint32_t kind = next() % 8u;
        if (kind == 0u) {
            return (next() & 1u) != 0u ? 0.0f : -0.0f;
        }
        if (kind == 1u) {
            return static_cast<float>(static_cast<std::int32_t>(next() >> 8) - (1 << 23)) / 1.0e6f;
        }
        const std::uint32_t exponent = 127u - 34u + next() % 36u;
        const std::uint32_t bits = (next() & 0x80000000u) | (exponent << 23) | (next() & 0x7fffffu);
        float angle = 0.0f;
        std::memcpy(&angle, &bits, sizeof(angle));
        return angle;
    };
    int mismatches = 0;
    for (int i = 0; i < 100000; ++i) {
        Matrix4x4 m = Matrix4x4::Identity();
        MathsFunctions::RotateZYX2Portable(m, Vector3(randomAngle(), randomAngle(), randomAngle()));
        m(3, 0) = static_cast<float>(next() % 100u);
        Matrix4x4 portable = m;
        const Vector3 angles(randomAngle(), randomAngle(), randomAngle());
        MathsFunctions::RotateZYX2(m, angles);
        MathsFunctions::RotateZYX2Portable(portable, angles);
        if (std::memcmp(m.m, portable.m, sizeof(m.m)) != 0 && ++mismatches <= 5) {
            ADD_FAILURE() << std::hexfloat << angles.x << " " << angles.y << " " << angles.z;
        }
    }

    // In batches of any size, each matrix by the angles of its own spin about its own axes, which
    // are reported when any is not zero. Some spins are zero, or zero but for a sign, and some
    // matrices have a non-finite axis (zero spin then gives NaN angles, which turn it).
    const float infinity = std::numeric_limits<float>::infinity();
    for (int count = 1; count <= 21; ++count) {
        for (int round = 0; round < 200; ++round) {
            std::vector<Matrix4x4> batch(static_cast<std::size_t>(count));
            std::vector<Matrix4x4> portable;
            std::vector<Vector3> spins;
            std::vector<Matrix4x4*> pointers;
            spins.reserve(batch.size());
            for (Matrix4x4& m : batch) {
                MathsFunctions::RotateZYX2Portable(m, Vector3(randomAngle(), randomAngle(), randomAngle()));
                m(3, 1) = static_cast<float>(next() % 100u);
                const std::uint32_t kind = next() % 8u;
                if (kind == 0u) {
                    m.m[next() % 11u] = infinity;
                }
                portable.push_back(m);
                if (kind <= 1u) {
                    spins.emplace_back(0.0f, (next() & 1u) != 0u ? -0.0f : 0.0f, 0.0f);
                } else {
                    spins.emplace_back(randomAngle(), randomAngle(), randomAngle());
                }
                pointers.push_back(&m);
            }
            std::vector<const Vector3*> spinPointers;
            for (const Vector3& spin : spins) {
                spinPointers.push_back(&spin);
            }
            const std::uint32_t turned =
                MathsFunctions::RotateZYX2BySpinBatch(pointers.data(), spinPointers.data(), count);
            for (std::size_t k = 0; k < batch.size(); ++k) {
                const Vector3 angles = MathsFunctions::SpinAngles(portable[k], spins[k]);
                const bool turns = angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f;
                MathsFunctions::RotateZYX2Portable(portable[k], angles);
                if ((std::memcmp(batch[k].m, portable[k].m, sizeof(batch[k].m)) != 0 ||
                     ((turned >> k) & 1u) != (turns ? 1u : 0u)) &&
                    ++mismatches <= 5) {
                    ADD_FAILURE() << "batch of " << count << ", matrix " << k;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Vector3ExtensionsTest, Rotations) {
    const Vector3 turned = Vector3Extensions::RotateAroundY(Vector3(1.0f, 2.0f, 0.0f), 1.5707964f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_EQ(turned.y, 2.0f);
    EXPECT_NEAR(turned.z, -1.0f, 1e-6f);

    // About the vertical axis through (1, 0, 1), a half turn takes (2, 3, 1) to (0, 3, 1).
    const Vector3 about = Vector3Extensions::RotateAroundArbitaryAxis(
        Vector3(2.0f, 3.0f, 1.0f), Vector3(1.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f), 3.1415927f);
    EXPECT_NEAR(about.x, 0.0f, 1e-6f);
    EXPECT_NEAR(about.y, 3.0f, 1e-6f);
    EXPECT_NEAR(about.z, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace zp
