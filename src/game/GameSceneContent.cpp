#include "game/GameSceneContent.h"

#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "app/globals/GameSettings.h"
#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "game/HelpSystemMatchLink.h"
#include "game/SceneFileComponents.h"
#include "match/GameController.h"
#include "platform/content/ContentError.h"
#include "platform/log/Log.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/Table.h"

#include <array>
#include <string>
#include <utility>

namespace zp {

namespace {

// The layout of the head-up display at 16:9. Each helper of the display adds its widgets' rows
// here; the display binds them by object name.
constexpr std::array d_HudWidgets{
    GameSceneContent::HudWidgetPlacement{"HudPanelsScoreBar", Hud::d_ScoreBarObjectName, {0.0f, 0.88f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{"HudPanelsNameBar", Hud::d_NameBarObjectName, {-1.15f, 0.88f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{"HudPanelsCoins", Hud::d_CoinsObjectName, {1.45f, 0.88f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudPanelsChalkBoosts", Hud::d_ChalkBoostsObjectName, {0.78f, -0.62f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{"HudPanelsLives", Hud::d_LivesObjectName, {-1.60f, 0.62f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudPanelsBallInHandIcon", Hud::d_BallInHandIndicatorObjectName, {-1.60f, 0.40f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudBallsShooting", Hud::d_HudBallsShootingObjectName, {1.66f, 0.05f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{"HudBallsTV", Hud::d_HudBallsTVObjectName, {0.0f, 0.72f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudBallsCPUProgressBar", Hud::d_CPUProgressBarObjectName, {0.0f, -0.90f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudBallsOnlineActiveMarker", Hud::d_OnlineActiveMarkerObjectName, {-1.65f, 0.88f, 0.0f}},
    // Under the settings button at (1.62, 0.62).
    GameSceneContent::HudWidgetPlacement{
        "HudFanOutSettings", Hud::d_SettingsSelectorObjectName, {1.62f, 0.0f, 0.0f}},
    // The shot input: the shoot button in its seat, with the marker in front of its face.
    GameSceneContent::HudWidgetPlacement{"HudMarkerAlwaysOn", Hud::d_AlwaysOnTTsObjectName, {1.25f, -0.62f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{"HudShootButton", Hud::d_ShootButtonObjectName, {1.25f, -0.62f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudShootButtonMarker", Hud::d_ShootButtonMarkerObjectName, {1.25f, -0.62f, -0.05f}},
    GameSceneContent::HudWidgetPlacement{"HudButtonChalk", Hud::d_ChalkButtonObjectName, {0.78f, -0.86f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudButtonViewToggle", Hud::d_ShootModeToggleButtonObjectName, {-1.60f, -0.82f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{"HudButtonPush", Hud::d_PushButtonObjectName, {-1.25f, -0.82f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{
        "HudButtonHandBack", Hud::d_HandControlBackButtonObjectName, {-1.25f, -0.58f, 0.0f}},
    GameSceneContent::HudWidgetPlacement{"HudButtonSettings", Hud::d_SettingsButtonObjectName, {1.62f, 0.62f, 0.0f}},
    // Moved over the carried cue ball while it is held.
    GameSceneContent::HudWidgetPlacement{
        "HudCarriedBallMarker", Hud::d_BallInHandCueballMarkerObjectName, {0.0f, 0.0f, 0.0f}},
};

// The manual aimer's two sides are fitted one by one, each at its own edge of the screen; its
// template root stays at the display's centre.
constexpr std::array<const char*, 2> d_ManualAimerSides{"LeftSide", "RightSide"};

void SetLayerInHierarchy(Transform& transform, int layer) {
    transform.GetSceneObject().SetLayer(layer);
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        SetLayerInHierarchy(*transform.GetChild(i), layer);
    }
}

void BuildHudCamera(World& world) {
    SceneObject& object = world.CreateObject("CameraHud");
    object.SetLayer(Hud::d_HudLayer);
    object.GetTransform().SetPosition({Hud::d_HudCentreX, 0.0f, GameSceneContent::d_HudCameraZ});
    Camera& camera = object.AddComponent<Camera>();
    camera.SetOrthographic(true);
    // The screen is 2 units high and 2 x aspect wide, so display space is the same at any shape;
    // the widgets' adjusters fit their places and sizes to it.
    camera.SetOrthographicSize(1.0f);
    camera.SetDepth(GameSceneContent::d_HudCameraDepth);
    camera.SetCullingMask(1 << Hud::d_HudLayer);
    camera.SetClearFlags(Camera::EClearFlags::eDepth);
}

SceneObject* CopyTemplate(World& world, const std::filesystem::path& dataFolder, const char* templateName,
                          Transform* parent) {
    const std::filesystem::path path =
        dataFolder / "templates" / (std::string(templateName) + SceneFile::d_TemplateSuffix);
    try {
        const SceneFile file(path, dataFolder);
        return &world.Instantiate(file.BuildTemplate(world, SceneFileComponents::Get()), parent);
    } catch (const ContentError& e) {
        Log::Error(std::string("game scene: head-up display widget not built: ") + e.what());
        return nullptr;
    }
}

// The manual aimer under the display, and the pocket marker, which stands in match space (the
// main camera's layers) at the scene's root.
void BuildAimingAids(World& world, SceneObject& hudObject, Hud& hud, const std::filesystem::path& dataFolder) {
    if (SceneObject* aimer = CopyTemplate(world, dataFolder, "HudAimManualAimer", &hudObject.GetTransform())) {
        aimer->SetName(Hud::d_ManualAimerObjectName);
        SetLayerInHierarchy(aimer->GetTransform(), Hud::d_HudLayer);
        for (const char* side : d_ManualAimerSides) {
            if (Transform* anchor = aimer->GetTransform().Find(side)) {
                anchor->GetSceneObject().AddComponent<MeshAspectRatioOrthoAdjuster>();
            }
        }
    }
    if (SceneObject* marker = CopyTemplate(world, dataFolder, "HudAimPocketMarker", nullptr)) {
        marker->SetName("PocketMarker");
        hud.SetPocketMarker(marker->GetComponent<PocketMarker>());
    }
    if (SceneObject* ghostBall = CopyTemplate(world, dataFolder, "HudBallsGhostBall", nullptr)) {
        ghostBall->SetName("HudGhostBall");
        hud.SetGhostBall(ghostBall->GetComponent<HudGhostBall>());
    }
    if (SceneObject* highlighter = CopyTemplate(world, dataFolder, BallHighlighter::d_TemplateName, nullptr)) {
        highlighter->SetName("BallHighlighter");
        // It follows the aimed ball across the table at its own height: the bed's.
        highlighter->GetTransform().SetPosition({0.0f, Stadium::d_TableCentreInFeet.y, 0.0f});
        hud.SetBallHighlighter(highlighter->GetComponent<BallHighlighter>());
    }
}

}  // namespace

SceneObject& GameSceneContent::BuildTableTouchColliders(World& world, Transform* parent, const Table& table) {
    SceneObject& root = world.CreateObject(d_TableTouchCollidersObjectName, parent);
    root.SetLayer(Hud::d_TableTouchLayer);
    // The playing surface between the cushions, its top on the bed: the display reads a touch as
    // fractions across and along it, which the match controller maps back onto the table's size.
    const Vector3 centre = table.centrePositionInFeetTH();
    root.GetTransform().SetPosition({centre.x, centre.y - d_TableTouchThicknessInFeet / 2.0f, centre.z});
    root.AddComponent<BoxCollider>().SetSize(
        {table.widthInFeet(), d_TableTouchThicknessInFeet, table.lengthInFeet()});

    SceneObject& pockets = world.CreateObject(Hud::d_PocketTouchCollidersObjectName, &root.GetTransform());
    pockets.SetLayer(Hud::d_PocketTouchLayer);
    const std::array<std::pair<const char*, Vector3>, 6> areas{{
        {"FootLeft", table.footPocketLeftCentreTH()},
        {"FootRight", table.footPocketRightCentreTH()},
        {"MiddleLeft", table.middlePocketLeftCentreTH()},
        {"MiddleRight", table.middlePocketRightCentreTH()},
        {"HeadLeft", table.headPocketLeftCentreTH()},
        {"HeadRight", table.headPocketRightCentreTH()},
    }};
    for (const auto& [name, position] : areas) {
        SceneObject& area = world.CreateObject(name, &pockets.GetTransform());
        area.SetLayer(Hud::d_PocketTouchLayer);
        area.GetTransform().SetPosition(position);
        area.AddComponent<BoxCollider>().SetSize(
            {d_PocketTouchSizeInFeet, d_TableTouchThicknessInFeet, d_PocketTouchSizeInFeet});
    }
    return root;
}

std::span<const GameSceneContent::HudWidgetPlacement> GameSceneContent::GetHudWidgetPlacements() {
    return d_HudWidgets;
}

SceneObject& GameSceneContent::BuildHud(World& world, const std::filesystem::path& dataFolder) {
    BuildHudCamera(world);
    SceneObject& hudObject = world.CreateObject(GameController::d_HudObjectName);
    hudObject.SetLayer(Hud::d_HudLayer);
    hudObject.GetTransform().SetPosition({Hud::d_HudCentreX, 0.0f, 0.0f});
    Hud& hud = hudObject.AddComponent<Hud>();
    for (const HudWidgetPlacement& placement : d_HudWidgets) {
        const std::filesystem::path path =
            dataFolder / "templates" / (std::string(placement.m_Template) + SceneFile::d_TemplateSuffix);
        try {
            const SceneFile file(path, dataFolder);
            SceneObject& stored = file.BuildTemplate(world, SceneFileComponents::Get());
            SceneObject& copy = world.Instantiate(stored, &hudObject.GetTransform());
            copy.SetName(placement.m_ObjectName);
            SetLayerInHierarchy(copy.GetTransform(), Hud::d_HudLayer);
            // The adjuster records the 16:9 place when it is added, so the place comes first.
            copy.GetTransform().SetLocalPosition(placement.m_Position);
            copy.AddComponent<MeshAspectRatioOrthoAdjuster>();
        } catch (const ContentError& e) {
            Log::Error(std::string("game scene: head-up display widget not built: ") + e.what());
        }
    }
    BuildAimingAids(world, hudObject, hud, dataFolder);
    hud.BindWidgets();
    return hudObject;
}

void GameSceneContent::Build(World& world) {
    ObjectPool& pool =
        world.CreateObject(std::string(Engine::d_SceneObjectPoolObjectName)).AddComponent<ObjectPool>();
    SceneObject& scenePools = world.CreateObject(std::string(Engine::d_ScenePoolsObjectName));
    scenePools.AddComponent<MeshPool>();
    scenePools.AddComponent<MaterialPool>();
    Stadium& stadium = world.CreateObject(GameController::d_StadiumObjectName).AddComponent<Stadium>();
    stadium.SetVenueDataFolder(Stadium::ShippedVenueDataFolder());
    // The bundles are read with the game's loaders, as every scene file is.
    stadium.SetComponentLoaderRegistry(&SceneFileComponents::Get());
    stadium.SetObjectPool(&pool);
    // The venue loader makes the match's table from these same numbers.
    BuildTableTouchColliders(world, &stadium.GetTransform(),
                             Table(Stadium::d_TableCentreInFeet, Stadium::d_TableWidthInFeet,
                                   Stadium::d_TableLengthInFeet));
    BuildHud(world, GameSettings::ShippedDataFolder());
    SceneObject& mainCameraObject = world.CreateObject(GameController::d_CameraObjectName);
    // The match camera sees everything but the display, which its own camera draws over it.
    mainCameraObject.AddComponent<Camera>().SetCullingMask(~(1 << Hud::d_HudLayer));
    CameraController& camera = mainCameraObject.AddComponent<CameraController>();
    camera.SetAnimationController(Engine::ms_CameraMaxAnimationController);
    // The controller last: its first frame finds everything above.
    SceneObject& controllerObject = world.CreateObject("GameController");
    controllerObject.AddComponent<GameController>();
    // The helps reach the match through its display once the controller has set it up.
    controllerObject.AddComponent<HelpSystemMatchLink>();
}

}  // namespace zp
