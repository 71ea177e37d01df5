// Rectangles and colours: half-open containment, overlap, byte conversion.
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace zp {
namespace {

// Checks rectangle and colour arithmetic against values worked out by hand. One rectangle,
// spanning x 1 to 5 and y 2 to 5, is probed with points, compared with other rectangles and then
// has an edge moved. The colour test goes from floats to bytes and back, with inputs outside 0 to
// 1 to show the clamping.
TEST(MathRect, ContainsIsHalfOpenAndOverlapsNeedsArea) {
    Rect r(1.0f, 2.0f, 4.0f, 3.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    EXPECT_EQ(r.center(), Vector2(3.0f, 3.5f));
    EXPECT_EQ(r.size(), Vector2(4.0f, 3.0f));
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {{{1.0f, 2.0f}, true},  {{3.0f, 4.0f}, true},   {{5.0f, 3.0f}, false},
                          {{3.0f, 5.0f}, false}, {{0.99f, 3.0f}, false}, {{4.99f, 4.99f}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    }
    EXPECT_TRUE(Rect(-1.0f, 0.0f, 1.0f, 1.0f).Contains(Vector2(-0.5f, 0.5f)));
    // A negative size spans the area to the left / below.
    EXPECT_TRUE(Rect(0.0f, 0.0f, -1.0f, -1.0f).Contains(Vector2(-0.5f, -0.5f)));

    // The two share the square from (4, 4) to (5, 5).
    EXPECT_TRUE(r.Overlaps(Rect(4.0f, 4.0f, 2.0f, 2.0f)));
    EXPECT_FALSE(r.Overlaps(Rect(5.0f, 2.0f, 1.0f, 1.0f)));  // touching edge
    EXPECT_TRUE(r.Overlaps(Rect(2.0f, 3.0f, 0.5f, 0.5f)));   // inside

    Rect moved = r;
    // Moves the left edge and keeps the right one at 5, so the width grows from 4 to 5.
    moved.SetXMin(0.0f);
    EXPECT_EQ(moved, Rect(0.0f, 2.0f, 5.0f, 3.0f));
    EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 5.0f), r);
}

TEST(MathColor, LerpAndByteConversion) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
    EXPECT_EQ(Color(0.25f, 0.5f, 1.0f).a, 1.0f);

    // 0.5 * 255 is 127.5 and rounds up to 128; the alpha of 2 clamps to 255.
    EXPECT_EQ(Color32(Color(1.0f, 0.5f, 0.0f, 2.0f)), Color32(255, 128, 0, 255));
    EXPECT_EQ(Color32(Color(-1.0f, 0.2f, 1.0f / 255.0f, 0.0f)), Color32(0, 51, 1, 0));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f));
    // Blending bytes truncates instead: half of 255 is 127.5 and gives 127, not 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(127, 50, 5, 127));
}

}  // namespace
}  // namespace zp
