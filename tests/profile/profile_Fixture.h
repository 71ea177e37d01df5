// A profile on a real store file in a fresh temporary folder: open, register the root object's
// keys and the game's catalogue, run the start-up check, close, and open again as a new start.
// Statistics events and version conversions are captured for the checks.
#pragma once

#include "platform/base_TempDir.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {

struct RecordedEvent {
    std::string m_Name;
    std::string m_Key;
    std::string m_Value;
    bool operator==(const RecordedEvent&) const = default;
};

class ProfileOnFile {
public:
    std::filesystem::path File() const { return m_Dir.Path() / "profile.sqlite"; }

    // Opens the store file and makes a profile over it with every key registered (no check yet).
    PersistentDataContainer& Open() {
        Close();
        auto result = SqlitePrefStore::Open(File());
        EXPECT_TRUE(result.m_Store) << result.m_Error;
        m_Store = std::move(result.m_Store);
        m_Profile = std::make_unique<PersistentDataContainer>(
            *m_Store, [this](std::string_view name, std::string_view key, std::string_view value) {
                m_Events.push_back({std::string(name), std::string(key), std::string(value)});
            });
        PersistentDataGame::DefineEngineKeys(*m_Profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*m_Profile);
        return *m_Profile;
    }

    // Opens and runs the start-up check; answers the first-run result.
    bool Start() {
        Open();
        return m_Profile->Init();
    }

    void Close() {
        m_Profile.reset();
        m_Store.reset();
    }

    PersistentDataContainer& Profile() { return *m_Profile; }
    PrefStore& Store() { return *m_Store; }
    std::vector<RecordedEvent>& Events() { return m_Events; }

private:
    ScopedTempDir m_Dir;
    std::unique_ptr<SqlitePrefStore> m_Store;
    std::unique_ptr<PersistentDataContainer> m_Profile;
    std::vector<RecordedEvent> m_Events;
};

}  // namespace zp::test
