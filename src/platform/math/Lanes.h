// Float lanes for kernels written once and run at several widths: ScalarLanes (one float, every
// processor), Sse2Lanes (four) and Avx2Lanes (eight, in functions compiled for AVX2 only). Each
// operation is the same IEEE operation in every lane, so a kernel gives each lane the bits of the
// scalar arithmetic it spells. Static functions only; no state.
#pragma once

#include <cstdint>

#include "platform/math/SimdPath.h"

#if ZP_X86_INTRINSICS
#include <immintrin.h>
#endif

namespace zp {

// A comparison gives a mask: true lanes all ones. KeepWhere(m, v) is v where m holds, +0 elsewhere;
// Select(m, a, b) is a where m holds, b elsewhere. Gather(f) puts f(k) in lane k; StoreRows4 turns
// four registers into rows and writes lane k's four values to rows[k].
struct ScalarLanes {
    static constexpr int d_Width = 1;
    using V = float;
    using M = bool;
    static V Set1(float f) { return f; }
    template <class F>
    static V Gather(const F& f) {
        return f(0);
    }
    static V Load(const float* p) { return *p; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Mul(V a, V b) { return a * b; }
    static V Div(V a, V b) { return a / b; }
    static V Sqrt(V a) { return __builtin_sqrtf(a); }
    static M Greater(V a, V b) { return a > b; }
    static M Less(V a, V b) { return a < b; }
    static V KeepWhere(M m, V v) { return m ? v : 0.0f; }
    static V Select(M m, V a, V b) { return m ? a : b; }
    static bool Any(M m) { return m; }
    static std::uint32_t Bits(M m) { return m ? 1u : 0u; }
    static void StoreRows4(V r0, V r1, V r2, V r3, float* const* rows) {
        rows[0][0] = r0;
        rows[0][1] = r1;
        rows[0][2] = r2;
        rows[0][3] = r3;
    }
};

// Double lanes for kernels in double: one (every processor), or four in an AVX2 register.
struct ScalarDoubles {
    static constexpr int d_Width = 1;
    using V = double;
    static V Set1(double d) { return d; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Mul(V a, V b) { return a * b; }
};

#if ZP_X86_INTRINSICS

struct Sse2Lanes {
    static constexpr int d_Width = 4;
    using V = __m128;
    using M = __m128;
    [[gnu::always_inline]] static V Set1(float f) { return _mm_set1_ps(f); }
    // One float at a time: the values are often just written that way, and a wider load would
    // wait for those stores to reach the cache instead of taking their values on the way.
    template <class F>
    [[gnu::always_inline]] static V Gather(const F& f) {
        return _mm_set_ps(f(3), f(2), f(1), f(0));
    }
    [[gnu::always_inline]] static V Load(const float* p) { return _mm_loadu_ps(p); }
    [[gnu::always_inline]] static V Add(V a, V b) { return _mm_add_ps(a, b); }
    [[gnu::always_inline]] static V Sub(V a, V b) { return _mm_sub_ps(a, b); }
    [[gnu::always_inline]] static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
    [[gnu::always_inline]] static V Div(V a, V b) { return _mm_div_ps(a, b); }
    [[gnu::always_inline]] static V Sqrt(V a) { return _mm_sqrt_ps(a); }
    [[gnu::always_inline]] static M Greater(V a, V b) { return _mm_cmpgt_ps(a, b); }
    [[gnu::always_inline]] static M Less(V a, V b) { return _mm_cmplt_ps(a, b); }
    [[gnu::always_inline]] static V KeepWhere(M m, V v) { return _mm_and_ps(m, v); }
    [[gnu::always_inline]] static V Select(M m, V a, V b) {
        return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
    }
    [[gnu::always_inline]] static bool Any(M m) { return _mm_movemask_ps(m) != 0; }
    [[gnu::always_inline]] static std::uint32_t Bits(M m) {
        return static_cast<std::uint32_t>(_mm_movemask_ps(m));
    }
    [[gnu::always_inline]] static void StoreRows4(V r0, V r1, V r2, V r3, float* const* rows) {
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(rows[0], r0);
        _mm_storeu_ps(rows[1], r1);
        _mm_storeu_ps(rows[2], r2);
        _mm_storeu_ps(rows[3], r3);
    }
};

// Sse2Lanes for kernels made in an AVX2 region (see Avx2Lanes), which encodes them for AVX.
struct Avx2HalfLanes : Sse2Lanes {};

// Only for kernels compiled for AVX2, reached where CpuHasAvx2(). A template kernel takes the
// AVX2 target only where it is explicitly instantiated for these lanes inside a region of
// "#pragma GCC target(\"avx2\")"; elsewhere its lane operations cannot be inlined.
struct Avx2Lanes {
    static constexpr int d_Width = 8;
    using V = __m256;
    using M = __m256;
#define ZP_AVX2_LANE [[gnu::target("avx2"), gnu::always_inline]]
    ZP_AVX2_LANE static V Set1(float f) {
        return _mm256_set1_ps(f);
    }
    // Two halves of four single loads (see Sse2Lanes::Gather).
    template <class F>
    ZP_AVX2_LANE static V Gather(const F& f) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(Half(f(0), f(1), f(2), f(3))),
                                    Half(f(4), f(5), f(6), f(7)), 1);
    }
    ZP_AVX2_LANE static V Load(const float* p) {
        return _mm256_loadu_ps(p);
    }
    ZP_AVX2_LANE static V Add(V a, V b) {
        return _mm256_add_ps(a, b);
    }
    ZP_AVX2_LANE static V Sub(V a, V b) {
        return _mm256_sub_ps(a, b);
    }
    ZP_AVX2_LANE static V Mul(V a, V b) {
        return _mm256_mul_ps(a, b);
    }
    ZP_AVX2_LANE static V Div(V a, V b) {
        return _mm256_div_ps(a, b);
    }
    ZP_AVX2_LANE static V Sqrt(V a) {
        return _mm256_sqrt_ps(a);
    }
    ZP_AVX2_LANE static M Greater(V a, V b) {
        return _mm256_cmp_ps(a, b, _CMP_GT_OQ);
    }
    ZP_AVX2_LANE static M Less(V a, V b) {
        return _mm256_cmp_ps(a, b, _CMP_LT_OQ);
    }
    ZP_AVX2_LANE static V KeepWhere(M m, V v) {
        return _mm256_and_ps(m, v);
    }
    ZP_AVX2_LANE static V Select(M m, V a, V b) {
        return _mm256_blendv_ps(b, a, m);
    }
    ZP_AVX2_LANE static bool Any(M m) {
        return _mm256_movemask_ps(m) != 0;
    }
    ZP_AVX2_LANE static std::uint32_t Bits(M m) {
        return static_cast<std::uint32_t>(_mm256_movemask_ps(m));
    }
    // Rows k and k + 4 come from the low and high halves of the transposed register k.
    ZP_AVX2_LANE static void StoreRows4(V r0, V r1, V r2, V r3, float* const* rows) {
        const V t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
        const V t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
        const V row[4] = {_mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0)),
                          _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2)),
                          _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                          _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2))};
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_ps(rows[k], _mm256_castps256_ps128(row[k]));
            _mm_storeu_ps(rows[k + 4], _mm256_extractf128_ps(row[k], 1));
        }
    }

private:
    ZP_AVX2_LANE static __m128 Half(float a, float b, float c, float d) {
        __m128 r = _mm_set_ss(a);
        r = _mm_insert_ps(r, _mm_set_ss(b), 0x10);
        r = _mm_insert_ps(r, _mm_set_ss(c), 0x20);
        return _mm_insert_ps(r, _mm_set_ss(d), 0x30);
    }
};

struct Avx2Doubles {
    static constexpr int d_Width = 4;
    using V = __m256d;
    ZP_AVX2_LANE static V Set1(double d) { return _mm256_set1_pd(d); }
    ZP_AVX2_LANE static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    ZP_AVX2_LANE static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    ZP_AVX2_LANE static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
#undef ZP_AVX2_LANE
};

#endif

}  // namespace zp
