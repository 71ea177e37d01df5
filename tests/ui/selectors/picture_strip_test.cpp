// The picture strip: the layout of tiles over texture lines (the 512-pixel strip of 10 tiles has 3
// lines), jumps at the line ends so the slide looks continuous, the shipped strip pressed by taps
// fed through the platform's event queue, the tile kept per player ("PlayerNum") in the profile
// under a key outside the catalogue that the store still checksums, and a texture too narrow for
// a strip refused without a division by zero.
#include "ui/selectors_fixture.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "ui/meshes/DynamicMesh.h"
#include "ui/selectors/MenuSelectorScroll.h"

#include <string>

namespace zp {
namespace {

using Strip = MenuSelectorScroll;

TEST(PictureStripLayout, TilesContinueOnFurtherLinesWithTheFirstPlaceRepeatingTheLastTile) {
    EXPECT_EQ(Strip::TilesPerLine(512), 4);
    EXPECT_EQ(Strip::TilesPerLine(1024), 8);
    EXPECT_EQ(Strip::NumTextureLines(4, 10), 3);
    EXPECT_EQ(Strip::NumTextureLines(8, 8), 1);
    EXPECT_EQ(Strip::NumTextureLines(4, 4), 1);
    EXPECT_EQ(Strip::NumTextureLines(4, 5), 2);
    struct Row {
        int m_Tile;
        int m_Line;
        int m_Place;
    };
    for (const Row row :
         {Row{0, 0, 0}, Row{1, 0, 1}, Row{3, 0, 3}, Row{4, 1, 1}, Row{6, 1, 3}, Row{7, 2, 1}, Row{9, 2, 3}}) {
        const Strip::TilePlace place = Strip::GetTilePlace(row.m_Tile, 4);
        EXPECT_EQ(place.m_Line, row.m_Line) << row.m_Tile;
        EXPECT_EQ(place.m_Place, row.m_Place) << row.m_Tile;
    }
    for (int tile = 0; tile < 8; ++tile) {
        EXPECT_EQ(Strip::GetTilePlace(tile, 8).m_Line, 0) << "a 1024-pixel strip of 8 never changes line";
    }
}

class PictureStripTest : public test::SelectorFixture {
protected:
    void SetUp() override {
        m_Root = &Instantiate("SelectorStrip");
        m_Strip = m_Root->GetComponentInChildren<Strip>();
        ASSERT_NE(m_Strip, nullptr);
    }
    // The offset is in shares of the whole texture: x is the place divided by the tiles across, y
    // is minus the line divided by the number of lines.
    Vector2 Offset() const { return m_Strip->GetOffset(); }
    void ExpectOffset(float x, float y) const {
        EXPECT_NEAR(Offset().x, x, 1e-5f);
        EXPECT_NEAR(Offset().y, y, 1e-5f);
    }
    // A step of one tile at 3 tiles a second takes about a third of a second, so one second leaves
    // room to spare.
    void ScrollToRest() { FramesFor(1.0); }
    // Builds the key as the store holds it, for tests that read or change the store directly
    // instead of going through the profile.
    std::string ValueKey(int player) const {
        return PersistentDataContainer::MakeValueKey("Globals", "Selector_BallSets", player);
    }

    SceneObject* m_Root = nullptr;
    Strip* m_Strip = nullptr;
};

TEST_F(PictureStripTest, TheShippedStripHasThreeLinesOfFourTiles) {
    EXPECT_TRUE(m_Strip->IsUsable());
    EXPECT_EQ(m_Strip->GetTilesAcross(), 4);
    EXPECT_EQ(m_Strip->GetNumTextureLines(), 3);
    m_Strip->SetSelector(7);
    ExpectOffset(0.25f, -2.0f / 3.0f);
    m_Strip->SetSelector(12);  // beyond the last usable tile: the last one
    EXPECT_EQ(m_Strip->GetCurrentTile(), 9);
    ExpectOffset(0.75f, -2.0f / 3.0f);
    const Material* material = m_Strip->GetDynamicMesh()->GetSubObjectMaterial(0).get();
    ASSERT_NE(material, nullptr);
    EXPECT_NEAR(material->GetTextureOffset(Material::d_MainTex).x, 0.75f, 1e-5f) << "applied at once";
}

// Each row presses once from a tile and checks the offset twice: straight after the press, when a
// jump to the repeat has happened but no sliding yet, and again at rest. The jump can't be seen
// because both places show the same tile.
TEST_F(PictureStripTest, AtALineEndThePictureJumpsToItsRepeatAndSlidesOn) {
    TurnOnAndSettle(*m_Root);
    struct Row {
        int m_From;
        bool m_Left;
        float m_JumpX, m_JumpY;  // the offset right after the press
        float m_DestX;
        int m_To;
        float m_EndY;
    };
    const Row rows[] = {
        {3, false, 0.0f, -1.0f / 3.0f, 0.25f, 4, -1.0f / 3.0f},  // right at the end of line 0
        {4, true, 0.25f, -1.0f / 3.0f, 0.0f, 3, -1.0f / 3.0f},   // back to the repeat of tile 3
        {3, true, 0.75f, 0.0f, 0.5f, 2, 0.0f},                   // left from line 0's end: no jump down
        {6, false, 0.0f, -2.0f / 3.0f, 0.25f, 7, -2.0f / 3.0f},
        {0, true, 0.0f, 0.0f, 0.0f, 0, 0.0f},  // at the left end: nothing
        {9, false, 0.75f, -2.0f / 3.0f, 0.75f, 9, -2.0f / 3.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.m_From) + (row.m_Left ? " left" : " right"));
        // Puts the strip at the tile's listed place whatever the row before left behind. The
        // second row ends on the repeat of tile 3 at (0, -1/3), yet the third has to start from
        // (0.75, 0).
        m_Strip->SetSelector(row.m_From);
        m_Strip->PressedEvent(row.m_Left);
        ExpectOffset(row.m_JumpX, row.m_JumpY);
        EXPECT_EQ(m_Strip->GetCurrentTile(), row.m_To);
        // At either limit the tile stays the same and no slide may begin.
        EXPECT_EQ(m_Strip->IsScrolling(), row.m_From != row.m_To);
        ScrollToRest();
        EXPECT_FALSE(m_Strip->IsScrolling());
        ExpectOffset(row.m_DestX, row.m_EndY);
        EXPECT_EQ(Profile().GetInt("Globals", "Selector_BallSets", 0), row.m_To) << "stored, at a limit too";
    }
}

TEST_F(PictureStripTest, TapsOnTheArrowsSlideTheStripAndGreyTheArrowAtEachEnd) {
    TurnOnAndSettle(*m_Root);
    MenuButtonMesh& left = *m_Strip->m_ButtonLeftSceneObject.Get()->GetComponent<MenuButtonMesh>();
    MenuButtonMesh& right = *m_Strip->m_ButtonRightSceneObject.Get()->GetComponent<MenuButtonMesh>();
    EXPECT_EQ(m_Strip->GetCurrentTile(), 0);
    EXPECT_TRUE(left.GetGreyedOutFlag());
    EXPECT_FALSE(right.GetGreyedOutFlag());
    const Vector3 at = PixelOf(right.GetSceneObject());
    // Press and release go in separate frames, and the loop below stops on the first frame in
    // which the tile changes. That catches the strip in mid-slide, which the midway checks need.
    Frame({Down(at.x, at.y)});
    Frame({Up(at.x, at.y)});
    for (int i = 0; i < 20 && m_Strip->GetCurrentTile() == 0; ++i) {
        Frame();
    }
    EXPECT_EQ(m_Strip->GetCurrentTile(), 1);
    EXPECT_TRUE(m_Strip->IsScrolling());
    const float midway = Offset().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.25f) << "it slides at 3 tiles a second";
    ScrollToRest();
    ExpectOffset(0.25f, 0.0f);
    EXPECT_FALSE(left.GetGreyedOutFlag());
    // One tap more than needed: from tile 1, eight taps reach tile 9 and the ninth meets the
    // greyed arrow, which must leave the tile where it is.
    for (int i = 0; i < 9; ++i) {
        TapOn(right.GetSceneObject());
        ScrollToRest();
    }
    EXPECT_EQ(m_Strip->GetCurrentTile(), 9);
    EXPECT_TRUE(right.GetGreyedOutFlag());
    ExpectOffset(0.75f, -2.0f / 3.0f);
}

// PlayerNum counts from 1 and the player index from 0, so "PlayerNum=2" shows index 1. An absent
// or empty number gives index 0.
TEST_F(PictureStripTest, ThePlayerNumParameterChoosesWhoseTileIsShownAndStored) {
    // The two players get different tiles, 2 and 5, so the tile shown tells whose value was read.
    ASSERT_TRUE(Profile().SetInt("Globals", "Selector_BallSets", 0, 2));
    ASSERT_TRUE(Profile().SetInt("Globals", "Selector_BallSets", 1, 5));
    struct Row {
        const char* m_Parameters;
        int m_Player;
        int m_Tile;
    };
    // The rows run in order on the same strip. "PlayerNum=0" expects index 1, the same as the row
    // before it, so moving rows about can change what that one proves.
    const Row rows[] = {
        {"", 0, 2},           {"PlayerNum=1", 0, 2}, {"PlayerNum=2", 1, 5}, {"Mode=3,PlayerNum=0", 1, 5},
        {"PlayerNum=", 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_Parameters);
        m_Strip->TurnOnOff(true, row.m_Parameters);
        EXPECT_EQ(m_Strip->GetPlayerIndex(), row.m_Player);
        EXPECT_EQ(m_Strip->GetCurrentTile(), row.m_Tile);
        m_Strip->TurnOnOff(false, {});
        FramesFor(0.5);
    }
    m_Strip->TurnOnOff(true, "PlayerNum=2");
    m_Strip->PressedEvent(false);
    // Player index 1 goes from its stored tile 5 to 6.
    EXPECT_EQ(Profile().GetInt("Globals", "Selector_BallSets", 1), 6);
    EXPECT_EQ(Profile().GetInt("Globals", "Selector_BallSets", 0), 2) << "player 0's tile untouched";
}

TEST_F(PictureStripTest, TheTileSurvivesARestartAndAnEditedTileIsKeptWithinTheStrip) {
    TurnOnAndSettle(*m_Root);
    m_Strip->SetSelector(4);
    m_Strip->PressedEvent(false);
    EXPECT_EQ(m_Strip->GetCurrentTile(), 5);
    SwitchScreen(*m_Root, false);
    FramesFor(0.5);
    EXPECT_FALSE(m_Strip->IsEnabled()) << "off once faded";
    OpenProfile();
    TurnOnAndSettle(*m_Root);
    EXPECT_EQ(m_Strip->GetCurrentTile(), 5);
    // Out-of-range stored values are held to the strip's ends when shown: 50 becomes 9 and -3
    // becomes 0.
    for (const auto& [stored, shown] : {std::pair{50, 9}, std::pair{-3, 0}}) {
        ASSERT_TRUE(Profile().SetInt("Globals", "Selector_BallSets", 0, stored));
        // The screen is already on here, so this also relies on a repeated turn-on reading the
        // profile again.
        SwitchScreen(*m_Root, true);
        EXPECT_EQ(m_Strip->GetCurrentTile(), shown) << stored;
    }
}

// The key is missing from the catalogue, yet one press from tile 0 must store 1 together with a
// checksum that matches key and value.
TEST_F(PictureStripTest, TheStoreAcceptsAndChecksumsTheKeyOutsideItsCatalogue) {
    TurnOnAndSettle(*m_Root);
    m_Strip->PressedEvent(false);
    EXPECT_FALSE(Profile().DoesKeyExist("Globals", "Selector_BallSets", "Int", 1)) << "not in the catalogue";
    const std::string key = ValueKey(0);
    EXPECT_EQ(m_Store->GetInt(key, -1), 1);
    ASSERT_TRUE(m_Store->HasKey(PersistentDataContainer::MakeCheckSumKey(key)));
    EXPECT_EQ(m_Store->GetInt(PersistentDataContainer::MakeCheckSumKey(key), 0),
              PersistentDataContainer::CheckSumInt(key, 1));
    // Still clear at this point, so the flag found set at the end comes from the edit below.
    EXPECT_FALSE(Profile().GetInvalidChecksumDetectedAndReset());
    // An edited tile is caught by its checksum at the next write.
    ASSERT_TRUE(m_Store->SetInt(key, 3));
    // The edit went directly to the store and left the checksum made for 1 beside a value of 3;
    // this press writes through the profile, which notices the mismatch.
    m_Strip->PressedEvent(false);
    EXPECT_TRUE(Profile().GetInvalidChecksumDetectedAndReset());
}

// The pause falls in mid-slide. The 0.3 seconds would be enough for nearly a whole tile at full
// speed, so an unchanged offset shows that the slide really stands still.
TEST_F(PictureStripTest, PausedWithItsScreenItNeitherScrollsNorTakesPresses) {
    TurnOnAndSettle(*m_Root);
    m_Strip->PressedEvent(false);
    PauseScreen(*m_Root, true);
    const float x = Offset().x;
    FramesFor(0.3);
    EXPECT_FLOAT_EQ(Offset().x, x);
    TapOn(m_Strip->m_ButtonRightSceneObject.Get()->GetComponent<MenuButtonMesh>()->GetSceneObject());
    EXPECT_EQ(m_Strip->GetCurrentTile(), 1);
    PauseScreen(*m_Root, false);
    // After the pause the interrupted slide finishes at tile 1, and the tap made meanwhile has not
    // been kept for later.
    ScrollToRest();
    ExpectOffset(0.25f, 0.0f);
}

// Builds its own strips, so it does without the shipped one that PictureStripTest loads.
class NarrowStripTest : public test::SelectorFixture {};

// At 128 pixels a tile these widths hold 0, 0 and 1 tiles. With one tile across, a further line
// would add 1 - 1 = 0 new tiles, and the line count would divide by that.
TEST_F(NarrowStripTest, ATextureUnderTwoTilesWideShowsNothingAndNeverDividesByZero) {
    for (const int width : {0, 100, 200}) {
        SCOPED_TRACE(width);
        SceneObject& object = CreateObject("Narrow", m_EngineRoot);
        // The object stays inactive while its fields are filled in, so that the strip sets itself
        // up with the material and tile count already there.
        object.SetActive(false);
        auto& strip = object.AddComponent<Strip>();
        strip.m_Material = std::make_shared<Material>("Strip", "Unlit");
        // Width 0 stands for a material with no texture at all.
        if (width > 0) {
            strip.m_Material->SetTexture(Material::d_MainTex,
                                         std::make_shared<Texture2D>("Narrow", width, 128));
        }
        strip.m_iTilesAcrossUsable = 6;
        strip.m_AdjustOrthoPosFlag = false;
        strip.m_AdjustOrthoScaleFlag = false;
        object.SetActive(true);
        EXPECT_FALSE(strip.IsUsable());
        EXPECT_EQ(strip.GetDynamicMesh(), nullptr);
        strip.TurnOnOff(true, {});
        strip.PressedEvent(false);
        strip.SetSelector(3);
        FramesFor(0.5);
        // Even without a picture the strip keeps the tile number it was given, as 3 is within its
        // 6 usable tiles.
        EXPECT_EQ(strip.GetCurrentTile(), 3);
        object.Destroy();
        Frame();
    }
}

}  // namespace
}  // namespace zp
