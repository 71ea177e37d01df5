// The profile of a directory for the commands that only read it (`trophies`, `badges`): opened as
// every command opens one (ToolProfile: the directory given, else the player's own, locked against
// a running game for as long as the reader lives) with the profile store over it.
#pragma once

#include "ToolProfile.h"

#include "profile/store/PersistentDataContainer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zp::tool {

class ProfileReader {
public:
    // Empty profileDir: the player's own directory. False with a problem to show when the
    // directory cannot be used, is locked by another process or its store cannot be opened.
    // startUpCheck runs the game's start-up check on the profile (its keys, then Init), which a
    // caller needs before registering keys of its own.
    bool Open(const std::string& profileDir, std::string& problem, bool startUpCheck = false);

    PersistentDataContainer& Profile() { return *m_Profile; }
    const std::shared_ptr<PersistentDataContainer>& SharedProfile() const { return m_Profile; }
    const std::filesystem::path& Directory() const { return m_Directory; }

private:
    ToolProfile m_ToolProfile;
    std::shared_ptr<PersistentDataContainer> m_Profile;
    std::filesystem::path m_Directory;
};

}  // namespace zp::tool
