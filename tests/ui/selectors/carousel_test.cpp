// The carousel: where each item stands for a displayed value (the table of places), the shipped
// carousel's items taken from the pool under its items' parent with the chosen one in the middle,
// the displayed value following a press smoothly, and the items given back to the pool once off.
#include "ui/selectors_fixture.h"

#include "ui/selectors/MenuSelectorCarousel.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>

namespace zp {
namespace {

using Carousel = MenuSelectorCarousel;

// The rows fix the formulas by distance d between item and displayed value. The x offset is 0.26 *
// d with the sign of the side. The fraction is d / 5.5, held at 1, and brightness is 1 minus it.
// Scale is 1 - 0.13 * d, and z is -0.2 times the brightness.
TEST(CarouselPlaces, ItemsSlideShrinkAndFadeWithTheirDistanceFromTheDisplayedValue) {
    struct Row {
        int m_Item;
        float m_Displayed;
        float m_X, m_Frac, m_Brightness, m_Alpha, m_Scale, m_Z;
    };
    // Alpha is twice the brightness held at 1, so fading starts later than darkening: at d = 2
    // brightness is 0.63636 and alpha still 1, at d = 4 they are 0.27273 and 0.54545. At d = 6 the
    // fraction stops at 1, but x and scale go on to 1.56 and 0.22.
    const Row rows[] = {
        {3, 3.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, -0.2f},                // the chosen item: nearest and biggest
        {5, 3.0f, 0.52f, 0.36364f, 0.63636f, 1.0f, 0.74f, -0.12727f},  // two places on
        {1, 3.0f, -0.52f, 0.36364f, 0.63636f, 1.0f, 0.74f, -0.12727f},  // two places back
        {0, 4.0f, -1.04f, 0.72727f, 0.27273f, 0.54545f, 0.48f, -0.05455f},
        {9, 3.0f, 1.56f, 1.0f, 0.0f, 0.0f, 0.22f, 0.0f},  // 6 places: faded out completely
        {4, 3.5f, 0.13f, 0.09091f, 0.90909f, 1.0f, 0.935f, -0.18182f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("item " + std::to_string(row.m_Item) + " at " + std::to_string(row.m_Displayed));
        const Carousel::ItemPlace place = Carousel::CalcItemPlace(row.m_Item, row.m_Displayed);
        EXPECT_NEAR(place.m_X, row.m_X, 1e-4f);
        EXPECT_NEAR(place.m_Frac, row.m_Frac, 1e-4f);
        EXPECT_NEAR(place.m_Brightness, row.m_Brightness, 1e-4f);
        EXPECT_NEAR(place.m_Alpha, row.m_Alpha, 1e-4f);
        EXPECT_NEAR(place.m_Scale, row.m_Scale, 1e-4f);
        EXPECT_NEAR(place.m_Z, row.m_Z, 1e-4f);
    }
}

class CarouselTest : public test::SelectorFixture {
protected:
    void SetUp() override {
        m_Root = &Instantiate("SelectorCarousel");
        m_Carousel = m_Root->GetComponent<Carousel>();
        ASSERT_NE(m_Carousel, nullptr);
    }
    // The item's place under the items' parent.
    static Vector3 LocalPosition(const TextureText2D3D* item) {
        // The picture mesh sits one level below the object the carousel moves, so the place is
        // read from the mesh's parent, not from the mesh itself.
        return item->GetTransform().GetParent()->GetLocalPosition();
    }
    static float LocalScale(const TextureText2D3D* item) {
        return item->GetTransform().GetParent()->GetLocalScale().x;
    }

    SceneObject* m_Root = nullptr;
    Carousel* m_Carousel = nullptr;
};

// Item 3 of 7 is chosen at the start, so three items stand on each side. CalcItemPlace, checked
// against fixed numbers above, supplies the expected places here.
TEST_F(CarouselTest, TurningOnHangsEveryItemUnderItsParentWithTheChosenOneInTheMiddle) {
    TurnOnAndSettle(*m_Root);
    ASSERT_EQ(m_Carousel->GetItemTTs().size(), 7u);
    EXPECT_EQ(m_Carousel->GetCurrentValueIndex(), 3);
    EXPECT_FLOAT_EQ(m_Carousel->GetDisplayedValue(), 3.0f);
    const SceneObject* parent = m_Carousel->m_CarouselItemsParent.Get();
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const TextureText2D3D* item = m_Carousel->GetItemTTs()[i];
        // Two levels up from the picture mesh is the items' parent: mesh, then the copy's own
        // object, then m_CarouselItemsParent.
        EXPECT_EQ(&item->GetTransform().GetParent()->GetParent()->GetSceneObject(), parent);
        const Carousel::ItemPlace place = Carousel::CalcItemPlace(static_cast<int>(i), 3.0f);
        EXPECT_NEAR(LocalPosition(item).x, place.m_X, 1e-5f);
        EXPECT_NEAR(LocalPosition(item).z, place.m_Z, 1e-5f);
        EXPECT_NEAR(LocalScale(item), place.m_Scale, 1e-5f);
        EXPECT_NEAR(item->GetBrightness(0), place.m_Brightness, 1e-5f);
        EXPECT_TRUE(item->IsTurnedOn());
    }
    EXPECT_NEAR(LocalScale(m_Carousel->GetItemTTs()[3]), 1.0f, 1e-6f) << "the middle one is the biggest";
}

TEST_F(CarouselTest, ThePressedValueIsFollowedSmoothly) {
    TurnOnAndSettle(*m_Root);
    TapOn(*m_Carousel->m_ButtonUp.Get());
    ASSERT_EQ(m_Carousel->GetCurrentValueIndex(), 4);
    // Read straight after the tap, while the slide is still under way; a later read could find it
    // already at 4.
    const float soon = m_Carousel->GetDisplayedValue();
    EXPECT_GT(soon, 3.0f);
    EXPECT_LT(soon, 4.0f) << "it slides, it does not jump";
    FramesFor(2.0);
    EXPECT_NEAR(m_Carousel->GetDisplayedValue(), 4.0f, 1e-3f);
    EXPECT_NEAR(LocalPosition(m_Carousel->GetItemTTs()[4]).x, 0.0f, 1e-3f);
    // The default of -1 makes a value that was never stored fail the check instead of passing by
    // chance.
    EXPECT_EQ(Profile().GetInt("Widgets", "Selector_Carousel", -1), 4);
}

TEST_F(CarouselTest, TurningOffGivesTheItemsBackToThePoolOnceTheyAreOff) {
    TurnOnAndSettle(*m_Root);
    ObjectPool& pool = *Engine::ms_ObjectPoolEngine;
    // Counted while the seven copies are in use, so an equal count after the second turn-on shows
    // that the pool made no new ones.
    const int entries = pool.GetNumEntries();
    SwitchScreen(*m_Root, false);
    // The carousel lets go of its list at once, while the pool still holds the seven copies as
    // pending until their fades end.
    EXPECT_TRUE(m_Carousel->GetItemTTs().empty());
    EXPECT_EQ(pool.GetNumPendingReleases(), 7u);
    FramesFor(1.0);
    EXPECT_EQ(pool.GetNumPendingReleases(), 0u) << "released at the end of their fades, not at the time-out";
    TurnOnAndSettle(*m_Root);
    EXPECT_EQ(m_Carousel->GetItemTTs().size(), 7u);
    EXPECT_EQ(pool.GetNumEntries(), entries) << "the same copies again";
}

}  // namespace
}  // namespace zp
