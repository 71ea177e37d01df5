// The folders of the system's files follow the storage paths (and so --profile-dir) and end in "/".
#include "profile/device/FilePaths.h"

#include "platform/base_TempDir.h"
#include "platform/files/StoragePaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zp {
namespace {

class FilePathsTest : public ::testing::Test {
protected:
    void SetUp() override { StoragePaths::SetRootOverride(m_Root.Path()); }
    void TearDown() override { StoragePaths::ClearRootOverride(); }
    test::ScopedTempDir m_Root;
};

TEST_F(FilePathsTest, FoldersFollowTheStorageRootAndEndInASlash) {
    EXPECT_EQ(FilePaths::GetPersistentDataPath(), m_Root.Path().string() + "/");
    EXPECT_EQ(FilePaths::GetDocumentsPath(), (m_Root.Path() / "documents").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(FilePaths::GetDocumentsPath()));
}

TEST(FilePathsExtensionTest, CacheFilesEndInBytes) {
    EXPECT_EQ(FilePaths::GetDataExtension(), ".bytes");
    EXPECT_EQ(FilePaths::GetTextureExtension(), ".bytes");
}

}  // namespace
}  // namespace zp
