/*
 * Builds the table by which scene files' component names find the code that loads them. A local
 * registry collects the platform's loaders, the three pools, whole layers through their Register
 * calls and single components through their own RegisterLoader, and then becomes a constant that
 * lasts as long as the program. SceneFileStart uses it twice, once to check a file and once to
 * create its objects, so both steps know the same set of components.
 */
#include "game/SceneFileComponents.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "frontend/controller/FrontEndContentLoaders.h"
#include "frontend_screens/panel/PanelContentLoaders.h"
#include "frontend_screens/tables/ChoiceTableContentLoaders.h"
#include "frontend_screens/trophies/TrophyContentLoaders.h"
#include "game/BackgroundsController.h"
#include "game/HelpPagesController.h"
#include "game/HudGalleryController.h"
#include "game/MainPanelGalleryController.h"
#include "game/PopUpGalleryController.h"
#include "game/ScreenSampleController.h"
#include "game/TablesGalleryController.h"
#include "game/TablesGalleryList.h"
#include "game/TrophyCabinetGalleryController.h"
#include "game/WidgetGalleryController.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "presentation/counters/CounterContentLoaders.h"
#include "presentation/fx/PresentationContentLoaders.h"
#include "presentation/hud/HudBallsContentLoaders.h"
#include "presentation/hud/ManualAim.h"
#include "presentation/hud/ManualAimOld.h"
#include "presentation/hud/MultiButtonSelector.h"
#include "presentation/hud/PocketMarker.h"
#include "presentation/hud/PowerBar.h"
#include "presentation/venue/VenueContentLoaders.h"
#include "screens/backgrounds/BackgroundContentLoaders.h"
#include "screens/framework/ScreenContentLoaders.h"
#include "screens/text/TextScrollerContentLoaders.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/ButtonVariantsContentLoaders.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/decorations/DecorationContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/help/HelpContentLoaders.h"
#include "ui/indicators/IndicatorContentLoaders.h"
#include "ui/keyboard/KeyboardContentLoaders.h"
#include "ui/meshes/MeshesContentLoaders.h"
#include "ui/pause/PauseContentLoaders.h"
#include "ui/popups/PopUpContentLoaders.h"
#include "ui/selectors/SelectorContentLoaders.h"
#include "ui/tables/TableContentLoaders.h"
#include "ui/tables/TableDisplayerContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

namespace zp {

// The static is initialised by running the lambda once, on the first call; later calls only return
// the same object. The result is const, so nothing can be registered after that first call: a
// component has to be added inside the lambda or scene files cannot use it.
const ComponentLoaderRegistry& SceneFileComponents::Get() {
    static const ComponentLoaderRegistry registry = [] {
        ComponentLoaderRegistry r;
        PlatformSceneComponents::Register(r);
        // The root object's pools, which scenes carry on their "ScenePools" object.
        static const FieldTable<ObjectPool> objectPool;
        // No fields are added to this table or to the two after it, so a scene file gives these
        // pools no values through them. The tables are static, so they outlive the lambda just as
        // the registry does.
        r.Add<ObjectPool>("ObjectPool", objectPool);
        static const FieldTable<MeshPool> meshPool;
        r.Add<MeshPool>("MeshPool", meshPool);
        static const FieldTable<MaterialPool> materialPool;
        r.Add<MaterialPool>("MaterialPool", materialPool);
        EffectsContentLoaders::Register(r);
        TextContentLoaders::Register(r);
        MarkerContentLoaders::Register(r);
        ButtonContentLoaders::Register(r);
        PresentationContentLoaders::Register(r);
        VenueContentLoaders::Register(r);
        ButtonVariantsContentLoaders::Register(r);
        PopUpContentLoaders::Register(r);
        // A component registered singly, like this one, supplies its type name and field table
        // itself, while a layer's Register call stands for whatever that layer chooses to add. A
        // new gallery controller therefore needs its own line here.
        PopUpGalleryController::RegisterLoader(r);
        WidgetGalleryController::RegisterLoader(r);
        KeyboardContentLoaders::Register(r);
        MeshesContentLoaders::Register(r);
        IndicatorContentLoaders::Register(r);
        TableContentLoaders::Register(r);
        SelectorContentLoaders::Register(r);
        DecorationContentLoaders::Register(r);
        HudBallsContentLoaders::Register(r);
        // The status counters and the experience bar.
        CounterContentLoaders::Register(r);
        // The power bar registers itself, as do the aiming aids further down from the same hud
        // folder, so it needs a line apart from the layer calls around it.
        PowerBar::RegisterLoader(r);
        TableDisplayerContentLoaders::Register(r);
        TablesGalleryController::RegisterLoader(r);
        // ScreenSampleController looks for this component in the screen it copies, to learn under
        // which names the table's lines are to be stored.
        TablesGalleryList::RegisterLoader(r);
        // The aiming aids and the settings fan-out of the head-up display.
        ManualAim::RegisterLoader(r);
        ManualAimOld::RegisterLoader(r);
        PocketMarker::RegisterLoader(r);
        MultiButtonSelector::RegisterLoader(r);
        HudGalleryController::RegisterLoader(r);
        // The scrolling text pages and the help pages' scene.
        TextScrollerContentLoaders::Register(r);
        HelpPagesController::RegisterLoader(r);
        // The menu backgrounds and the pause control.
        BackgroundContentLoaders::Register(r);
        PauseContentLoaders::Register(r);
        BackgroundsController::RegisterLoader(r);
        // The help spotlight on the engine object.
        HelpContentLoaders::Register(r);
        // The menu screens.
        ScreenContentLoaders::Register(r);
        // Besides its fields, this loader installs a step that hands the component the data folder
        // from the load context.
        ScreenSampleController::RegisterLoader(r);
        // The trophy cabinet, the hall and the tile movie.
        TrophyContentLoaders::Register(r);
        TrophyCabinetGalleryController::RegisterLoader(r);
        // The front end's state machine.
        FrontEndContentLoaders::Register(r);
        // The front end's top panel and its gallery.
        PanelContentLoaders::Register(r);
        MainPanelGalleryController::RegisterLoader(r);
        // The menus' choice tables, the summary card and the menu scene's picture cache.
        ChoiceTableContentLoaders::Register(r);
        // The filled registry is returned by value into the static, so the local one used for
        // collecting does not outlive the call.
        return r;
    }();
    return registry;
}

}  // namespace zp
