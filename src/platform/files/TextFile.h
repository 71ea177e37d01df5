// Whole-file reads of the program's own data files (settings, lists, definitions), bytes as they
// are stored: no newline translation, so a file reads the same on every platform.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zp {

class TextFile {
public:
    // The file's bytes; nullopt when it cannot be opened or read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
};

}  // namespace zp
