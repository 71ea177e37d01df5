/*
 * Works out the folders for data, documents and cache, and turns outside-supplied relative names
 * into paths below a base folder. Each folder accessor tries the root override first, then the
 * environment, then a place under the home directory, and tries to create the folder before
 * returning it. The override is copied out under its mutex, so the path work that follows runs
 * without the lock. Name resolution checks the parts as text first, then compares the resolved
 * path with the base.
 */
#include "platform/files/StoragePaths.h"

#include "platform/codec/TextSplit.h"
#include "platform/files/TextFile.h"
#include "platform/log/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace zp {

namespace fs = std::filesystem;

namespace {

constexpr const char* d_AppFolder = "zanthpool";

// A function-local static is built on first use, so the mutex is ready even for a call made while
// other static objects are still being initialised.
std::mutex& OverrideMutex() {
    static std::mutex ms_Mutex;
    return ms_Mutex;
}

// Returns a reference to the shared value, so OverrideMutex has to be held for as long as the
// reference is used.
std::optional<fs::path>& OverrideRoot() {
    static std::optional<fs::path> ms_Root;
    return ms_Root;
}

// An environment value that is set, non-empty and absolute.
std::optional<fs::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    fs::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

fs::path HomeDir() {
    if (auto home = AbsoluteEnv("HOME")) {
        return *home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested. The
    // strings it finds live in buffer, hence the copy into a path before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return fs::path(found->pw_dir);
    }
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
    }
    // The user id in the name keeps users who share the temporary directory in separate folders.
    return temp / ("zanthpool-" + std::to_string(getuid()));
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/Documents" or an
// absolute quoted path.
std::optional<fs::path> DocumentsFromUserDirs(const fs::path& home) {
    fs::path config;
    if (auto xdgConfig = AbsoluteEnv("XDG_CONFIG_HOME")) {
        config = *xdgConfig;
    } else {
        config = home / ".config";
    }
    // Read as every other file is, so a pipe in its place cannot hold up the start.
    const std::optional<std::string> text = TextFile::Read(config / "user-dirs.dirs");
    if (!text) {
        return std::nullopt;
    }
    const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
    for (const std::string_view lineView : TextSplit::Split(*text, '\n')) {
        const std::string line(lineView);
        // The prefix must start the line, so commented-out and indented lines are skipped. The
        // length test ensures the last quote is not the opening one, as it would be in a line that
        // ends right after the prefix.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            // Drops the five characters of "$HOME": with home /home/u, "$HOME/Documents" becomes
            // /home/u/Documents.
            value = home.string() + value.substr(5);
        }
        fs::path path(value);
        // In user-dirs.dirs a folder set to the home directory itself counts as switched off, so
        // such a line is passed over and the search goes on.
        if (path.is_absolute() && path != home) {
            return path;
        }
    }
    return std::nullopt;
}

fs::path Ensure(fs::path path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        Log::Warning("StoragePaths: cannot create " + path.string() + ": " + error.message());
    }
    return path;
}

}  // namespace

fs::path StoragePaths::PersistentDataPath() {
    // The override is used as it stands, without the application folder; the documents and cache
    // folders then lie inside the data folder.
    if (auto root = RootOverride()) {
        return Ensure(*root);
    }
    const auto xdg = AbsoluteEnv("XDG_DATA_HOME");
    return Ensure((xdg ? *xdg : HomeDir() / ".local" / "share") / d_AppFolder);
}

fs::path StoragePaths::DocumentsPath() {
    if (auto root = RootOverride()) {
        return Ensure(*root / "documents");
    }
    if (auto xdg = AbsoluteEnv("XDG_DOCUMENTS_DIR")) {
        return Ensure(*xdg / d_AppFolder);
    }
    const fs::path home = HomeDir();
    if (auto fromConfig = DocumentsFromUserDirs(home)) {
        return Ensure(*fromConfig / d_AppFolder);
    }
    return Ensure(home / "Documents" / d_AppFolder);
}

fs::path StoragePaths::CachePath() {
    if (auto root = RootOverride()) {
        return Ensure(*root / "cache");
    }
    const auto xdg = AbsoluteEnv("XDG_CACHE_HOME");
    return Ensure((xdg ? *xdg : HomeDir() / ".cache") / d_AppFolder);
}

void StoragePaths::SetRootOverride(const fs::path& dir) {
    std::optional<fs::path> root;
    if (!dir.empty()) {
        std::error_code error;
        fs::path absolute = fs::absolute(dir, error);
        // Normalising works on the text alone, so /a/b/../c becomes /a/c without looking at the
        // disk. If no absolute path can be formed, the given one is kept.
        root = (error ? dir : absolute).lexically_normal();
    }
    // Taken after the path is worked out, so the lock covers just the assignment.
    std::lock_guard<std::mutex> lock(OverrideMutex());
    OverrideRoot() = std::move(root);
}

void StoragePaths::ClearRootOverride() {
    SetRootOverride(fs::path());
}

std::optional<fs::path> StoragePaths::RootOverride() {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    return OverrideRoot();
}

bool StoragePaths::IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > d_MaxFileNameLength || name == "." ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        // Where char is signed, UTF-8 bytes above 0x7F would be negative and fail the test against
        // 0x20; the cast lets such names through.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> StoragePaths::ResolveInside(const fs::path& baseDir, std::string_view relativeName) {
    if (baseDir.empty() || relativeName.empty() || relativeName.front() == '/') {
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    // "a//./b" comes out as the parts a and b, while one unsafe part refuses the whole name.
    for (const std::string_view part : TextSplit::Split(relativeName, '/')) {
        if (!part.empty() && part != ".") {
            if (!IsSafeFileName(part)) {
                return std::nullopt;
            }
            parts.push_back(part);
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    // The base is resolved in the same way as the candidate below; otherwise a symbolic link
    // within the base's own path would make good names look as if they lay outside.
    const fs::path base = fs::weakly_canonical(fs::absolute(baseDir, error), error);
    if (error) {
        return std::nullopt;
    }
    fs::path candidate = base;
    for (std::string_view part : parts) {
        candidate /= fs::path(std::string(part));
    }
    // Resolve symbolic links that already exist on the way, then check the result is still below.
    const fs::path resolved = fs::weakly_canonical(candidate, error);
    if (error) {
        return std::nullopt;
    }
    // Compares whole path components, not text: /data/app is a textual prefix of /data/app2/x, but
    // the second component differs, so that path is refused.
    auto baseIt = base.begin();
    auto resolvedIt = resolved.begin();
    for (; baseIt != base.end(); ++baseIt, ++resolvedIt) {
        if (baseIt->empty() && std::next(baseIt) == base.end()) {
            break;  // a trailing separator of the base
        }
        if (resolvedIt == resolved.end() || *baseIt != *resolvedIt) {
            return std::nullopt;
        }
    }
    // The base is used up and nothing is left over, so the name led back to the base itself, for
    // example through a symbolic link.
    if (resolvedIt == resolved.end()) {
        return std::nullopt;
    }
    return resolved;
}

}  // namespace zp
