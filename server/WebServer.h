// The project's own local web server: the server-information page, the server date, the statistics
// and crash-log pages and the asset files, answered as the game expects them. What the upload pages
// receive is appended under the root folder, one escaped line a record; no received text ever
// becomes a path or a command. Owned by the zanthpool-server command or a test; it serves on its
// transport's threads between Start and Stop.
#pragma once

#include "WebLimits.h"
#include "WebServerSettings.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class WebRequest;
class WebResponse;
class WebTransport;

class WebServer {
public:
    static constexpr const char* d_StatsRecordFile = "stats.log";
    static constexpr const char* d_CrashLogRecordFile = "crashlogs.log";
    static constexpr const char* d_LockedMarkerSuffix = ".locked";

    WebServer(std::filesystem::path root, WebServerSettings settings, WebLimits limits = {});
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;
    ~WebServer();

    // Binds the loopback address and port (0 picks a free one) and serves on a thread; false when the
    // port cannot be bound.
    bool Start(const std::string& host, int port);
    // Binds and serves on the calling thread until Stop (from another thread or a signal).
    bool Run(const std::string& host, int port);
    void Stop();
    int GetPort() const { return m_Port; }

    // One record line: backslash, line breaks, tabs, other control bytes (C1 controls included), the
    // Unicode line and paragraph separators and bytes that are not valid UTF-8 written as escapes;
    // other UTF-8 text is kept as it stands.
    static std::string EscapeRecord(std::string_view text);
    static std::string UnescapeRecord(std::string_view line);
    // The texts of a record file, oldest first (the last tab-separated field of each line, unescaped).
    static std::vector<std::string> ReadRecords(const std::filesystem::path& file);

    // The readers of request text, callable alone so they can be tried on any input.
    // The plain text of an upload field (AES text form under key, defaultIv unless it carries one).
    static std::optional<std::string> Decipher(std::string_view text, std::string_view key,
                                               std::string_view defaultIv);
    // The names an asset may have: letters, digits, "_" and "-", at most 128 of them.
    static bool IsAssetName(std::string_view name);
    // The asset name of a locked fetch's filename ("<name>.bytes"); empty when it names none.
    static std::string LockedFetchName(std::string_view filename);
    // The asset file of a folder and name, opened beneath the root without following a link and
    // checked to be a regular file: an open descriptor the caller closes, or -1.
    int OpenAsset(const std::string& folder, const std::string& name) const;

private:
    bool Bind(const std::string& host, int port);
    void Routes();
    void ServerInfo(const WebRequest& request, WebResponse& response) const;
    void GetDate(const WebRequest& request, WebResponse& response) const;
    void Upload(const WebRequest& request, WebResponse& response, const std::string& key,
                const char* recordFile);
    void Asset(const WebRequest& request, WebResponse& response, bool lockedFetch) const;
    void AppendRecord(const char* recordFile, const std::string& source, const std::string& text);

    std::filesystem::path m_Root;
    WebServerSettings m_Settings;
    std::unique_ptr<WebTransport> m_Server;
    std::mutex m_RecordMutex;
    int m_Port = 0;
};

}  // namespace zp
