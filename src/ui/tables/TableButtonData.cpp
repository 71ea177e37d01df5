/*
 * Fills the button records that a table hands over for display, moving strings, textures and part
 * lists into place instead of copying them. Indices and fractions are stored exactly as given,
 * since negative values carry meaning in the header. The text part alone does more than store: it
 * converts its line marks during construction, so later readers get finished text.
 */
#include "ui/tables/TableButtonData.h"

#include "app/root/Engine.h"

#include <algorithm>
#include <utility>

namespace zp {

TableButtonData::SetTextureDesc::SetTextureDesc(std::shared_ptr<Texture2D> texture, int textureIndex,
                                                int materialIndex, int meshIndex, int colourTableIndex,
                                                int materialTableIndex, bool visible,
                                                std::optional<Vector3> texturePositonOffset,
                                                float textureScaleMultiplier)
    : TextureToSet(std::move(texture)),
      Visible(visible),
      TextureToSetIndex(textureIndex),
      MaterialToSetIndex(materialIndex),
      ColourTableIndex(colourTableIndex),
      MaterialTableIndex(materialTableIndex),
      MeshToSetIndex(meshIndex),
      TexturePositonOffset(texturePositonOffset),
      TextureScaleMultiplier(textureScaleMultiplier) {}

TableButtonData::SetTextDesc::SetTextDesc(std::optional<std::string> text, int textIndex, bool visible)
    : TextToSet(std::move(text)), Visible(visible), TextToSetIndex(textIndex) {
    // An absent text is skipped and stays absent, which is different from an empty string. The
    // swap is one character for one, so "A#B" keeps its length of 3. Assigning TextToSet directly
    // later bypasses this conversion.
    if (TextToSet) {
        std::replace(TextToSet->begin(), TextToSet->end(), '#', Engine::d_NewLineChar);
    }
}

TableButtonData::TableButtonData(std::string buttonName, std::optional<std::vector<SetTextureDesc>> texturesToSet,
                                 std::optional<std::vector<SetTextDesc>> textFieldsToSet, bool visible,
                                 bool clickable, float darkenFrac, int dotCount)
    : m_ButtonName(std::move(buttonName)),
      m_VisibleFlag(visible),
      m_TexturesToSet(std::move(texturesToSet)),
      m_TextFieldsToSet(std::move(textFieldsToSet)),
      m_ClickableFlag(clickable),
      m_DarkenFrac(darkenFrac),
      m_NewMarkerDotCount(dotCount) {}

}  // namespace zp
