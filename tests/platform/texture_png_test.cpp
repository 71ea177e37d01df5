// Texture pixels from PNG files, resource folders and background loads.
#include "platform/base_TempDir.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureResources.h"
#include "platform/resources/ResourceFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zp {
namespace {

// Checks the path from encoded PNG bytes to pixels, then from a mounted folder to a shared
// texture. The small image built here is encoded by the tests themselves, so no picture file is
// needed, and its six pixels differ so that a flipped or shifted row shows up. The folder tests
// write the same bytes to a temporary directory and mount it. The mounts and loaded textures are
// static state, so they must be cleared after each test.
PngImage TwoRows() {
    PngImage image;
    image.m_Width = 3;
    image.m_Height = 2;
    image.m_Pixels = {Color32(1, 0, 0), Color32(2, 0, 0), Color32(3, 0, 0, 128),  // top row
                      Color32(0, 1, 0), Color32(0, 2, 0), Color32(0, 3, 0, 0)};   // bottom row
    return image;
}

TEST(TexturePngTest, DecodedImageKeepsItsPixelsBottomRowFirst) {
    const auto bytes = TwoRows().Encode();
    ASSERT_TRUE(bytes.has_value());
    Texture texture("Picture", 4, 4);
    // The 4 by 4 placeholder takes the size of the decoded image, 3 by 2.
    ASSERT_TRUE(texture.LoadImage(*bytes));
    EXPECT_EQ(texture.GetWidth(), 3);
    EXPECT_EQ(texture.GetHeight(), 2);
    // The image lists its top row first, while row 0 of the texture is the bottom one: (0, 0) is
    // the fourth pixel in the list and (2, 1) the third.
    EXPECT_EQ(texture.GetPixel(0, 0), Color32(0, 1, 0));
    EXPECT_EQ(texture.GetPixel(2, 1), Color32(3, 0, 0, 128));
    EXPECT_EQ(texture.GetPixel(3, 0), Color32(0, 0, 0, 0));  // outside
    texture.Unload();
    EXPECT_TRUE(texture.GetPixels().empty());
    EXPECT_EQ(texture.GetPixel(0, 0), Color32(0, 0, 0, 0));
}

TEST(TexturePngTest, BytesThatAreNoWholeImageLeaveTheTexture) {
    // Three kinds of bad input: nothing at all, another format's first bytes, and a real PNG cut
    // in half, which starts correctly but ends early.
    auto bytes = *TwoRows().Encode();
    const std::vector<std::vector<std::uint8_t>> broken = {
        {}, {'G', 'I', 'F', '8'}, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)};
    for (const auto& b : broken) {
        Texture texture("Placeholder", 4, 4);
        EXPECT_FALSE(texture.LoadImage(b));
        EXPECT_EQ(texture.GetWidth(), 4);
    }
}

class ResourceFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_Dir.Path() / "atlases");
        const auto bytes = *TwoRows().Encode();
        std::ofstream(m_Dir.Path() / "atlases" / "Menu.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Shares its stem with the picture, so a search that ignores the extension list would find
        // or list it too.
        std::ofstream(m_Dir.Path() / "atlases" / "Menu.json") << "{}";
        // Exists just above the mounted folder, so the path with ".." is refused for its form and
        // not because the file is absent.
        std::ofstream(m_Dir.Path() / "secret.png") << "outside";
        ResourceFolders::Mount("Atlases", m_Dir.Path() / "atlases");
    }
    void TearDown() override {
        ResourceFolders::UnmountAll();
        TextureResources::Clear();
    }
    test::ScopedTempDir m_Dir;
};

TEST_F(ResourceFoldersTest, PathsFindFilesOnlyInsideTheirFolder) {
    const std::array<std::string_view, 1> png{".png"};
    EXPECT_TRUE(ResourceFolders::FindFile("Atlases/Menu", png).has_value());
    for (const char* path :
         {"Atlases/../secret", "Atlases//Menu", "/Atlases/Menu", "Atlases/", "Other/Menu", ""}) {
        EXPECT_FALSE(ResourceFolders::FindFile(path, png).has_value()) << path;
    }
    // The listing gives resource paths: the mount's name in front and no extension.
    EXPECT_EQ(ResourceFolders::List("Atlases", png), std::vector<std::string>({"Atlases/Menu"}));
}

TEST_F(ResourceFoldersTest, OneTextureObjectPerPathUntilUnloaded) {
    std::shared_ptr<Texture> first = TextureResources::Load("Atlases/Menu");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Menu");
    EXPECT_EQ(TextureResources::Load("Atlases/Menu"), first);
    EXPECT_EQ(TextureResources::Load("Atlases/None"), nullptr);

    std::shared_ptr<TextureLoadRequest> ready = TextureResources::LoadAsync("Atlases/Menu");
    EXPECT_TRUE(ready->IsDone());
    EXPECT_EQ(ready->GetTexture(), first);

    // The test still holds the first texture, so its address cannot be reused and the later
    // inequality really proves a second object.
    TextureResources::Unload(first);
    std::shared_ptr<TextureLoadRequest> request = TextureResources::LoadAsync("Atlases/Menu");
    request->Wait();
    ASSERT_TRUE(request->IsDone());
    ASSERT_NE(request->GetTexture(), nullptr);
    EXPECT_NE(request->GetTexture(), first);
    EXPECT_EQ(request->GetTexture()->GetWidth(), 3);
    EXPECT_EQ(TextureResources::Load("Atlases/Menu"), request->GetTexture());

    // A failed load still finishes: the request is done and its texture is null, so callers must
    // check both.
    std::shared_ptr<TextureLoadRequest> missing = TextureResources::LoadAsync("Atlases/None");
    missing->Wait();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetTexture(), nullptr);
}

}  // namespace
}  // namespace zp
