// The platform log: info, warning and error lines handed to one sink, plus the main-thread record.
// Static and process-wide; every thread may write. The sink is called under a lock, so lines from
// different threads never interleave. The root object builds its own line format on top of this.
#pragma once

#include <functional>
#include <string_view>

namespace zp {

enum class LogLevel { eInfo, eWarning, eError };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::eInfo, message); }
    static void Warning(std::string_view message) { Write(LogLevel::eWarning, message); }
    static void Error(std::string_view message) { Write(LogLevel::eError, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty function restores the default. The default writes one line
    // "info: ...", "warning: ..." or "error: ..." to stderr. A sink that writes to the log itself,
    // or throws, has that line sent to the default writer instead (no recursion, no exception out);
    // SetSink and ResetSink called from inside the sink are ignored.
    static void SetSink(Sink sink);
    static void ResetSink();

    // Records the calling thread as the main thread (once, at start-up; a later call moves it).
    static void MarkMainThread();
    // True when a main thread is recorded and the caller is it.
    static bool IsMainThread();

    // "info", "warning" or "error".
    static std::string_view LevelName(LogLevel level);
};

}  // namespace zp
