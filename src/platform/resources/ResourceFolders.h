// Where the application's resource files live: resource folders ("Atlases", "Textures") mounted
// from directories of the shipped data, and the look-up of a resource path ("Atlases/menu") to a
// file in them. Resource paths are one or more safe file names joined by '/'; anything else finds
// nothing, so a path built from outside input can never leave the mounted directories.
// Process-wide, main thread (the file reads themselves may run on any thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ResourceFolders {
public:
    // Mounts a directory as the resource folder of that name; "" mounts the root, where paths whose
    // first part names no mounted folder are looked up. Mounting a name again replaces it.
    static void Mount(std::string folder, std::filesystem::path directory);
    static void UnmountAll();

    // The file of a resource path with the first of the extensions (".png") that exists.
    static std::optional<std::filesystem::path> FindFile(std::string_view resourcePath,
                                                         std::span<const std::string_view> extensions);
    // The resource paths ("Folder/name", without extension) of the folder's files with one of the
    // extensions, sorted by name.
    static std::vector<std::string> List(std::string_view folder,
                                         std::span<const std::string_view> extensions);

    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file);
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
};

}  // namespace zp
