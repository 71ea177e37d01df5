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

// The processor runs AVX2 code (asked once).
bool CpuHasAvx2();
// The path is compiled in and the processor runs it. The reference always is.
bool IsSimdPathAvailable(ESimdPath path);
// The fastest available path.
ESimdPath BestSimdPath();
// The path itself where available, else the fastest available one below it.
ESimdPath AvailableSimdPath(ESimdPath wanted);
// "Reference", "Sse2" or "Avx2".
const char* SimdPathName(ESimdPath path);

}  // namespace zp
