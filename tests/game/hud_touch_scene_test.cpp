// The table's touch areas of the game scene: the playing surface sized from the match's table with
// its top on the bed, the six pocket areas by name round the pocket centres, both on layers the
// match camera sees and apart from the display's; and the display set up on them takes all six,
// finds both cameras and binds its carried-ball marker.
#include "game/GameSceneContent.h"

#include "app/root/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/Table.h"
#include "simulation/physics/WorldFixture.h"
#include "simulation/rules/Referee.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zp {
namespace {

// Builds the whole game scene and checks the colliders that stand for the table under a touch,
// then sets the display up on them. The expected positions come from a Table made with the
// Stadium's constants, so the scene is held against the simulation's own measures instead of
// copied numbers. The last case adds a nine-ball rack, a referee and a game AI, and has to call
// InitOnLevelLoad before it asks the display about pockets, surface or marker. Static engine and
// screen state is reset on both sides of each runtime.
class HudTouchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        Screen::ResetToDefaults();
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 64.0));
        m_Runtime->SetPacing(false);
        GameSceneContent::Build(m_Runtime->GetWorld());
    }
    void TearDown() override {
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::ResetClassState();
        Screen::ResetToDefaults();
    }
    World& GetWorld() { return m_Runtime->GetWorld(); }
    // Searches the world afresh on each call and gives null when the object is absent, which is
    // why the cases assert on it before use.
    SceneObject* TableColliders() { return GetWorld().FindObject("Stadium/TableColliders"); }

    std::unique_ptr<Runtime> m_Runtime;
    // In feet, like the scene's colliders. It is separate from anything in the scene and serves
    // only as the yardstick.
    const Table m_Table{Stadium::d_TableCentreInFeet, Stadium::d_TableWidthInFeet, Stadium::d_TableLengthInFeet};
};

TEST_F(HudTouchSceneTest, TheSurfaceCoversThePlayingAreaWithItsTopOnTheBed) {
    SceneObject* surface = TableColliders();
    ASSERT_NE(surface, nullptr) << "the match controller finds it as \"Stadium/TableColliders\"";
    EXPECT_EQ(surface->GetLayer(), Hud::d_TableTouchLayer);
    const BoxCollider* collider = surface->GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const Bounds bounds = collider->GetBounds();
    // The top face is what has to meet the bed, so the box's highest y is compared, not its
    // centre; its thickness below is left open.
    EXPECT_NEAR(bounds.GetMax().y, m_Table.centrePositionInFeetTH().y, 1e-4f);
    EXPECT_NEAR(bounds.GetMin().x, m_Table.leftCushionX(), 1e-4f);
    EXPECT_NEAR(bounds.GetMax().x, m_Table.rightCushionX(), 1e-4f);
    // The head cushion is at the low z end and the foot cushion at the high one.
    EXPECT_NEAR(bounds.GetMin().z, m_Table.headCushionZ(), 1e-4f);
    EXPECT_NEAR(bounds.GetMax().z, m_Table.footCushionZ(), 1e-4f);
}

TEST_F(HudTouchSceneTest, TheSixPocketAreasStandRoundThePocketCentresByName) {
    SceneObject* surface = TableColliders();
    ASSERT_NE(surface, nullptr);
    Transform* pockets = surface->GetTransform().Find(Hud::d_PocketTouchCollidersObjectName);
    ASSERT_NE(pockets, nullptr);
    const std::vector<std::pair<std::string, Vector3>> expected = {
        {"FootLeft", m_Table.footPocketLeftCentreTH()},     {"FootRight", m_Table.footPocketRightCentreTH()},
        {"MiddleLeft", m_Table.middlePocketLeftCentreTH()}, {"MiddleRight", m_Table.middlePocketRightCentreTH()},
        {"HeadLeft", m_Table.headPocketLeftCentreTH()},     {"HeadRight", m_Table.headPocketRightCentreTH()},
    };
    // With exactly six children, and six different names each found below, there is no room for a
    // stray or doubled area.
    ASSERT_EQ(pockets->GetChildCount(), expected.size());
    for (const auto& [name, centre] : expected) {
        SCOPED_TRACE(name);
        Transform* area = pockets->Find(name);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->GetSceneObject().GetLayer(), Hud::d_PocketTouchLayer);
        const BoxCollider* collider = area->GetSceneObject().GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        const Bounds bounds = collider->GetBounds();
        // The pocket's centre need only lie inside the box; the box need not be centred on it.
        EXPECT_TRUE(bounds.Contains(centre));
        // Extents are half sizes, hence the division by two.
        EXPECT_NEAR(bounds.extents.x, GameSceneContent::d_PocketTouchSizeInFeet / 2.0f, 1e-4f);
    }
}

TEST_F(HudTouchSceneTest, TheMatchCameraSeesTheTouchLayersAndTheDisplaysCameraDoesNot) {
    const Camera* main = GetWorld().FindObject("CameraMain")->GetComponent<Camera>();
    const Camera* hud = GetWorld().FindObject("CameraHud")->GetComponent<Camera>();
    for (int layer : {Hud::d_TableTouchLayer, Hud::d_PocketTouchLayer}) {
        // A layer's number is a bit position in the mask: layer 5, say, is 1 << 5, or 32. The bit
        // has to be set for the match camera and clear for the display's.
        EXPECT_NE(main->GetCullingMask() & (1 << layer), 0) << layer;
        EXPECT_EQ(hud->GetCullingMask() & (1 << layer), 0) << layer;
    }
    EXPECT_NE(Hud::d_TableTouchLayer, Hud::d_HudLayer);
    EXPECT_NE(Hud::d_PocketTouchLayer, Hud::d_HudLayer);
}

TEST_F(HudTouchSceneTest, TheDisplaySetUpOnTheSceneTakesEveryPocketAndItsMarker) {
    // The display receives the balls, the referee and the AI by address, so they are made first
    // and stay in place as locals for the whole case.
    test::World balls;
    balls.AddRack(test::NineBallRackOffsets());
    Referee referee;
    referee.InitOnLevelLoad(nullptr, false, true);
    // The referee is told the game before the AI takes it by reference, and the same nine-ball
    // type goes to the AI and to the display.
    referee.StartOfFrame(GameAI::EGameTypes::e9Ball);
    GameAI gameAI(balls.Container(), test::StandardTable(), referee, GameAI::EGameTypes::e9Ball);
    Hud* hud = GetWorld().FindObject("Hud")->GetComponent<Hud>();
    const PoolPlayer::PlayerInfo info("Ann", 0, 3, PoolPlayer::EPlayerTypes::eHuman, false, true, 0.8f, false,
                                      PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo());
    ASSERT_TRUE(hud->InitOnLevelLoad(nullptr, &gameAI, &balls.Container(), 0, &referee, TableColliders(),
                                     GameAI::EGameTypes::e9Ball, -1, Hud::ECoinModes::eOff, false, {info, info}, 0,
                                     0, false, false));
    // Comparing vectors fixes the order as well as the names: foot, middle, head, with left before
    // right.
    EXPECT_EQ(hud->GetPocketTouchColliderNames(),
              (std::vector<std::string>{"FootLeft", "FootRight", "MiddleLeft", "MiddleRight", "HeadLeft",
                                        "HeadRight"}));
    EXPECT_EQ(hud->GetTablePlayingSurfaceCollider(), TableColliders()->GetComponent<BoxCollider>());
    EXPECT_TRUE(hud->GetBallInHandCueballMarker().IsBound());
    // Setting up binds the marker but leaves it hidden.
    EXPECT_FALSE(hud->GetBallInHandCueballMarker().IsShowing());
    // Over a point of the table on screen: the display's point through both cameras, with the
    // match camera high over the table looking down.
    SceneObject* mainObject = GetWorld().FindObject("CameraMain");
    mainObject->GetTransform().SetPosition(m_Table.centrePositionInFeetTH() + Vector3(0.0f, 12.0f, 0.0f));
    // Looking straight down, the forward direction is parallel to the world's up, which could not
    // settle the camera's roll, so +z is given as up instead.
    mainObject->GetTransform().SetRotation(
        Quaternion::LookRotation(Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)));
    const Camera* main = mainObject->GetComponent<Camera>();
    const Camera* hudCamera = GetWorld().FindObject("CameraHud")->GetComponent<Camera>();
    // One foot across and two feet along, off the centre on both axes and by different amounts, so
    // that swapped or mirrored axes would show.
    const Vector3 point = m_Table.centrePositionInFeetTH() + Vector3(1.0f, 0.0f, -2.0f);
    const Vector3 over = hud->ConvertWorldPosToOrthoHudSpace(point);
    // The table point goes through the match camera and the converted point through the display's;
    // landing within 0.01 of the same pixel means something drawn there covers the table point.
    const Vector3 a = main->WorldToScreenPoint(point);
    const Vector3 b = hudCamera->WorldToScreenPoint(over);
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
    // The converted point lies in the display's own plane and carries no trace of its distance
    // from the match camera.
    EXPECT_EQ(over.z, 0.0f);
}

}  // namespace
}  // namespace zp
