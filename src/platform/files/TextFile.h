// Whole-file reads of every file the program is given or ships with (settings, layouts, scripts,
// lists, definitions), bytes as they are stored: no newline translation, so a file reads the same on
// every platform. Only a regular file is read: a named pipe, a device or a directory is refused
// without waiting on it, so no reader can hang on what a user names. Static and stateless.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace zp {

class TextFile {
public:
    enum class EProblem { eNone = 0, eMissing = 1, eNotRegularFile = 2, eTooLarge = 3, eUnreadable = 4 };

    struct Result {
        std::optional<std::string> m_Text;
        EProblem m_Problem = EProblem::eNone;
        // eNotRegularFile: what the path is instead ("a directory", "a named pipe (FIFO)", ...);
        // eUnreadable: the system's reason.
        std::string m_Detail;
        std::size_t m_MaxBytes = 0;

        // What went wrong, to follow the file's name in a message: "is a directory, not a regular
        // file", "is larger than N bytes", "cannot be read (...)", "does not exist". Empty when read.
        std::string Describe() const;
    };

    static constexpr std::size_t d_NoLimit = std::numeric_limits<std::size_t>::max() - 1;

    // The whole file, at most maxBytes of it (a longer one is refused as eTooLarge).
    static Result ReadWhole(const std::filesystem::path& path, std::size_t maxBytes = d_NoLimit);
    // The file's bytes; nullopt when it is not a regular file or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
};

}  // namespace zp
