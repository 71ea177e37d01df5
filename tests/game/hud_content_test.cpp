// The head-up display's content in the game scene: its camera "CameraHud" over the match camera,
// every placed widget copied from its shipped template onto the display's layer and bound, and the
// layout fitted inside the screen at every shape from 4:3 to 21:9.
#include "game/GameSceneContent.h"

#include "app/fitting/screen_shape_fixture.h"

#include "app/root/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/hud/Hud.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

// Builds the display from the shipped data and inspects the object tree that results: its camera,
// the layers and bindings of its widgets, and the space its quads take up. Build returns the
// display's root object, and Collect flattens the tree below a transform so that a check can visit
// each descendant. The runtime comes from the base fixture and is shared by the builds within a
// case, so the layout case, which builds once per screen shape, has to remove one display before
// it makes the next.
class HudContentTest : public test::ScreenShapeTest {
protected:
    SceneObject& Build() {
        return GameSceneContent::BuildHud(m_Runtime->GetWorld(), std::filesystem::path(ZP_SOURCE_DIR) / "data");
    }
    // Depth first, a parent before its children. The starting transform is included, so the list
    // is never empty and a widget's own object is checked along with its parts.
    static void Collect(Transform& transform, std::vector<Transform*>& out) {
        out.push_back(&transform);
        for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
            Collect(*transform.GetChild(i), out);
        }
    }
};

TEST_F(HudContentTest, TheCameraSeesOnlyTheDisplayAroundItsCentreAfterTheMatchCamera) {
    Build();
    SceneObject* object = m_Runtime->GetWorld().FindObject("CameraHud");
    ASSERT_NE(object, nullptr);
    const Camera* camera = object->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsOrthographic());
    // An orthographic size is half the view's height, so the camera shows y from -1 to 1 and,
    // across, the aspect ratio to either side of its centre. The layout case's limits rest on
    // these values.
    EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 1.0f);
    EXPECT_FLOAT_EQ(object->GetTransform().GetPosition().x, Hud::d_HudCentreX);
    EXPECT_FLOAT_EQ(object->GetTransform().GetPosition().y, 0.0f);
    // Compared for equality, not tested for one bit, so a further layer in the mask fails too.
    EXPECT_EQ(camera->GetCullingMask(), 1 << Hud::d_HudLayer);
    EXPECT_GT(camera->GetDepth(), 0.0f);
    // Only depth is cleared, which keeps the colours the match camera has already drawn; clearing
    // colour as well would wipe the table from behind the display.
    EXPECT_EQ(camera->GetClearFlags(), Camera::EClearFlags::eDepth);
}

TEST_F(HudContentTest, EveryPlacedWidgetIsOnTheDisplaysLayerAndBound) {
    SceneObject& hudObject = Build();
    Hud* hud = hudObject.GetComponent<Hud>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->AreWidgetsBound());
    for (const GameSceneContent::HudWidgetPlacement& placement : GameSceneContent::GetHudWidgetPlacements()) {
        // Looked up from the display's root by the name given in the placement, while the failure
        // message gives the template, which is where a missing widget comes from.
        Transform* widget = hudObject.GetTransform().Find(placement.m_ObjectName);
        ASSERT_NE(widget, nullptr) << placement.m_Template;
        std::vector<Transform*> parts;
        Collect(*widget, parts);
        for (Transform* part : parts) {
            // A camera's mask is matched against each object's own layer, not its parent's, so a
            // single child left on another layer would be missing from the picture.
            EXPECT_EQ(part->GetSceneObject().GetLayer(), Hud::d_HudLayer) << part->GetSceneObject().GetName();
        }
    }
    // Each panel's parts are the real widgets of its template.
    for (int side = 0; side < 2; ++side) {
        EXPECT_NE(hud->m_ScoreBar.GetNameText(side).GetTextureText(), nullptr);
        EXPECT_NE(hud->m_ScoreBar.GetScoreText(side).GetTextureText(), nullptr);
        EXPECT_NE(hud->m_ScoreBar.GetMedal(side).GetTextureText(), nullptr);
    }
    EXPECT_NE(hud->m_ScoreBar.GetSeparator().GetTextureText(), nullptr);
    EXPECT_NE(hud->m_ScoreBar.GetBarLeft().GetRenderer(), nullptr);
    const HudPlayerNameAndInfo& nameBar = hud->GetHudPlayerNameAndInfo();
    EXPECT_NE(nameBar.GetFillBar().GetTextureText(), nullptr);
    EXPECT_NE(nameBar.GetBackground().GetTextureText(), nullptr);
    EXPECT_NE(nameBar.GetNameText(0).GetTextureText(), nullptr);
    EXPECT_NE(nameBar.GetNameText(1).GetTextureText(), nullptr);
    EXPECT_NE(nameBar.GetRankMedal().GetTextureText(), nullptr);
    // The counters are the components on their objects.
    EXPECT_TRUE(hud->GetHudCoins().IsAwake());
    EXPECT_NE(hud->GetHudCoins().m_MainTextTT.Get(), nullptr);
    EXPECT_TRUE(hud->GetHudLives().IsAwake());
    EXPECT_FALSE(hud->GetHudLives().m_LivesTTs.empty());
    EXPECT_TRUE(hud->GetHudChalkBoosts().IsAwake());
    EXPECT_NE(hud->GetHudChalkBoosts().m_NumChalkBoostsTextTT.Get(), nullptr);
    EXPECT_TRUE(hud->GetBallInHandIndicator().IsAwake());
    EXPECT_FALSE(hud->GetBallInHandIndicator().GetTextureTexts().empty());
    // What the display records reaches the real widget.
    hud->m_ScoreBar.SetScore(1, 4);
    // Side 1 is the second player. A text that was never set reads as an empty string here and
    // fails the comparison.
    EXPECT_EQ(hud->m_ScoreBar.GetScoreText(1).GetTextureText()->GetText().value_or(""), "4");
}

TEST_F(HudContentTest, TheLayoutStaysOnTheScreenFromFourThreeToTwentyOneNine) {
    struct Shape {
        int m_Width;
        int m_Height;
    };
    for (const Shape shape : {Shape{1024, 768}, Shape{1280, 720}, Shape{2560, 1080}, Shape{2400, 1080}}) {
        UseScreen(shape.m_Width, shape.m_Height);
        SceneObject& hudObject = Build();
        // The view's half height is 1, so its half width equals the aspect ratio: 1024 x 768 gives
        // about 1.333 and 2560 x 1080 about 2.370.
        const float aspect = static_cast<float>(shape.m_Width) / static_cast<float>(shape.m_Height);
        std::vector<Transform*> parts;
        Collect(hudObject.GetTransform(), parts);
        int renderers = 0;
        for (Transform* part : parts) {
            // The quads; a text's size is its font's, not its scale.
            if (part->GetSceneObject().GetComponent<MeshRenderer>() == nullptr ||
                part->GetSceneObject().GetComponent<TextMesh>() != nullptr) {
                continue;
            }
            ++renderers;
            // A quad one unit wide: its edges lie half its world scale either side.
            const Vector3 centre = part->GetPosition();
            // At 1024 x 768, a quad 0.4 wide whose centre is 1.1 right of the display's centre
            // ends at 1.3 and fits within 1.333; at 1.2 it would end at 1.4 and fail. The scale is
            // read along the world's axes, so this holds for quads that are not turned.
            const Vector3 half = part->GetLossyScale() * 0.5f;
            const std::string name = part->GetSceneObject().GetName() + " at " + std::to_string(shape.m_Width) +
                                     "x" + std::to_string(shape.m_Height);
            EXPECT_GE(centre.x - half.x, Hud::d_HudCentreX - aspect) << name;
            EXPECT_LE(centre.x + half.x, Hud::d_HudCentreX + aspect) << name;
            EXPECT_GE(centre.y - half.y, -1.0f) << name;
            EXPECT_LE(centre.y + half.y, 1.0f) << name;
        }
        // Guards against an empty pass: had no quads been collected, none of the edge checks above
        // would have run.
        EXPECT_GE(renderers, 8);
        hudObject.Destroy();
        // The camera is looked up in the world by name and destroyed separately from the display's
        // root, so that the next shape's build does not meet the old one.
        if (SceneObject* camera = m_Runtime->GetWorld().FindObject("CameraHud")) {
            camera->Destroy();
        }
        // Runs a frame between the removal and the next build, so each shape starts on a world
        // that has moved on without the previous display.
        m_Runtime->RunFrame();
    }
}

}  // namespace
}  // namespace zp
