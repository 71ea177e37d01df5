// The panel template's top bar on screens of several shapes: laid out for 16:9, fitted as one
// piece, so on 4:3 and on wider screens its pieces (buttons, name bar, experience bar, counters)
// stay side by side without overlapping, inside the panel camera's view and at its top.
#include "frontend_screens/panel/panel_fixture.h"

#include "app/fitting/screen_shape_fixture.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <vector>

namespace zp::test {
namespace {

// One screen size to test. The name becomes the suffix of the generated test's name, so it must be
// unique and free of spaces or punctuation.
struct ScreenShape {
    const char* m_Name;
    int m_Width;
    int m_Height;
};

// Runs the screen shape fixture once per ScreenShape. The fixture is already a test class, so only
// the parameter interface is added to it.
class MainPanelLayoutTest : public ScreenShapeTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override {
        // The base set-up comes first; the screen size is then applied before the test body
        // creates the panel.
        ScreenShapeTest::SetUp();
        UseScreen(GetParam().m_Width, GetParam().m_Height);
    }

    // The x and y extent of every flat picture below a piece of the bar (texts lie inside them).
    static Bounds PieceBounds(Transform& piece) {
        // Stays false until a first picture is found, so the initial corners are never merged in
        // and cannot stretch the box towards the origin.
        bool any = false;
        Vector3 low;
        Vector3 high;
        for (MeshRenderer* renderer : piece.GetSceneObject().GetComponentsInChildren<MeshRenderer>(true)) {
            // Texts and the NewMarker pictures do not count towards a piece's size.
            if (renderer->GetSceneObject().GetComponent<TextMesh>() != nullptr ||
                renderer->GetSceneObject().GetName().starts_with("NewMarker")) {
                continue;
            }
            const Bounds b = renderer->GetBounds();
            // A picture without width would still add its centre as a point and could widen the
            // box.
            if (b.extents.x <= 0.0f) {
                continue;
            }
            const Vector3 lo = b.center - b.extents;
            const Vector3 hi = b.center + b.extents;
            low = any ? Vector3(std::min(low.x, lo.x), std::min(low.y, lo.y), 0.0f) : lo;
            // Pictures spanning -1.0 to -0.5 and -0.6 to -0.2 in x merge to -1.0 to -0.2, which
            // gives centre -0.6 and extent 0.4.
            high = any ? Vector3(std::max(high.x, hi.x), std::max(high.y, hi.y), 0.0f) : hi;
            any = true;
        }
        Bounds bounds;
        bounds.center = (low + high) * 0.5f;
        bounds.extents = (high - low) * 0.5f;
        return bounds;
    }
};

TEST_P(MainPanelLayoutTest, TheBarsPiecesStaySideBySideInsideTheView) {
    World& world = m_Runtime->GetWorld();
    const SceneFile file(PanelDataFolder() / "templates" / "MainPanel.tpl.json", PanelDataFolder());
    SceneObject& panel = world.Instantiate(file.BuildTemplate(world, PanelRegistry()), nullptr);
    // One frame runs before measuring, so that the bounds are those of a panel that has been
    // through a frame.
    m_Runtime->RunFrame();

    // The view spans -aspect to aspect in x and -1 to 1 in y: 1280 by 720 gives about 1.78, 1024
    // by 768 about 1.33.
    const float aspect = static_cast<float>(GetParam().m_Width) / static_cast<float>(GetParam().m_Height);
    Transform* bar = panel.GetTransform().Find("TopBar");
    ASSERT_NE(bar, nullptr);
    struct Piece {
        std::string m_Name;
        Bounds m_Bounds;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < bar->GetChildCount(); ++i) {
        Transform& child = *bar->GetChild(i);
        if (child.GetSceneObject().GetName() != "BarBacking") {
            pieces.push_back({child.GetSceneObject().GetName(), PieceBounds(child)});
        }
    }
    ASSERT_GE(pieces.size(), 9u) << "four buttons, the name bar, the experience bar and three counters";
    // Once sorted by centre, comparing each piece with its left neighbour is enough, whatever
    // order the children have.
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.m_Bounds.center.x < b.m_Bounds.center.x; });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Bounds& b = pieces[i].m_Bounds;
        EXPECT_GE(b.center.x - b.extents.x, -aspect) << pieces[i].m_Name << " leaves the view on the left";
        EXPECT_LE(b.center.x + b.extents.x, aspect) << pieces[i].m_Name << " leaves the view on the right";
        EXPECT_LE(b.center.y + b.extents.y, 1.0f) << pieces[i].m_Name << " leaves the view at the top";
        // The lower edge must stay above 0.5, which is the top quarter of a view two units high.
        EXPECT_GT(b.center.y - b.extents.y, 0.5f) << pieces[i].m_Name << " is not in the top bar";
        if (i > 0) {
            const Bounds& left = pieces[i - 1].m_Bounds;
            // The small tolerance lets pieces touch without rounding counting as an overlap.
            EXPECT_LE(left.center.x + left.extents.x, b.center.x - b.extents.x + 1e-4f)
                << pieces[i - 1].m_Name << " overlaps " << pieces[i].m_Name;
        }
    }
}

// Covers shapes narrower and wider than 16:9, from about 1.33 to 2.22.
INSTANTIATE_TEST_SUITE_P(Shapes, MainPanelLayoutTest,
                         ::testing::Values(ScreenShape{"Wide16x9", 1280, 720}, ScreenShape{"Classic4x3", 1024, 768},
                                           ScreenShape{"Tall3x2", 960, 640}, ScreenShape{"Long20x9", 2400, 1080}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return info.param.m_Name; });

}  // namespace
}  // namespace zp::test
