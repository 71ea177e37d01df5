#include "WebServer.h"

#include "platform/crypto/Aes.h"
#include "platform/crypto/SecureRandom.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

namespace zp {
namespace {

constexpr std::string_view d_Alphanumerics = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t d_ServerInfoRandomLength = 8;
constexpr std::size_t d_UploadRandomLength = 16;
// Requests carry no bodies; anything larger is refused before it is read.
constexpr std::size_t d_MaxBodyBytes = 1024;

bool IsAlphanumeric(std::string_view text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return d_Alphanumerics.find(c) != std::string_view::npos;
           });
}

std::optional<std::string> RandomAlphanumerics(std::size_t length) {
    std::optional<std::vector<uint8_t>> bytes = SecureRandom::Bytes(length);
    if (!bytes) {
        return std::nullopt;
    }
    std::string text;
    for (const uint8_t byte : *bytes) {
        text += d_Alphanumerics[byte % d_Alphanumerics.size()];
    }
    return text;
}

// The AES text of plain under key, with a fresh vector carried after "::".
std::optional<std::string> Encipher(std::string_view plain, std::string_view key) {
    const std::optional<std::string> iv = RandomAlphanumerics(Aes::d_IvSize);
    if (!iv) {
        return std::nullopt;
    }
    return Aes::EncryptToText(Aes::BytesOf(key), Aes::BytesOf(*iv), Aes::BytesOf(plain), true);
}

void Refuse(httplib::Response& response, int status, const char* text) {
    response.status = status;
    response.set_content(text, "text/plain");
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    const std::filesystem::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}

}  // namespace

std::optional<std::string> WebServer::Decipher(std::string_view text, std::string_view key,
                                               std::string_view defaultIv) {
    std::optional<Aes::Bytes> plain = Aes::DecryptFromText(Aes::BytesOf(key), Aes::BytesOf(defaultIv), text);
    if (!plain) {
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

bool WebServer::IsAssetName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return d_Alphanumerics.find(c) != std::string_view::npos || c == '_' || c == '-';
    });
}

std::string WebServer::LockedFetchName(std::string_view filename) {
    constexpr std::string_view d_Extension = ".bytes";
    return filename.size() > d_Extension.size() && filename.ends_with(d_Extension)
               ? std::string(filename.substr(0, filename.size() - d_Extension.size()))
               : std::string();
}

WebServer::WebServer(std::filesystem::path root, WebServerSettings settings)
    : m_Root(std::move(root)),
      m_Settings(std::move(settings)),
      m_Server(std::make_unique<httplib::Server>()) {
    m_Server->set_payload_max_length(d_MaxBodyBytes);
    // One request per connection: the game makes few requests, and Stop need not wait for idle ones.
    m_Server->set_keep_alive_max_count(1);
    Routes();
}

WebServer::~WebServer() {
    Stop();
}

bool WebServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        m_Port = m_Server->bind_to_any_port(host);
        return m_Port > 0;
    }
    if (!m_Server->bind_to_port(host, port)) {
        return false;
    }
    m_Port = port;
    return true;
}

bool WebServer::Start(const std::string& host, int port) {
    if (!Bind(host, port)) {
        return false;
    }
    m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
    // Stop does nothing to a server that has not begun listening, so return only once it has.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_Server->is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return m_Server->is_running();
}

bool WebServer::Run(const std::string& host, int port) {
    return Bind(host, port) && m_Server->listen_after_bind();
}

void WebServer::Stop() {
    m_Server->stop();
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
}

void WebServer::Routes() {
    m_Server->Get("/ZanthLobbyPool/lobbyserver_info.php",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      ServerInfo(request, response);
                  });
    m_Server->Get(
        "/ZanthLobby/getdate.php",
        [this](const httplib::Request& request, httplib::Response& response) { GetDate(request, response); });
    m_Server->Get("/ZanthLobbyPool/addstat.php",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      Upload(request, response, m_Settings.m_StatsKey, d_StatsRecordFile);
                  });
    m_Server->Get("/ZanthLobbyPool/crashlog.php",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      Upload(request, response, m_Settings.m_CrashLogKey, d_CrashLogRecordFile);
                  });
    m_Server->Get(R"(/ZanthLobbyPool/(Data|Images)/lockedfetch\.php)",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      Asset(request, response, true);
                  });
    m_Server->Get(R"(/ZanthLobbyPool/(Data|Images)/([A-Za-z0-9_-]{1,128})\.bytes)",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      Asset(request, response, false);
                  });
}

void WebServer::ServerInfo(const httplib::Request& request, httplib::Response& response) const {
    const std::string rstr = request.get_param_value("rstr");
    if (request.target.size() > m_Settings.m_MaxQueryBytes ||
        !IsAlphanumeric(rstr, d_ServerInfoRandomLength)) {
        Refuse(response, 400, "bad request");
        return;
    }
    std::string status = m_Settings.m_Online ? "online" : "offline";
    if (!m_Settings.m_Online && !m_Settings.m_MaintenanceAdmins.empty()) {
        status += ":" + m_Settings.m_MaintenanceAdmins;
    }
    const std::string text =
        std::string("poolinfo") + (m_Settings.m_VirtualCpuOpponents ? ":1" : "") + "," + status + "," +
        std::to_string(m_Settings.m_ProtocolVersion) + "," + (m_Settings.m_StatisticsEnabled ? "1" : "0") +
        "," + m_Settings.m_GameServerAddress + "," + std::to_string(m_Settings.m_GameServerPort) + "," +
        m_Settings.m_ChainServerAddresses + "," + std::to_string(m_Settings.m_ChainServerPort);
    const std::optional<std::string> reply = Encipher(text, rstr + m_Settings.m_ServerInfoKey);
    if (!reply) {
        Refuse(response, 500, "server error");
        return;
    }
    response.set_content(*reply, "text/plain");
}

void WebServer::GetDate(const httplib::Request& request, httplib::Response& response) const {
    (void)request;
    std::string date = m_Settings.m_FixedDate;
    if (date.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        date = std::to_string(utc.tm_year + 1900) + "-" + std::to_string(utc.tm_mon + 1) + "-" +
               std::to_string(utc.tm_mday);
    }
    const std::optional<std::string> reply = Encipher(date, m_Settings.m_GetDateKey);
    if (!reply) {
        Refuse(response, 500, "server error");
        return;
    }
    response.set_content(*reply, "text/plain");
}

void WebServer::Upload(const httplib::Request& request, httplib::Response& response, const std::string& key,
                       const char* recordFile) {
    if (request.target.size() > m_Settings.m_MaxQueryBytes) {
        Refuse(response, 414, "too long");
        return;
    }
    const std::string rstr = request.get_param_value("rstr");
    if (!IsAlphanumeric(rstr, d_UploadRandomLength) || request.get_param_value_count("data") != 1 ||
        request.get_param_value_count("data1") != 1) {
        Refuse(response, 400, "bad request");
        return;
    }
    // The enciphered copy of rstr shows the sender holds the page key.
    const std::optional<std::string> proof =
        Decipher(request.get_param_value("data"), key, m_Settings.m_AesDefaultIv);
    const std::optional<std::string> payload =
        Decipher(request.get_param_value("data1"), key, m_Settings.m_AesDefaultIv);
    if (!proof || *proof != rstr || !payload) {
        Refuse(response, 400, "bad request");
        return;
    }
    AppendRecord(recordFile, request.remote_addr, *payload);
    response.set_content("OK", "text/plain");
}

std::optional<std::filesystem::path> WebServer::AssetPath(const std::string& folder,
                                                          const std::string& name) const {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::canonical(m_Root, error);
    if (error) {
        return std::nullopt;
    }
    const std::filesystem::path resolved =
        std::filesystem::canonical(root / folder / (name + ".bytes"), error);
    // A symbolic link that leads out of the root is as good as missing.
    if (error || !IsInside(root, resolved) || !std::filesystem::is_regular_file(resolved, error)) {
        return std::nullopt;
    }
    return resolved;
}

void WebServer::Asset(const httplib::Request& request, httplib::Response& response, bool lockedFetch) const {
    if (request.target.size() > m_Settings.m_MaxQueryBytes) {
        Refuse(response, 414, "too long");
        return;
    }
    const std::string folder = request.matches[1];
    std::string name;
    if (lockedFetch) {
        name = LockedFetchName(request.get_param_value("filename"));
        if (!IsAssetName(name)) {
            Refuse(response, 400, "bad request");
            return;
        }
    } else {
        name = request.matches[2];
    }
    const std::optional<std::filesystem::path> path = AssetPath(folder, name);
    if (!path) {
        Refuse(response, 404, "not found");
        return;
    }
    std::error_code error;
    if (lockedFetch && std::filesystem::exists(path->string() + d_LockedMarkerSuffix, error)) {
        response.set_content("LOCKED", "text/plain");
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error || size > m_Settings.m_MaxAssetBytes) {
        Refuse(response, 404, "not found");
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        Refuse(response, 500, "server error");
        return;
    }
    response.set_content(std::move(bytes), "application/octet-stream");
}

void WebServer::AppendRecord(const char* recordFile, const std::string& source, const std::string& text) {
    const std::lock_guard<std::mutex> lock(m_RecordMutex);
    std::ofstream out(m_Root / recordFile, std::ios::app | std::ios::binary);
    out << UtcTimestamp() << '\t' << EscapeRecord(source) << '\t' << EscapeRecord(text) << '\n';
}

std::string WebServer::EscapeRecord(std::string_view text) {
    static constexpr char d_Hex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\t':
                line += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    line += "\\x";
                    line += d_Hex[byte >> 4];
                    line += d_Hex[byte & 0x0F];
                } else {
                    line += c;
                }
        }
    }
    return line;
}

std::string WebServer::UnescapeRecord(std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            text += line[i];
            continue;
        }
        const char next = line[++i];
        if (next == 'n') {
            text += '\n';
        } else if (next == 'r') {
            text += '\r';
        } else if (next == 't') {
            text += '\t';
        } else if (next == 'x' && i + 2 < line.size()) {
            unsigned value = 0;
            const char* first = line.data() + i + 1;
            if (std::from_chars(first, first + 2, value, 16).ptr == first + 2) {
                text += static_cast<char>(value);
                i += 2;
            } else {
                text += next;
            }
        } else {
            text += next;
        }
    }
    return text;
}

std::vector<std::string> WebServer::ReadRecords(const std::filesystem::path& file) {
    std::vector<std::string> records;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.rfind('\t');
        records.push_back(UnescapeRecord(tab == std::string::npos ? line : line.substr(tab + 1)));
    }
    return records;
}

}  // namespace zp
