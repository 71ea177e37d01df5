// The profile of a `zanthpool` command: the profile directory (the option's, else the platform's
// data folder) made and proved writable, locked against a second process, and its preference store
// opened. Owned by the command for as long as it runs.
#pragma once

#include "platform/files/DirectoryLock.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace zp::tool {

constexpr const char* d_PreferencesFileName = "preferences.sqlite";

// Creates the directory when missing and proves that files can be written there.
bool PrepareProfileDir(const std::filesystem::path& dir, std::string& problem);

struct ToolProfile {
    std::unique_ptr<DirectoryLock> m_Lock;
    std::unique_ptr<SqlitePrefStore> m_Store;
    // Set when the profile cannot be used (nothing is held then).
    std::string m_Problem;
};

// An empty profileDir keeps the platform's data folder; a given one becomes the storage root.
ToolProfile OpenToolProfile(const std::string& profileDir);

// Adds --profile-dir DIR to a command. An empty name is refused as a bad argument: it is what a
// script gives when its variable is unset, and it must not fall back to the player's own profile.
CLI::Option* AddProfileDirOption(CLI::App& command, std::string& profileDir, const std::string& description);

}  // namespace zp::tool
