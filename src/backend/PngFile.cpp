/*
 * Checks the size, opens the file, then hands libpng the rows from last to first so that the
 * picture comes out upright.
 */
#include "backend/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace zp {

bool PngFile::Write(const std::filesystem::path& path, int width, int height,
                    const std::vector<Color32>& pixels, std::string& error) {
    // Multiplied as size_t, because the product of two large ints could overflow. The row pointers
    // below rely on this exact count.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "pixel count does not match the size";
        return false;
    }
    // The deleter closes the file on every return from here on.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot open " + path.string() + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Also covers a png struct without its info; the destroy call accepts a null png as well.
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng cannot start";
        return false;
    }
    // libpng reports failures by jumping back here; nothing with a destructor lives between.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed to write " + path.string();
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG rows run top down.
    for (int row = height - 1; row >= 0; --row) {
        // With width 4 and height 3, the first row written starts at pixel 8, the next at 4, the
        // last at 0.
        const Color32* line = pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        png_write_row(png, reinterpret_cast<png_const_bytep>(line));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace zp
