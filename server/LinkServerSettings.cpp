/*
 * Turns the JSON text of the settings file into a LinkServerSettings value. Parse starts from a
 * default-constructed value and overwrites the fields whose settings are present;
 * ServerSettingsReader handles text and general numbers, the local ReadPort handles ports. The
 * first value that fails ends the work: problem holds the reason and the half-filled settings are
 * dropped, so a caller gets a complete value or nothing.
 */
#include "LinkServerSettings.h"
#include "ServerSettingsReader.h"

#include "platform/codec/TextSplit.h"

#include <nlohmann/json.hpp>

namespace zp {
namespace {

using Json = nlohmann::json;

// An absent name counts as success and leaves port untouched, which is how the default from the
// header survives.
bool ReadPort(const Json& group, const char* name, int& port, std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    const Json& value = group[name];
    // The type test must come first, because get throws on a string. 80.0 is refused as well,
    // being a floating-point value in JSON. The range is tested as long long so that 4294967376 is
    // refused instead of wrapping to 80 in an int.
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 65535) {
        problem = std::string("webServer.") + name + " must be a port number (0 to 65535)";
        return false;
    }
    port = value.get<int>();
    return true;
}

}  // namespace

std::optional<LinkServerSettings> LinkServerSettings::Parse(const std::string& jsonText,
                                                            std::string& problem) {
    // The false argument turns exceptions off: malformed text gives a discarded value, tested
    // next. A bare array or number parses well, hence the separate object test.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = "the settings file is not a JSON object";
        return std::nullopt;
    }
    LinkServerSettings settings;
    const Json& web = ServerSettingsReader::Group(root, "webServer");
    std::string chains;
    if (!ServerSettingsReader::ReadText(web, "webServer", "gameServerAddress", settings.m_GameServerAddress,
                                        problem) ||
        !ReadPort(web, "gameServerPort", settings.m_GameServerPort, problem) ||
        !ReadPort(web, "chainServerPort", settings.m_ChainServerPort, problem)) {
        return std::nullopt;
    }
    // The presence test keeps the default address list when the setting is missing.
    if (web.contains("chainServerAddresses")) {
        if (!ServerSettingsReader::ReadText(web, "webServer", "chainServerAddresses", chains, problem)) {
            return std::nullopt;
        }
        // Clearing first makes the file's list replace the defaults instead of extending them.
        // Empty pieces are skipped, so "a::b:" gives the two addresses "a" and "b".
        settings.m_ChainServerAddresses.clear();
        for (const std::string_view address : TextSplit::Split(chains, ':')) {
            if (!address.empty()) {
                settings.m_ChainServerAddresses.emplace_back(address);
            }
        }
    }
    const Json& link = ServerSettingsReader::Group(root, "linkServer");
    // The two literals in each call are the bounds of that setting. The || chain stops at the
    // first refusal, so problem describes the earliest bad value in this order.
    if (!ServerSettingsReader::ReadNumber(link, "linkServer", "unauthenticatedTimeoutSeconds", 0.01, 86400.0,
                                          settings.m_UnauthenticatedTimeoutSeconds, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "maxMessageBytes", 64.0, 1024.0 * 1024.0,
                                          settings.m_MaxMessageBytes, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "maxRelayBytes", 64.0, 1024.0 * 1024.0,
                                          settings.m_MaxRelayBytes, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "maxConnections", 1.0, 4095.0,
                                          settings.m_MaxConnections, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "relayPerSecond", 0.1, 10000.0,
                                          settings.m_RelayPerSecond, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "relayBurst", 1.0, 100000.0, settings.m_RelayBurst,
                                          problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "maxRelayFields", 1.0, 255.0,
                                          settings.m_MaxRelayFields, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "maxQueuedRelays", 1.0, 100000.0,
                                          settings.m_MaxQueuedRelays, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "backgroundAfterSeconds", 0.1, 3600.0,
                                          settings.m_BackgroundAfterSeconds, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "inactivityAllowanceSeconds", 1.0, 86400.0,
                                          settings.m_InactivityAllowanceSeconds, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "inactiveStretchesAllowed", 1.0, 1000.0,
                                          settings.m_InactiveStretchesAllowed, problem) ||
        !ServerSettingsReader::ReadNumber(link, "linkServer", "pairingAckTimeoutSeconds", 1.0, 3600.0,
                                          settings.m_PairingAckTimeoutSeconds, problem)) {
        return std::nullopt;
    }
    return settings;
}

}  // namespace zp
