/*
 * Reads a whole regular file into a string under a size cap and reports file errors as a problem
 * code with a detail text. The path is looked at with stat, opened, checked again through the
 * descriptor, and then read in chunks until the end. A result holds either text and eNone, or no
 * text and a problem that Describe words for a message. Nothing is kept between calls.
 */
#include "platform/files/TextFile.h"

#include "platform/files/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zp {
namespace {

// Callers have already ruled out regular files, and a mode that matches no test gets the general
// phrase. Each text carries its article because Describe places it straight after "is ".
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a special file";
}

// Leaves m_Text as nullopt, which is how a failure differs from an empty file, whose text is
// present but has no characters.
TextFile::Result Failed(TextFile::EProblem problem, std::string detail, std::size_t maxBytes) {
    TextFile::Result result;
    result.m_Problem = problem;
    result.m_Detail = std::move(detail);
    result.m_MaxBytes = maxBytes;
    return result;
}

TextFile::Result NotRegular(mode_t mode, std::size_t maxBytes) {
    return Failed(TextFile::EProblem::eNotRegularFile, KindOf(mode), maxBytes);
}

}  // namespace

std::string TextFile::Result::Describe() const {
    switch (m_Problem) {
        case EProblem::eNone:
            return {};
        case EProblem::eMissing:
            return "does not exist";
        case EProblem::eNotRegularFile:
            return "is " + m_Detail + ", not a regular file";
        case EProblem::eTooLarge:
            return "is larger than " + std::to_string(m_MaxBytes) + " bytes";
        case EProblem::eUnreadable:
            return "cannot be read (" + m_Detail + ")";
    }
    return {};
}

TextFile::Result TextFile::ReadWhole(const std::filesystem::path& path, std::size_t maxBytes) {
    // A look before opening keeps devices closed (opening one can have effects of its own).
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        // Copied at once, since later library calls may overwrite errno. ENOTDIR also counts as
        // missing: if "a" is a plain file, nothing can exist at "a/b".
        const int error = errno;
        return error == ENOENT || error == ENOTDIR
                   ? Failed(EProblem::eMissing, std::strerror(error), maxBytes)
                   : Failed(EProblem::eUnreadable, std::strerror(error), maxBytes);
    }
    if (!S_ISREG(before.st_mode)) {
        return NotRegular(before.st_mode, maxBytes);
    }
    // Without blocking, so a pipe put in the file's place after the look does not hold the open;
    // the opened descriptor is what is checked and read.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        const int error = errno;
        return Failed(error == ENOENT ? EProblem::eMissing : EProblem::eUnreadable, std::strerror(error),
                      maxBytes);
    }
    struct stat opened {};
    if (::fstat(file.Get(), &opened) != 0) {
        return Failed(EProblem::eUnreadable, std::strerror(errno), maxBytes);
    }
    if (!S_ISREG(opened.st_mode)) {
        return NotRegular(opened.st_mode, maxBytes);
    }
    // The sign is tested before the cast because a negative size would become a huge unsigned one.
    // With a cap of 10, a reported size of 11 is refused here without reading, while 10 goes on.
    if (opened.st_size > 0 && static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
        return Failed(EProblem::eTooLarge, {}, maxBytes);
    }
    // The size is only a hint (files under /proc say 0), so read to the end, one byte past the cap.
    std::string text;
    if (opened.st_size > 0) {
        text.reserve(static_cast<std::size_t>(opened.st_size));
    }
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            // A signal came before any byte was transferred, so the same read is repeated.
            if (errno == EINTR) {
                continue;
            }
            return Failed(EProblem::eUnreadable, std::strerror(errno), maxBytes);
        }
        if (got == 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
        // Checked after each chunk, so the text exceeds the cap by at most one buffer before it is
        // dropped. With a cap of 100000 and full reads, 65536 bytes pass and the 131072 after the
        // second chunk do not.
        if (text.size() > maxBytes) {
            return Failed(EProblem::eTooLarge, {}, maxBytes);
        }
    }
    Result result;
    result.m_Text = std::move(text);
    result.m_MaxBytes = maxBytes;
    return result;
}

std::optional<std::string> TextFile::Read(const std::filesystem::path& path) {
    return ReadWhole(path).m_Text;
}

}  // namespace zp
