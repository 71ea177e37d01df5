/*
 * Finds, reads and holds the program's settings, a JSON file flattened into dotted keys. Locate()
 * chooses the file, LoadFile() reads it, Parse() turns the text into a set of values, and
 * Install() swaps that set into one shared state together with its source, path and generation
 * number. A failed load installs an empty set, so look-ups fall back to their defaults. The static
 * methods that touch the shared state take its recursive lock, and GetLoaded() runs the first load
 * itself if none was tried. Describe() lists the values for display, giving secret and unknown
 * ones by length only.
 */
#include "app/globals/GameSettings.h"

#include "platform/codec/NumberText.h"
#include "platform/codec/PrintableText.h"
#include "platform/files/TextFile.h"
#include "platform/log/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <sstream>
#include <system_error>
#include <utility>

namespace zp {

namespace {

constexpr int d_ShippedSearchParentLevels = 4;
// A settings file is a few kilobytes; a bigger one (or an endless device) is refused before parsing.
constexpr std::size_t d_MaxFileBytes = 1 << 20;
// Groups nest two deep in the shipped file; a deep one is refused before it is parsed, so no
// recursion below can run out of stack.
constexpr int d_MaxNesting = 32;

// The settings the program reads. Only these values are ever shown, and a secret one only by its
// length, whatever its name; any other value in the file is shown by its length alone.
struct KnownSetting {
    std::string_view m_Key;  // a whole key, or a group ending in '.'
    bool m_Secret;
};
// A name ending in a dot covers a whole group. A setting newly read by the program needs an entry
// here, or Describe() shows only its length.
constexpr KnownSetting d_KnownSettings[] = {
    {"about", false},
    {GameSettings::d_AesDefaultIvName, true},
    {GameSettings::d_SavePointKeyName, true},
    {"web.", false},
    {"keys.", true},
    {"maintenance.exemptUniqueId", false},
};

const KnownSetting* FindKnown(std::string_view key) {
    for (const KnownSetting& known : d_KnownSettings) {
        // "web." matches "web.port" but not a plain "web", while "about" matches only itself and
        // not "about.x".
        if (known.m_Key.ends_with('.') ? key.starts_with(known.m_Key) : key == known.m_Key) {
            return &known;
        }
    }
    return nullptr;
}

// The deepest nesting of objects and arrays, strings skipped; stops counting past the limit.
int NestingDepth(std::string_view text) {
    // The outermost object counts as level 1, so {"a":[1]} gives 2. The text is not checked here:
    // unbalanced brackets are left for the parser to refuse.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && deepest <= d_MaxNesting; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string and
                // brackets after it are not counted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

const char* JsonTypeName(const nlohmann::json& value) {
    if (value.is_array()) {
        return "a list";
    }
    if (value.is_null()) {
        return "null";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_number()) {
        return "a number";
    }
    return "an unknown value";
}

struct SettingsState {
    // Recursive: a look-up that loads first installs under the same lock.
    std::recursive_mutex m_Mutex;
    // Get() and GetLoaded() return a reference to this one object, so a later Install() changes
    // what an earlier reference shows.
    GameSettings m_Installed;
    GameSettings::ESource m_Source = GameSettings::ESource::eNone;
    std::filesystem::path m_Path;
    // Goes up with every Install(), including those of failed loads and Clear(), and is never
    // reset. A caller that keeps values derived from the settings can compare it to notice a
    // change.
    std::uint64_t m_Generation = 0;
    // Set by every load attempt, even a failed one, so GetLoaded() does not search the disk again
    // at each look-up.
    bool m_LoadTried = false;
};

SettingsState& State() {
    // Built on first use, so look-ups made while other static objects are being constructed find
    // it ready.
    static SettingsState ms_State;
    return ms_State;
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code form makes a missing or unreachable path a plain false instead of an
    // exception.
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    // On Linux this link names the running program's file. If it cannot be read the result is an
    // empty path, which makes Locate() skip the search from the program's folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The cast to unsigned char matters: std::tolower is undefined for the negative values a
        // plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

}  // namespace

// --- Finding the file ---

std::optional<std::pair<std::filesystem::path, GameSettings::ESource>> GameSettings::Locate(
    const std::optional<std::filesystem::path>& commandLinePath) {
    std::optional<std::string> environmentValue;
    if (const char* value = std::getenv(d_EnvironmentVariable)) {
        // Copied at once, because the text getenv returns may be changed by later changes to the
        // environment.
        environmentValue = value;
    }
    std::error_code error;
    const std::filesystem::path currentDirectory = std::filesystem::current_path(error);
    return Locate(commandLinePath, environmentValue, ProgramDirectory(),
                  error ? std::filesystem::path() : currentDirectory);
}

// Works only from its arguments and the file system. The order is command line, environment, the
// program's folder and its parents, then the current folder; an empty path or variable counts as
// not given.
std::optional<std::pair<std::filesystem::path, GameSettings::ESource>> GameSettings::Locate(
    const std::optional<std::filesystem::path>& commandLinePath,
    const std::optional<std::string>& environmentValue, const std::filesystem::path& programDirectory,
    const std::filesystem::path& currentDirectory) {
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
        // Level 0 is the program's own folder, so five folders are tried: for /a/b/c/d/e these are
        // that folder, /a/b/c/d, /a/b/c, /a/b and /a. The nearest file wins.
        for (int level = 0; level <= d_ShippedSearchParentLevels; ++level) {
            const std::filesystem::path candidate = directory / d_ShippedRelativePath;
            if (IsRegularFile(candidate)) {
                return std::make_pair(candidate, ESource::eShipped);
            }
            // The root folder is its own parent, so without this test the loop would go on
            // checking the same place.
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

std::filesystem::path GameSettings::DefaultFile() {
    // The environment variable still counts here; only the command line is left out. If nothing is
    // found the relative shipped path is returned, so the result is never empty but the file may
    // not exist.
    const auto located = Locate(std::nullopt);
    return located ? located->first : std::filesystem::path(d_ShippedRelativePath);
}

std::filesystem::path GameSettings::ShippedDataFolder() {
    std::error_code error;
    const std::filesystem::path currentDirectory = std::filesystem::current_path(error);
    // The shipped file only: a deployment's own settings file may live anywhere.
    const auto located = Locate(std::nullopt, std::nullopt, ProgramDirectory(),
                                error ? std::filesystem::path() : currentDirectory);
    return (located ? located->first : std::filesystem::path(d_ShippedRelativePath)).parent_path();
}

// --- Loading ---

GameSettings::LoadResult GameSettings::Load(const std::optional<std::filesystem::path>& commandLinePath,
                                            bool quiet) {
    std::lock_guard lock(State().m_Mutex);
    // Set before the search, so a load that finds nothing still counts as tried.
    State().m_LoadTried = true;
    const auto located = Locate(commandLinePath);
    if (!located) {
        // Values from an earlier load are dropped too: after a failed load no old setting remains
        // in force.
        Install(GameSettings(), ESource::eNone, {});
        LoadResult result;
        result.m_Status = ELoadStatus::eNotFound;
        result.m_Problem = fmt::format("no settings file: give --settings PATH, set {}, or install {}",
                                       d_EnvironmentVariable, d_ShippedRelativePath);
        // Being quiet only silences the warning; the caller still gets the problem in the result.
        if (!quiet) {
            Log::Warning("Settings: " + result.m_Problem);
        }
        return result;
    }
    return LoadFile(located->first, located->second, quiet);
}

GameSettings::LoadResult GameSettings::LoadFile(const std::filesystem::path& path, ESource source,
                                                bool quiet) {
    std::lock_guard lock(State().m_Mutex);
    State().m_LoadTried = true;
    LoadResult result;
    // Filled in before reading, so a failed result still names the file that was tried, although
    // GetPath() is empty afterwards.
    result.m_Source = source;
    result.m_Path = path;
    const std::string shownPath = PrintableText::Of(path.string(), 200);
    // The limit is 1 << 20, or 1,048,576 bytes; the file is opened by its real path, and the shown
    // form is used in messages only.
    const TextFile::Result file = TextFile::ReadWhole(path, d_MaxFileBytes);
    switch (file.m_Problem) {
        case TextFile::EProblem::eMissing:
            result.m_Status = ELoadStatus::eNotFound;
            result.m_Problem = fmt::format("settings file {} not found", shownPath);
            break;
        case TextFile::EProblem::eUnreadable:
            result.m_Status = ELoadStatus::eUnreadable;
            result.m_Problem = fmt::format("settings file {} could not be read", shownPath);
            break;
        case TextFile::EProblem::eNotRegularFile:
        case TextFile::EProblem::eTooLarge:
            result.m_Status = ELoadStatus::eInvalid;
            result.m_Problem = fmt::format("settings file {} {}", shownPath, file.Describe());
            break;
        case TextFile::EProblem::eNone: {
            std::string problem;
            std::optional<GameSettings> settings = Parse(*file.m_Text, &problem);
            // Breaks out to the shared failure steps below the switch. Only a successful parse
            // returns from inside it.
            if (!settings) {
                result.m_Status = ELoadStatus::eInvalid;
                result.m_Problem = fmt::format("settings file {}: {}", shownPath, problem);
                break;
            }
            Install(std::move(*settings), source, path);
            result.m_Status = ELoadStatus::eLoaded;
            Log::Info(fmt::format("Settings: read from {}", shownPath));
            return result;
        }
    }
    // What a failed load leaves is no values at all, so every caller falls back to its default.
    Install(GameSettings(), ESource::eNone, {});
    if (!quiet) {
        Log::Warning("Settings: " + result.m_Problem + "; every setting keeps its default");
    }
    return result;
}

// Replaces the whole installed set, as a file would, but leaves the path empty. Because it marks a
// load as tried, GetLoaded() will not later overwrite these values with the file's.
GameSettings::LoadResult GameSettings::LoadText(std::string_view jsonText) {
    std::lock_guard lock(State().m_Mutex);
    State().m_LoadTried = true;
    LoadResult result;
    result.m_Source = ESource::eText;
    std::string problem;
    std::optional<GameSettings> settings = Parse(jsonText, &problem);
    if (!settings) {
        Install(GameSettings(), ESource::eNone, {});
        result.m_Status = ELoadStatus::eInvalid;
        result.m_Problem = "settings text: " + problem;
        Log::Warning("Settings: " + result.m_Problem + "; every setting keeps its default");
        return result;
    }
    Install(std::move(*settings), ESource::eText, {});
    result.m_Status = ELoadStatus::eLoaded;
    return result;
}

// Builds a set without touching the shared state, so a text that fails to parse cannot leave half
// its values installed.
std::optional<GameSettings> GameSettings::Parse(std::string_view jsonText, std::string* problem) {
    std::string localProblem;
    // Lets the code below write the reason without testing for a null pointer each time.
    std::string& why = problem != nullptr ? *problem : localProblem;
    if (NestingDepth(jsonText) > d_MaxNesting) {
        why = fmt::format("groups nest deeper than {} levels", d_MaxNesting);
        return std::nullopt;
    }
    nlohmann::json root;
    // The parser's own messages quote the text they stopped at, which may be part of a secret.
    try {
        root = nlohmann::json::parse(jsonText.begin(), jsonText.end());
    } catch (const nlohmann::json::parse_error& error) {
        // Only the position is reported; it is enough to find the mistake in the file.
        why = fmt::format("not valid JSON (stopped at byte {})", error.byte);
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range&) {
        why = "a number is out of range";
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        why = "the settings must be one JSON object";
        return std::nullopt;
    }
    GameSettings settings;
    // Groups become dotted keys; the key names are safe to report, the values are never quoted.
    const auto flatten = [&settings](const auto& self, const nlohmann::json& node,
                                     const std::string& prefix) -> void {
        // For example {"about":"x","web":{"port":8080}} gives "about" as text and "web.port" as a
        // number. An empty group adds no key. A key written with a dot can meet a group's key:
        // members come in sorted order, so with {"web":{"port":2},"web.port":1} the value 1 is
        // stored last and stays.
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
            const nlohmann::json& value = it.value();
            if (value.is_object()) {
                self(self, value, key);
            } else if (value.is_string()) {
                settings.m_Values[key] = Value{value.get<std::string>(), true};
            } else if (value.is_number() || value.is_boolean()) {
                // Numbers and booleans are kept in the parser's own spelling, with the flag false.
                // That flag is what separates 8080 from "8080" in GetString() and GetInt().
                settings.m_Values[key] = Value{value.dump(), false};
            } else {
                const std::string problem =
                    fmt::format("\"{}\" is {}, not text, a number, a boolean or a group; skipped",
                                PrintableText::Of(key), JsonTypeName(value));
                // An unusable entry does not fail the load; it is recorded and the other values
                // are kept.
                settings.m_Problems.push_back(problem);
                Log::Warning("Settings: " + problem);
            }
        }
    };
    // A lambda cannot call itself by name, so it is handed to itself as the first argument.
    flatten(flatten, root, "");
    return settings;
}

// --- The installed values ---

const GameSettings& GameSettings::Get() {
    std::lock_guard lock(State().m_Mutex);
    return State().m_Installed;
}

const GameSettings& GameSettings::GetLoaded() {
    std::lock_guard lock(State().m_Mutex);
    if (!State().m_LoadTried) {
        // Takes the same lock again, which the recursive mutex allows, and leaves an empty set
        // installed if it fails.
        Load();
    }
    return State().m_Installed;
}

std::string GameSettings::Get(std::string_view name, std::string_view defaultValue) {
    std::lock_guard lock(State().m_Mutex);
    // The lock is held until the value has been copied out, so another thread's Install() cannot
    // swap the set in between. The default also stands in for a value that is not text, but an
    // empty text in the file is returned as it is.
    return GetLoaded().GetString(name).value_or(std::string(defaultValue));
}

// Values, source, path and generation change under one lock, so they always belong together. The
// load mark is not touched here; callers that want to keep GetLoaded() from loading over the
// values set it themselves.
void GameSettings::Install(GameSettings settings, ESource source, std::filesystem::path path) {
    std::lock_guard lock(State().m_Mutex);
    State().m_Installed = std::move(settings);
    State().m_Source = source;
    State().m_Path = std::move(path);
    ++State().m_Generation;
}

void GameSettings::Clear() {
    std::lock_guard lock(State().m_Mutex);
    Install(GameSettings(), ESource::eNone, {});
    // Makes the next GetLoaded() search for the file again.
    State().m_LoadTried = false;
}

GameSettings::ESource GameSettings::GetSource() {
    std::lock_guard lock(State().m_Mutex);
    return State().m_Source;
}

std::filesystem::path GameSettings::GetPath() {
    std::lock_guard lock(State().m_Mutex);
    return State().m_Path;
}

std::uint64_t GameSettings::GetGeneration() {
    std::lock_guard lock(State().m_Mutex);
    return State().m_Generation;
}

// --- Values of one set ---

std::optional<std::string> GameSettings::GetString(std::string_view key) const {
    const auto it = m_Values.find(key);
    // A number or boolean gives nothing here, just like a missing key; TextProblem() tells the two
    // apart.
    if (it == m_Values.end() || !it->second.m_IsText) {
        return std::nullopt;
    }
    return it->second.m_Text;
}

std::optional<std::int32_t> GameSettings::GetInt(std::string_view key) const {
    const auto it = m_Values.find(key);
    // A number written in quotes is text and is refused, so "8080" gives nothing while 8080 gives
    // 8080.
    if (it == m_Values.end() || it->second.m_IsText) {
        return std::nullopt;
    }
    // The text is the file's JSON number as written back by the parser: never blank-padded.
    return NumberText::ParseInt(it->second.m_Text);
}

// Explains an empty GetString(): it returns nothing exactly when GetString() would return a value.
std::optional<std::string> GameSettings::TextProblem(std::string_view key) const {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return std::string("is not set");
    }
    if (!it->second.m_IsText) {
        const std::string_view text = it->second.m_Text;
        // Comparing the spelling is enough, since the parser writes booleans as true or false and
        // no JSON number looks like either.
        return std::string(text == "true" || text == "false" ? "is a boolean, not text"
                                                             : "is a number, not text");
    }
    return std::nullopt;
}

bool GameSettings::IsSecretKey(std::string_view key) {
    // A listed setting is decided by its table entry; the words below only judge keys the table
    // does not have.
    if (const KnownSetting* known = FindKnown(key)) {
        return known->m_Secret;
    }
    const std::size_t dot = key.rfind('.');
    // Only the part after the last dot is searched, in lower case: "online.AuthToken" is secret
    // because of "token", while "keyring.color" is not, as "key" stands in the group's name.
    const std::string name = ToLower(dot == std::string_view::npos ? key : key.substr(dot + 1));
    for (const std::string_view word :
         {"key", "password", "secret", "token", "authorization", "credential"}) {
        if (name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string GameSettings::Describe() const {
    std::string lines;
    // A secret "keys.a" of 16 bytes becomes "keys.a = (secret, 16 characters)". The length counts
    // bytes, so an accented letter in UTF-8 counts as more than one. An empty set gives an empty
    // text.
    for (const auto& [key, value] : m_Values) {
        const std::string shownKey = PrintableText::Of(key);
        const KnownSetting* known = FindKnown(key);
        if (known == nullptr) {
            lines +=
                fmt::format("{} = (not read by the game, {} characters)\n", shownKey, value.m_Text.size());
        } else if (known->m_Secret) {
            lines += fmt::format("{} = (secret, {} characters)\n", shownKey, value.m_Text.size());
        } else {
            lines += fmt::format("{} = {}\n", shownKey, PrintableText::Of(value.m_Text, 200));
        }
    }
    return lines;
}

}  // namespace zp
