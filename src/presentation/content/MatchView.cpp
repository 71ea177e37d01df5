/*
 * Puts a playable table into a world: venue, racked balls, match camera and a small HUD, then runs
 * it frame by frame. Build loads the stadium first because Rack needs its table and balls, and
 * racks before the camera starts because the camera is given the AI that Rack creates. Break
 * pushes the cue ball through m_Container, and Tick advances that same container before the balls'
 * graphics and the camera. The world holds the scene objects, while this class keeps plain
 * pointers to them.
 */
#include "presentation/content/MatchView.h"

#include "app/pools/ObjectPool.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/balls/Ball.h"
#include "presentation/balls/CueController.h"
#include "presentation/camera/CameraController.h"
#include "presentation/camera/CameraMaxAnimationController.h"
#include "presentation/camera/HeadlessCameraClipPlayer.h"
#include "presentation/content/ProceduralMesh.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallNames.h"

#include <cmath>

namespace zp {

namespace {

constexpr float d_BallDiameter = 2.0f * BallPhysics::d_BallRadiusInFeet;

}  // namespace

// The AI was built on m_Container, so it goes before the container is emptied.
MatchView::~MatchView() {
    m_AI.reset();
    m_Container.Clear();
}

bool MatchView::Build(World& world, const std::filesystem::path& venueFolder, std::string& error,
                      const std::string& venueTemplateName) {
    m_World = &world;
    m_Pool = &world.CreateObject("SceneObjectPool").AddComponent<ObjectPool>();
    m_Stadium = &world.CreateObject(Stadium::d_ObjectName).AddComponent<Stadium>();
    // The data folder and the pool are handed over before InitOnLevelLoad, which does the loading.
    m_Stadium->SetVenueDataFolder(venueFolder);
    m_Stadium->SetObjectPool(m_Pool);
    if (!m_Stadium->InitOnLevelLoad(venueTemplateName, 0, {})) {
        error = m_Stadium->GetLoadError();
        return false;
    }
    const std::shared_ptr<Font> font = Font::GetDefault();
    VenueDressing::Dress(*m_Stadium, *font);
    Rack();

    // The animation camera has no clips here: the match camera holds its own shots.
    m_Animation = &world.CreateObject("CameraMaxAnimation").AddComponent<CameraMaxAnimationController>();
    m_Animation->SetClipPlayer(std::make_unique<HeadlessCameraClipPlayer>());
    // With no records, no name can be found, so any Trigger on this controller ends at once and
    // HasFinished stays true.
    m_Animation->Init({}, Vector3::Zero(), false, Vector3::One());
    m_CameraController = &world.CreateObject("CameraMain").AddComponent<CameraController>();
    m_CameraController->SetAnimationController(m_Animation);
    if (!m_CameraController->InitOnLevelLoad(m_Stadium, &m_Container, m_AI.get())) {
        error = "the match camera cannot start";
        return false;
    }
    m_CameraController->StartMatch(m_Stadium);
    // Comes after StartMatch so that the plan view is the view the match opens with.
    m_CameraController->SetTablePlanView();
    if (Camera* camera = m_CameraController->GetCamera()) {
        camera->SetEnabled(true);
        // The two cameras split the layers: this one draws everything but the HUD layer and the
        // HUD camera draws only that, so nothing appears twice.
        camera->SetCullingMask(~(1 << d_HudLayer));
        camera->SetBackgroundColor(Color(0.08f, 0.08f, 0.1f, 1.0f));
    }

    SceneObject& hud = world.CreateObject("CameraHud");
    hud.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    m_HudCamera = &hud.AddComponent<Camera>();
    m_HudCamera->SetOrthographic(true);
    // The size is half the view's height, so the HUD shows y from -5 to 5 and the caption at 4.4
    // sits near the top.
    m_HudCamera->SetOrthographicSize(5.0f);
    m_HudCamera->SetDepth(10.0f);
    m_HudCamera->SetCullingMask(1 << d_HudLayer);
    // Clearing depth alone keeps the picture already drawn, while the HUD is not hidden by the
    // table's depth values.
    m_HudCamera->SetClearFlags(Camera::EClearFlags::eDepth);

    SceneObject& panel = world.CreateObject("HudPanel", &hud.GetTransform());
    panel.SetLayer(d_HudLayer);
    panel.GetTransform().SetLocalPosition({d_HudPanelX, d_HudPanelY, 1.0f});
    // The quad is made lying flat, so it is turned a quarter about x to stand upright before the
    // HUD camera.
    panel.GetTransform().SetLocalRotation(Quaternion::Euler(Vector3(-90.0f, 0.0f, 0.0f)));
    panel.AddComponent<MeshFilter>().SetSharedMesh(
        ProceduralMesh::FlatQuad({d_HudPanelSize, d_HudPanelSize}));
    m_HudPanel = &panel.AddComponent<MeshRenderer>();
    auto panelMaterial = std::make_shared<Material>("HudPanel", "Unlit");
    panelMaterial->m_Color = Color(0.95f, 0.75f, 0.1f, 1.0f);
    m_HudPanel->SetSharedMaterial(panelMaterial);

    SceneObject& caption = world.CreateObject("HudCaption", &hud.GetTransform());
    caption.SetLayer(d_HudLayer);
    caption.GetTransform().SetLocalPosition({-5.2f, 4.4f, 1.0f});
    m_Caption = &caption.AddComponent<TextMesh>();
    m_Caption->SetCharacterSize(0.6f);
    m_Caption->SetText("8-Ball: the break");
    return true;
}

// Needs a loaded stadium, as the table is used unchecked. It fills a table of positions by ball
// number first, then adds each scene ball at its own entry.
void MatchView::Rack() {
    const Table& table = *m_Stadium->GetTable();
    const Vector3 foot = table.footSpotBH();
    const Vector3 head = table.headSpotBH();
    // The triangle from the foot spot towards the foot, the 8 in the middle of the third row, a
    // solid and a stripe in the back corners.
    static constexpr int d_Order[15] = {1, 9, 2, 10, 8, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
    // Rows of touching balls lie the square root of 3 over 2, about 0.866, of a diameter apart.
    // The extra 0.1 per cent leaves a hair's gap so that the balls do not start out overlapping.
    const float rowStep = d_BallDiameter * 0.8660254f * 1.001f;
    std::array<Vector3, 16> positions{};
    int slot = 0;
    // The foot may lie at either end of z, so the sign makes the rows grow away from the head.
    const float towardsFoot = table.footCushionZ() > table.headCushionZ() ? 1.0f : -1.0f;
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k <= row; ++k) {
            // Centres each row on the foot spot: row 2 puts its balls at about -1, 0 and 1
            // diameters. Its middle one is slot 4, the 8.
            const float x =
                (static_cast<float>(k) - static_cast<float>(row) * 0.5f) * d_BallDiameter * 1.001f;
            positions[static_cast<std::size_t>(d_Order[slot++])] =
                Vector3(foot.x + x, foot.y, foot.z + towardsFoot * rowStep * static_cast<float>(row));
        }
    }
    positions[0] = head;
    for (Ball* ball : m_Stadium->GetPoolBallSceneObjects()) {
        // 0 for the cue ball, else the object ball's number.
        const int number = BallNames::ObjectBallNumber(ball->GetName());
        // The three callbacks are empty because this view does nothing with the container's ball
        // events.
        const int handle = m_Container.AddBall(
            ball, positions[static_cast<std::size_t>(number)], Matrix4x4::Identity(), table,
            [](const std::string&, const Vector3&, ZanthCollisionPool::SurfaceTypes, float,
               const BallPhysics::CushionCollisionInfo&) {},
            [](const std::string&, const Vector3&, const Vector3&) {},
            [](const std::string&, const Vector3&, float, bool) {});
        // A negative handle means the ball was not added, so it is neither shown nor put in play.
        if (handle < 0) {
            continue;
        }
        ball->TurnOnOffManually(true);
        m_Container.SetBallInPlay(handle, true, true);
    }
    // Made last, so the AI starts with a container that already holds the balls.
    m_AI = std::make_unique<GameAI>(m_Container, table, m_Referee, GameAI::EGameTypes::e8Ball);
}

// Looked up by name at each call; null before Build has made the stadium, or when the cue object
// or its controller is absent.
CueController* MatchView::GetCue() const {
    Transform* cue = m_Stadium != nullptr ? m_Stadium->GetTransform().Find(VenueDressing::d_CueObjectName) : nullptr;
    return cue != nullptr ? cue->GetSceneObject().GetComponent<CueController>() : nullptr;
}

void MatchView::ShowCueAtTheBreak(float pullBackFrac, bool breakCueAvailable) {
    CueController* cue = GetCue();
    const int cueBall = m_Container.GetBallHandleFromName(BallNames::d_CueBallName);
    // The 1 is first in the rack order and so stands on the foot spot, at the point of the
    // triangle. Aiming the cue at it gives a straight break.
    const int apex = m_Container.GetBallHandleFromName("OneBall");
    if (cue == nullptr || cueBall < 0 || apex < 0) {
        return;
    }
    cue->SetBreakShot(true, breakCueAvailable);
    cue->TurnOnOffManually(true);
    cue->SetPosition(m_Container.GetBallPosition(cueBall), m_Container.GetBallPosition(apex), d_CueElevationInDegrees);
    cue->SetPullBack(pullBackFrac, true);
}

void MatchView::Break(float forceFrac) {
    const int cue = m_Container.GetBallHandleFromName(BallNames::d_CueBallName);
    const int apex = m_Container.GetBallHandleFromName("OneBall");
    if (cue < 0 || apex < 0) {
        return;
    }
    const Vector3 from = m_Container.GetBallPosition(cue);
    // Made unit length so that the distance between the balls does not affect the strength: a
    // forceFrac of 0.5 gives an impulse of 0.04 however far apart they are.
    const Vector3 towards = (m_Container.GetBallPosition(apex) - from).Normalized();
    // A hard break, in the physics' impulse units (0.09 is about the hardest shot).
    m_Container.ApplyForceToBall(cue, from, towards * (0.08f * forceFrac));
    m_BreakFrames = 1;
}

// Needs the stadium from Build. The physics goes first, so the graphics and then the camera work
// from this frame's ball positions and not the last one's.
void MatchView::Tick(float deltaTimeInSeconds) {
    m_Container.Tick(deltaTimeInSeconds, m_Potted, {}, false, m_BreakFrames);
    for (Ball* ball : m_Stadium->GetPoolBallSceneObjects()) {
        ball->TickGraphics();
    }
    if (m_CameraController != nullptr) {
        m_CameraController->Tick(deltaTimeInSeconds);
    }
}

// Null until Build has made the camera controller, so callers must check.
Camera* MatchView::GetMainCamera() const {
    return m_CameraController != nullptr ? m_CameraController->GetCamera() : nullptr;
}

}  // namespace zp
