// The shooting ball rack as a person sees it beside the shoot button, read back from a real
// window: an 8-ball rack once the player at the table is on spots ("Spots in play"), with two of
// the spots already potted. The column shows balls 1 to 7 and the 8-ball in their own colours
// where their slots stand, nothing but the rack's background where the potted balls were, and the
// arrows above and below.
#include "window_fixture.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureResources.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/hud/HudBallsShooting.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/WorldFixture.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace zp::test {
namespace {

using EGameTypes = GameAITypes::EGameTypes;
using EBallGroups = Referee::EBallGroups;

class HudBallsRackScreenshotTest : public WindowTest {
protected:
    // The display's shape and the rack's place on it, as the game scene lays it out at 16:9.
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 360; }
    static constexpr float d_RackX = 1.66f;
    static constexpr float d_RackY = 0.05f;

    void SetUp() override {
        WindowTest::SetUp();
        if (!m_Backend) {
            return;
        }
        Engine::ResetClassState();
        Engine::SetScreenSize(WindowWidth(), WindowHeight());
        m_Runtime = test::MakeEngineTimedRuntime();
        // The widgets take their pools from the root object, as in the program.
        SceneObject& root = m_Runtime->GetWorld().CreateObject("GameEngine");
        Engine::ms_MeshPoolEngine = &root.AddComponent<MeshPool>();
        Engine::ms_MaterialPoolEngine = &root.AddComponent<MaterialPool>();
        // The display's camera: the screen 2 units high, black behind the widgets.
        SceneObject& cameraObject = m_Runtime->GetWorld().CreateObject("CameraHud");
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        m_Camera = &cameraObject.AddComponent<Camera>();
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetBackgroundColor(Color::Black());

        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile file(data / "templates" / ("HudBallsShooting" + std::string(SceneFile::d_TemplateSuffix)), data);
        SceneObject& copy = m_Runtime->GetWorld().Instantiate(
            file.BuildTemplate(m_Runtime->GetWorld(), SceneFileComponents::Get()), nullptr);
        copy.GetTransform().SetPosition({d_RackX, d_RackY, 0.0f});
        copy.SetActive(true);
        m_RackObject = &copy;
        ASSERT_EQ(m_Rack.Bind(&copy.GetTransform()), 23);
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Runtime->Quit();
            m_Runtime.reset();
        }
        TextureResources::Clear();
        Engine::ResetClassState();
        WindowTest::TearDown();
    }

    // The fifteen balls and the cue ball on the table, in play.
    void Table() {
        for (int number = 1; number <= 15; ++number) {
            m_Balls.Add(BallNames::ObjectBallName(number), 0.1f * static_cast<float>(number), 0.0f);
        }
        m_Balls.Add("CueBall", 0.0f, -3.0f);
    }
    void Pot(int number) {
        BallContainer& container = m_Balls.Container();
        container.SetBallInPlay(container.GetBallHandleFromNumber(number), false, true);
        m_Rack.BallPotted(number);
    }

    std::vector<Color32> Draw() {
        m_Runtime->RunFrame();
        m_Backend->DrawFrame(m_Runtime->GetWorld());
        return m_Backend->ReadPixels();
    }
    Color32 At(const std::vector<Color32>& pixels, const Vector3& world) const {
        const Vector3 screen = m_Camera->WorldToScreenPoint(world);
        return PixelAt(pixels, screen.x, screen.y);
    }
    // A part's own colour, as its first material gives it, at full alpha.
    static Color32 ColourOf(const SceneObject& part) {
        const MeshRenderer* renderer = part.GetComponent<MeshRenderer>();
        const Color colour = renderer->GetSharedMaterial()->m_Color;
        return Color32(Color(colour.r, colour.g, colour.b, 1.0f));
    }
    const SceneObject& Part(const HudWidget& widget, const std::string& child) const {
        const Transform* found = widget.GetBoundObject()->GetTransform().Find(child);
        EXPECT_NE(found, nullptr) << widget.GetName() << "/" << child;
        return found->GetSceneObject();
    }

    std::unique_ptr<Runtime> m_Runtime;
    Camera* m_Camera = nullptr;
    SceneObject* m_RackObject = nullptr;
    World m_Balls;
    HudBallsShooting m_Rack;
};

TEST_F(HudBallsRackScreenshotTest, AfterSpotsInPlayTheColumnShowsTheSpotsLeftAndTheEightBall) {
    if (!m_Backend) {
        GTEST_SKIP();
    }
    Table();
    // The rack as the display brings it in for the player on spots once the groups are decided.
    m_Rack.InitOnLevelLoad(EGameTypes::e8Ball, &m_Balls.Container(), 0);
    m_Rack.TurnOnOffManually(true);
    m_Rack.StartOfFrame();
    m_Rack.PlayerToTheTable(EBallGroups::eSpots);
    m_Rack.SetVisible(true);
    // Two spots and a stripe potted; the cue ball's number changes nothing.
    Pot(2);
    Pot(5);
    Pot(12);
    m_Rack.BallPotted(99);
    m_Rack.SetVisible(true);
    const std::vector<Color32> pixels = Draw();

    const std::set<int> potted{2, 5};
    ASSERT_EQ(m_Rack.GetNumBalls(), 8);
    const SceneObject& background = *m_Rack.GetBackground().GetBoundObject();
    const Color32 backgroundShown = ColourOf(background);
    float previousY = 2.0f;
    for (int slot = 0; slot < m_Rack.GetNumBalls(); ++slot) {
        const int ballNumber = m_Rack.CalcBallInfoIndex(slot) + 1;
        SCOPED_TRACE("slot " + std::to_string(slot) + ", ball " + std::to_string(ballNumber));
        EXPECT_EQ(ballNumber, slot + 1);
        const HudWidget& button = m_Rack.GetSlot(slot);
        const Vector3 centre = button.GetBoundObject()->GetTransform().GetPosition();
        // A column down the rack, the first slot at the top.
        EXPECT_LT(centre.y, previousY);
        previousY = centre.y;
        const Color32 shown = At(pixels, centre);
        const Color32 ball = ColourOf(Part(button, "Texture0"));
        if (potted.count(ballNumber) != 0) {
            EXPECT_FALSE(ColourNear(shown, ball, 40));
            EXPECT_TRUE(ColourNear(shown, backgroundShown, 16));
        } else {
            EXPECT_TRUE(ColourNear(shown, ball, 20));
        }
    }
    // The arrows above and below the column.
    for (const char* arrowName : {"Up", "Down"}) {
        SCOPED_TRACE(arrowName);
        const HudWidget& arrow = std::string(arrowName) == "Up" ? m_Rack.GetUpButton() : m_Rack.GetDownButton();
        const Vector3 centre = arrow.GetBoundObject()->GetTransform().GetPosition();
        EXPECT_TRUE(ColourNear(At(pixels, centre), ColourOf(Part(arrow, "Texture0")), 20));
    }
    // Beside the column, off the background, the screen stays black.
    const Vector3 rackCentre = m_RackObject->GetTransform().GetPosition();
    EXPECT_TRUE(ColourNear(At(pixels, rackCentre + Vector3(-0.2f, 0.0f, 0.0f)), Color32(0, 0, 0, 255), 8));
    // The background shows between the slots.
    const Vector3 between = (m_Rack.GetSlot(0).GetBoundObject()->GetTransform().GetPosition() +
                             m_Rack.GetSlot(1).GetBoundObject()->GetTransform().GetPosition()) *
                            0.5f;
    EXPECT_TRUE(ColourNear(At(pixels, between + Vector3(0.07f, 0.0f, 0.0f)), backgroundShown, 16));
}

}  // namespace
}  // namespace zp::test
