/*
 * Fills a component registry with the field tables of the ball widgets. A table pairs a scene-file
 * field name with a pointer to the member it belongs to, and is built on first use and then kept
 * for the rest of the run. The highlighter and its line have tables with entries; the other
 * widgets go through one template with an empty table.
 */
#include "presentation/hud/HudBallsContentLoaders.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "presentation/hud/BallHighlighter.h"
#include "presentation/hud/BallHilightLine.h"
#include "presentation/hud/HudAutoAimer.h"
#include "presentation/hud/HudCPUProgressBar.h"
#include "presentation/hud/HudGhostBall.h"
#include "presentation/hud/HudOnlineActiveMarker.h"
#include "presentation/hud/HudOnlineSyncWaitMarker.h"
#include "ui/effects/AnimatorControllerSimple.h"

namespace zp {

namespace {

void RegisterHighlighter(ComponentLoaderRegistry& registry) {
    // The lambda runs once, when this line is first reached, because the table is a function-local
    // static. A later call would register the same table without refilling it.
    static const FieldTable<BallHilightLine> line = [] {
        using R = BallHilightLine;
        FieldTable<R> t;
        // These strings are separate from the C++ enumerators: renaming an enumerator leaves the
        // scene-file text as it was, while editing a string changes what the files must contain.
        SceneValueFields::Enum(t, "m_LineCollisionID", &R::m_LineCollisionID,
                               {{"EBetweenCueBallAndObjectBall",
                                 LineCollisionInfo::ECollisionTypes::EBetweenCueBallAndObjectBall},
                                {"EBetweenObjectBallAndPocket",
                                 LineCollisionInfo::ECollisionTypes::EBetweenObjectBallAndPocket}},
                               true);
        SceneReferenceFields::Object(t, "m_BallFlashTemplate", &R::m_BallFlashTemplate);
        return t;
    }();
    registry.Add<BallHilightLine>("BallHilightLine", line);

    static const FieldTable<BallHighlighter> highlighter = [] {
        using R = BallHighlighter;
        FieldTable<R> t;
        SceneValueFields::Colour(t, "m_LineColourSuccess", &R::m_LineColourSuccess);
        SceneValueFields::Colour(t, "m_LineColourChalkable", &R::m_LineColourChalkable);
        SceneValueFields::Colour(t, "m_LineColourFailure", &R::m_LineColourFailure);
        SceneReferenceFields::Component(t, "m_BallHilightLine1", &R::m_BallHilightLine1, true);
        SceneReferenceFields::Component(t, "m_BallHilightLine2", &R::m_BallHilightLine2, true);
        SceneReferenceFields::Component(t, "m_BallHilightFlash", &R::m_BallHilightFlash);
        t.Float("m_ParticleFadeFrac", &R::m_ParticleFadeFrac, false, 0.0f, 1.0f);
        return t;
    }();
    registry.Add<BallHighlighter>("BallHighlighter", highlighter);
}

// The markers, the bar and the ghost ball find their parts below them and have no fields.
template <class T>
void RegisterPlain(ComponentLoaderRegistry& registry, const char* typeName) {
    // A static inside a function template exists once per instantiation, so HudGhostBall and
    // HudAutoAimer each get an empty table of their own type.
    static const FieldTable<T> none;
    registry.Add<T>(typeName, none);
}

}  // namespace

void HudBallsContentLoaders::Register(ComponentLoaderRegistry& registry) {
    RegisterHighlighter(registry);
    RegisterPlain<HudCPUProgressBar>(registry, "HudCPUProgressBar");
    RegisterPlain<HudGhostBall>(registry, "HudGhostBall");
    RegisterPlain<HudOnlineActiveMarker>(registry, "HudOnlineActiveMarker");
    RegisterPlain<HudOnlineSyncWaitMarker>(registry, "HudOnlineSyncWaitMarker");
    RegisterPlain<HudAutoAimer>(registry, "HudAutoAimer");
}

}  // namespace zp
