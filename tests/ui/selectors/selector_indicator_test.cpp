// What a selector shows besides its text: its position indicator, sized to the list or the range at
// turn-on and placed at the value's share of the range measured from the minimum (so a range not
// starting at 0 stays within 0 to 1 and a range of one value does not divide by zero), shown at
// each redraw, lighting real page dots in turn; and the picture of each value, a mesh swapped into its picture mesh.
#include "ui/selectors_fixture.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefiles/BuiltInMeshes.h"
#include "ui/indicators/ITablePositionIndicator.h"
#include "ui/indicators/MenuTablePositionDots.h"
#include "ui/selectors/MenuSelector.h"
#include "ui/text/TextureText2D3D.h"

#include <string>
#include <vector>

namespace zp {
namespace {

// Records what the selector asks of its indicator.
class RecordingIndicator : public CloneableComponent<RecordingIndicator>, public ITablePositionIndicator {
public:
    void TurnOnOffManually(bool bOn) override { m_On = bOn; }
    void ScrollAreaBeingTouched(bool touched) override { m_Touches += touched ? 1 : 0; }
    void SetSizeInPages(float pages) override { m_Pages = pages; }
    void SetPosition(float position, bool snap) override {
        m_Position = position;
        m_Snapped = snap;
    }

    bool m_On = false;
    int m_Touches = 0;
    float m_Pages = -1.0f;
    float m_Position = -1.0f;
    bool m_Snapped = false;
};

class SelectorIndicatorTest : public test::SelectorFixture {
protected:
    MenuSelector& Make(int minimum, int maximum, std::vector<std::string> list) {
        SceneObject& root = CreateObject("Selector", m_EngineRoot);
        root.SetActive(false);
        m_Indicator = &CreateObject("Indicator", &root).AddComponent<RecordingIndicator>();
        auto& selector = root.AddComponent<MenuSelector>();
        selector.m_ScrollBar = &m_Indicator->GetSceneObject();
        selector.m_MinValueIfNotSequenced = minimum;
        selector.m_MaxValueIfNotSequenced = maximum;
        selector.m_NumberDefaultValue = minimum;
        selector.m_SequenceList = std::move(list);
        root.SetActive(true);
        return selector;
    }
    RecordingIndicator* m_Indicator = nullptr;
};

TEST_F(SelectorIndicatorTest, ThePositionIsTheValuesShareOfTheRangeFromItsMinimum) {
    struct Row {
        int m_Min, m_Max;
        std::vector<std::string> m_List;
        int m_Value;
        float m_Pages;
        float m_Position;
    };
    const Row rows[] = {
        {0, 99, {}, 0, 99.0f, 0.0f},
        {0, 99, {}, 99, 99.0f, 1.0f},
        {1, 5, {}, 5, 4.0f, 1.0f},  // not 5 / 4: a range from 1 stays within the indicator
        {1, 5, {}, 3, 4.0f, 0.5f},
        {7, 7, {}, 7, 0.0f, 0.0f},  // one value: nowhere to move, and no division by zero
        // The last entry is the end of the range, as for the tables (not 3 / 4).
        {0, 0, {"A", "B", "C", "D"}, 3, 4.0f, 1.0f},
        {0, 0, {"A", "B", "C", "D"}, 1, 4.0f, 1.0f / 3.0f},
        {0, 0, {"A", "B", "C", "D"}, 0, 4.0f, 0.0f},
        {0, 0, {"A"}, 0, 1.0f, 0.0f},  // one entry: no division by zero
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.m_Min) + ".." + std::to_string(row.m_Max) + " list " +
                     std::to_string(row.m_List.size()) + " value " + std::to_string(row.m_Value));
        MenuSelector& selector = Make(row.m_Min, row.m_Max, row.m_List);
        ASSERT_EQ(selector.GetScrollBarView(), m_Indicator);
        selector.TurnOnOff(true, {});
        EXPECT_TRUE(m_Indicator->m_On);
        EXPECT_FLOAT_EQ(m_Indicator->m_Pages, row.m_Pages);
        EXPECT_TRUE(m_Indicator->m_Snapped) << "turning on snaps";
        const int touches = m_Indicator->m_Touches;
        selector.SetCurrentValueIndex(row.m_Value);
        EXPECT_FLOAT_EQ(m_Indicator->m_Position, row.m_Position);
        EXPECT_FALSE(m_Indicator->m_Snapped);
        EXPECT_EQ(m_Indicator->m_Touches, touches + 1) << "shown at each redraw";
        selector.TurnOnOff(false, {});
        EXPECT_FALSE(m_Indicator->m_On);
        selector.GetSceneObject().Destroy();
        Frame();
    }
}

// On real page dots, stepping a list selector through its entries lights one dot after another.
TEST_F(SelectorIndicatorTest, AListSelectorLightsItsPageDotsInTurn) {
    SceneObject& root = CreateObject("Selector", m_EngineRoot);
    root.SetActive(false);
    auto& dots = CreateObject("Dots", &root).AddComponent<MenuTablePositionDots>();
    dots.m_DotsMaterial = std::make_shared<Material>("PageDot", "Unlit");
    auto& selector = root.AddComponent<MenuSelector>();
    selector.m_ScrollBar = &dots.GetSceneObject();
    selector.m_SequenceList = {"Rookie", "Amateur", "Pro", "Master", "Legend"};
    root.SetActive(true);
    selector.TurnOnOff(true, {});
    ASSERT_EQ(dots.GetNumDots(), 5);
    EXPECT_EQ(dots.GetLitDot(), 0);
    for (int value = 1; value < 5; ++value) {
        selector.SetCurrentValueIndex(value);
        EXPECT_EQ(dots.GetLitDot(), value);
    }
    for (int value = 3; value >= 0; --value) {
        selector.SetCurrentValueIndex(value);
        EXPECT_EQ(dots.GetLitDot(), value) << "stepping back";
    }
}

TEST_F(SelectorIndicatorTest, EachValueSwapsItsMeshIntoItsPictureMesh) {
    SceneObject& root = CreateObject("BallSet", m_EngineRoot);
    root.SetActive(false);
    SceneObject& pictureObject = CreateObject("Picture", &root);
    auto& filter = pictureObject.AddComponent<MeshFilter>();
    filter.SetSharedMesh(BuiltInMeshes::Find("Quad"));
    pictureObject.AddComponent<MeshRenderer>();
    auto& picture = pictureObject.AddComponent<TextureText2D3D>();
    picture.m_MeshesToSwapIn = {BuiltInMeshes::Find("Quad"), BuiltInMeshes::Find("Cube")};
    auto& selector = root.AddComponent<MenuSelector>();
    selector.m_DisplayPictureTTs = {&picture};
    root.SetActive(true);
    selector.TurnOnOff(true, {});
    const auto meshShown = [&filter] {
        return filter.GetSharedMesh() ? filter.GetSharedMesh()->GetName() : "";
    };
    // Value 1 shows mesh 1; value 2 names a texture the scene's cache does not hold (none is set)
    // and leaves the mesh; value 0 shows mesh 0.
    selector.SetSequenceList(
        {"Classic", "Neon", "Marble"},
        {MenuSelectorDisplayPictureInfo(0, 0, ""), MenuSelectorDisplayPictureInfo(0, 1, ""),
         MenuSelectorDisplayPictureInfo(0, -1, "BallSetMarble")},
        1);
    EXPECT_EQ(meshShown(), "Cube");
    selector.SetCurrentValueIndex(2);
    EXPECT_EQ(meshShown(), "Cube");
    selector.SetCurrentValueIndex(0);
    EXPECT_EQ(meshShown(), "Quad");
    EXPECT_TRUE(picture.IsTurnedOn()) << "the picture meshes switch with the selector";
    selector.TurnOnOff(false, {});
    EXPECT_FALSE(picture.IsTurnedOn());
}

}  // namespace
}  // namespace zp
