/*
 * Turns a --profile-dir value into a locked, opened preference store. A given directory is first
 * created and probed with a small file, then made the storage root; an empty name skips both
 * steps. The path is then read back from StoragePaths, so one lock-and-open sequence serves both
 * cases. Each failure returns early with m_Problem set and m_Store null, which is what callers
 * test.
 */
#include "ToolProfile.h"

#include "platform/codec/PrintableText.h"
#include "platform/files/StoragePaths.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace zp::tool {

bool PrepareProfileDir(const std::filesystem::path& dir, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // Judged by what exists now, not by the create call's result, so a directory that was already
    // there passes and a plain file of that name does not.
    if (!std::filesystem::is_directory(dir, error)) {
        problem = error ? error.message() : "not a directory";
        return false;
    }
    std::filesystem::path probe = dir / ".zanthpool-write-check";
    {
        // The inner scope closes the stream before the probe is removed, because Windows does not
        // delete a file that is still open.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        if (!out) {
            problem = "not writable";
            return false;
        }
    }
    std::filesystem::remove(probe, error);
    return true;
}

CLI::Option* AddProfileDirOption(CLI::App& command, std::string& profileDir, const std::string& description) {
    return command.add_option("--profile-dir", profileDir, description)
        ->check(CLI::Validator(
            [](const std::string& value) {
                return value.empty() ? std::string(
                                           "an empty directory name is refused; leave the option out "
                                           "for the player's own profile")
                                     : std::string();
            },
            "DIR", "not empty"));
}

ToolProfile OpenToolProfile(const std::string& profileDir) {
    ToolProfile profile;
    if (!profileDir.empty()) {
        const std::filesystem::path dir = std::filesystem::absolute(profileDir);
        std::string problem;
        if (!PrepareProfileDir(dir, problem)) {
            profile.m_Problem = fmt::format("profile directory '{}' cannot be used: {}",
                                            PrintableText::Of(dir.string(), 200), problem);
            return profile;
        }
        StoragePaths::SetRootOverride(dir);
    }
    // One process per profile: a second writer would overwrite what the first keeps in memory.
    const std::filesystem::path dir = StoragePaths::PersistentDataPath();
    DirectoryLock::Result locked = DirectoryLock::TryLock(dir);
    if (!locked.m_Lock) {
        profile.m_Problem = fmt::format("profile directory '{}' is locked: {}",
                                        PrintableText::Of(dir.string(), 200), locked.m_Problem);
        return profile;
    }
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(dir / d_PreferencesFileName);
    if (!opened.m_Store) {
        profile.m_Problem = fmt::format("preferences cannot be opened: {}", opened.m_Error);
        return profile;
    }
    // Handed over only when both steps worked; on an earlier return the local lock is released by
    // its destructor. m_Lock is declared before m_Store, so the store is destroyed first, still
    // under the lock.
    profile.m_Lock = std::move(locked.m_Lock);
    profile.m_Store = std::move(opened.m_Store);
    return profile;
}

}  // namespace zp::tool
