// Storage paths from the XDG variables or the override root, and the checks that keep outside
// file names inside their folder.
#include "platform/files/StoragePaths.h"

#include "platform/base_TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace zp {
namespace {

namespace fs = std::filesystem;

// Saves the variables the paths read and puts them back afterwards.
class StoragePathsTest : public ::testing::Test {
protected:
    // Each variable is saved before it is unset, so the tests start from a known environment
    // whatever the caller's shell had. HOME then points into the temporary folder, which keeps the
    // folders that the path calls create out of the real home. The root override is process-wide
    // state and is cleared as well.
    void SetUp() override {
        for (const char* name : d_Variables) {
            const char* value = std::getenv(name);
            // The text is copied before unsetenv, after which the getenv pointer can no longer be
            // relied on. An empty optional records "was not set", which differs from "set to an
            // empty string", and TearDown restores the two differently.
            m_Saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        setenv("HOME", (m_Dir.Path() / "home").c_str(), 1);
        StoragePaths::ClearRootOverride();
    }
    void TearDown() override {
        StoragePaths::ClearRootOverride();
        for (const auto& [name, value] : m_Saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // A variable that a test sets must be in this list, because only these are saved and restored;
    // one left out would leak into later tests.
    static constexpr const char* d_Variables[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                  "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
    // GoogleTest builds a new fixture object for each test, so each test has its own folder, and
    // it outlives TearDown.
    test::ScopedTempDir m_Dir;
    std::map<std::string, std::optional<std::string>> m_Saved;
};

TEST_F(StoragePathsTest, FallsBackToHome) {
    const fs::path home = m_Dir.Path() / "home";
    EXPECT_EQ(StoragePaths::PersistentDataPath(), home / ".local/share/zanthpool");
    EXPECT_EQ(StoragePaths::CachePath(), home / ".cache/zanthpool");
    EXPECT_EQ(StoragePaths::DocumentsPath(), home / "Documents/zanthpool");
    // Nothing in the test makes these folders, so asking for a path must itself have created them.
    EXPECT_TRUE(fs::is_directory(home / ".local/share/zanthpool"));
    EXPECT_TRUE(fs::is_directory(home / ".cache/zanthpool"));
    EXPECT_TRUE(fs::is_directory(home / "Documents/zanthpool"));
}

TEST_F(StoragePathsTest, FollowsTheXdgVariables) {
    setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_Dir.Path() / "cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (m_Dir.Path() / "docs").c_str(), 1);
    EXPECT_EQ(StoragePaths::PersistentDataPath(), m_Dir.Path() / "data/zanthpool");
    EXPECT_EQ(StoragePaths::CachePath(), m_Dir.Path() / "cache/zanthpool");
    EXPECT_EQ(StoragePaths::DocumentsPath(), m_Dir.Path() / "docs/zanthpool");
    EXPECT_TRUE(fs::is_directory(m_Dir.Path() / "data/zanthpool"));

    // Relative values are ignored, as the XDG rules require.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // Only the data path falls back here; HOME is still the one from SetUp.
    EXPECT_EQ(StoragePaths::PersistentDataPath(), m_Dir.Path() / "home/.local/share/zanthpool");
}

TEST_F(StoragePathsTest, ReadsTheDocumentsFolderFromUserDirs) {
    const fs::path config = m_Dir.Path() / "config";
    fs::create_directories(config);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // DocumentsPath reads it. The comment line and the desktop entry must be skipped, and $HOME
    // inside the quotes must be expanded.
    std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                             << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                             << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // XDG_DOCUMENTS_DIR is unset here, so the file decides. "Papers" in place of the default
    // "Documents" shows that its entry was used.
    EXPECT_EQ(StoragePaths::DocumentsPath(), m_Dir.Path() / "home/Papers/zanthpool");
}

// A named pipe in the file's place is passed over at once, not waited on.
TEST_F(StoragePathsTest, APipeForUserDirsIsPassedOver) {
    const fs::path config = m_Dir.Path() / "config";
    fs::create_directories(config);
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test. The expected result is the same as with no file at all.
    ASSERT_EQ(::mkfifo((config / "user-dirs.dirs").c_str(), 0600), 0);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(StoragePaths::DocumentsPath(), m_Dir.Path() / "home/Documents/zanthpool");
}

TEST_F(StoragePathsTest, OverrideRootHoldsAllThree) {
    // Set so that the test can tell the two sources apart: the override must win over it while
    // set, and it must take effect again once the override is cleared.
    setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
    const fs::path root = m_Dir.Path() / "profile";
    StoragePaths::SetRootOverride(root);
    // The override is used as the data folder itself, without the "zanthpool" folder that the XDG
    // paths append.
    EXPECT_EQ(StoragePaths::PersistentDataPath(), root);
    EXPECT_EQ(StoragePaths::DocumentsPath(), root / "documents");
    EXPECT_EQ(StoragePaths::CachePath(), root / "cache");
    EXPECT_TRUE(fs::is_directory(root / "documents"));
    EXPECT_TRUE(fs::is_directory(root / "cache"));

    // A relative override is fixed against the current directory when it is set.
    StoragePaths::SetRootOverride("some/./profile");
    EXPECT_EQ(StoragePaths::RootOverride(), fs::current_path() / "some/profile");
    StoragePaths::SetRootOverride(root);

    StoragePaths::ClearRootOverride();
    EXPECT_FALSE(StoragePaths::RootOverride().has_value());
    EXPECT_EQ(StoragePaths::PersistentDataPath(), m_Dir.Path() / "data/zanthpool");
}

TEST(StoragePathsNames, AcceptsOnlyPlainFileNames) {
    // The length limit is 255 bytes, inclusive. Two dots in a row are refused anywhere in the
    // name, as in "a..b", while a single leading dot is accepted. Bytes above 0x7F pass, but
    // control characters and 0x7F do not. The name with a NUL needs its explicit length of 3, or
    // the string would stop at "a".
    const std::pair<std::string, bool> cases[] = {
        {"ChallPacksList.bytes", true},
        {"Log12.txt", true},
        {"caf\xC3\xA9 table.png", true},
        {".hidden", true},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"dir/file", false},
        {"dir\\file", false},
        {"/etc", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
        {"tab\there", false},
        {"del\x7F", false},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(StoragePaths::IsSafeFileName(name), safe) << '"' << name << '"';
    }
}

TEST(StoragePathsResolve, KeepsNamesInsideTheirFolder) {
    test::ScopedTempDir dir;
    const fs::path base = dir.Path() / "docs";
    fs::create_directories(base / "SmokeTests");
    fs::create_directories(dir.Path() / "outside");
    // One link leads out of the base and the other to a folder within it, so the cases can show
    // that the target of a link decides, not the mere presence of one.
    fs::create_symlink(dir.Path() / "outside", base / "escape");
    fs::create_symlink(base / "SmokeTests", base / "alias");

    // Names that come out as the base itself, such as "." and "SmokeTests/..", are refused along
    // with those that leave it. Parts that do not exist yet, such as "SmokeTests/new", are
    // accepted, so a path can be resolved before its file is written.
    const std::pair<std::string, std::optional<fs::path>> cases[] = {
        {"Log1.txt", base / "Log1.txt"},
        {"SmokeTests/SmokeTest_Active.txt", base / "SmokeTests/SmokeTest_Active.txt"},
        {"./SmokeTests//new/file.txt", base / "SmokeTests/new/file.txt"},
        {"alias/x.txt", base / "SmokeTests/x.txt"},  // a link that stays inside is fine
        {"escape/x.txt", std::nullopt},              // a link that leads out is not
        {"escape", std::nullopt},
        {"../outside/x.txt", std::nullopt},
        {"SmokeTests/../../outside", std::nullopt},
        {"SmokeTests/..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"a\\..\\b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {std::string(300, 'n'), std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        // Path equality compares text and does not look at the disk, so "alias/x.txt" must come
        // back with the link already replaced by "SmokeTests".
        EXPECT_EQ(StoragePaths::ResolveInside(base, name), expected) << '"' << name << '"';
    }
    // A base given with a trailing separator, or not yet created, works the same.
    EXPECT_EQ(StoragePaths::ResolveInside(base.string() + "/", "Log1.txt"), base / "Log1.txt");
    // The folder "later" is never created by this test, so resolving cannot depend on the base
    // existing.
    EXPECT_EQ(StoragePaths::ResolveInside(dir.Path() / "later", "a.txt"), dir.Path() / "later/a.txt");
}

}  // namespace
}  // namespace zp
