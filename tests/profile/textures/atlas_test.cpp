// Atlas descriptions: the shipped atlas's tiles and their texture coordinates, and descriptions
// that cannot be used.
#include "platform/base_TempDir.h"
#include "platform/render/TextureResources.h"
#include "platform/resources/ResourceFolders.h"
#include "profile/textures/AtlasManager.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// Built from the source directory that the build passes in, so the tests find the atlases whatever
// the working directory is.
const std::filesystem::path d_ShippedAtlases = std::filesystem::path(ZP_SOURCE_DIR) / "data" / "atlases";

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceFolders::Mount("Atlases", d_ShippedAtlases); }
    // Mounts and registered textures are shared by the process. Without this, the zero-sized image
    // that one test registers would still be there for the next.
    void TearDown() override {
        ResourceFolders::UnmountAll();
        TextureResources::Clear();
    }
    // Compares corner by corner in the order of the table below. EXPECT_FLOAT_EQ allows a few
    // units of rounding, which suits coordinates that come from a division.
    static void ExpectUVs(const std::array<Vector2, 4>& uvs, const std::array<Vector2, 4>& expected) {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(uvs[i].x, expected[i].x) << "corner " << i;
            EXPECT_FLOAT_EQ(uvs[i].y, expected[i].y) << "corner " << i;
        }
    }
};

TEST_F(AtlasTest, ShippedAtlasTileCoordinates) {
    // With no descriptions passed in, the manager reads those in the mounted folder. The message
    // after the next check dereferences the error, which is harmless because it is evaluated only
    // when the check fails.
    AtlasManager atlases;
    ASSERT_FALSE(atlases.GetLoadError().has_value()) << *atlases.GetLoadError();
    ASSERT_EQ(atlases.GetAtlasTextures().size(), 1u);
    EXPECT_EQ(atlases.GetAtlasTextures()[0].textureName, "MenuIcons");
    EXPECT_EQ(atlases.GetAtlasTextures()[0].widthInPixels, 256);
    EXPECT_EQ(atlases.GetAtlasTextures()[0].heightInPixels, 128);

    struct Row {
        const char* tile;
        std::array<Vector2, 4> uvs;  // bottom-left, bottom-right, top-left, top-right
    };
    // u is x / 256 and v is measured from the bottom of the 128-pixel image. Coin is 64 by 32
    // pixels at the top left, so u runs from 0 to 64 / 256 = 0.25 and v from 1 - 32 / 128 = 0.75
    // to 1. Chalk differs in height from its neighbours, so a mix-up of width and height shows.
    const Row rows[] = {
        {"Coin", {Vector2(0.0f, 0.75f), Vector2(0.25f, 0.75f), Vector2(0.0f, 1.0f), Vector2(0.25f, 1.0f)}},
        {"Ticket", {Vector2(0.25f, 0.75f), Vector2(0.5f, 0.75f), Vector2(0.25f, 1.0f), Vector2(0.5f, 1.0f)}},
        {"Chalk", {Vector2(0.5f, 0.5f), Vector2(0.75f, 0.5f), Vector2(0.5f, 1.0f), Vector2(0.75f, 1.0f)}},
        {"Trophy", {Vector2(0.0f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 0.5f), Vector2(0.5f, 0.5f)}},
    };
    for (const Row& row : rows) {
        // Names the tile in failures reported from inside ExpectUVs, which knows only the corner.
        SCOPED_TRACE(row.tile);
        const int handle = atlases.FindTile(row.tile);
        ASSERT_GE(handle, 0);
        ExpectUVs(atlases.GetUVs(handle), row.uvs);
        EXPECT_EQ(atlases.GetTexture(handle), atlases.GetAtlasTextures()[0].texture);
    }
    // The image's top rows are the top of the texture: the coin's pixels are gold.
    const std::shared_ptr<Texture> image = atlases.GetTexture(atlases.FindTile("Coin"));
    // y counts upwards, so 127 is the top row; the coin covers rows 96 to 127 and columns 0 to 63.
    EXPECT_EQ(image->GetPixel(10, 127), Color32(230, 190, 40, 255));
    // Tiles are listed without the file extension, and -1 stands for a name that isn't found.
    EXPECT_EQ(atlases.FindTile("Coin.png"), -1);
    EXPECT_EQ(atlases.FindTile("Nothing"), -1);
    EXPECT_EQ(atlases.GetTexture(-1), nullptr);
}

TEST_F(AtlasTest, DescriptionsThatCannotBeUsedStopTheLoading) {
    const std::string good =
        R"({"meta":{"image":"MenuIcons.png"},"frames":{"A.png":{"frame":{"x":0,"y":0,"w":1,"h":1}}}})";
    struct Case {
        const char* why;
        std::string json;
    };
    // Each text fails at a different point: parsing, the type of frames, the meta block, the
    // image, and a rectangle that is incomplete or has a fraction.
    const Case cases[] = {
        {"not JSON", "{"},
        {"frames not an object", R"({"meta":{"image":"MenuIcons.png"},"frames":[]})"},
        {"no meta", R"({"frames":{}})"},
        {"image missing", R"({"meta":{"image":"Nope.png"},"frames":{}})"},
        {"tile without rectangle",
         R"({"meta":{"image":"MenuIcons.png"},"frames":{"B.png":{"frame":{"x":0}}}})"},
        {"rectangle not whole",
         R"({"meta":{"image":"MenuIcons.png"},"frames":{"B.png":{"frame":{"x":0.5,"y":0,"w":1,"h":1}}}})"},
    };
    for (const Case& c : cases) {
        // The bad description stands between two good ones, so the checks can tell what was read
        // before it from what comes after.
        AtlasManager atlases({{"good", good}, {"bad", c.json}, {"later", good}});
        EXPECT_TRUE(atlases.GetLoadError().has_value()) << c.why;
        EXPECT_EQ(atlases.FindTile("A"), 0) << c.why;  // read before the bad one
        // One tile in all: nothing from the bad description was kept, and nothing was added after
        // it.
        EXPECT_EQ(atlases.GetAtlasTiles().size(), 1u) << c.why;
    }
}

// An atlas image without pixels used to divide by zero.
TEST_F(AtlasTest, AtlasOfZeroSizeGivesNoCoordinates) {
    // Registered under the folder name plus the image name without its extension, which is how the
    // description's "Empty.png" finds it with no file on disk.
    TextureResources::Register("Atlases/Empty", std::make_shared<Texture>("Empty", 0, 0));
    AtlasManager atlases(std::vector<std::pair<std::string, std::string>>{
        {"empty",
         R"({"meta":{"image":"Empty.png"},"frames":{"T.png":{"frame":{"x":"1","y":"2","w":"3","h":"4"}}}})"}});
    ASSERT_FALSE(atlases.GetLoadError().has_value());
    const int handle = atlases.FindTile("T");
    ASSERT_EQ(handle, 0);
    EXPECT_FLOAT_EQ(atlases.GetAtlasTiles()[0].dimensions.height, 4.0f);  // read as text
    for (const Vector2& uv : atlases.GetUVs(handle)) {
        // Dividing by a width of 0 would give infinity for 1 / 0 or NaN for 0 / 0; isfinite
        // catches both.
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
        EXPECT_EQ(uv, Vector2(0.0f, 0.0f));
    }
    // Only handle 0 exists. A handle past the end gives zeros too, instead of reading beyond the
    // tiles.
    for (const Vector2& uv : atlases.GetUVs(5)) {
        EXPECT_EQ(uv, Vector2(0.0f, 0.0f));
    }
}

}  // namespace
}  // namespace zp
