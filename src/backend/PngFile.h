// Writes RGBA pixels (bottom row first, as GL reads them) to a PNG file through libpng. Stateless.
#pragma once

#include "platform/math/Color32.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zp {

class PngFile {
public:
    // False, with the reason in error, when the size does not match or the file cannot be written.
    static bool Write(const std::filesystem::path& path, int width, int height,
                      const std::vector<Color32>& pixels, std::string& error);
};

}  // namespace zp
