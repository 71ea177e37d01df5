// An exclusive lock on a directory for the life of the process: flock on a lock file inside it, so
// two processes never share one profile. The kernel frees the lock when the holder exits, even by
// SIGKILL. Owned by whoever opened it (the run command holds it until it returns).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zp {

class DirectoryLock {
public:
    static constexpr const char* d_LockFileName = ".zanthpool.lock";

    struct Result {
        std::unique_ptr<DirectoryLock> m_Lock;
        // Set when the lock was not taken: another process holds it, or the file cannot be opened.
        std::string m_Problem;
        bool m_HeldElsewhere = false;
    };

    // Takes the lock without waiting.
    static Result TryLock(const std::filesystem::path& directory);

    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    explicit DirectoryLock(int descriptor) : m_Descriptor(descriptor) {}

    int m_Descriptor = -1;
};

}  // namespace zp
