#include "platform/math/SimdPath.h"

namespace zp {

bool CpuHasAvx2() {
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

bool IsSimdPathAvailable(ESimdPath path) {
    switch (path) {
        case ESimdPath::eReference:
            return true;
        case ESimdPath::eSse2:
            return ZP_X86_INTRINSICS != 0;
        case ESimdPath::eAvx2:
            return CpuHasAvx2();
    }
    return false;
}

ESimdPath BestSimdPath() {
    static const ESimdPath ms_Best = AvailableSimdPath(ESimdPath::eAvx2);
    return ms_Best;
}

ESimdPath AvailableSimdPath(ESimdPath wanted) {
    if (wanted == ESimdPath::eAvx2 && !IsSimdPathAvailable(ESimdPath::eAvx2)) {
        wanted = ESimdPath::eSse2;
    }
    if (wanted == ESimdPath::eSse2 && !IsSimdPathAvailable(ESimdPath::eSse2)) {
        wanted = ESimdPath::eReference;
    }
    return wanted;
}

const char* SimdPathName(ESimdPath path) {
    switch (path) {
        case ESimdPath::eReference:
            return "Reference";
        case ESimdPath::eSse2:
            return "Sse2";
        case ESimdPath::eAvx2:
            return "Avx2";
    }
    return "";
}

}  // namespace zp
