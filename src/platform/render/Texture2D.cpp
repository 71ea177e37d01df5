/*
 * Keeps a pixel grid for drawing, with a revision that whole-grid changes raise at once and
 * single-pixel writes leave to Apply.
 */
#include "platform/render/Texture2D.h"

#include "platform/render/Texture.h"

#include <algorithm>

namespace zp {

std::shared_ptr<Texture2D> Texture2D::CopyOf(const Texture& texture) {
    auto copy = std::make_shared<Texture2D>(texture.GetName(), texture.GetWidth(), texture.GetHeight());
    // An unloaded source reports its old size but has no pixels, so SetPixels refuses them and the
    // copy stays cleared.
    copy->SetPixels(texture.GetPixels());
    return copy;
}

Texture2D::Texture2D(std::string name, int width, int height) : m_Name(std::move(name)) {
    Reinitialize(width, height);
}

void Texture2D::Reinitialize(int width, int height) {
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Color32());
    ++m_Revision;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return {};
    }
    // The bounds check is enough: Reinitialize and SetPixels keep m_Pixels at exactly width times
    // height entries.
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                    static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, const Color32& colour) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return;
    }
    // The revision stays as it is, so a loop over many pixels needs one Apply at its end.
    m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)] =
        colour;
}

void Texture2D::Fill(const Color32& colour) {
    std::fill(m_Pixels.begin(), m_Pixels.end(), colour);
    ++m_Revision;
}

bool Texture2D::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != m_Pixels.size()) {
        return false;
    }
    m_Pixels = pixels;
    ++m_Revision;
    return true;
}

}  // namespace zp
