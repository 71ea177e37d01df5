// The game's settings file: host names, keys, initialisation vectors and access rules that are not
// built into the program but read from a JSON file (data/settings.json is shipped; the local
// servers read the same file). One process-wide set of values, replaced by each load.
//
// Where the file is looked for, first match wins:
//   1. a path given on the command line (--settings PATH);
//   2. the environment variable ZANTHPOOL_SETTINGS;
//   3. data/settings.json beside the program, or up to four directories above it (so a build
//      tree finds the shipped file), then under the current directory.
// A path given by 1 or 2 that cannot be read is an error; there is no fallback to 3.
// The first look-up loads the file when nothing has been loaded yet. A load that fails leaves no
// values, so every caller gets its default.
//
// Values are addressed by dotted keys ("web.remoteHost1"; a top-level value by its name). A table in
// GameSettings.cpp lists the settings the game reads and marks the secret ones (everything under
// "keys", the AES vector, the save-point key); nothing here writes a secret to the log, and Describe
// shows a secret, or any value the table does not list, only by its length. A file is at most
// 1 MiB with groups nested at most 32 deep.
//
// Threads: the look-ups by name (Get with a default, AesDefaultIv, SavePointKey) and the loads are
// guarded by a lock and may be called from any thread. The reference given by Get() is for the main
// thread and must not be held across a load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp {

class GameSettings {
public:
    static constexpr const char* d_EnvironmentVariable = "ZANTHPOOL_SETTINGS";
    static constexpr const char* d_ShippedRelativePath = "data/settings.json";

    enum class ESource {
        eNone = 0,  // nothing loaded: every value is unset
        eCommandLine = 1,
        eEnvironment = 2,
        eShipped = 3,
        eText = 4,  // given as text (tests, tools)
    };
    enum class ELoadStatus {
        eLoaded = 0,
        eNotFound = 1,    // no file where it was asked for (or none anywhere)
        eUnreadable = 2,  // the file exists but could not be read
        eInvalid = 3,     // not JSON, or not one JSON object
    };
    struct LoadResult {
        ELoadStatus m_Status = ELoadStatus::eNotFound;
        ESource m_Source = ESource::eNone;
        std::filesystem::path m_Path;
        // What went wrong, safe to log: it never quotes the file's contents.
        std::string m_Problem;
        bool Ok() const { return m_Status == ELoadStatus::eLoaded; }
        explicit operator bool() const { return Ok(); }
    };

    GameSettings() = default;

    // --- Loading ---
    // Finds and reads the settings file (see above). A failure is logged as a warning unless the
    // caller reports it itself (quiet).
    static LoadResult Load(const std::optional<std::filesystem::path>& commandLinePath = std::nullopt,
                           bool quiet = false);
    // Reads one file.
    static LoadResult LoadFile(const std::filesystem::path& path, ESource source, bool quiet = false);
    static LoadResult LoadFile(const std::filesystem::path& path) {
        return LoadFile(path, ESource::eCommandLine);
    }
    // Reads settings from text (tests, tools).
    static LoadResult LoadText(std::string_view jsonText);
    // Parses without installing. Values that are neither text, numbers, booleans nor groups (arrays,
    // nulls) are skipped with a warning that names them.
    static std::optional<GameSettings> Parse(std::string_view jsonText, std::string* problem = nullptr);
    // Where Load would read from, without reading; nullopt when nothing is found.
    static std::optional<std::pair<std::filesystem::path, ESource>> Locate(
        const std::optional<std::filesystem::path>& commandLinePath);
    // The same search with the environment value, the program's directory and the current
    // directory given (an empty environment value counts as unset).
    static std::optional<std::pair<std::filesystem::path, ESource>> Locate(
        const std::optional<std::filesystem::path>& commandLinePath,
        const std::optional<std::string>& environmentValue, const std::filesystem::path& programDirectory,
        const std::filesystem::path& currentDirectory);
    // The file the first look-up reads: Locate's answer, else data/settings.json.
    static std::filesystem::path DefaultFile();
    // The folder of the shipped settings file, which holds the other shipped data (venues,
    // challenge packs): found next to the program or under the current directory, else "data".
    static std::filesystem::path ShippedDataFolder();

    // --- The installed values ---
    // The installed values as they stand (nothing is loaded).
    static const GameSettings& Get();
    // Load() once, when nothing has been loaded or tried yet; then the installed values.
    static const GameSettings& GetLoaded();
    // A text value by name, or defaultValue when there is no text of that name (loads first, as
    // GetLoaded).
    static std::string Get(std::string_view name, std::string_view defaultValue);
    static void Install(GameSettings settings, ESource source, std::filesystem::path path);
    // Back to nothing loaded and not tried; the next look-up reads the file again.
    static void Clear();
    static void Reset() { Clear(); }
    static ESource GetSource();
    static std::filesystem::path GetPath();
    // Raised by every Install and Clear, so values derived from the settings can be rebuilt.
    static std::uint64_t GetGeneration();

    // --- Values of one set ---
    // A text value; nullopt when unset or not a text.
    std::optional<std::string> GetString(std::string_view key) const;
    // A whole number that fits 32 bits; nullopt otherwise.
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    bool Has(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }
    bool IsEmpty() const { return m_Values.empty(); }
    void Set(std::string key, std::string text) { m_Values[std::move(key)] = Value{std::move(text), true}; }

    // Why a text setting is unusable ("is not set", "is a number, not text"); nullopt when it is text.
    std::optional<std::string> TextProblem(std::string_view key) const;
    // The values the parse skipped, one line each, naming the key and its type.
    const std::vector<std::string>& Problems() const { return m_Problems; }

    // Secret by the table of known settings; an unlisted key by its name (key, password, secret).
    static bool IsSecretKey(std::string_view key);
    // One line per value, "key = value", secrets as "key = (secret, N characters)".
    std::string Describe() const;

    // --- Settings read by more than one subsystem, with their defaults ---
    // They must match the servers' (the vector) and stay the same between releases (the save-point
    // key), or stored texts stop loading.
    static constexpr std::string_view d_AesDefaultIvName = "AesDefaultIV";
    static constexpr std::string_view d_AesDefaultIvDefault = "Zp9kRt2vLq7mXw4c";
    static constexpr std::string_view d_SavePointKeyName = "SavePointKey";
    static constexpr std::string_view d_SavePointKeyDefault = "k7Qz2pWn5xLr8vTd";

    // The initialisation vector of the AES text form when the text carries none.
    static std::string AesDefaultIv() { return Get(d_AesDefaultIvName, d_AesDefaultIvDefault); }
    // The key that enciphers championship save points.
    static std::string SavePointKey() { return Get(d_SavePointKeyName, d_SavePointKeyDefault); }

private:
    struct Value {
        std::string m_Text;  // the text, or the JSON text of a number or boolean
        bool m_IsText = true;
    };

    std::map<std::string, Value, std::less<>> m_Values;
    std::vector<std::string> m_Problems;
};

}  // namespace zp
