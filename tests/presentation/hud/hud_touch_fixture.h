// The head-up display as a person touches the match: the button fixture's frame loop and input
// (touch screen, mouse, keyboard as a remote, joypad manager, virtual mouse) with a 9-ball rack on
// the standard table, the match camera "CameraMain" looking straight down on it, the display's
// camera "CameraHud", the table's touch areas (the surface and its pocket areas, named as the
// test asks), a cue with its collider, and the display on its object "Hud", set up as the match
// controller sets it up. The display steps every frame after input, as the match controller
// steps it; touches are pixels of the 800 x 600 screen found through the match camera.
#pragma once

#include "ui/buttons/button_fixture.h"

#include "platform/math/Quaternion.h"
#include "presentation/balls/Ball.h"
#include "presentation/balls/CueController.h"
#include "presentation/hud/Hud.h"
#include "simulation/physics/WorldFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {

class HudTouchFixture : public ButtonFixture {
protected:
    static constexpr float d_CameraHeightInFeet = 12.0f;
    static constexpr int d_CueLayer = 0;
    static constexpr Vector3 d_CuePosition{1.0f, 2.75f, 2.0f};

    using EHudMode = Hud::EHudMode;

    static std::vector<std::string> SixPocketNames() {
        return {"FootLeft", "FootRight", "MiddleLeft", "MiddleRight", "HeadLeft", "HeadRight"};
    }

    HudTouchFixture() {
        Engine::SetScreenSize(static_cast<int>(d_Width), static_cast<int>(d_Height));
        m_Rack.AddRack(NineBallRackOffsets());
        m_Referee.InitOnLevelLoad(nullptr, false, true);
        m_Referee.StartOfFrame(GameAI::EGameTypes::e9Ball);
        m_GameAI = std::make_unique<GameAI>(m_Rack.Container(), StandardTable(), m_Referee,
                                            GameAI::EGameTypes::e9Ball);
        // The display steps after input and the frame clock, as the match controller steps it.
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [this] {
            if (m_Hud != nullptr) {
                m_Hud->Tick();
            }
        });
    }

    // The scene and the display's set-up; pocket areas by the names given, at the six pockets.
    void Build(const std::vector<std::string>& pocketNames = SixPocketNames()) {
        zp::World& world = World();
        const Table& table = StandardTable();
        const Vector3 bed = table.centrePositionInFeetTH();

        SceneObject& mainObject = world.CreateObject("CameraMain");
        mainObject.GetTransform().SetPosition(bed + Vector3(0.0f, d_CameraHeightInFeet, 0.0f));
        mainObject.GetTransform().SetRotation(Quaternion::LookRotation(Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)));
        m_MainCamera = &mainObject.AddComponent<Camera>();
        m_MainCamera->SetFieldOfView(60.0f);
        m_MainCamera->SetNearClipPlane(0.1f);
        m_MainCamera->SetFarClipPlane(100.0f);
        m_MainCamera->SetCullingMask(~(1 << Hud::d_HudLayer));

        SceneObject& hudCameraObject = world.CreateObject("CameraHud");
        hudCameraObject.GetTransform().SetPosition({Hud::d_HudCentreX, 0.0f, -10.0f});
        m_HudCamera = &hudCameraObject.AddComponent<Camera>();
        m_HudCamera->SetOrthographic(true);
        m_HudCamera->SetOrthographicSize(1.0f);
        m_HudCamera->SetNearClipPlane(0.1f);
        m_HudCamera->SetFarClipPlane(100.0f);
        m_HudCamera->SetCullingMask(1 << Hud::d_HudLayer);

        // The surface between the cushions and the pocket areas, as the game scene makes them.
        m_TableColliders = &world.CreateObject("TableColliders");
        m_TableColliders->SetLayer(Hud::d_TableTouchLayer);
        m_TableColliders->GetTransform().SetPosition(bed);
        m_TableColliders->AddComponent<BoxCollider>().SetSize({table.widthInFeet(), 0.02f, table.lengthInFeet()});
        SceneObject& pockets =
            world.CreateObject(Hud::d_PocketTouchCollidersObjectName, &m_TableColliders->GetTransform());
        const std::vector<Vector3> centres = {table.footPocketLeftCentreTH(),   table.footPocketRightCentreTH(),
                                              table.middlePocketLeftCentreTH(), table.middlePocketRightCentreTH(),
                                              table.headPocketLeftCentreTH(),   table.headPocketRightCentreTH()};
        for (std::size_t i = 0; i < pocketNames.size() && i < centres.size(); ++i) {
            SceneObject& area = world.CreateObject(pocketNames[i], &pockets.GetTransform());
            area.SetLayer(Hud::d_PocketTouchLayer);
            area.GetTransform().SetPosition(centres[i]);
            area.AddComponent<BoxCollider>().SetSize({0.7f, 0.02f, 0.7f});
        }

        // The cue lies across the table, touchable while it shows.
        SceneObject& cueObject = world.CreateObject("Cue");
        cueObject.SetLayer(d_CueLayer);
        cueObject.GetTransform().SetPosition(d_CuePosition);
        BoxCollider& cueCollider = cueObject.AddComponent<BoxCollider>();
        cueCollider.SetCenter({0.0f, 0.0f, -2.4f});
        cueCollider.SetSize({0.15f, 0.15f, 4.8f});
        m_Cue = &cueObject.AddComponent<CueController>();

        // The carried cue ball, a ball view in the scene.
        SceneObject& ballObject = world.CreateObject("CueBall");
        ballObject.GetTransform().SetPosition(bed + Vector3(0.5f, 0.09375f, -1.0f));
        m_CueBall = &ballObject.AddComponent<Ball>();

        SceneObject& hudObject = world.CreateObject("Hud");
        hudObject.SetLayer(Hud::d_HudLayer);
        hudObject.GetTransform().SetPosition({Hud::d_HudCentreX, 0.0f, 0.0f});
        SceneObject& marker = world.CreateObject(Hud::d_BallInHandCueballMarkerObjectName, &hudObject.GetTransform());
        marker.SetLayer(Hud::d_HudLayer);
        m_Hud = &hudObject.AddComponent<Hud>();
        m_Infos = {PoolPlayer::PlayerInfo("Ann", 0, 3, PoolPlayer::EPlayerTypes::eHuman, false, true, 0.8f, false,
                                          PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo()),
                   PoolPlayer::PlayerInfo("Bob", 1, 7, PoolPlayer::EPlayerTypes::eHuman, false, true, 0.8f, false,
                                          PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo())};
        ASSERT_TRUE(m_Hud->InitOnLevelLoad(nullptr, m_GameAI.get(), &m_Rack.Container(), 0, &m_Referee,
                                           m_TableColliders, GameAI::EGameTypes::e9Ball, -1, Hud::ECoinModes::eOff,
                                           false, {m_Infos[0], m_Infos[1]}, 0, 0, false, false));
        m_Hud->StartMatch(3, {2}, 0, false);
        m_Hud->TurnOnOffManually(true);
    }

    // The match controller's set-up of a person's shot in the layout, with the aim type given.
    void SetUpShot(EHudMode mode, GameAI::EAutoAimTypes aimType = GameAI::EAutoAimTypes::eSuccess) {
        m_Hud->SetBallAndPocket(1, Vector3(), Vector3(), {}, GameAI::EPockets::eFootLeft, aimType,
                                Hud::ESetBallAndPocketTypes::eNextBall);
        m_Hud->StartNextBall();
        m_Hud->SetHudMode(mode);
    }

    // The match controller has picked the cue ball up for ball in hand, in the plan view.
    void GrabCueBall() {
        SetUpShot(EHudMode::eHud_User_PlanView);
        m_Hud->SetBallInHandActive(true);
        m_Hud->SetBallInHandBallGrabbed(m_CueBall);
    }

    // The screen pixel of a point of match space, through the match camera.
    Vector2 PixelOf(const Vector3& world) const {
        const Vector3 screen = m_MainCamera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // A point of the table's surface by its fractions across (x) and along (z) the playing area.
    Vector3 SurfacePoint(float xFrac, float zFrac) const {
        const Table& table = StandardTable();
        return table.centrePositionInFeetTH() +
               Vector3((xFrac - 0.5f) * table.widthInFeet(), 0.0f, (zFrac - 0.5f) * table.lengthInFeet());
    }

    InputEvent DownAt(const Vector3& world) const {
        const Vector2 p = PixelOf(world);
        return Down(0, p.x, p.y);
    }
    InputEvent HeldAt(const Vector3& world) const {
        const Vector2 p = PixelOf(world);
        return Held(0, p.x, p.y);
    }
    InputEvent MovedAt(const Vector3& world) const {
        const Vector2 p = PixelOf(world);
        return InputEvent::Touch(m_Screen, 0, Touchscreen::ETouchPhase::eMoved, {p.x, p.y});
    }
    InputEvent UpAt(const Vector3& world) const {
        const Vector2 p = PixelOf(world);
        return Up(0, p.x, p.y);
    }

    // One frame; what the display posted under key in it (read and cleared).
    std::optional<std::string> StepAndRead(const std::string& key, std::vector<InputEvent> events = {}) {
        Step(std::move(events));
        return m_Hud->GetCommunicationDataOneShot(key);
    }

    // Wakes the virtual mouse with the remote's select key: from then on the last controller used
    // cannot press several keys at once.
    void UseRemote() {
        WakeVirtualMouse();
        ASSERT_FALSE(Engine::ms_JoypadManager->GetIfCurrentControllerSupportsMultipleKeysSimultaneously());
    }

    test::World m_Rack;
    Referee m_Referee;
    std::unique_ptr<GameAI> m_GameAI;
    std::array<PoolPlayer::PlayerInfo, 2> m_Infos;
    Camera* m_MainCamera = nullptr;
    Camera* m_HudCamera = nullptr;
    SceneObject* m_TableColliders = nullptr;
    CueController* m_Cue = nullptr;
    Ball* m_CueBall = nullptr;
    Hud* m_Hud = nullptr;
};

}  // namespace zp::test
