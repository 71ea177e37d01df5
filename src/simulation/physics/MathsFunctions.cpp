#include "simulation/physics/MathsFunctions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/math/Lanes.h"

namespace zp {

namespace {

Vector3 Column(const Matrix4x4& m, int c) {
    return {m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2]};
}

void SetColumnXYZ(Matrix4x4& m, int c, const Vector3& v) {
    m.m[4 * c] = v.x;
    m.m[4 * c + 1] = v.y;
    m.m[4 * c + 2] = v.z;
}

// RotateZYX2's three turns of the first three columns, about z, then y, then x, each skipped for a
// zero angle; sinCos(axis, angle, sine, cosine) gives the sine and cosine of turn 0, 1 or 2.
template <class SinCosOf>
[[gnu::always_inline]] inline void RollColumns(Matrix4x4& matrix, const Vector3& angle,
                                               const SinCosOf& sinCos) {
    Vector3 c0 = Column(matrix, 0);
    Vector3 c1 = Column(matrix, 1);
    Vector3 c2 = Column(matrix, 2);
    if (angle.z != 0.0f) {
        float s = 0.0f;
        float c = 0.0f;
        sinCos(0, angle.z, s, c);
        const Vector3 oldC0 = c0;
        c0 = oldC0 * c - c1 * s;
        c1 = oldC0 * s + c1 * c;
    }
    if (angle.y != 0.0f) {
        float s = 0.0f;
        float c = 0.0f;
        sinCos(1, angle.y, s, c);
        const Vector3 oldC0 = c0;
        c0 = oldC0 * c + c2 * s;
        c2 = c2 * c - oldC0 * s;
    }
    if (angle.x != 0.0f) {
        float s = 0.0f;
        float c = 0.0f;
        sinCos(2, angle.x, s, c);
        const Vector3 oldC1 = c1;
        c1 = oldC1 * c - c2 * s;
        c2 = oldC1 * s + c2 * c;
    }
    SetColumnXYZ(matrix, 0, c0);
    SetColumnXYZ(matrix, 1, c1);
    SetColumnXYZ(matrix, 2, c2);
}

// The fast range of SinCos. Below it results near 0 would leave float's normal range; above it the
// cosine's series loses accuracy to cancellation.
constexpr double d_SinCosSeriesMin = 0x1p-30;
constexpr double d_SinCosSeriesMax = 1.0;

// The series below leave out terms of at most 1/17! (sine) and 1/16! (cosine) for |x| <= 1, under
// 2^-43 of the result; the evaluation and the double-precision library each add a few units in the
// last place. A double whose 29 bits dropped in rounding to float lie more than 2^13 units from
// half their range (the boundary between two floats) therefore rounds to the same float as the
// library's value. About one result in 30000 falls inside the band and is taken from the library.
constexpr std::int64_t d_RoundingBand = std::int64_t{1} << 13;

bool FarFromFloatRoundingBoundary(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const std::int64_t dropped = static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 29) - 1u));
    const std::int64_t fromBoundary = dropped - (std::int64_t{1} << 28);
    return fromBoundary > d_RoundingBand || fromBoundary < -d_RoundingBand;
}

// sin x = x + x u P(u) and cos x = 1 - u Q(u) with u = x², the polynomials in u of degree 6 summed
// in pairs (shorter chains than one after the other); one angle a lane of D (ScalarDoubles or
// Avx2Doubles of platform/math/Lanes.h), each lane the same double operations in the same order.
template <class D>
[[gnu::always_inline]] inline void SeriesLanes(typename D::V x, typename D::V& sine, typename D::V& cosine) {
    using V = typename D::V;
    const V u = D::Mul(x, x);
    const V u2 = D::Mul(u, u);
    const V u4 = D::Mul(u2, u2);
    const V p01 = D::Add(D::Set1(-1.0 / 6.0), D::Mul(u, D::Set1(1.0 / 120.0)));
    const V p23 = D::Add(D::Set1(-1.0 / 5040.0), D::Mul(u, D::Set1(1.0 / 362880.0)));
    const V p45 = D::Add(D::Set1(-1.0 / 39916800.0), D::Mul(u, D::Set1(1.0 / 6227020800.0)));
    const V p6 = D::Set1(-1.0 / 1307674368000.0);
    const V p = D::Add(D::Add(p01, D::Mul(u2, p23)), D::Mul(u4, D::Add(p45, D::Mul(u2, p6))));
    const V q01 = D::Add(D::Set1(1.0 / 2.0), D::Mul(u, D::Set1(-1.0 / 24.0)));
    const V q23 = D::Add(D::Set1(1.0 / 720.0), D::Mul(u, D::Set1(-1.0 / 40320.0)));
    const V q45 = D::Add(D::Set1(1.0 / 3628800.0), D::Mul(u, D::Set1(-1.0 / 479001600.0)));
    const V q6 = D::Set1(1.0 / 87178291200.0);
    const V q = D::Add(D::Add(q01, D::Mul(u2, q23)), D::Mul(u4, D::Add(q45, D::Mul(u2, q6))));
    sine = D::Add(x, D::Mul(D::Mul(x, u), p));
    cosine = D::Sub(D::Set1(1.0), D::Mul(u, q));
}

struct SeriesSinCos {
    double sine;
    double cosine;
};

[[gnu::always_inline]] inline SeriesSinCos Series(double x) {
    SeriesSinCos series{};
    SeriesLanes<ScalarDoubles>(x, series.sine, series.cosine);
    return series;
}

// From the series when it is sure to give the library's bits, else from the library.
void SinCosFrom(float angle, const SeriesSinCos& series, float& sine, float& cosine) {
    const double magnitude = std::fabs(static_cast<double>(angle));
    if (magnitude >= d_SinCosSeriesMin && magnitude <= d_SinCosSeriesMax &&
        FarFromFloatRoundingBoundary(series.sine) && FarFromFloatRoundingBoundary(series.cosine)) {
        sine = static_cast<float>(series.sine);
        cosine = static_cast<float>(series.cosine);
        return;
    }
    sine = MathsFunctions::Sin(angle);
    cosine = MathsFunctions::Cos(angle);
}

// The square root of a negative argument is taken as 0.
float SqrtOrZero(float v) {
    return v > 0.0f ? std::sqrt(v) : 0.0f;
}

}  // namespace

float MathsFunctions::Sin(float angleInRadians) {
    return static_cast<float>(std::sin(static_cast<double>(angleInRadians)));
}

float MathsFunctions::Cos(float angleInRadians) {
    return static_cast<float>(std::cos(static_cast<double>(angleInRadians)));
}

void MathsFunctions::SinCos(float angleInRadians, float& sine, float& cosine) {
    SinCosFrom(angleInRadians, Series(angleInRadians), sine, cosine);
}

void MathsFunctions::RotateZYX2Portable(Matrix4x4& matrix, const Vector3& angle) {
    // The three series are independent, so they are evaluated side by side first; zero angles are
    // still skipped below and compute nothing from the library.
    const SeriesSinCos seriesZ = Series(angle.z);
    const SeriesSinCos seriesY = Series(angle.y);
    const SeriesSinCos seriesX = Series(angle.x);
    RollColumns(matrix, angle, [&](int axis, float a, float& sine, float& cosine) {
        SinCosFrom(a, axis == 0 ? seriesZ : (axis == 1 ? seriesY : seriesX), sine, cosine);
    });
}

#if ZP_X86_INTRINSICS
namespace {

// FarFromFloatRoundingBoundary of each lane, as all ones or all zeros.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i FarFromFloatRoundingBoundary4(__m256d value) {
    const __m256i droppedMask = _mm256_set1_epi64x((std::int64_t{1} << 29) - 1);
    const __m256i half = _mm256_set1_epi64x(std::int64_t{1} << 28);
    const __m256i fromBoundary =
        _mm256_sub_epi64(_mm256_and_si256(_mm256_castpd_si256(value), droppedMask), half);
    return _mm256_or_si256(_mm256_cmpgt_epi64(fromBoundary, _mm256_set1_epi64x(d_RoundingBand)),
                           _mm256_cmpgt_epi64(_mm256_set1_epi64x(-d_RoundingBand), fromBoundary));
}

// The four-lane series, made in this region so that it takes the AVX2 target.
#pragma GCC push_options
#pragma GCC target("avx2")
template void SeriesLanes<Avx2Doubles>(__m256d, __m256d&, __m256d&);
#pragma GCC pop_options

// The three series of RotateZYX2Portable in the lanes of one register (z, y, x, unused), each lane
// the same double operations in the same order, so the same bits.
[[gnu::target("avx2")]] void RotateZYX2Avx2(Matrix4x4& matrix, const Vector3& angle) {
    const __m256d x = _mm256_set_pd(0.0, static_cast<double>(angle.x), static_cast<double>(angle.y),
                                    static_cast<double>(angle.z));
    __m256d sine;
    __m256d cosine;
    SeriesLanes<Avx2Doubles>(x, sine, cosine);

    // FarFromFloatRoundingBoundary of every lane of both.
    const int farMask = _mm256_movemask_pd(_mm256_castsi256_pd(
        _mm256_and_si256(FarFromFloatRoundingBoundary4(sine), FarFromFloatRoundingBoundary4(cosine))));

    alignas(16) float sines[4];
    alignas(16) float cosines[4];
    _mm_store_ps(sines, _mm256_cvtpd_ps(sine));
    _mm_store_ps(cosines, _mm256_cvtpd_ps(cosine));
    auto sinCos = [&](int lane, float a, float& s, float& c) {
        const float magnitude = std::fabs(a);
        if (magnitude >= static_cast<float>(d_SinCosSeriesMin) &&
            magnitude <= static_cast<float>(d_SinCosSeriesMax) && ((farMask >> lane) & 1) != 0) {
            s = sines[lane];
            c = cosines[lane];
            return;
        }
        s = MathsFunctions::Sin(a);
        c = MathsFunctions::Cos(a);
    };

    RollColumns(matrix, angle, sinCos);
}

// RotateZYX2BySpin of four matrices at once: ball k in lane k of every register. The angles, the
// series and the rotations are those of SpinAngles and RotateZYX2Portable lane by lane, and each
// step's new columns are kept only in the lanes whose angle is not zero, so every lane gets the
// bits of its own roll. Returns the lanes with an angle that is not zero.
[[gnu::target("avx2")]] std::uint32_t RotateZYX2BySpin4Avx2(Matrix4x4* const* matrices,
                                                            const Vector3* const* spins) {
    // Columns 0 to 2 of the four matrices, transposed so that each register holds one element of
    // every matrix; the fourth rows ride along unchanged.
    __m128 c0[4];
    __m128 c1[4];
    __m128 c2[4];
    for (int k = 0; k < 4; ++k) {
        c0[k] = _mm_loadu_ps(&matrices[k]->m[0]);
        c1[k] = _mm_loadu_ps(&matrices[k]->m[4]);
        c2[k] = _mm_loadu_ps(&matrices[k]->m[8]);
    }
    _MM_TRANSPOSE4_PS(c0[0], c0[1], c0[2], c0[3]);
    _MM_TRANSPOSE4_PS(c1[0], c1[1], c1[2], c1[3]);
    _MM_TRANSPOSE4_PS(c2[0], c2[1], c2[2], c2[3]);

    // The spins, one float at a time (they are often just written that way, and a wider load
    // would wait for those stores).
    const __m128 wx = _mm_set_ps(spins[3]->x, spins[2]->x, spins[1]->x, spins[0]->x);
    const __m128 wy = _mm_set_ps(spins[3]->y, spins[2]->y, spins[1]->y, spins[0]->y);
    const __m128 wz = _mm_set_ps(spins[3]->z, spins[2]->z, spins[1]->z, spins[0]->z);
    auto dot = [&](const __m128* column) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(wx, column[0]), _mm_mul_ps(wy, column[1])),
                          _mm_mul_ps(wz, column[2]));
    };
    // Rolled about z first, then y, then x.
    const __m128 a[3] = {dot(c2), dot(c1), dot(c0)};
    const __m128 zero = _mm_setzero_ps();
    const std::uint32_t turned = static_cast<std::uint32_t>(_mm_movemask_ps(_mm_or_ps(
        _mm_or_ps(_mm_cmpneq_ps(a[0], zero), _mm_cmpneq_ps(a[1], zero)), _mm_cmpneq_ps(a[2], zero))));

    alignas(16) float sines[3][4];
    alignas(16) float cosines[3][4];
    for (int axis = 0; axis < 3; ++axis) {
        const __m256d x = _mm256_cvtps_pd(a[axis]);
        __m256d sine;
        __m256d cosine;
        SeriesLanes<Avx2Doubles>(x, sine, cosine);
        // The lanes the series serves: within its range and far from a rounding boundary. A zero
        // angle is skipped by the roll, so its sine and cosine are never read.
        const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
        const __m256d inRange =
            _mm256_and_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(d_SinCosSeriesMin), _CMP_GE_OQ),
                          _mm256_cmp_pd(magnitude, _mm256_set1_pd(d_SinCosSeriesMax), _CMP_LE_OQ));
        const __m256d isZero = _mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_EQ_OQ);
        const __m256d served =
            _mm256_or_pd(isZero, _mm256_and_pd(inRange, _mm256_castsi256_pd(_mm256_and_si256(
                                                            FarFromFloatRoundingBoundary4(sine),
                                                            FarFromFloatRoundingBoundary4(cosine)))));
        const int servedMask = _mm256_movemask_pd(served);
        _mm_store_ps(sines[axis], _mm256_cvtpd_ps(sine));
        _mm_store_ps(cosines[axis], _mm256_cvtpd_ps(cosine));
        if (servedMask != 0xf) {
            alignas(16) float angles[4];
            _mm_store_ps(angles, a[axis]);
            for (int k = 0; k < 4; ++k) {
                if (((servedMask >> k) & 1) == 0) {
                    sines[axis][k] = MathsFunctions::Sin(angles[k]);
                    cosines[axis][k] = MathsFunctions::Cos(angles[k]);
                }
            }
        }
    }

    auto keepWhereZero = [](__m128 angle, __m128 rolled, __m128 old) {
        const __m128 isZero = _mm_cmpeq_ps(angle, _mm_setzero_ps());
        return _mm_or_ps(_mm_and_ps(isZero, old), _mm_andnot_ps(isZero, rolled));
    };
    {
        const __m128 angle = a[0];
        const __m128 s = _mm_load_ps(sines[0]);
        const __m128 c = _mm_load_ps(cosines[0]);
        for (int e = 0; e < 3; ++e) {
            const __m128 oldC0 = c0[e];
            const __m128 newC0 = _mm_sub_ps(_mm_mul_ps(oldC0, c), _mm_mul_ps(c1[e], s));
            const __m128 newC1 = _mm_add_ps(_mm_mul_ps(oldC0, s), _mm_mul_ps(c1[e], c));
            c0[e] = keepWhereZero(angle, newC0, oldC0);
            c1[e] = keepWhereZero(angle, newC1, c1[e]);
        }
    }
    {
        const __m128 angle = a[1];
        const __m128 s = _mm_load_ps(sines[1]);
        const __m128 c = _mm_load_ps(cosines[1]);
        for (int e = 0; e < 3; ++e) {
            const __m128 oldC0 = c0[e];
            const __m128 newC0 = _mm_add_ps(_mm_mul_ps(oldC0, c), _mm_mul_ps(c2[e], s));
            const __m128 newC2 = _mm_sub_ps(_mm_mul_ps(c2[e], c), _mm_mul_ps(oldC0, s));
            c0[e] = keepWhereZero(angle, newC0, oldC0);
            c2[e] = keepWhereZero(angle, newC2, c2[e]);
        }
    }
    {
        const __m128 angle = a[2];
        const __m128 s = _mm_load_ps(sines[2]);
        const __m128 c = _mm_load_ps(cosines[2]);
        for (int e = 0; e < 3; ++e) {
            const __m128 oldC1 = c1[e];
            const __m128 newC1 = _mm_sub_ps(_mm_mul_ps(oldC1, c), _mm_mul_ps(c2[e], s));
            const __m128 newC2 = _mm_add_ps(_mm_mul_ps(oldC1, s), _mm_mul_ps(c2[e], c));
            c1[e] = keepWhereZero(angle, newC1, oldC1);
            c2[e] = keepWhereZero(angle, newC2, c2[e]);
        }
    }

    _MM_TRANSPOSE4_PS(c0[0], c0[1], c0[2], c0[3]);
    _MM_TRANSPOSE4_PS(c1[0], c1[1], c1[2], c1[3]);
    _MM_TRANSPOSE4_PS(c2[0], c2[1], c2[2], c2[3]);
    for (int k = 0; k < 4; ++k) {
        _mm_storeu_ps(&matrices[k]->m[0], c0[k]);
        _mm_storeu_ps(&matrices[k]->m[4], c1[k]);
        _mm_storeu_ps(&matrices[k]->m[8], c2[k]);
    }
    return turned;
}

}  // namespace
#endif

void MathsFunctions::RotateZYX2(Matrix4x4& matrix, const Vector3& angle, [[maybe_unused]] ESimdPath path) {
#if ZP_X86_INTRINSICS
    if (AvailableSimdPath(path) == ESimdPath::eAvx2) {
        RotateZYX2Avx2(matrix, angle);
        return;
    }
#endif
    RotateZYX2Portable(matrix, angle);
}

void MathsFunctions::RotateZYX2(Matrix4x4& matrix, const Vector3& angle) {
    RotateZYX2(matrix, angle, BestSimdPath());
}

Vector3 MathsFunctions::SpinAngles(const Matrix4x4& matrix, const Vector3& spin) {
    const Vector3 axisX(matrix.m[0], matrix.m[1], matrix.m[2]);
    const Vector3 axisY(matrix.m[4], matrix.m[5], matrix.m[6]);
    const Vector3 axisZ(matrix.m[8], matrix.m[9], matrix.m[10]);
    return {Vector3::Dot(spin, axisX), Vector3::Dot(spin, axisY), Vector3::Dot(spin, axisZ)};
}

std::uint32_t MathsFunctions::RotateZYX2BySpinBatch(Matrix4x4* const* matrices, const Vector3* const* spins,
                                                    int count, ESimdPath path) {
    path = AvailableSimdPath(path);
    std::uint32_t turned = 0;
    int done = 0;
#if ZP_X86_INTRINSICS
    if (path == ESimdPath::eAvx2) {
        for (; done + 4 <= count; done += 4) {
            turned |= RotateZYX2BySpin4Avx2(matrices + done, spins + done) << done;
        }
        // One or two left roll one by one: a group of four costs more than that.
        if (count - done > 2) {
            // The last few share a group with spare matrices that no spin turns.
            static const Vector3 d_NoSpin = Vector3::Zero();
            std::array<Matrix4x4, 3> spare{};
            std::array<Matrix4x4*, 4> group{};
            std::array<const Vector3*, 4> groupSpins{};
            for (int k = 0; k < 4; ++k) {
                const bool real = done + k < count;
                group[static_cast<std::size_t>(k)] =
                    real ? matrices[done + k] : &spare[static_cast<std::size_t>(k - (count - done))];
                groupSpins[static_cast<std::size_t>(k)] = real ? spins[done + k] : &d_NoSpin;
            }
            const std::uint32_t real = (1u << (count - done)) - 1u;
            turned |= (RotateZYX2BySpin4Avx2(group.data(), groupSpins.data()) & real) << done;
            done = count;
        }
    }
#endif
    for (; done < count; ++done) {
        const Vector3 angles = SpinAngles(*matrices[done], *spins[done]);
        if (angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f) {
            RotateZYX2(*matrices[done], angles, path);
            turned |= 1u << done;
        }
    }
    return turned;
}

namespace {

// QuaternionFromMatrix, with the four square roots side by side or one by one.
[[gnu::always_inline]] inline Quaternion QuaternionOf(const Matrix4x4& m, [[maybe_unused]] bool sideBySide) {
    const float m00 = m(0, 0);
    const float m11 = m(1, 1);
    const float m22 = m(2, 2);
    // The four halved square roots of the sums for w, x, y and z (a negative or NaN sum gives 0).
    Quaternion q;
#if ZP_X86_INTRINSICS
    if (sideBySide) {
        // Side by side in the lanes x, y, z, w: the same correctly rounded operations.
        using L = Sse2Lanes;
        const L::V sums = _mm_set_ps(1.0f + m00 + m11 + m22, 1.0f - m00 - m11 + m22, 1.0f - m00 + m11 - m22,
                                     1.0f + m00 - m11 - m22);
        const L::V roots = L::KeepWhere(L::Greater(sums, L::Set1(0.0f)), L::Sqrt(sums));
        alignas(16) float halves[4];
        _mm_store_ps(halves, L::Div(roots, L::Set1(2.0f)));
        q = Quaternion(halves[0], halves[1], halves[2], halves[3]);
    } else
#endif
    {
        q.w = SqrtOrZero(1.0f + m00 + m11 + m22) / 2.0f;
        q.x = SqrtOrZero(1.0f + m00 - m11 - m22) / 2.0f;
        q.y = SqrtOrZero(1.0f - m00 + m11 - m22) / 2.0f;
        q.z = SqrtOrZero(1.0f - m00 - m11 + m22) / 2.0f;
    }
    if (q.x * (m(2, 1) - m(1, 2)) < 0.0f) {
        q.x = -q.x;
    }
    if (q.y * (m(0, 2) - m(2, 0)) < 0.0f) {
        q.y = -q.y;
    }
    if (q.z * (m(1, 0) - m(0, 1)) < 0.0f) {
        q.z = -q.z;
    }
    return q;
}

}  // namespace

Quaternion MathsFunctions::QuaternionFromMatrix(const Matrix4x4& m, ESimdPath path) {
    return QuaternionOf(m, path != ESimdPath::eReference);
}

// SSE2 is there wherever it is compiled in, so the best path is never the reference there.
Quaternion MathsFunctions::QuaternionFromMatrix(const Matrix4x4& m) {
    return QuaternionOf(m, ZP_X86_INTRINSICS != 0);
}

void MathsFunctions::SetMatrixRotationFromQuaternion(const Quaternion& q, Matrix4x4& mat) {
    const float ww = q.w * q.w;
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float e = 1.0f / (ww + xx + yy + zz);
    mat(0, 0) = (ww + xx - yy - zz) * e;
    mat(1, 1) = (ww - xx + yy - zz) * e;
    mat(2, 2) = (ww - xx - yy + zz) * e;
    mat(1, 0) = 2.0f * (q.x * q.y + q.z * q.w) * e;
    mat(0, 1) = 2.0f * (q.x * q.y - q.z * q.w) * e;
    mat(2, 0) = 2.0f * (q.x * q.z - q.y * q.w) * e;
    mat(0, 2) = 2.0f * (q.x * q.z + q.y * q.w) * e;
    mat(2, 1) = 2.0f * (q.y * q.z + q.x * q.w) * e;
    mat(1, 2) = 2.0f * (q.y * q.z - q.x * q.w) * e;
}

}  // namespace zp
