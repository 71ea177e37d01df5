// A font: per-character metrics in ems (advance, the glyph's box about the pen on the baseline)
// and, for a rasterised font, a glyph atlas texture with each glyph's texture rectangle. Made from
// a TrueType file through FreeType, or with fixed metrics (every character one advance wide, a
// solid box) where exact widths matter more than looks, as in headless tests. Text measurement and
// text meshes read the same metrics. Shared by reference; main thread only.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zp {

class Font {
public:
    struct Glyph {
        float m_Advance = 0.0f;
        // The glyph's box relative to the pen on the baseline, in ems.
        float m_Left = 0.0f;
        float m_Bottom = 0.0f;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
        Vector2 m_UVMin;
        Vector2 m_UVMax;
    };

    // The DejaVu font Debian installs (fonts-dejavu-core).
    static constexpr const char* d_DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* d_DefaultFontName = "DejaVuSans";
    static constexpr const char* d_TextShader = "Text";

    // Rasterises the Latin characters (U+0020 to U+017F) at pixelSize into an atlas; null, with
    // the reason in error, when the file is missing or not a font.
    static std::shared_ptr<Font> LoadTrueType(const std::filesystem::path& path, std::string name,
                                              int pixelSize, std::string& error);
    // Every character of U+0020 to U+017F advances by advanceInEms and draws as a box of that width
    // from the baseline to the cap height; the atlas is one white pixel.
    static std::shared_ptr<Font> MakeFixed(std::string name, float advanceInEms);
    // The default font, loaded once: DejaVu Sans, else (without the file) fixed metrics.
    static std::shared_ptr<Font> GetDefault();

    const std::string& GetName() const { return m_Name; }
    // Distance between baselines and the height above the baseline, in ems.
    float GetLineHeight() const { return m_LineHeight; }
    float GetAscent() const { return m_Ascent; }
    // The glyph of a code point; a character the font lacks takes the glyph of '?'.
    const Glyph& GetGlyph(char32_t codePoint) const;
    bool HasGlyph(char32_t codePoint) const { return m_Glyphs.contains(codePoint); }

    const std::shared_ptr<Texture2D>& GetAtlas() const { return m_Atlas; }
    // The blended material that draws this font's atlas; text meshes without a material take it.
    const std::shared_ptr<Material>& GetMaterial() const { return m_Material; }

private:
    Font() = default;
    void MakeMaterial();

    std::string m_Name;
    float m_LineHeight = 1.0f;
    float m_Ascent = 0.8f;
    std::map<char32_t, Glyph> m_Glyphs;
    Glyph m_Missing;
    std::shared_ptr<Texture2D> m_Atlas;
    std::shared_ptr<Material> m_Material;
};

}  // namespace zp
