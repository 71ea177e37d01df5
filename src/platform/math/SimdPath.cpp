/*
 * Maps a path to a fixed name; the return after the switch serves values outside the enumeration.
 */
#include "platform/math/SimdPath.h"

namespace zp {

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
