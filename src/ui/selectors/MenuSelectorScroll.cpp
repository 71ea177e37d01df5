/*
 * Shows one tile of a texture strip on a plane and scrolls to the neighbouring tile when an arrow
 * is pressed. The strip is cut into lines stacked in the texture, and the first tile of each line
 * repeats the last of the line before. PressedEvent uses that repeat to change lines unseen, so a
 * scroll only ever moves sideways. Turning on loads the player's tile from the profile, and each
 * press stores the new one. Tick handles presses, fading and scrolling, then passes the offset and
 * alpha to the mesh.
 */
#include "ui/selectors/MenuSelectorScroll.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/buttons/IButtonView.h"
#include "ui/common/CommonGUI.h"
#include "ui/meshes/DynamicMesh.h"

#include <algorithm>

namespace zp {

// The mesh, the button views and the fade and scroll state are not copied; the clone builds its
// own in Init.
MenuSelectorScroll::MenuSelectorScroll(const MenuSelectorScroll& other)
    : CloneableComponent<MenuSelectorScroll>(other),
      ISwitchable(other),
      IPausable(other),
      m_Material(other.m_Material),
      m_iTilesAcrossUsable(other.m_iTilesAcrossUsable),
      m_ButtonLeftSceneObject(other.m_ButtonLeftSceneObject),
      m_ButtonRightSceneObject(other.m_ButtonRightSceneObject),
      m_AdjustOrthoPosFlag(other.m_AdjustOrthoPosFlag),
      m_AdjustOrthoPosYFlag(other.m_AdjustOrthoPosYFlag),
      m_AdjustOrthoScaleFlag(other.m_AdjustOrthoScaleFlag),
      m_AdjustOrthoKeepAR(other.m_AdjustOrthoKeepAR),
      m_AdjustYScaleOnly(other.m_AdjustYScaleOnly),
      m_AllowExpansion(other.m_AllowExpansion) {}

// Defined here, where DynamicMesh is a complete type, because destroying the unique_ptr that holds
// it needs the full definition.
MenuSelectorScroll::MenuSelectorScroll() = default;
MenuSelectorScroll::~MenuSelectorScroll() = default;

void MenuSelectorScroll::RemapReferences(const CloneMap& map) {
    m_ButtonLeftSceneObject = map.Map(m_ButtonLeftSceneObject);
    m_ButtonRightSceneObject = map.Map(m_ButtonRightSceneObject);
}

// The first line shows tilesPerLine tiles and each further line adds one fewer, as its first is a
// repeat. With 4 a line and 10 usable, (10 - 4 - 1) / 3 + 2 = 3 lines, holding 4 + 3 + 3. The
// first test also keeps a width of 1 from dividing by zero.
int MenuSelectorScroll::NumTextureLines(int tilesPerLine, int tilesUsable) {
    if (tilesPerLine < d_MinTilesPerLine) {
        return 1;
    }
    if (tilesPerLine >= tilesUsable) {
        return 1;
    }
    return (tilesUsable - tilesPerLine - 1) / (tilesPerLine - 1) + 2;
}

MenuSelectorScroll::TilePlace MenuSelectorScroll::GetTilePlace(int tile, int tilesPerLine) {
    if (tile <= 0 || tilesPerLine < d_MinTilesPerLine) {
        return {};
    }
    return {(tile - 1) / (tilesPerLine - 1), (tile - 1) % (tilesPerLine - 1) + 1};
}

Vector2 MenuSelectorScroll::GetTileOffset(int line, int place) const {
    return {static_cast<float>(place) / static_cast<float>(m_iTilesAcross),
            -static_cast<float>(line) / static_cast<float>(m_iNumTextureLines)};
}

// A second Init would take the already adjusted position and scale as the originals.
void MenuSelectorScroll::Awake() {
    if (!m_InitDone) {
        Init();
    }
}

void MenuSelectorScroll::Init() {
    m_InitDone = true;
    const std::shared_ptr<Texture2D> strip =
        m_Material ? m_Material->GetTexture(Material::d_MainTex) : std::shared_ptr<Texture2D>();
    m_iTilesAcross = strip ? TilesPerLine(strip->GetWidth()) : 0;
    if (!IsUsable()) {
        // A strip needs two tiles a line: the first of each line repeats the last of the line before.
        Log::Warning("MenuSelectorScroll " + GetSceneObject().GetName() + ": the strip texture is under " +
                     std::to_string(d_MinTilesPerLine * d_TileWidthInPixels) +
                     " pixels wide; it shows nothing");
    }
    // At least one tile keeps the upper bound of the clamp in SetSelector from falling below 0.
    m_iTilesAcrossUsable = std::max(m_iTilesAcrossUsable, 1);
    m_TileWidthFrac = IsUsable() ? 1.0f / static_cast<float>(m_iTilesAcross) : 0.0f;
    m_iNumTextureLines = NumTextureLines(m_iTilesAcross, m_iTilesAcrossUsable);
    if (IsUsable()) {
        m_DynamicMesh = std::make_unique<DynamicMesh>(GetSceneObject());
        m_DynamicMesh->SubObjectStart(m_Material);
        // The plane is given one tile's share of the texture: a quarter by a third for 4 tiles
        // across and 3 lines.
        m_DynamicMesh->AddPlane(Vector3::Zero(), 1.0f, 0.25f, m_TileWidthFrac,
                                1.0f / static_cast<float>(m_iNumTextureLines), false);
        m_DynamicMesh->SubObjectEnd();
        m_DynamicMesh->ObjectEnd();
    }
    m_ButtonLeftView = CommonGUI::GetMenuButtonViewInterface(m_ButtonLeftSceneObject.Get());
    m_ButtonRightView = CommonGUI::GetMenuButtonViewInterface(m_ButtonRightSceneObject.Get());
    m_vOffsetCurrent = Vector2(0.0f, 0.0f);
    m_bScrolling = false;
    // Taken before the first adjustment, so that a later one starts from the same originals
    // instead of adding to the last result.
    m_LocalPositionOriginal = GetTransform().GetLocalPosition();
    m_LocalScaleOriginal = GetTransform().GetLocalScale();
    SetOrthoPosAndScale();
    m_PauseController = PauseController();
    SetEnabled(false);
}

// Tries again when an adjustment in Init reported failure.
void MenuSelectorScroll::Start() {
    if (!m_OrthoAdjustedFlag) {
        SetOrthoPosAndScale();
    }
}

// Each helper is called before the flag is tested, so a failed position adjustment does not skip
// the scale. With both options off the result counts as adjusted.
void MenuSelectorScroll::SetOrthoPosAndScale() {
    bool adjusted = true;
    if (m_AdjustOrthoPosFlag) {
        adjusted = ZanthUtils::AdjustMeshPosOrthoForAspectRatio(m_LocalPositionOriginal, GetTransform(),
                                                                m_AdjustOrthoPosYFlag, true) &&
                   adjusted;
    }
    if (m_AdjustOrthoScaleFlag) {
        adjusted = ZanthUtils::AdjustMeshScaleOrthoForAspectRatio(
                       m_LocalScaleOriginal, GetTransform(), m_AdjustOrthoKeepAR, m_AdjustYScaleOnly,
                       m_AllowExpansion, false, -1.0f, -1.0f, -1.0f) &&
                   adjusted;
    }
    m_OrthoAdjustedFlag = adjusted;
}

// The key is built from the object's name, so selectors on objects of the same name share one
// stored tile.
std::string MenuSelectorScroll::GetPersistentDataName() const {
    return std::string(d_PersistentDataNamePrefix) + GetSceneObject().GetName();
}

void MenuSelectorScroll::TurnOnOff(bool bOn, const std::string& parameterString) {
    if (!m_InitDone) {
        Init();
    }
    if (bOn) {
        SetEnabled(true);
        const std::string playerNum = ZanthUtils::GetParameter(d_PlayerNumParameter, parameterString);
        // A missing number or "1" means player index 0; anything else means 1. It is set before
        // the read below, which uses it.
        m_iPlayerIndex = playerNum.empty() || playerNum == "1" ? 0 : 1;
        m_bFading = true;
        m_fFadeFrac = 0.0f;
        m_fFadeStep = d_FadeInRate;
        int stored = 0;
        if (Engine::ms_PersistentDataContainer) {
            stored = Engine::ms_PersistentDataContainer->GetInt(d_PersistentDataThread,
                                                                GetPersistentDataName(), m_iPlayerIndex);
        }
        SetSelector(stored);
        SetButtonsClickable();
        return;
    }
    // Turning off only starts the fade; the component stays enabled so that Tick can finish it and
    // then disable it.
    m_bFading = true;
    m_fFadeStep = d_FadeOutRate;
}

void MenuSelectorScroll::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

void MenuSelectorScroll::SetSelector(int position) {
    // The store does not check what it reads back: a tile outside the strip is kept within it.
    m_iCurrentTile = std::clamp(position, 0, m_iTilesAcrossUsable - 1);
    // Ends a scroll still running, which would otherwise move the offset away from the tile set
    // here.
    m_bScrolling = false;
    if (!IsUsable()) {
        return;
    }
    const TilePlace place = GetTilePlace(m_iCurrentTile, m_iTilesAcross);
    m_vOffsetCurrent = GetTileOffset(place.m_Line, place.m_Place);
    ApplyOffset();
}

// Only x has a destination, because a scroll stays within one line.
void MenuSelectorScroll::StartScroll(float step, float destinationX) {
    m_bScrolling = true;
    m_fStep = step;
    m_fScrollDest = destinationX;
}

void MenuSelectorScroll::PressedEvent(bool bScrollLeft) {
    if (IsUsable()) {
        const int p = m_iCurrentTile;
        const int n = m_iTilesAcross;
        const float step = d_ScrollTilesPerSecond / static_cast<float>(n);
        if (bScrollLeft && p > 0) {
            if (p % (n - 1) == 0) {
                // From the first place of a line to the same picture at the end of the line before.
                m_vOffsetCurrent = GetTileOffset((p - 1) / (n - 1), n - 1);
                ApplyOffset();
            }
            m_iCurrentTile = p - 1;
            StartScroll(-step, static_cast<float>((p - 1) % (n - 1)) / static_cast<float>(n));
        } else if (!bScrollLeft && p < m_iTilesAcrossUsable - 1) {
            if (p % (n - 1) == 0) {
                // From the end of a line to the same picture at the start of the next.
                m_vOffsetCurrent = GetTileOffset(p / (n - 1), 0);
                ApplyOffset();
            }
            m_iCurrentTile = p + 1;
            StartScroll(step, static_cast<float>(p % (n - 1) + 1) / static_cast<float>(n));
        }
    }
    // Stored at the press rather than at the end of the scroll, and also when the press moved
    // nothing.
    StoreCurrentTile();
}

void MenuSelectorScroll::StoreCurrentTile() {
    if (!Engine::ms_PersistentDataContainer) {
        return;
    }
    if (!Engine::ms_PersistentDataContainer->SetInt(d_PersistentDataThread, GetPersistentDataName(),
                                                    m_iPlayerIndex, m_iCurrentTile)) {
        Log::Warning("MenuSelectorScroll " + GetSceneObject().GetName() + ": the tile could not be stored");
    }
}

bool MenuSelectorScroll::IsAtLimit(bool bLeftArrow) const {
    return bLeftArrow ? m_iCurrentTile == 0 : m_iCurrentTile == m_iTilesAcrossUsable - 1;
}

// Has to follow each change of the tile, as it is not refreshed every frame.
void MenuSelectorScroll::SetButtonsClickable() {
    if (m_ButtonLeftView != nullptr) {
        m_ButtonLeftView->SetClickableState(m_iCurrentTile != 0, true);
    }
    if (m_ButtonRightView != nullptr) {
        m_ButtonRightView->SetClickableState(m_iCurrentTile + 1 != m_iTilesAcrossUsable, true);
    }
}

void MenuSelectorScroll::ApplyOffset() {
    if (m_DynamicMesh) {
        m_DynamicMesh->SetTextureOffset(0, m_vOffsetCurrent);
    }
}

void MenuSelectorScroll::Update() {
    Tick();
}

void MenuSelectorScroll::Tick() {
    // A pause holds presses, fades and scrolls alike, so a selector turned off while paused
    // finishes its fade only afterwards.
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    if (m_ButtonLeftView != nullptr && m_ButtonLeftView->HasButtonBeenPressed()) {
        PressedEvent(true);
        SetButtonsClickable();
    }
    if (m_ButtonRightView != nullptr && m_ButtonRightView->HasButtonBeenPressed()) {
        PressedEvent(false);
        SetButtonsClickable();
    }
    const float delta = Engine::ms_TimeUpdateDeltaTime;
    if (m_bFading) {
        m_fFadeFrac += m_fFadeStep * delta;
        // The sign of the step tells a fade in from a fade out.
        if (m_fFadeStep > 0.0f) {
            if (m_DynamicMesh) {
                m_DynamicMesh->EnableRender(true);
            }
            if (m_fFadeFrac >= 1.0f) {
                m_fFadeFrac = 1.0f;
                m_bFading = false;
            }
        } else if (m_fFadeFrac <= 0.0f) {
            m_fFadeFrac = 0.0f;
            m_bFading = false;
            if (m_DynamicMesh) {
                m_DynamicMesh->EnableRender(false);
            }
            // The rest of this call still runs, so the final alpha of 0 reaches the mesh.
            SetEnabled(false);
        }
    }
    if (m_bScrolling) {
        m_vOffsetCurrent.x += m_fStep * delta;
        // The test depends on the direction, and the offset is then set to the exact destination:
        // a step from 0.24 to 0.26 ends at 0.25, so overshoot does not add up over several
        // presses.
        if ((m_fStep >= 0.0f && m_vOffsetCurrent.x >= m_fScrollDest) ||
            (m_fStep < 0.0f && m_vOffsetCurrent.x <= m_fScrollDest)) {
            m_vOffsetCurrent.x = m_fScrollDest;
            m_bScrolling = false;
        }
    }
    ApplyOffset();
    if (m_DynamicMesh) {
        m_DynamicMesh->SetAlpha(0, m_fFadeFrac);
    }
}

}  // namespace zp
