/*
 * Finds, reads and installs the process-wide settings, held as a flat map from dotted keys to
 * text. Load gets a path from Locate and passes it to LoadFile, which has Parse and Flatten build
 * a new object and hands it to Install only when all of it is good; LoadText does the same for a
 * string. A failed load therefore leaves the earlier settings in force. Install replaces the
 * static state without a lock, so it must not run while another thread reads the settings.
 */
#include "app/GameSettings.h"

#include "platform/log/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

namespace zp {

// Starts empty, so Get may be called before any load; lookups then give nullopt.
GameSettings GameSettings::ms_Installed;
GameSettings::ESource GameSettings::ms_Source = GameSettings::ESource::eNone;
std::filesystem::path GameSettings::ms_Path;
std::uint64_t GameSettings::ms_Generation = 0;

namespace {

// Counts parents, not tries: the loop in Locate runs from level 0 to 3 and so looks in up to four
// directories.
constexpr int d_ShippedSearchParentLevels = 3;

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    // On Linux this link points to the running program. If it cannot be read, the empty path makes
    // Locate skip the search around the program.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which bytes above 127 can be where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Flattens objects into dotted keys. Arrays and nulls have no place in the settings.
bool Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out,
             std::string& problem) {
    // {"web":{"host":"x","port":80}} gives "web.host" = "x" and "web.port" = "80", and an empty
    // group adds nothing. On failure, out keeps the entries made so far, so the caller has to drop
    // it.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const nlohmann::json& value = it.value();
        if (value.is_object()) {
            if (!Flatten(value, key, out, problem)) {
                return false;
            }
        } else if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // dump() gives the JSON text, so true is stored as "true" and 80 as "80", the form
            // GetInt reads back.
            out[key] = value.dump();
        } else {
            // The key name is safe to report; the value is not quoted.
            problem = fmt::format("the value of \"{}\" is neither text, a number, a boolean nor a group", key);
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::pair<std::filesystem::path, GameSettings::ESource>> GameSettings::Locate(
    const std::optional<std::filesystem::path>& commandLinePath) {
    std::optional<std::string> environmentValue;
    if (const char* value = std::getenv(d_EnvironmentVariable)) {
        environmentValue = value;
    }
    std::error_code error;
    std::filesystem::path currentDirectory = std::filesystem::current_path(error);
    // If the current directory cannot be determined, an empty path is passed, which turns that
    // last step of the search off.
    return Locate(commandLinePath, environmentValue, ProgramDirectory(), error ? std::filesystem::path() : currentDirectory);
}

std::optional<std::pair<std::filesystem::path, GameSettings::ESource>> GameSettings::Locate(
    const std::optional<std::filesystem::path>& commandLinePath, const std::optional<std::string>& environmentValue,
    const std::filesystem::path& programDirectory, const std::filesystem::path& currentDirectory) {
    // An explicit choice is taken as it stands, found or not, so a mistyped path is reported
    // rather than silently replaced by the shipped file.
    if (commandLinePath && !commandLinePath->empty()) {
        return std::make_pair(*commandLinePath, ESource::eCommandLine);
    }
    if (environmentValue && !environmentValue->empty()) {
        return std::make_pair(std::filesystem::path(*environmentValue), ESource::eEnvironment);
    }
    if (!programDirectory.empty()) {
        std::filesystem::path directory = programDirectory;
        // A program in /p/build/bin tries data/settings.json under /p/build/bin, /p/build, /p and
        // then /. The nearest file wins.
        for (int level = 0; level <= d_ShippedSearchParentLevels; ++level) {
            const std::filesystem::path candidate = directory / d_ShippedRelativePath;
            if (IsRegularFile(candidate)) {
                return std::make_pair(candidate, ESource::eShipped);
            }
            // The root directory is its own parent, so without this test the loop would try it
            // again. A relative path runs out of parents instead.
            if (!directory.has_parent_path() || directory.parent_path() == directory) {
                break;
            }
            directory = directory.parent_path();
        }
    }
    if (!currentDirectory.empty()) {
        const std::filesystem::path candidate = currentDirectory / d_ShippedRelativePath;
        if (IsRegularFile(candidate)) {
            return std::make_pair(candidate, ESource::eShipped);
        }
    }
    return std::nullopt;
}

GameSettings::LoadResult GameSettings::Load(const std::optional<std::filesystem::path>& commandLinePath) {
    const auto located = Locate(commandLinePath);
    if (!located) {
        LoadResult result;
        result.m_Status = ELoadStatus::eNotFound;
        result.m_Problem = fmt::format("no settings file: give --settings PATH, set {}, or install {}",
                                       d_EnvironmentVariable, d_ShippedRelativePath);
        Log::Warning("Settings: " + result.m_Problem);
        return result;
    }
    return LoadFile(located->first, located->second);
}

GameSettings::LoadResult GameSettings::LoadFile(const std::filesystem::path& path, ESource source) {
    LoadResult result;
    result.m_Source = source;
    result.m_Path = path;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        result.m_Status = ELoadStatus::eNotFound;
        result.m_Problem = fmt::format("settings file {} not found", path.string());
    } else {
        std::ifstream file(path, std::ios::binary);
        std::stringstream contents;
        if (file) {
            contents << file.rdbuf();
        }
        // An empty file passes this test, because inserting nothing marks contents as failed and
        // not file. Parse then refuses the empty text, and the status is eInvalid.
        if (!file || file.bad()) {
            result.m_Status = ELoadStatus::eUnreadable;
            result.m_Problem = fmt::format("settings file {} could not be read", path.string());
        } else {
            std::string problem;
            std::optional<GameSettings> settings = Parse(contents.str(), &problem);
            if (!settings) {
                result.m_Status = ELoadStatus::eInvalid;
                result.m_Problem = fmt::format("settings file {}: {}", path.string(), problem);
            } else {
                // The only path that installs anything. It returns before the warning below, which
                // the failure branches share.
                Install(std::move(*settings), source, path);
                result.m_Status = ELoadStatus::eLoaded;
                Log::Info(fmt::format("Settings: read from {}", path.string()));
                return result;
            }
        }
    }
    Log::Warning("Settings: " + result.m_Problem);
    return result;
}

GameSettings::LoadResult GameSettings::LoadText(std::string_view jsonText) {
    LoadResult result;
    result.m_Source = ESource::eText;
    std::string problem;
    std::optional<GameSettings> settings = Parse(jsonText, &problem);
    if (!settings) {
        result.m_Status = ELoadStatus::eInvalid;
        result.m_Problem = "settings text: " + problem;
        Log::Warning("Settings: " + result.m_Problem);
        return result;
    }
    // Text has no file behind it, so the empty path also clears what GetPath gave for an earlier
    // load.
    Install(std::move(*settings), ESource::eText, {});
    result.m_Status = ELoadStatus::eLoaded;
    return result;
}

std::optional<GameSettings> GameSettings::Parse(std::string_view jsonText, std::string* problem) {
    std::string localProblem;
    // why refers to a real string even when the caller passed null, so the code below can assign
    // to it without a test.
    std::string& why = problem != nullptr ? *problem : localProblem;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(jsonText.begin(), jsonText.end());
    } catch (const nlohmann::json::parse_error& error) {
        // The parser's own message quotes the text it stopped at, which may be part of a key.
        why = fmt::format("not valid JSON (stopped at byte {})", error.byte);
        return std::nullopt;
    }
    // Flatten needs named members, so valid JSON such as [1] or 5 is refused here.
    if (!root.is_object()) {
        why = "the settings must be one JSON object";
        return std::nullopt;
    }
    GameSettings settings;
    // The half-filled object is dropped on failure, so callers never receive part of a file.
    if (!Flatten(root, "", settings.m_Values, why)) {
        return std::nullopt;
    }
    return settings;
}

// The reference stays valid across Install, which assigns to the same object, but what it shows
// changes. Values copied earlier go stale; a changed GetGeneration reveals that.
const GameSettings& GameSettings::Get() {
    return ms_Installed;
}

void GameSettings::Install(GameSettings settings, ESource source, std::filesystem::path path) {
    ms_Installed = std::move(settings);
    ms_Source = source;
    ms_Path = std::move(path);
    ++ms_Generation;
}

void GameSettings::Clear() {
    Install(GameSettings(), ESource::eNone, {});
}

std::optional<std::string> GameSettings::GetString(std::string_view key) const {
    // The map's std::less<> comparison lets find take the string_view directly, without building a
    // std::string.
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::int32_t> GameSettings::GetInt(std::string_view key) const {
    const std::optional<std::string> text = GetString(key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::size_t used = 0;
    long long value = 0;
    try {
        // std::stoll throws on "true" and on numbers too large for long long, and both become
        // nullopt. It stops quietly at the first character that does not fit, which is why used is
        // compared below: "1.5" gives 1 with used = 1 of 3 characters and is refused. "3000000000"
        // converts but fails the 32-bit range.
        value = std::stoll(*text, &used, 10);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text->size() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool GameSettings::IsSecretKey(std::string_view key) {
    if (key.starts_with("keys.")) {
        return true;
    }
    // Outside "keys." only the part after the last dot is tested, in lower case: "web.ApiKey"
    // becomes "apikey" and is secret. The match is on any substring, so "ui.keyboard" is hidden
    // too.
    const std::size_t dot = key.rfind('.');
    const std::string name = ToLower(dot == std::string_view::npos ? key : key.substr(dot + 1));
    return name.find("key") != std::string::npos || name.find("password") != std::string::npos ||
           name.find("secret") != std::string::npos;
}

std::string GameSettings::Describe() const {
    std::string lines;
    // Lines come out sorted by key, as the map keeps them. For a secret only the length in bytes
    // is shown, so an empty one reads 0 characters.
    for (const auto& [key, value] : m_Values) {
        if (IsSecretKey(key)) {
            lines += fmt::format("{} = (secret, {} characters)\n", key, value.size());
        } else {
            lines += fmt::format("{} = {}\n", key, value);
        }
    }
    return lines;
}

}  // namespace zp
