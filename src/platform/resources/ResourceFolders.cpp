/*
 * Turns resource paths into files on disk through a map from folder names to mounted directories.
 * A path is first checked part by part, then Split picks the mount and the remainder, and
 * StoragePaths::ResolveInside joins the two. FindFile tries extensions on one path, while List
 * goes the other way and turns a directory's files back into paths that FindFile accepts. The
 * mount map has no lock; the two read functions do not use it and depend only on the file they are
 * given.
 */
#include "platform/resources/ResourceFolders.h"

#include "platform/files/StoragePaths.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace zp {

namespace {

std::map<std::string, std::filesystem::path, std::less<>>& Mounts() {
    static std::map<std::string, std::filesystem::path, std::less<>> mounts;
    return mounts;
}

// The mounted directory and the rest of the path inside it.
std::optional<std::pair<std::filesystem::path, std::string>> Split(std::string_view resourcePath) {
    // With "Atlases" mounted, "Atlases/menu" splits at 7 into that directory and "menu". If it is
    // not mounted, the root directory is paired with the whole "Atlases/menu".
    const std::size_t slash = resourcePath.find('/');
    if (slash != std::string_view::npos) {
        auto it = Mounts().find(resourcePath.substr(0, slash));
        if (it != Mounts().end()) {
            return std::make_pair(it->second, std::string(resourcePath.substr(slash + 1)));
        }
    }
    auto root = Mounts().find(std::string_view());
    if (root == Mounts().end()) {
        return std::nullopt;
    }
    return std::make_pair(root->second, std::string(resourcePath));
}

bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') {
        return false;
    }
    std::size_t start = 0;
    // For "Atlases/menu", 12 characters long, the parts checked are 0 to 7 and 8 to 12; start then
    // becomes 13 and the loop ends. The min turns the npos of the last part into the path's
    // length.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!StoragePaths::IsSafeFileName(path.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

void ResourceFolders::Mount(std::string folder, std::filesystem::path directory) {
    Mounts()[std::move(folder)] = std::move(directory);
}

void ResourceFolders::UnmountAll() {
    Mounts().clear();
}

std::optional<std::filesystem::path> ResourceFolders::FindFile(std::string_view resourcePath,
                                                               std::span<const std::string_view> extensions) {
    if (!IsSafeResourcePath(resourcePath)) {
        return std::nullopt;
    }
    auto split = Split(resourcePath);
    if (!split) {
        return std::nullopt;
    }
    for (std::string_view extension : extensions) {
        // The extension is appended, not swapped in, so "menu.big" looks for "menu.big.png". The
        // order of the extensions decides which file wins.
        auto file = StoragePaths::ResolveInside(split->first, split->second + std::string(extension));
        std::error_code error;
        // With an error code, a missing or unreadable file counts as not found instead of
        // throwing.
        if (file && std::filesystem::is_regular_file(*file, error)) {
            return file;
        }
    }
    return std::nullopt;
}

std::vector<std::string> ResourceFolders::List(std::string_view folder,
                                               std::span<const std::string_view> extensions) {
    std::vector<std::string> paths;
    if (!IsSafeResourcePath(folder)) {
        return paths;
    }
    // The folder itself may be mounted, or lie inside a mounted folder.
    std::optional<std::filesystem::path> directory;
    // An exact mount goes first: Split looks up only the part before a slash, so a bare "Atlases"
    // would go to the root.
    if (auto it = Mounts().find(folder); it != Mounts().end()) {
        directory = it->second;
    } else if (auto split = Split(folder)) {
        directory = StoragePaths::ResolveInside(split->first, split->second);
    }
    if (!directory) {
        return paths;
    }
    std::error_code error;
    // Goes through this directory only, not its subfolders. If it cannot be opened, the error ends
    // the loop at once and the list stays empty.
    for (std::filesystem::directory_iterator entry(*directory, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error)) {
            continue;
        }
        const std::string extension = entry->path().extension().string();
        // The comparison is exact, so ".PNG" does not match ".png".
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            paths.push_back(std::string(folder) + "/" + entry->path().stem().string());
        }
    }
    // Directory iteration has no set order, so sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<std::vector<std::uint8_t>> ResourceFolders::ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. An empty file gives an empty vector, not nullopt.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ResourceFolders::ReadText(const std::filesystem::path& file) {
    auto bytes = ReadBytes(file);
    if (!bytes) {
        return std::nullopt;
    }
    // The bytes are taken as they are, with no change to encoding or line ends.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace zp
