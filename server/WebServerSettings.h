// What the local web server answers with: the keys it shares with the game, the server-information
// content and its switches, the fixed test date and the size limits. Read from the game's settings
// file (the "keys" group, "AesDefaultIV" and the "webServer" group) by the zanthpool-server command,
// or filled in directly by tests. A plain value owned by the server that uses it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zp {

class WebServerSettings {
public:
    // Keys: the server-information half key is 8 characters, the others 16.
    std::string m_AesDefaultIv;
    std::string m_ServerInfoKey;
    std::string m_GetDateKey;
    std::string m_StatsKey;
    std::string m_CrashLogKey;
    std::string m_AssetEncryptionKey;
    std::string m_AssetHashKey;

    // The server-information page.
    int m_ProtocolVersion = 18;
    bool m_Online = true;
    std::string m_MaintenanceAdmins;  // unique ids joined by ":", let in while offline
    bool m_StatisticsEnabled = true;
    bool m_VirtualCpuOpponents = false;
    std::string m_GameServerAddress = "127.0.0.1";
    int m_GameServerPort = 14242;
    std::string m_ChainServerAddresses = "127.0.0.2:127.0.0.3";
    int m_ChainServerPort = 14243;

    // "yyyy-M-d" answered by the date page instead of today (UTC); empty for today.
    std::string m_FixedDate;

    // Limits on what a request may carry and what a record may hold.
    std::size_t m_MaxQueryBytes = 8 * 1024;
    std::size_t m_MaxAssetBytes = 16 * 1024 * 1024;

    // Reads a settings file; nothing (and the reason in problem) when it cannot be read or a key is
    // missing or has the wrong length.
    static std::optional<WebServerSettings> LoadFile(const std::filesystem::path& path, std::string& problem);
    static std::optional<WebServerSettings> Parse(const std::string& jsonText, std::string& problem);
    // Empty when every key has its length; else the name of the first bad one.
    std::string CheckKeys() const;
};

}  // namespace zp
