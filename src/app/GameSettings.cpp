#include "app/GameSettings.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/Log.h"

namespace zp {
namespace {

struct SettingsState {
    std::mutex m_Mutex;
    bool m_Loaded = false;
    std::map<std::string, std::string, std::less<>> m_Values;
};

SettingsState& State() {
    static SettingsState ms_State;
    return ms_State;
}

// Parses a JSON object of strings; nothing when the text is not an object.
std::optional<std::map<std::string, std::string, std::less<>>> ParseValues(std::string_view jsonText,
                                                                           std::string_view origin) {
    nlohmann::json document = nlohmann::json::parse(jsonText, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Warning("settings: " + std::string(origin) + " is not a JSON object; using defaults");
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [name, value] : document.items()) {
        if (!value.is_string()) {
            Log::Warning("settings: " + name + " in " + std::string(origin) + " is not a text; skipped");
            continue;
        }
        values.emplace(name, value.get<std::string>());
    }
    return values;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return contents.str();
}

// Called with the lock held.
bool ReplaceFromFile(SettingsState& state, const std::filesystem::path& file) {
    state.m_Loaded = true;
    state.m_Values.clear();
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        return false;
    }
    auto values = ParseValues(*text, file.string());
    if (!values) {
        return false;
    }
    state.m_Values = std::move(*values);
    return true;
}

}  // namespace

std::filesystem::path GameSettings::DefaultFile() {
    const char* fromEnvironment = std::getenv(d_PathEnvironmentVariable);
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return d_DefaultRelativePath;
}

std::string GameSettings::Get(std::string_view name, std::string_view defaultValue) {
    SettingsState& state = State();
    std::lock_guard lock(state.m_Mutex);
    if (!state.m_Loaded) {
        const std::filesystem::path file = DefaultFile();
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            if (!ReplaceFromFile(state, file)) {
                Log::Warning("settings: cannot read " + file.string() + "; using defaults");
            }
        }
        state.m_Loaded = true;
    }
    const auto found = state.m_Values.find(name);
    return found != state.m_Values.end() ? found->second : std::string(defaultValue);
}

bool GameSettings::LoadFile(const std::filesystem::path& file) {
    SettingsState& state = State();
    std::lock_guard lock(state.m_Mutex);
    return ReplaceFromFile(state, file);
}

bool GameSettings::LoadText(std::string_view jsonText) {
    SettingsState& state = State();
    std::lock_guard lock(state.m_Mutex);
    state.m_Loaded = true;
    state.m_Values.clear();
    auto values = ParseValues(jsonText, "settings text");
    if (!values) {
        return false;
    }
    state.m_Values = std::move(*values);
    return true;
}

void GameSettings::Reset() {
    SettingsState& state = State();
    std::lock_guard lock(state.m_Mutex);
    state.m_Loaded = false;
    state.m_Values.clear();
}

}  // namespace zp
