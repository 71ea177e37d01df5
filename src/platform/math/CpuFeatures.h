// What the processor offers beyond the x86-64 baseline, asked once. The physics picks its
// side-by-side paths by it; every path gives the same bits.
#pragma once

namespace zp {

inline bool CpuHasAvx2() {
#if defined(__x86_64__)
    static const bool ms_Has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return ms_Has;
#else
    return false;
#endif
}

}  // namespace zp
