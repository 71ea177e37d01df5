// The settings behind the AES text helper: the shipped file holds the built-in defaults, a settings file
// replaces them, and a missing or broken file leaves the defaults in place.
#include "app/globals/GameSettings.h"

#include "platform/base_TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace zp {
namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    // The settings are static, so values loaded by one test would otherwise reach the next.
    void TearDown() override { GameSettings::Reset(); }

    std::filesystem::path Write(std::string_view name, std::string_view text) {
        const auto file = m_Dir.Path() / std::string(name);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned. Opening truncates, so a name can be written again, as the loop
        // over bad texts does.
        std::ofstream(file) << text;
        return file;
    }
    test::ScopedTempDir m_Dir;
};

TEST_F(GameSettingsTest, ShippedFileHoldsTheBuiltInDefaults) {
    std::ifstream in(std::string(ZP_SOURCE_DIR) + "/data/settings.json");
    ASSERT_TRUE(in);
    const nlohmann::json shipped = nlohmann::json::parse(in);
    EXPECT_EQ(shipped.at(std::string(GameSettings::d_AesDefaultIvName)), GameSettings::d_AesDefaultIvDefault);
    EXPECT_EQ(shipped.at(std::string(GameSettings::d_SavePointKeyName)), GameSettings::d_SavePointKeyDefault);
    // An AES block is 16 bytes and so is the CBC vector; a 16-byte key selects AES-128.
    EXPECT_EQ(GameSettings::d_AesDefaultIvDefault.size(), 16u);
    EXPECT_EQ(GameSettings::d_SavePointKeyDefault.size(), 16u);
}

TEST_F(GameSettingsTest, FileValuesReplaceDefaults) {
    ASSERT_TRUE(
        GameSettings::LoadFile(Write("s.json", R"({"SavePointKey": "AAAAAAAAAAAAAAAA", "Number": 5})")));
    EXPECT_EQ(GameSettings::SavePointKey(), "AAAAAAAAAAAAAAAA");
    // A name the file leaves out keeps its built-in value.
    EXPECT_EQ(GameSettings::AesDefaultIv(), GameSettings::d_AesDefaultIvDefault);
    EXPECT_EQ(GameSettings::Get("Number", "fallback"), "fallback");  // not a text
}

TEST_F(GameSettingsTest, UnreadableFilesLeaveTheDefaults) {
    EXPECT_FALSE(GameSettings::LoadFile(m_Dir.Path() / "missing.json"));
    EXPECT_EQ(GameSettings::SavePointKey(), GameSettings::d_SavePointKeyDefault);
    // The last two texts are valid JSON, but their top level is not an object, so they are refused
    // like the broken ones.
    for (std::string_view text : {"", "{ not json", "[\"an\", \"array\"]", "\"text\""}) {
        EXPECT_FALSE(GameSettings::LoadFile(Write("bad.json", text))) << text;
        // Get returns the caller's fallback, which shows that a refused file leaves no stored
        // value behind.
        EXPECT_EQ(GameSettings::Get("SavePointKey", "default"), "default") << text;
    }
}

TEST_F(GameSettingsTest, TheEnvironmentNamesTheFileReadOnFirstUse) {
    const auto file = Write("env.json", R"({"AesDefaultIV": "BBBBBBBBBBBBBBBB"})");
    const char* before = std::getenv(GameSettings::d_EnvironmentVariable);
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = before != nullptr ? before : "";
    ::setenv(GameSettings::d_EnvironmentVariable, file.c_str(), 1);
    // Drops what is loaded, so the next access reads the file the variable now names.
    GameSettings::Reset();
    EXPECT_EQ(GameSettings::DefaultFile(), file);
    EXPECT_EQ(GameSettings::AesDefaultIv(), "BBBBBBBBBBBBBBBB");
    // The environment belongs to the whole process, so the old value is put back, or the variable
    // removed if there was none.
    if (before != nullptr) {
        ::setenv(GameSettings::d_EnvironmentVariable, saved.c_str(), 1);
    } else {
        ::unsetenv(GameSettings::d_EnvironmentVariable);
    }
}

}  // namespace
}  // namespace zp
