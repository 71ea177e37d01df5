/*
 * Converts between PNG bytes and tightly packed RGBA pixels in two libpng steps each way. Decoding
 * reads the header, checks the size, then reads pixels; encoding asks for the size, then writes.
 * Failures come back as an empty optional, with no partial image.
 */
#include "platform/render/PngImage.h"

#include <png.h>

#include <cstring>

namespace zp {

static_assert(sizeof(Color32) == 4, "pixels are copied as RGBA bytes");

std::optional<PngImage> PngImage::Decode(std::span<const std::uint8_t> fileBytes) {
    if (fileBytes.empty()) {
        return std::nullopt;
    }
    png_image image;
    // libpng expects a zeroed structure with the version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, fileBytes.data(), fileBytes.size()) == 0) {
        return std::nullopt;
    }
    // Only the header has been read so far, so an oversized image is turned away before its pixels
    // are allocated. Leaving early means releasing the read state by hand.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(d_MaxDimension) ||
        image.height > static_cast<png_uint_32>(d_MaxDimension)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after the header read, which fills in the file's own format; changing it makes libpng
    // convert grey, palette or 16-bit files to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    PngImage result;
    result.m_Width = static_cast<int>(image.width);
    result.m_Height = static_cast<int>(image.height);
    result.m_Pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, result.m_Pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return result;
}

std::optional<std::vector<std::uint8_t>> PngImage::Encode() const {
    // libpng is given dimensions but no buffer length, so a pixel count that disagrees with them
    // would make it read past the vector.
    if (m_Width <= 0 || m_Height <= 0 ||
        m_Pixels.size() != static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height)) {
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_Width);
    image.height = static_cast<png_uint_32>(m_Height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the bytes needed; the second call does the
    // writing. A row stride of 0 means rows without padding.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, m_Pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, m_Pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    // The second call stores the number of bytes really written, so the vector is fitted to it.
    bytes.resize(size);
    return bytes;
}

std::vector<Color32> PngImage::BottomUpPixels() const {
    std::vector<Color32> pixels;
    pixels.reserve(m_Pixels.size());
    const auto width = static_cast<std::size_t>(m_Width);
    // Whole rows are copied from last to first with the order inside a row kept: a 3 by 2 image
    // comes out as pixels 3, 4, 5, 0, 1, 2.
    for (int row = m_Height - 1; row >= 0; --row) {
        const auto start =
            m_Pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width);
        pixels.insert(pixels.end(), start, start + static_cast<std::ptrdiff_t>(width));
    }
    return pixels;
}

}  // namespace zp
