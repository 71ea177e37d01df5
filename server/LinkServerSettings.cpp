#include "LinkServerSettings.h"

#include "platform/codec/TextSplit.h"

#include <nlohmann/json.hpp>

namespace zp {
namespace {

using Json = nlohmann::json;

bool ReadPort(const Json& group, const char* name, int& port, std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    const Json& value = group[name];
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 65535) {
        problem = std::string("webServer.") + name + " must be a port number (0 to 65535)";
        return false;
    }
    port = value.get<int>();
    return true;
}

bool ReadText(const Json& group, const char* groupName, const char* name, std::string& text,
              std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    if (!group[name].is_string()) {
        problem = std::string(groupName) + "." + name + " must be text";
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
        problem = std::string("linkServer.") + name + " must be a number from " + std::to_string(minimum) +
                  " to " + std::to_string(maximum);
        return false;
    }
    number = value.get<T>();
    return true;
}

}  // namespace

std::optional<LinkServerSettings> LinkServerSettings::Parse(const std::string& jsonText,
                                                            std::string& problem) {
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = "the settings file is not a JSON object";
        return std::nullopt;
    }
    LinkServerSettings settings;
    const Json empty = Json::object();
    const Json& web = root.contains("webServer") && root["webServer"].is_object() ? root["webServer"] : empty;
    std::string chains;
    if (!ReadText(web, "webServer", "gameServerAddress", settings.m_GameServerAddress, problem) ||
        !ReadPort(web, "gameServerPort", settings.m_GameServerPort, problem) ||
        !ReadPort(web, "chainServerPort", settings.m_ChainServerPort, problem)) {
        return std::nullopt;
    }
    if (web.contains("chainServerAddresses")) {
        if (!ReadText(web, "webServer", "chainServerAddresses", chains, problem)) {
            return std::nullopt;
        }
        settings.m_ChainServerAddresses.clear();
        for (const std::string_view address : TextSplit::Split(chains, ':')) {
            if (!address.empty()) {
                settings.m_ChainServerAddresses.emplace_back(address);
            }
        }
    }
    const Json& link =
        root.contains("linkServer") && root["linkServer"].is_object() ? root["linkServer"] : empty;
    if (!ReadNumber(link, "unauthenticatedTimeoutSeconds", 0.01, 86400.0,
                    settings.m_UnauthenticatedTimeoutSeconds, problem) ||
        !ReadNumber(link, "maxMessageBytes", 64.0, 1024.0 * 1024.0, settings.m_MaxMessageBytes, problem) ||
        !ReadNumber(link, "maxRelayBytes", 64.0, 1024.0 * 1024.0, settings.m_MaxRelayBytes, problem) ||
        !ReadNumber(link, "maxConnections", 1.0, 4095.0, settings.m_MaxConnections, problem)) {
        return std::nullopt;
    }
    return settings;
}

}  // namespace zp
