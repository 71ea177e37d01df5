// The picture strip: one picture ("tile") out of a row of tiles stored side by side in one wide
// texture, 128 pixels each, chosen with two arrow buttons; the picture slides to the next tile.
// Long strips continue on further texture lines, the first tile of a line repeating the last of
// the line before so the slide across a line end looks continuous. The chosen tile is kept per
// player in the profile. A component on its object, which it draws on with a run-time mesh; the
// arrows are buttons elsewhere in its screen.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <memory>
#include <string>

namespace zp {

class DynamicMesh;
class IButtonView;
class Material;
class SceneObject;

class MenuSelectorScroll : public CloneableComponent<MenuSelectorScroll>,
                           public ISwitchable,
                           public IPausable {
public:
    static constexpr int d_TileWidthInPixels = 128;
    // Fewer tiles per line leave no room for the repeated tile at a line's start.
    static constexpr int d_MinTilesPerLine = 2;
    static constexpr float d_ScrollTilesPerSecond = 3.0f;
    static constexpr float d_FadeInRate = 2.5f;
    static constexpr float d_FadeOutRate = -3.5f;
    static constexpr const char* d_PersistentDataThread = "Globals";
    static constexpr const char* d_PersistentDataNamePrefix = "Selector_";
    static constexpr const char* d_PlayerNumParameter = "PlayerNum";

    // Where a tile is stored: its texture line and its place on that line.
    struct TilePlace {
        int m_Line = 0;
        int m_Place = 0;
    };

    MenuSelectorScroll();
    MenuSelectorScroll(const MenuSelectorScroll& other);
    ~MenuSelectorScroll() override;
    void RemapReferences(const CloneMap& map) override;

    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    // Shows the tile at once (beyond the last usable tile: the last one).
    void SetSelector(int position);
    // Scrolls one tile left or right (nothing at that end) and stores the current tile.
    void PressedEvent(bool bScrollLeft);
    bool IsAtLimit(bool bLeftArrow) const;
    void SetOrthoPosAndScale();

    // Tiles per texture line for a texture width: 0 or 1 for a texture under 256 pixels, which
    // cannot hold a strip.
    static int TilesPerLine(int textureWidthInPixels) { return textureWidthInPixels / d_TileWidthInPixels; }
    static int NumTextureLines(int tilesPerLine, int tilesUsable);
    static TilePlace GetTilePlace(int tile, int tilesPerLine);
    // The texture offset that shows the place of the line.
    Vector2 GetTileOffset(int line, int place) const;

    // The profile key of the current tile (not in the store's catalogue; absent reads 0).
    std::string GetPersistentDataName() const;
    bool IsUsable() const { return m_iTilesAcross >= d_MinTilesPerLine; }
    int GetCurrentTile() const { return m_iCurrentTile; }
    int GetTilesAcross() const { return m_iTilesAcross; }
    int GetNumTextureLines() const { return m_iNumTextureLines; }
    int GetPlayerIndex() const { return m_iPlayerIndex; }
    bool IsScrolling() const { return m_bScrolling; }
    float GetScrollDestination() const { return m_fScrollDest; }
    Vector2 GetOffset() const { return m_vOffsetCurrent; }
    float GetFadeFrac() const { return m_fFadeFrac; }
    DynamicMesh* GetDynamicMesh() const { return m_DynamicMesh.get(); }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    // The per-frame step while on.
    void Tick();

    // Editor data.
    std::shared_ptr<Material> m_Material;
    int m_iTilesAcrossUsable = 1;
    Handle<SceneObject> m_ButtonLeftSceneObject;
    Handle<SceneObject> m_ButtonRightSceneObject;
    bool m_AdjustOrthoPosFlag = true;
    bool m_AdjustOrthoPosYFlag = false;
    bool m_AdjustOrthoScaleFlag = true;
    bool m_AdjustOrthoKeepAR = true;
    bool m_AdjustYScaleOnly = false;
    bool m_AllowExpansion = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Init();
    void ApplyOffset();
    void SetButtonsClickable();
    void StoreCurrentTile();
    void StartScroll(float step, float destinationX);

    bool m_InitDone = false;
    std::unique_ptr<DynamicMesh> m_DynamicMesh;
    float m_TileWidthFrac = 0.0f;
    bool m_bScrolling = false;
    float m_fStep = 0.0f;
    float m_fScrollDest = 0.0f;
    int m_iTilesAcross = 0;
    int m_iCurrentTile = 0;
    int m_iNumTextureLines = 1;
    Vector2 m_vOffsetCurrent = Vector2(0.0f, 0.0f);
    bool m_bFading = false;
    float m_fFadeFrac = 0.0f;
    float m_fFadeStep = 0.0f;
    int m_iPlayerIndex = 0;
    IButtonView* m_ButtonLeftView = nullptr;
    IButtonView* m_ButtonRightView = nullptr;
    bool m_OrthoAdjustedFlag = false;
    PauseController m_PauseController;
    Vector3 m_LocalPositionOriginal = Vector3::Zero();
    Vector3 m_LocalScaleOriginal = Vector3::One();
};

}  // namespace zp
