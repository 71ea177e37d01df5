/*
 * Keeps a grid of pixels in main memory that can be written singly, replaced from a PNG or dropped
 * while the size is remembered.
 */
#include "platform/render/Texture.h"

#include "platform/render/PngImage.h"

namespace zp {

// m_Width and m_Height are declared before m_Pixels, so the pixel count uses the clamped sizes: -3
// by 5 gives 0 pixels.
Texture::Texture(std::string name, int width, int height, ETextureFormat format, bool mipMaps)
    : m_Name(std::move(name)),
      m_Width(width < 0 ? 0 : width),
      m_Height(height < 0 ? 0 : height),
      m_Format(format),
      m_MipMaps(mipMaps),
      m_Pixels(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Color32(0, 0, 0, 0)) {}

Color32 Texture::GetPixel(int x, int y) const {
    // Unload empties the pixels but keeps the size, so the bounds alone would let an index into an
    // empty vector through.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || m_Pixels.empty()) {
        return Color32(0, 0, 0, 0);
    }
    // In a texture 4 wide, (1, 2) is entry 2 * 4 + 1 = 9.
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                    static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || m_Pixels.empty()) {
        return;
    }
    m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)] =
        color;
}

bool Texture::LoadImage(std::span<const std::uint8_t> fileBytes) {
    std::optional<PngImage> image = PngImage::Decode(fileBytes);
    if (!image) {
        return false;
    }
    SetDecodedImage(*image);
    return true;
}

void Texture::SetDecodedImage(const PngImage& image) {
    m_Width = image.m_Width;
    m_Height = image.m_Height;
    m_Pixels = image.BottomUpPixels();
    m_Unloaded = false;
}

void Texture::Unload() {
    m_Pixels.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    m_Pixels.shrink_to_fit();
    m_Unloaded = true;
}

}  // namespace zp
