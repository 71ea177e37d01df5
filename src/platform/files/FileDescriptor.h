// An open file descriptor owned by one scope: closed on every way out unless released to a new
// owner. Used wherever a file is opened once and then checked and read through what was opened.
#pragma once

#include <unistd.h>

#include <utility>

namespace zp {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : m_Descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_Descriptor >= 0) {
            ::close(m_Descriptor);
        }
    }
    int Get() const { return m_Descriptor; }
    // Hands the descriptor to the caller, who closes it from then on.
    int Release() { return std::exchange(m_Descriptor, -1); }

private:
    int m_Descriptor;
};

}  // namespace zp
