// A lobby over a recording game-server link, with keys of its own (never the shipped ones) and a
// profile in memory that holds the player's unique id. Replies are fed as the link hands them on.
#pragma once

#include "online/lobby/recording_link.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "online/http/ZanthServerLib.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp::test {

// The profile as the root object reads it: texts and numbers by key, in memory.
class LobbyTestProfile : public PersistentDataAccess {
public:
    // An absent key reads as an empty string, so a caller cannot tell it from a text stored empty.
    // GetInt does the same with 0.
    std::string GetString(std::string_view thread, std::string_view name, int playerNum) const override {
        const auto it = m_Texts.find(Key(thread, name, playerNum));
        return it != m_Texts.end() ? it->second : std::string();
    }
    int32_t GetInt(std::string_view thread, std::string_view name, int playerNum) const override {
        const auto it = m_Ints.find(Key(thread, name, playerNum));
        return it != m_Ints.end() ? it->second : 0;
    }
    bool GetBool(std::string_view thread, std::string_view name, int playerNum) const override {
        return GetInt(thread, name, playerNum) != 0;
    }
    bool SetString(std::string_view thread, std::string_view name, int playerNum, std::string_view text) override {
        m_Texts[Key(thread, name, playerNum)] = std::string(text);
        return true;
    }
    bool SetInt(std::string_view thread, std::string_view name, int playerNum, int32_t value) override {
        m_Ints[Key(thread, name, playerNum)] = value;
        return true;
    }
    // Flags share the number map: true is stored as 1, and GetBool reads any number but 0 as true.
    // The unnamed last argument is ignored.
    bool SetBool(std::string_view thread, std::string_view name, int playerNum, bool value, bool) override {
        return SetInt(thread, name, playerNum, value ? 1 : 0);
    }
    bool GetInvalidChecksumDetectedAndReset() override { return false; }
    bool DeleteAllPreferences() override {
        m_Texts.clear();
        m_Ints.clear();
        return true;
    }

private:
    // The three parts are joined with slashes, so thread "a", name "b" and player 0 give "a/b/0".
    // Getters and setters must both build their keys here to meet in the maps.
    static std::string Key(std::string_view thread, std::string_view name, int playerNum) {
        return std::string(thread) + "/" + std::string(name) + "/" + std::to_string(playerNum);
    }
    std::map<std::string, std::string> m_Texts;
    std::map<std::string, int32_t> m_Ints;
};

class LobbyFixture : public ::testing::Test {
protected:
    // SetUp loads these keys into the settings and EncipherName uses the first one again, so the
    // lobby can decipher the names that the tests encipher.
    static constexpr const char* d_DisplayNameKey = "TestNameKey00016";
    static constexpr const char* d_PINKey = "TestPinKey000016";
    static constexpr const char* d_UniqueID = "424242";

    // The class state is reset first, so that nothing from an earlier test remains. The profile is
    // installed before the unique id is set. A failed load of the settings ends SetUp at once, and
    // gtest then skips the test body.
    void SetUp() override {
        Engine::ResetClassState();
        ASSERT_TRUE(GameSettings::LoadText(std::string(R"({"AesDefaultIV": "TestIvSixteen016", "keys": {)") +
                                           R"("displayNameKey": ")" + d_DisplayNameKey + R"(", )" +
                                           R"("onlinePINKey": ")" + d_PINKey + R"("}})")
                        .Ok());
        Engine::ms_PlayerIdentity.Install(m_Profile);
        Engine::SetUniqueID(d_UniqueID, "salt");
        Engine::ms_NetworkBase = &m_Link;
        // The sink holds a pointer to this fixture, so TearDown must take it out before the log
        // lines are destroyed.
        Log::SetSink([this](LogLevel, std::string_view message) { m_LogLines.emplace_back(message); });
    }

    void TearDown() override {
        Log::ResetSink();
        Engine::ms_PlayerIdentity.Install({});
        Engine::ResetClassState();
        GameSettings::Clear();
    }

    void Reply(const std::string& type, const std::vector<std::string>& fields,
               const std::vector<std::uint8_t>& data = {}) {
        m_Lobby.MessageInFromNetwork(type, fields, data);
    }

    // A name that cannot be enciphered becomes an empty string instead of stopping the test.
    static std::string EncipherName(const std::string& name) {
        return ZanthServerLib::EncryptDecrypt::EncryptBase64(name, d_DisplayNameKey).value_or("");
    }

    // Whether any log line holds the text.
    bool Logged(std::string_view text) const {
        for (const std::string& line : m_LogLines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // gtest builds a new fixture for each test, so these start fresh. They are constructed before
    // SetUp runs, which means the lobby exists before the settings are loaded.
    std::shared_ptr<LobbyTestProfile> m_Profile = std::make_shared<LobbyTestProfile>();
    RecordingLink m_Link;
    NetworkLobby m_Lobby;
    std::vector<std::string> m_LogLines;
};

}  // namespace zp::test
