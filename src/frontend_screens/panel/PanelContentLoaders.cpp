/*
 * Tells the scene loader how to fill the top panel's components. For each component type a table
 * pairs scene-file keys with member pointers, and the registry receives that table under the type
 * name. Register builds a table and adds it straight after, in turn for the panel, the name bar
 * and the screen fitting. The keys are plain strings, so renaming a member does not change what
 * scene files must contain.
 */
#include "frontend_screens/panel/PanelContentLoaders.h"

#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "frontend_screens/panel/FEPlayerNameBar.h"
#include "frontend_screens/panel/MenuMainPanel.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "presentation/counters/HudChalkBoosts.h"
#include "presentation/counters/HudCoins.h"
#include "presentation/counters/HudTickets.h"
#include "presentation/counters/HudXP.h"
#include "screens/backgrounds/MovingBG1.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

void PanelContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // The lambda runs on the first call only, and the static table then lives on after Register
    // returns. The other two tables are made the same way.
    static const FieldTable<MenuMainPanel> panel = [] {
        using R = MenuMainPanel;
        FieldTable<R> t;
        // The cameras fill a list, so they go through ComponentList; the fields after it hold one
        // reference each.
        SceneReferenceFields::ComponentList(t, "m_GUICamerasMain", &R::m_GUICamerasMain, true);
        SceneReferenceFields::Component(t, "m_GUICameraBG", &R::m_GUICameraBG);
        SceneReferenceFields::Component(t, "m_MovingBG", &R::m_MovingBG);
        SceneReferenceFields::Component(t, "m_HighlightRing", &R::m_HighlightRing, true);
        SceneReferenceFields::Component(t, "m_PlayersNameBar", &R::m_PlayersNameBar, true);
        SceneReferenceFields::Component(t, "m_XP", &R::m_XP, true);
        SceneReferenceFields::Component(t, "m_Coins", &R::m_Coins, true);
        // Like m_GUICameraBG and m_MovingBG, this reference is given without the trailing true
        // that the others pass; keep that difference when fields are moved.
        SceneReferenceFields::Component(t, "m_Tickets", &R::m_Tickets);
        SceneReferenceFields::Component(t, "m_ChalkBoosts", &R::m_ChalkBoosts, true);
        return t;
    }();
    registry.Add<MenuMainPanel>(MenuMainPanel::d_TypeName, panel);

    static const FieldTable<FEPlayerNameBar> nameBar = [] {
        using R = FEPlayerNameBar;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_BGTT", &R::m_BGTT);
        SceneReferenceFields::Component(t, "m_PlayerNameTT", &R::m_PlayerNameTT, true);
        // The name's share of the screen is given the limits 0.01 and 1.0, so a width of zero is
        // out of range.
        t.Float("m_PlayerNameMaxWidthScreenFrac", &R::m_PlayerNameMaxWidthScreenFrac, false, 0.01f, 1.0f);
        SceneReferenceFields::Component(t, "m_RankMedalTT", &R::m_RankMedalTT, true);
        SceneReferenceFields::Component(t, "m_RankMedalHighlightRing", &R::m_RankMedalHighlightRing);
        SceneReferenceFields::Component(t, "m_AnimatorController", &R::m_AnimatorController);
        return t;
    }();
    registry.Add<FEPlayerNameBar>(FEPlayerNameBar::d_TypeName, nameBar);

    // The panel's bar keeps its 16:9 layout on other screen shapes through the screen fitting,
    // which no loader below reads from scene files.
    static const FieldTable<MeshAspectRatioOrthoAdjuster> adjuster = [] {
        using R = MeshAspectRatioOrthoAdjuster;
        FieldTable<R> t;
        // Plain values without limits, added in one chain because each call hands back the table.
        t.Bool("m_AdjustPosition", &R::m_AdjustPosition)
            .Bool("m_AdjustPositionY", &R::m_AdjustPositionY)
            .Bool("m_AllowPositionExpansion", &R::m_AllowPositionExpansion)
            .Bool("m_AdjustScale", &R::m_AdjustScale)
            .Bool("m_AdjustKeepAR", &R::m_AdjustKeepAR)
            .Bool("m_AdjustYScaleOnly", &R::m_AdjustYScaleOnly)
            .Bool("m_DisableZScale", &R::m_DisableZScale)
            .Float("m_ARIgnoreStart", &R::m_ARIgnoreStart)
            .Float("m_ARIgnoreEnd", &R::m_ARIgnoreEnd)
            .Bool("m_AllowExpansion", &R::m_AllowExpansion)
            .Float("m_ExpansionCeilingAR", &R::m_ExpansionCeilingAR);
        return t;
    }();
    registry.Add<MeshAspectRatioOrthoAdjuster>("MeshAspectRatioOrthoAdjuster", adjuster);
}

}  // namespace zp
