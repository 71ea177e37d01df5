/*
 * Turns the JSON settings file into a WebServerSettings value. LoadFile reads the text and Parse
 * fills a value that starts with the header's defaults, so a missing entry or one of the wrong
 * type changes nothing. The keys are the exception: they start empty, and CheckKeys then refuses
 * the whole file unless each has its exact length.
 */
#include "WebServerSettings.h"

#include "platform/codec/PrintableText.h"
#include "platform/files/TextFile.h"

#include <nlohmann/json.hpp>

namespace zp {
namespace {

// The pointer leads into root, so it is good only while root lives. A null group means the top
// level; a missing group, or one that is not an object, counts as a missing value.
const nlohmann::json* Find(const nlohmann::json& root, const char* group, const char* name) {
    const nlohmann::json* node = &root;
    if (group != nullptr) {
        const auto found = root.find(group);
        if (found == root.end() || !found->is_object()) {
            return nullptr;
        }
        node = &*found;
    }
    const auto value = node->find(name);
    return value == node->end() ? nullptr : &*value;
}

void ReadText(const nlohmann::json& root, const char* group, const char* name, std::string& out) {
    if (const nlohmann::json* value = Find(root, group, name); value != nullptr && value->is_string()) {
        out = value->get<std::string>();
    }
}

// A port written as 14242.0 or as a string is not an integer here, so the default stays.
void ReadInt(const nlohmann::json& root, const char* group, const char* name, int& out) {
    if (const nlohmann::json* value = Find(root, group, name);
        value != nullptr && value->is_number_integer()) {
        out = value->get<int>();
    }
}

void ReadBool(const nlohmann::json& root, const char* group, const char* name, bool& out) {
    if (const nlohmann::json* value = Find(root, group, name); value != nullptr && value->is_boolean()) {
        out = value->get<bool>();
    }
}

}  // namespace

std::optional<WebServerSettings> WebServerSettings::LoadFile(const std::filesystem::path& path,
                                                             std::string& problem) {
    const TextFile::Result file = TextFile::ReadWhole(path);
    if (!file.m_Text) {
        problem = "the settings file " + PrintableText::Of(path.string(), 200) + " " + file.Describe();
        return std::nullopt;
    }
    return Parse(*file.m_Text, problem);
}

std::optional<WebServerSettings> WebServerSettings::Parse(const std::string& jsonText, std::string& problem) {
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // the one test below refuses both that and, say, an array.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (!root.is_object()) {
        problem = "the settings file is not one JSON object";
        return std::nullopt;
    }
    WebServerSettings settings;
    ReadText(root, nullptr, "AesDefaultIV", settings.m_AesDefaultIv);
    ReadText(root, "keys", "serverInfoDecryptionKey", settings.m_ServerInfoKey);
    ReadText(root, "keys", "getDateOnServerDecryptionKey", settings.m_GetDateKey);
    ReadText(root, "keys", "statsKey", settings.m_StatsKey);
    ReadText(root, "keys", "crashLogKey", settings.m_CrashLogKey);
    ReadText(root, "keys", "assetEncryptionKey", settings.m_AssetEncryptionKey);
    ReadText(root, "keys", "assetHashKey", settings.m_AssetHashKey);
    ReadInt(root, "webServer", "protocolVersion", settings.m_ProtocolVersion);
    ReadBool(root, "webServer", "online", settings.m_Online);
    ReadText(root, "webServer", "maintenanceAdmins", settings.m_MaintenanceAdmins);
    ReadBool(root, "webServer", "statistics", settings.m_StatisticsEnabled);
    ReadBool(root, "webServer", "virtualCpuOpponents", settings.m_VirtualCpuOpponents);
    ReadText(root, "webServer", "gameServerAddress", settings.m_GameServerAddress);
    ReadInt(root, "webServer", "gameServerPort", settings.m_GameServerPort);
    ReadText(root, "webServer", "chainServerAddresses", settings.m_ChainServerAddresses);
    ReadInt(root, "webServer", "chainServerPort", settings.m_ChainServerPort);
    ReadText(root, "webServer", "fixedDate", settings.m_FixedDate);
    // Empty on success, so this also clears a reason left from an earlier call.
    problem = settings.CheckKeys();
    if (!problem.empty()) {
        return std::nullopt;
    }
    return settings;
}

// Stops at the first bad key in table order. The message names the key and the length it needs,
// but not its value.
std::string WebServerSettings::CheckKeys() const {
    // The rows refer to the members without copying them, which holds because the table does not
    // outlive the call.
    const struct {
        const std::string& m_Value;
        std::size_t m_Length;
        const char* m_Name;
    } keys[] = {
        {m_AesDefaultIv, 16, "AesDefaultIV"},
        {m_ServerInfoKey, 8, "keys.serverInfoDecryptionKey"},
        {m_GetDateKey, 16, "keys.getDateOnServerDecryptionKey"},
        {m_StatsKey, 16, "keys.statsKey"},
        {m_CrashLogKey, 16, "keys.crashLogKey"},
        {m_AssetEncryptionKey, 16, "keys.assetEncryptionKey"},
        {m_AssetHashKey, 16, "keys.assetHashKey"},
    };
    for (const auto& key : keys) {
        // size counts bytes: a key of 16 letters, one of them a two-byte UTF-8 letter, has 17 and
        // is refused.
        if (key.m_Value.size() != key.m_Length) {
            return std::string(key.m_Name) + " must be " + std::to_string(key.m_Length) + " characters";
        }
    }
    return {};
}

}  // namespace zp
