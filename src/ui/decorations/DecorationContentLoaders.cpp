/*
 * Describes the loadable fields of two component types and adds each description to the registry
 * under the type's name. Each table ties a quoted field name to a member of the component.
 */
#include "ui/decorations/DecorationContentLoaders.h"

#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/decorations/MenuDecoration.h"
#include "ui/decorations/MenuTouchable.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

void DecorationContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // A function-local static is built by its lambda on the first call and then stays unchanged
    // until the program ends. A new field therefore has to be added inside the lambda, before the
    // table is returned.
    static const FieldTable<MenuDecoration> decoration = [] {
        using R = MenuDecoration;
        FieldTable<R> t;
        t.Bool("m_ManualTurnOn", &R::m_ManualTurnOn).Bool("m_ManualTurnOff", &R::m_ManualTurnOff);
        SceneReferenceFields::ComponentList(t, "m_TextureTTs", &R::m_TextureTTs);
        SceneReferenceFields::ComponentList(t, "m_TextTTs", &R::m_TextTTs);
        SceneReferenceFields::ComponentList(t, "m_TextShadowTTs", &R::m_TextShadowTTs);
        return t;
    }();
    registry.Add<MenuDecoration>("MenuDecoration", decoration);

    static const FieldTable<MenuTouchable> touchable = [] {
        FieldTable<MenuTouchable> t;
        SceneReferenceFields::Component(t, "m_ExtraTouchCamera", &MenuTouchable::m_ExtraTouchCamera);
        return t;
    }();
    registry.Add<MenuTouchable>("MenuTouchable", touchable);
}

}  // namespace zp
