#include "LobbySettings.h"

#include "platform/codec/TextSplit.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zp {
namespace {

using Json = nlohmann::json;

// The texts go to clients as control-message fields, which are ASCII without the field separator.
bool IsPrintableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool ReadText(const Json& group, const char* groupName, const char* name, std::string& text,
              std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    if (!group[name].is_string() || !IsPrintableAscii(group[name].get<std::string>())) {
        problem = std::string(groupName) + "." + name + " must be printable ASCII text";
        return false;
    }
    text = group[name].get<std::string>();
    return true;
}

template <typename T>
bool ReadNumber(const Json& group, const char* name, double minimum, double maximum, T& number,
                std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    const Json& value = group[name];
    if (!value.is_number() || !(value.get<double>() >= minimum && value.get<double>() <= maximum)) {
        problem = std::string("lobby.") + name + " must be a number from " + std::to_string(minimum) + " to " +
                  std::to_string(maximum);
        return false;
    }
    number = value.get<T>();
    return true;
}

bool ReadFlag(const Json& group, const char* name, bool& flag, std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    if (!group[name].is_boolean()) {
        problem = std::string("lobby.") + name + " must be true or false";
        return false;
    }
    flag = group[name].get<bool>();
    return true;
}

}  // namespace

std::optional<LobbySettings> LobbySettings::Parse(const std::string& jsonText, std::string& problem) {
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = "the settings file is not a JSON object";
        return std::nullopt;
    }
    LobbySettings settings;
    const Json empty = Json::object();
    const Json& keys = root.contains("keys") && root["keys"].is_object() ? root["keys"] : empty;
    const Json& lobby = root.contains("lobby") && root["lobby"].is_object() ? root["lobby"] : empty;
    std::string bots;
    if (!ReadText(keys, "keys", "displayNameKey", settings.m_DisplayNameKey, problem) ||
        !ReadText(keys, "keys", "onlinePINKey", settings.m_OnlinePinKey, problem) ||
        !ReadText(lobby, "lobby", "pinAtRestKey", settings.m_PinAtRestKey, problem) ||
        !ReadText(lobby, "lobby", "database", settings.m_DatabasePath, problem) ||
        !ReadText(lobby, "lobby", "namePack", settings.m_NamePackPath, problem) ||
        !ReadText(lobby, "lobby", "disclaimerText", settings.m_DisclaimerText, problem) ||
        !ReadText(lobby, "lobby", "disclaimerContact", settings.m_DisclaimerContact, problem) ||
        !ReadText(lobby, "lobby", "botUniqueIds", bots, problem) ||
        !ReadNumber(lobby, "hashIterations", 1.0, 10000000.0, settings.m_HashIterations, problem) ||
        !ReadNumber(lobby, "createUniqueIdPerSourcePerHour", 1.0, 100000.0,
                    settings.m_CreateUniqueIdPerSourcePerHour, problem) ||
        !ReadNumber(lobby, "nameCheckPerSecond", 1.0, 10000.0, settings.m_NameCheckPerSecond, problem) ||
        !ReadNumber(lobby, "setDisplayNamePerHour", 1.0, 100000.0, settings.m_SetDisplayNamePerHour, problem) ||
        !ReadNumber(lobby, "getPinPerHour", 1.0, 100000.0, settings.m_GetPinPerHour, problem) ||
        !ReadNumber(lobby, "wrongPinsPerHour", 1.0, 1000.0, settings.m_WrongPinsPerHour, problem) ||
        !ReadNumber(lobby, "controlPerSecond", 0.1, 10000.0, settings.m_ControlPerSecond, problem) ||
        !ReadNumber(lobby, "controlBurst", 1.0, 100000.0, settings.m_ControlBurst, problem) ||
        !ReadNumber(lobby, "maxFieldBytes", 64.0, 16384.0, settings.m_MaxFieldBytes, problem) ||
        !ReadNumber(lobby, "maxTrophyListBytes", 64.0, 16384.0, settings.m_MaxTrophyListBytes, problem) ||
        !ReadFlag(lobby, "testMode", settings.m_TestMode, problem)) {
        return std::nullopt;
    }
    for (const std::string_view id : TextSplit::Split(bots, ':')) {
        if (!id.empty()) {
            settings.m_BotUniqueIds.emplace_back(id);
        }
    }
    problem = settings.CheckKeys();
    if (!problem.empty()) {
        problem += " must be 16 or 32 characters";
        return std::nullopt;
    }
    return settings;
}

std::string LobbySettings::CheckKeys() const {
    const struct {
        const std::string& key;
        const char* name;
    } keys[] = {
        {m_DisplayNameKey, "keys.displayNameKey"},
        {m_OnlinePinKey, "keys.onlinePINKey"},
        {m_PinAtRestKey, "lobby.pinAtRestKey"},
    };
    for (const auto& key : keys) {
        if (key.key.size() != 16 && key.key.size() != 32) {
            return key.name;
        }
    }
    return {};
}

}  // namespace zp
