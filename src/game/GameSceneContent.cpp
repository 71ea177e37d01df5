#include "game/GameSceneContent.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "match/GameController.h"
#include "platform/scene/World.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"

namespace zp {

void GameSceneContent::Build(World& world) {
    ObjectPool& pool =
        world.CreateObject(std::string(Engine::d_SceneObjectPoolObjectName)).AddComponent<ObjectPool>();
    Stadium& stadium = world.CreateObject(GameController::d_StadiumObjectName).AddComponent<Stadium>();
    stadium.SetVenueDataFolder(Stadium::ShippedVenueDataFolder());
    // The bundles are read with the game's loaders, as every scene file is.
    stadium.SetComponentLoaderRegistry(&SceneFileComponents::Get());
    stadium.SetObjectPool(&pool);
    world.CreateObject(GameController::d_HudObjectName).AddComponent<Hud>();
    CameraController& camera =
        world.CreateObject(GameController::d_CameraObjectName).AddComponent<CameraController>();
    camera.SetAnimationController(Engine::ms_CameraMaxAnimationController);
    // The controller last: its first frame finds everything above.
    world.CreateObject("GameController").AddComponent<GameController>();
}

}  // namespace zp
