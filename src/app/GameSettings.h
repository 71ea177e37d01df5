// The game's settings file: host names, keys and access rules that are not built into the
// program but read at start-up from a JSON file (data/settings.json is shipped; the local
// servers read the same file). One process-wide instance, installed by Load; main thread.
//
// Where the file is looked for, first match wins:
//   1. a path given on the command line (--settings PATH);
//   2. the environment variable ZANTHPOOL_SETTINGS;
//   3. data/settings.json beside the program, or up to three directories above it (so a build
//      tree finds the shipped file), then under the current directory.
// A path given by 1 or 2 that cannot be read is an error; there is no fallback to 3.
//
// Values are addressed by dotted keys ("web.remoteHost1"). Every value under "keys", and every
// value whose name mentions a key, password or secret, is secret: nothing here ever writes it
// to the log, and Describe shows only whether it is set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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
        eInvalid = 3,     // not a JSON object, or a value of a kind settings cannot hold
    };
    struct LoadResult {
        ELoadStatus m_Status = ELoadStatus::eNotFound;
        ESource m_Source = ESource::eNone;
        std::filesystem::path m_Path;
        // What went wrong, safe to log: it never quotes the file's contents.
        std::string m_Problem;
        bool Ok() const { return m_Status == ELoadStatus::eLoaded; }
    };

    GameSettings() = default;

    // Finds and reads the settings file (see above) and, when it is good, installs it. On failure
    // the installed settings are left as they were and a warning is logged.
    static LoadResult Load(const std::optional<std::filesystem::path>& commandLinePath = std::nullopt);
    // Reads one file and installs it when it is good.
    static LoadResult LoadFile(const std::filesystem::path& path, ESource source);
    // Parses settings from text and installs them when they are good.
    static LoadResult LoadText(std::string_view jsonText);
    // Parses without installing.
    static std::optional<GameSettings> Parse(std::string_view jsonText, std::string* problem = nullptr);
    // Where Load would read from, without reading; nullopt when nothing is found.
    static std::optional<std::pair<std::filesystem::path, ESource>> Locate(
        const std::optional<std::filesystem::path>& commandLinePath);
    // The same search with the environment value, the program's directory and the current
    // directory given (an empty environment value counts as unset).
    static std::optional<std::pair<std::filesystem::path, ESource>> Locate(
        const std::optional<std::filesystem::path>& commandLinePath, const std::optional<std::string>& environmentValue,
        const std::filesystem::path& programDirectory, const std::filesystem::path& currentDirectory);

    static const GameSettings& Get();
    static void Install(GameSettings settings, ESource source, std::filesystem::path path);
    // Back to nothing loaded (tests).
    static void Clear();
    static ESource GetSource() { return ms_Source; }
    static const std::filesystem::path& GetPath() { return ms_Path; }
    // Raised by every Install and Clear, so values derived from the settings can be rebuilt.
    static std::uint64_t GetGeneration() { return ms_Generation; }

    // A text value; numbers and booleans are given as their JSON text. nullopt when unset.
    std::optional<std::string> GetString(std::string_view key) const;
    // The value when it is a whole number that fits 32 bits.
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    bool Has(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }
    bool IsEmpty() const { return m_Values.empty(); }

    static bool IsSecretKey(std::string_view key);
    // One line per value, "key = value", secrets as "key = (secret, N characters)".
    std::string Describe() const;

    void Set(std::string key, std::string value) { m_Values[std::move(key)] = std::move(value); }

private:
    std::map<std::string, std::string, std::less<>> m_Values;

    static GameSettings ms_Installed;
    static ESource ms_Source;
    static std::filesystem::path ms_Path;
    static std::uint64_t ms_Generation;
};

}  // namespace zp
