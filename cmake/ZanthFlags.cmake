# Flags for our own targets only; third-party headers come in as system includes.
include(CheckCXXCompilerFlag)
add_library(zp_flags INTERFACE)
# The simulation must give the same bits on every build: no fused multiply-add,
# no excess precision, and never -ffast-math.
target_compile_options(zp_flags INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)
# GCC accepts -fexcess-precision=standard for C++ only from version 13. Older ones on x86-64
# evaluate float in SSE registers (FLT_EVAL_METHOD 0), which is what the flag asks for anyway.
check_cxx_compiler_flag(-fexcess-precision=standard ZP_HAS_EXCESS_PRECISION_STANDARD)
if(ZP_HAS_EXCESS_PRECISION_STANDARD)
  target_compile_options(zp_flags INTERFACE -fexcess-precision=standard)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_compile_options(zp_flags INTERFACE -mfpmath=sse -msse2)
endif()
# Without the x86 lane kernels every side-by-side path falls back to the reference, as on any other
# processor (platform/math/SimdPath.h).
if(ZP_NO_X86_INTRINSICS)
  target_compile_definitions(zp_flags INTERFACE ZP_NO_X86_INTRINSICS)
endif()
if(ZP_WERROR)
  target_compile_options(zp_flags INTERFACE -Werror)
endif()
if(ZP_SANITIZE)
  target_compile_options(zp_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zp_flags INTERFACE -fsanitize=address,undefined)
endif()
