// A texture asset: a name, a size in pixels, a pixel format, a mipmap flag and its pixels (bottom
// row first, as texture coordinates count y up). Shared by reference (std::shared_ptr): a widget
// showing a texture keeps showing it when its pixels are replaced in place. Main thread only.
#pragma once

#include "platform/math/Color32.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zp {

struct PngImage;

class Texture {
public:
    enum class ETextureFormat { eARGB32 = 0, eRGBA32 = 1 };

    Texture() = default;
    // A texture of the given size filled with transparent black.
    Texture(std::string name, int width, int height, ETextureFormat format = ETextureFormat::eRGBA32,
            bool mipMaps = false);

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    ETextureFormat GetFormat() const { return m_Format; }
    bool HasMipMaps() const { return m_MipMaps; }

    // Pixels, bottom row first; empty once unloaded.
    const std::vector<Color32>& GetPixels() const { return m_Pixels; }
    // The pixel at (x, y) with y counted from the bottom; transparent black outside or unloaded.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

    // Decodes a PNG file's bytes into this texture, which takes the image's size. False (texture
    // unchanged) for bytes that are not a whole PNG image.
    bool LoadImage(std::span<const std::uint8_t> fileBytes);
    // Takes a decoded image's size and pixels.
    void SetDecodedImage(const PngImage& image);

    // Drops the pixels from memory (the resource unloading of a scene's end); the size stays.
    void Unload();
    bool IsUnloaded() const { return m_Unloaded; }

private:
    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    ETextureFormat m_Format = ETextureFormat::eRGBA32;
    bool m_MipMaps = false;
    bool m_Unloaded = false;
    std::vector<Color32> m_Pixels;
};

}  // namespace zp
