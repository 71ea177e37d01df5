/*
 * Opens a lock file in the directory and takes an exclusive flock on it, giving back either an
 * owning lock object or a text saying why not.
 */
#include "platform/files/DirectoryLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zp {

DirectoryLock::Result DirectoryLock::TryLock(const std::filesystem::path& directory) {
    Result result;
    const std::filesystem::path file = directory / d_LockFileName;
    // The lock file is never written; opening it is the only change the lock makes to the folder.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        result.m_Problem = std::string("cannot open the lock file: ") + std::strerror(errno);
        return result;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        result.m_HeldElsewhere = error == EWOULDBLOCK;
        result.m_Problem = result.m_HeldElsewhere ? std::string("another zanthpool process is using it")
                                                  : std::string("cannot lock it: ") + std::strerror(error);
        return result;
    }
    // The constructor is private, so make_unique cannot be used here; from now on the lock object
    // owns the descriptor.
    result.m_Lock.reset(new DirectoryLock(descriptor));
    return result;
}

// Closing the descriptor gives up the lock; the lock file itself stays in the directory.
DirectoryLock::~DirectoryLock() {
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);
    }
}

}  // namespace zp
