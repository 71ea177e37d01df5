// Significant events held per kind and uploaded on demand (Engine::ms_CrashLogger). The root
// object makes one only while crash logging is switched on, which it is not; the crash-log issue
// completes the class.
#pragma once

namespace zp {

class CrashLogger {
public:
    CrashLogger() = default;
};

}  // namespace zp
