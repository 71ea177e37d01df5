#include "frontend/controller/FrontEndContentLoaders.h"

#include "frontend/controller/GUIController.h"
#include "platform/audio/AudioContent.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"

namespace zp {

namespace {

const FieldTable<GUIController>& GUIControllerFields() {
    static const FieldTable<GUIController> table = [] {
        using R = GUIController;
        FieldTable<R> t;
        SceneValueFields::Colour(t, "m_MainMenuTintColour", &R::m_MainMenuTintColour);
        SceneValueFields::Colour(t, "m_MainMenuPopupColour", &R::m_MainMenuPopupColour);
        SceneValueFields::Colour(t, "m_SinglePlayerTintColour", &R::m_SinglePlayerTintColour);
        SceneValueFields::Colour(t, "m_SinglePlayerPopupColour", &R::m_SinglePlayerPopupColour);
        SceneValueFields::Colour(t, "m_MultiPlayerTintColour", &R::m_MultiPlayerTintColour);
        SceneValueFields::Colour(t, "m_MultiPlayerPopupColour", &R::m_MultiPlayerPopupColour);
        SceneValueFields::Colour(t, "m_OnlineTintColour", &R::m_OnlineTintColour);
        SceneValueFields::Colour(t, "m_OnlinePopupColour", &R::m_OnlinePopupColour);
        SceneValueFields::Colour(t, "m_ShopTintColour", &R::m_ShopTintColour);
        SceneValueFields::Colour(t, "m_ShopPopupColour", &R::m_ShopPopupColour);
        t.RecordList("m_FrontEndSpecificAudio", &R::m_FrontEndSpecificAudio, AudioContent::ClipInfoFields())
            .Bool("m_OnDeviceSmokeTestActive", &R::m_OnDeviceSmokeTestActive);
        return t;
    }();
    return table;
}

}  // namespace

void FrontEndContentLoaders::Register(ComponentLoaderRegistry& registry) {
    registry.Add<GUIController>("GUIController", GUIControllerFields());
}

}  // namespace zp
