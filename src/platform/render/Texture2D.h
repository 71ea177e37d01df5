// A texture asset: a name and its RGBA pixels (row 0 at the bottom, as texture coordinates run),
// filled by code or by a loader elsewhere (a PNG reader, the glyph atlas). Each change bumps the
// revision, so a renderer holding a copy on the GPU knows when to send it again. Shared by
// reference (std::shared_ptr) between materials; main thread only.
#pragma once

#include "platform/math/Color32.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class Texture;

class Texture2D {
public:
    enum class EFilterMode { ePoint, eBilinear };
    enum class EWrapMode { eRepeat, eClamp };

    Texture2D() = default;
    // A texture of that size, every pixel transparent black; negative sizes count as 0.
    Texture2D(std::string name, int width, int height);
    // A drawable copy of a loaded texture asset (the cache keeps assets, materials draw these).
    static std::shared_ptr<Texture2D> CopyOf(const Texture& texture);

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Resizes and clears to transparent black.
    void Reinitialize(int width, int height);

    // Pixels outside the texture read as transparent black and are not written.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color32& colour);
    void Fill(const Color32& colour);
    // Whole rows of width × height pixels, bottom row first; a size mismatch changes nothing and
    // answers false.
    bool SetPixels(const std::vector<Color32>& pixels);
    const std::vector<Color32>& GetPixels() const { return m_Pixels; }

    EFilterMode m_FilterMode = EFilterMode::eBilinear;
    EWrapMode m_WrapMode = EWrapMode::eRepeat;
    // Smaller copies for distant, small draws; off where a mapping pinches texels together (the
    // poles of a sphere), which would otherwise pick a blur of the whole texture there.
    bool m_MipMaps = true;

    std::uint64_t GetRevision() const { return m_Revision; }
    // Marks the pixels changed after a run of writes done through SetPixel.
    void Apply() { ++m_Revision; }

private:
    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<Color32> m_Pixels;
    std::uint64_t m_Revision = 1;
};

}  // namespace zp
