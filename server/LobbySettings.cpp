/*
 * Turns the settings file's JSON text into a LobbySettings value or a reason for refusing it.
 * Parse reads the "keys" and "lobby" groups field by field into a local object, stopping at the
 * first bad value, then splits the bot ids and has CheckKeys test the key lengths. The caller gets
 * either a fully checked object or nothing, so no half-read settings get out.
 */
#include "LobbySettings.h"
#include "ServerSettingsReader.h"

#include "platform/codec/TextSplit.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zp {
namespace {

using Json = nlohmann::json;

// The texts go to clients as control-message fields, which are ASCII without the field separator.
bool IsPrintableAscii(const std::string& text) {
    // Accepts 0x20 to 0x7e, so tabs, line breaks and DEL fail. Bytes from 0x80 up fail whether
    // char is signed (negative, below 0x20) or unsigned (above 0x7e). Empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

std::optional<LobbySettings> LobbySettings::Parse(const std::string& jsonText, std::string& problem) {
    // The false argument turns off exceptions: bad JSON comes back as a discarded value, tested
    // below together with valid JSON that is not an object, such as an array.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = "the settings file is not a JSON object";
        return std::nullopt;
    }
    LobbySettings settings;
    const Json& keys = ServerSettingsReader::Group(root, "keys");
    const Json& lobby = ServerSettingsReader::Group(root, "lobby");
    // A refused text is named by group and field only, so a key's value does not get into the
    // reason.
    const auto readText = [&problem](const Json& group, const char* groupName, const char* name,
                                     std::string& text) {
        if (!ServerSettingsReader::ReadText(group, groupName, name, text, problem)) {
            return false;
        }
        if (!IsPrintableAscii(text)) {
            problem = std::string(groupName) + "." + name + " must be printable ASCII text";
            return false;
        }
        return true;
    };
    const auto readNumber = [&problem, &lobby](const char* name, double minimum, double maximum,
                                               auto& number) {
        return ServerSettingsReader::ReadNumber(lobby, "lobby", name, minimum, maximum, number, problem);
    };
    std::string bots;
    // The chain stops at the first failure, which keeps that field's reason in problem from being
    // overwritten by a later one.
    if (!readText(keys, "keys", "displayNameKey", settings.m_DisplayNameKey) ||
        !readText(keys, "keys", "onlinePINKey", settings.m_OnlinePinKey) ||
        !readText(lobby, "lobby", "pinAtRestKey", settings.m_PinAtRestKey) ||
        !readText(lobby, "lobby", "database", settings.m_DatabasePath) ||
        !readText(lobby, "lobby", "namePack", settings.m_NamePackPath) ||
        !readText(lobby, "lobby", "disclaimerText", settings.m_DisclaimerText) ||
        !readText(lobby, "lobby", "disclaimerContact", settings.m_DisclaimerContact) ||
        !readText(lobby, "lobby", "botUniqueIds", bots) ||
        !readNumber("hashIterations", 1.0, 10000000.0, settings.m_HashIterations) ||
        !readNumber("createUniqueIdPerSourcePerHour", 1.0, 100000.0,
                    settings.m_CreateUniqueIdPerSourcePerHour) ||
        !readNumber("nameCheckPerSecond", 1.0, 10000.0, settings.m_NameCheckPerSecond) ||
        !readNumber("setDisplayNamePerHour", 1.0, 100000.0, settings.m_SetDisplayNamePerHour) ||
        !readNumber("getPinPerHour", 1.0, 100000.0, settings.m_GetPinPerHour) ||
        !readNumber("wrongPinsPerHour", 1.0, 1000.0, settings.m_WrongPinsPerHour) ||
        !readNumber("controlPerSecond", 0.1, 10000.0, settings.m_ControlPerSecond) ||
        !readNumber("controlBurst", 1.0, 100000.0, settings.m_ControlBurst) ||
        !readNumber("maxFieldBytes", 64.0, 16384.0, settings.m_MaxFieldBytes) ||
        !readNumber("maxTrophyListBytes", 64.0, 16384.0, settings.m_MaxTrophyListBytes) ||
        !readNumber("reportedPlayersConnected", -1.0, 1000000.0, settings.m_ReportedPlayersConnected) ||
        !ServerSettingsReader::ReadFlag(lobby, "lobby", "testMode", settings.m_TestMode, problem)) {
        return std::nullopt;
    }
    // Empty pieces are dropped, so "12::34:" gives the two ids "12" and "34", and an empty text
    // gives none.
    for (const std::string_view id : TextSplit::Split(bots, ':')) {
        if (!id.empty()) {
            settings.m_BotUniqueIds.emplace_back(id);
        }
    }
    // This assignment also clears problem on success. A key absent from the file is still empty
    // here and is refused for its length.
    problem = settings.CheckKeys();
    if (!problem.empty()) {
        problem += " must be 16 or 32 characters";
        return std::nullopt;
    }
    return settings;
}

std::string LobbySettings::CheckKeys() const {
    // The table refers to the members rather than copying the keys, and its order decides which
    // bad key is named first.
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
