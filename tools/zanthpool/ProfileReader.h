// Opens the profile of a directory for the commands that only read it (`trophies`, `badges`):
// the directory given with --profile-dir, else the player's own, locked against a running game
// for as long as the reader lives. A missing directory or store is not an error: it is a
// profile with nothing stored yet, read from an empty store in memory.
#pragma once

#include "platform/files/DirectoryLock.h"
#include "platform/prefs/PrefStore.h"
#include "profile/PersistentDataContainer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zp::tool {

class ProfileReader {
public:
    static constexpr const char* d_PreferencesFileName = "preferences.sqlite";

    // Empty profileDir: the player's own directory. False with a problem to show when the
    // directory is locked by another process or its store cannot be opened.
    bool Open(const std::string& profileDir, std::string& problem);

    PersistentDataContainer& Profile() { return *m_Profile; }
    const std::filesystem::path& Directory() const { return m_Directory; }
    // Whether a store file was found (else nothing was ever stored there).
    bool HasStore() const { return m_HasStore; }

private:
    std::filesystem::path m_Directory;
    std::unique_ptr<DirectoryLock> m_Lock;
    std::unique_ptr<PrefStore> m_Store;
    std::unique_ptr<PersistentDataContainer> m_Profile;
    bool m_HasStore = false;
};

}  // namespace zp::tool
