// A static group of numbered pictures ("TextureNN") and texts ("TextNN", with "TextNNShadow"
// shadows) with an optional animator, switched with its screen; screens and controllers change
// its pictures, texts and colours by index. A component on its object; the meshes are widgets of
// its own tree.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/decorations/IDecorationView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class AnimatorControllerSimple;
class MeshRenderer;
class TextureText2D3D;

class MenuDecoration : public CloneableComponent<MenuDecoration>, public IDecorationView {
public:
    static constexpr std::string_view d_TexturePrefix = "Texture";
    static constexpr std::string_view d_TextPrefix = "Text";
    static constexpr std::string_view d_ShadowMarker = "Shadow";
    // Wrapped lines fill this share of the line width.
    static constexpr float d_WrapWidthFrac = 0.85f;
    // The line width is this share of the background mesh's horizontal half-size.
    static constexpr float d_LineWidthFrac = 0.75f;

    MenuDecoration() = default;
    MenuDecoration(const MenuDecoration& other);
    void RemapReferences(const CloneMap& map) override;

    // --- IDecorationView ---
    std::string GetName() const override;
    void SetTextureOnOffManually(int textureIndex, bool bOn) override;
    void SetTexture(std::shared_ptr<Texture2D> texture, int textureIndex, int materialIndex,
                    const std::string& shaderSamplerName) override;
    void SetTexture(int textureTableIndex, int textureIndex, int materialIndex,
                    const std::string& shaderSamplerName) override;
    void SetTexureMesh(int textureIndex, int meshIndex) override;
    void SetTexureMeshFromName(int textureIndex, const std::string& meshName) override;
    void SetTexureMaterial(int textureIndex, int materialIndex) override;
    void SetTextureVisible(int textureIndex, bool visibleFlag) override;
    TextureText2D3D* GetTextureTT(int textureIndex) const override;
    TextureText2D3D* GetTextTT(int textIndex) const override;
    void SetText(const std::optional<std::string>& text, int textIndex, bool allowCRsToBeAdded) override;
    void SetText(const std::vector<std::string>& texts, bool allowCRsToBeAdded) override;
    void AnimatorTrigger(const std::string& triggerName) override;
    void SetTextColour(const Color& colour) override;
    void SetTextColour(const Color& colour, int textIndex) override;
    void TurnOnOffManually(bool bOn) override;
    bool IsCompletelyOff() const override;
    void Release() override;

    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    // The text wrapped for text mesh n to its share of the background's line width, with the number
    // of lines; 0 lines when there is no such text mesh.
    int GetNumLinesOfText(const MeshRenderer& backgroundMesh, const std::string& text,
                          std::string& textWithCRs, int textIndex) const;
    static float GetLineWidthAsAMeshScale(const MeshRenderer& mesh);
    // Pictures and texts are numbered in the order of their names.
    static bool CompareTTName(const TextureText2D3D* a, const TextureText2D3D* b);

    int GetNumTextures() const { return static_cast<int>(m_TextureTTs.size()); }
    int GetNumTexts() const { return static_cast<int>(m_TextTTs.size()); }
    int GetNumTextShadows() const { return static_cast<int>(m_TextShadowTTs.size()); }
    TextureText2D3D* GetTextShadowTT(int textIndex) const;

    // Editor data. Lists left empty are found among the children when the decoration wakes.
    bool m_ManualTurnOn = false;
    bool m_ManualTurnOff = false;
    std::vector<Handle<TextureText2D3D>> m_TextureTTs;
    std::vector<Handle<TextureText2D3D>> m_TextTTs;
    std::vector<Handle<TextureText2D3D>> m_TextShadowTTs;

protected:
    void Awake() override;

private:
    void Init();
    // The children whose names start with the prefix, carry two digits right after it and contain
    // "Shadow" exactly when shadows are sought, in name order.
    std::vector<Handle<TextureText2D3D>> FindTTs(std::string_view prefix, bool shadows) const;
    static TextureText2D3D* At(const std::vector<Handle<TextureText2D3D>>& list, int index);
    void StopAnimator();

    bool m_InitDone = false;
    AnimatorControllerSimple* m_AnimatorController = nullptr;
};

}  // namespace zp
