// Named text settings (keys, initialisation vectors and other values shared with servers) looked up with
// the default each caller passes. A small stand-in for the game's settings: values come from one optional
// JSON object of strings, read once from $ZANTHPOOL_SETTINGS or else "data/settings.json" under the
// current directory; a missing or unreadable file leaves every setting at its default. Static and
// process-wide; guarded by a lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class GameSettings {
public:
    static constexpr const char* d_PathEnvironmentVariable = "ZANTHPOOL_SETTINGS";
    static constexpr const char* d_DefaultRelativePath = "data/settings.json";

    // The setting's text, or defaultValue when no file value of that name is a string.
    static std::string Get(std::string_view name, std::string_view defaultValue);

    // Replaces the loaded values by the file's; false (and no values) when it cannot be read or is not a
    // JSON object. Entries that are not strings are skipped with a warning.
    static bool LoadFile(const std::filesystem::path& file);
    // Replaces the loaded values by the JSON object text's (for tests); false as for LoadFile.
    static bool LoadText(std::string_view jsonText);
    // Forgets every loaded value; the next Get reads the file again.
    static void Reset();

    // The file Get reads on first use.
    static std::filesystem::path DefaultFile();

    // Settings read by more than one subsystem, with their defaults. The values must match the servers'
    // (the vector) and stay the same between releases (the save-point key), or stored texts stop loading.
    static constexpr std::string_view d_AesDefaultIvName = "AesDefaultIV";
    static constexpr std::string_view d_AesDefaultIvDefault = "Zp9kRt2vLq7mXw4c";
    static constexpr std::string_view d_SavePointKeyName = "SavePointKey";
    static constexpr std::string_view d_SavePointKeyDefault = "k7Qz2pWn5xLr8vTd";

    // The initialisation vector of the AES text form when the text carries none.
    static std::string AesDefaultIv() { return Get(d_AesDefaultIvName, d_AesDefaultIvDefault); }
    // The key that enciphers championship save points.
    static std::string SavePointKey() { return Get(d_SavePointKeyName, d_SavePointKeyDefault); }
};

}  // namespace zp
