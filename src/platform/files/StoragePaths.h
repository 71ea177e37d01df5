// Where the system keeps its files, and the checks every outside-supplied file name passes
// before it touches the disk. Static; the override is process-wide and guarded by a lock.
//
// Without an override (XDG base directories, each under "zanthpool/"):
//   persistent data  $XDG_DATA_HOME/zanthpool      else $HOME/.local/share/zanthpool
//   documents        $XDG_DOCUMENTS_DIR/zanthpool  (environment, else user-dirs.dirs in
//                    $XDG_CONFIG_HOME or $HOME/.config) else $HOME/Documents/zanthpool
//   cache            $XDG_CACHE_HOME/zanthpool     else $HOME/.cache/zanthpool
// Relative XDG values are ignored, as the XDG rules ask. Without HOME the user database's home is
// used, and failing that the temporary directory.
// With SetRootOverride(DIR) (the program's --profile-dir): persistent data = DIR,
// documents = DIR/documents, cache = DIR/cache.
// Each accessor creates its directory when missing; a failure is logged and the path still
// returned, so the later file operation reports it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zp {

class StoragePaths {
public:
    static constexpr std::size_t d_MaxFileNameLength = 255;  // bytes, as most file systems allow

    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path DocumentsPath();
    static std::filesystem::path CachePath();

    // A relative DIR is taken relative to the current directory at the time of the call.
    // An empty DIR clears the override.
    static void SetRootOverride(const std::filesystem::path& dir);
    static void ClearRootOverride();
    static std::optional<std::filesystem::path> RootOverride();

    // One plain file name: not empty, at most d_MaxFileNameLength bytes, no '/' or '\\',
    // no ".." anywhere, not ".", no NUL or other control characters (below 0x20, and 0x7F).
    static bool IsSafeFileName(std::string_view name);

    // baseDir / relativeName when it stays inside baseDir: relativeName is one or more safe file
    // names joined by '/' (empty and "." parts are skipped); absolute names, ".." parts, unsafe
    // parts, and symbolic links inside baseDir that lead out of it are refused. The result is
    // absolute and free of symbolic links as far as it exists; it never equals baseDir itself.
    static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& baseDir,
                                                              std::string_view relativeName);
};

}  // namespace zp
