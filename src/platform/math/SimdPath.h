// The side-by-side path the simulation's kernels take: the plain reference, SSE2 or AVX2. The
// processor is asked once, here; every path gives the same bits, so the choice changes only speed.
// A world keeps its own path (BallContainer::SetSimdPath); everything else takes BestSimdPath().
#pragma once

// The x86 lane kernels are compiled where the intrinsics exist; defining ZP_NO_X86_INTRINSICS
// builds the portable reference alone, as on any other processor.
#if (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))) && !defined(ZP_NO_X86_INTRINSICS)
#define ZP_X86_INTRINSICS 1
#else
#define ZP_X86_INTRINSICS 0
#endif

namespace zp {

enum class ESimdPath { eReference, eSse2, eAvx2 };

// The processor runs AVX2 code (asked once). Inline, as are the two below: the kernels check their
// path on every call.
inline bool CpuHasAvx2() {
#if ZP_X86_INTRINSICS
    static const bool ms_Has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return ms_Has;
#else
    return false;
#endif
}

// The path is compiled in and the processor runs it. The reference always is.
inline bool IsSimdPathAvailable(ESimdPath path) {
    return path == ESimdPath::eReference || (path == ESimdPath::eSse2 && ZP_X86_INTRINSICS != 0) ||
           (path == ESimdPath::eAvx2 && CpuHasAvx2());
}

// The path itself where available, else the fastest available one below it.
inline ESimdPath AvailableSimdPath(ESimdPath wanted) {
    if (wanted == ESimdPath::eAvx2 && !CpuHasAvx2()) {
        wanted = ESimdPath::eSse2;
    }
    if (wanted == ESimdPath::eSse2 && ZP_X86_INTRINSICS == 0) {
        wanted = ESimdPath::eReference;
    }
    return wanted;
}

// The fastest available path.
inline ESimdPath BestSimdPath() {
    return AvailableSimdPath(ESimdPath::eAvx2);
}

// "Reference", "Sse2" or "Avx2".
const char* SimdPathName(ESimdPath path);

}  // namespace zp
