// For fuzz targets whose code logs what it refuses: the log is dropped, so a run spends its time in
// the code under test rather than on the terminal.
#pragma once

#include <string_view>

#include "platform/log/Log.h"

namespace zp::fuzz {

inline void QuietLog() {
    static const bool ms_Quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)ms_Quiet;
}

}  // namespace zp::fuzz
