// The record of one button on a displayed table line: its name, visibility, clickability and
// brightness, its new-item badge, and the texture and text parts to set on it. Built by a concrete
// table for each line; the displayer applies it to the line object's button of the same index.
#pragma once

#include "platform/math/Vector3.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class Texture2D;

class TableButtonData {
public:
    // One texture part of the button.
    class SetTextureDesc {
    public:
        SetTextureDesc() = default;
        SetTextureDesc(std::shared_ptr<Texture2D> texture, int textureIndex, int materialIndex, int meshIndex,
                       int colourTableIndex, int materialTableIndex, bool visible,
                       std::optional<Vector3> texturePositonOffset, float textureScaleMultiplier);

        std::shared_ptr<Texture2D> TextureToSet;
        bool Visible = true;                  // the part shows while the button is on
        int TextureToSetIndex = 0;            // which texture part of the button
        int MaterialToSetIndex = 0;           // which material within that part
        int ColourTableIndex = -1;            // 0 or more: from the button's colour table
        int MaterialTableIndex = -1;          // 0 or more: from the button's material table
        int MeshToSetIndex = -1;              // 0 or more: from the button's mesh list
        std::optional<Vector3> TexturePositonOffset;  // absent: reset
        float TextureScaleMultiplier = -1.0f;         // 0 or more: scale of the part; negative: reset
    };

    // One text part of the button.
    class SetTextDesc {
    public:
        SetTextDesc() = default;
        // Every "#" becomes a new line; no text leaves the part's text as it is.
        SetTextDesc(std::optional<std::string> text, int textIndex, bool visible);

        std::optional<std::string> TextToSet;
        bool Visible = true;
        int TextToSetIndex = 0;
    };

    TableButtonData() = default;
    TableButtonData(std::string buttonName, std::optional<std::vector<SetTextureDesc>> texturesToSet,
                    std::optional<std::vector<SetTextDesc>> textFieldsToSet, bool visible, bool clickable,
                    float darkenFrac, int dotCount);

    // The brightness the button gets in the table channel: the darken fraction, or 1 when negative.
    float GetBrightnessInTableChannel() const { return m_DarkenFrac >= 0.0f ? m_DarkenFrac : 1.0f; }

    std::string m_ButtonName;  // the name its press record carries
    bool m_VisibleFlag = true;
    std::optional<std::vector<SetTextureDesc>> m_TexturesToSet;  // applied in order
    std::optional<std::vector<SetTextDesc>> m_TextFieldsToSet;   // applied in order
    Vector3 m_TextScaleModifier{0.0f, 0.0f, 0.0f};  // all 0: no text scaling; else x, y scale text 0
    bool m_ClickableFlag = true;                    // greyed out when not
    float m_DarkenFrac = -1.0f;                     // 0 or more: table-channel brightness; negative: 1
    int m_ColourTableIndex = -1;                    // not used by the displayer
    int m_NewMarkerDotCount = -1;                   // 0 or more: the badge (0 hides it); negative: left as it was
};

}  // namespace zp
