// Appends time-stamped lines to numbered text files ("Log0.txt", "Log1.txt", ...) in the documents
// path. The root object's log output writes every line to file 0 when it holds one
// (Engine::ms_Logger, none by default). No state; safe to call from one thread at a time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zp {

class LogSimple {
public:
    // Opens the file for appending (creating it), writes "{date}: {message}." and closes it again,
    // also when the write fails; a failure is not reported.
    void LogMessageToFile(int logNumber, std::string_view message);
    static std::filesystem::path GetLogFilePath(int logNumber);
};

}  // namespace zp
