/*
 * Answers the game's lobby pages and serves its asset files, through handlers that the constructor
 * registers on the transport. The information and date pages encipher a short text built from the
 * settings; the upload pages decipher what they receive and append it as an escaped line; the
 * asset pages open a file beneath the root and pass its descriptor to the response. Handlers run
 * on several threads at once: they only read the settings and the root path, while writes to the
 * record files take turns under m_RecordMutex.
 */
#include "WebServer.h"

#include "WebRequest.h"
#include "WebResponse.h"
#include "WebTransport.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/files/FileDescriptor.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>

namespace zp {
namespace {

constexpr std::string_view d_Alphanumerics = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t d_ServerInfoRandomLength = 8;
constexpr std::size_t d_UploadRandomLength = 16;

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
    // The vector is made of printable characters. Without random bytes there is no text at all,
    // which the pages turn into a 500, rather than one under a predictable vector.
    const std::optional<std::string> iv = RandomAlphanumerics(Aes::d_IvSize);
    if (!iv) {
        return std::nullopt;
    }
    return Aes::EncryptToText(Aes::BytesOf(key), Aes::BytesOf(*iv), Aes::BytesOf(plain), true);
}

void Refuse(WebResponse& response, int status, const char* text) {
    response.m_Status = status;
    response.SetContent(text, "text/plain");
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Opens one path component in the folder without following a symbolic link anywhere, so that what is
// opened is what lies beneath the folder at the moment of opening; -1 when it is missing or a link.
int OpenBeneath(int folder, const std::string& name, int flags) {
    // A failed open of the parent arrives here as -1 and is passed on, so callers can chain opens
    // and test only the last descriptor.
    if (folder < 0) {
        return -1;
    }
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC | O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long opened = ::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof(how));
    // These three errors may mean that the call itself is unavailable: an old kernel, a sandbox
    // filter that answers EPERM, or a struct size the kernel does not know. Others, such as ENOENT
    // or ELOOP, are the real answer and are not retried below.
    if (opened >= 0 || (errno != ENOSYS && errno != EPERM && errno != E2BIG)) {
        return static_cast<int>(opened);
    }
    // Kernels before 5.6: the name is a single component, so refusing a final link is enough.
    return ::openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
}

// The length of the valid UTF-8 sequence at text[at] (no overlong forms, no surrogates), 0 if none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    // Past the end this reads as 0, which is neither a continuation byte nor an allowed second
    // byte, so a sequence cut short by the end of the text yields 0.
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0U;
    };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0U) == 0x80U; };
    const unsigned lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would be an overlong form of a character under
        // U+0800; after 0xED one above 0x9F would be a surrogate (ED A0 80 is U+D800).
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return byte(1) >= low && byte(1) <= high && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // F0 90 80 80 is U+10000, the first character that needs four bytes, and F4 8F BF BF is
        // U+10FFFF, the last one.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return byte(1) >= low && byte(1) <= high && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// Characters that line readers may take for a line end or a control: C1 controls (U+0085 among them)
// and the line and paragraph separators.
bool IsLineBreakingCharacter(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    // Expects one whole sequence that Utf8Length accepted, so the second byte is at least 0x80: C2
    // 85 counts, while C2 A0, the no-break space, does not.
    const bool c1Control = sequence.size() == 2 && byte(0) == 0xC2 && byte(1) <= 0x9F;
    const bool separator =
        sequence.size() == 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9);
    return c1Control || separator;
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

// Neither a dot nor a slash passes, so a name cannot be ".." or span folders, and with ".bytes"
// added it stays the single component that OpenBeneath expects.
bool WebServer::IsAssetName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return d_Alphanumerics.find(c) != std::string_view::npos || c == '_' || c == '-';
    });
}

// "map.bytes" gives "map". Only one extension is taken off, so "a.bytes.bytes" gives "a.bytes",
// which IsAssetName then rejects for its dot.
std::string WebServer::LockedFetchName(std::string_view filename) {
    constexpr std::string_view d_Extension = ".bytes";
    return filename.size() > d_Extension.size() && filename.ends_with(d_Extension)
               ? std::string(filename.substr(0, filename.size() - d_Extension.size()))
               : std::string();
}

int WebServer::OpenAsset(const std::string& folder, const std::string& name) const {
    const FileDescriptor root(::open(m_Root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // O_DIRECTORY is needed here: O_PATH with O_NOFOLLOW alone can open a symbolic link itself
    // instead of failing.
    const FileDescriptor folderDescriptor(OpenBeneath(root.Get(), folder, O_PATH | O_DIRECTORY));
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one; the fstat below then refuses both.
    FileDescriptor file(
        OpenBeneath(folderDescriptor.Get(), name + ".bytes", O_RDONLY | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return file.Release();
}

WebServer::WebServer(std::filesystem::path root, WebServerSettings settings, WebLimits limits)
    : m_Root(std::move(root)),
      m_Settings(std::move(settings)),
      m_Server(std::make_unique<WebTransport>(limits)) {
    Routes();
}

// The serving threads must end before the members go: m_RecordMutex is declared after m_Server, so
// it is destroyed first, and an upload could still want it.
WebServer::~WebServer() {
    Stop();
}

// With port 0 the system picks the port, so GetPort is right only after this succeeds. Once bound,
// a second call fails.
bool WebServer::Bind(const std::string& host, int port) {
    if (!m_Server->Bind(host, port)) {
        return false;
    }
    m_Port = m_Server->GetPort();
    return true;
}

bool WebServer::Start(const std::string& host, int port) {
    return Bind(host, port) && m_Server->Start();
}

bool WebServer::Run(const std::string& host, int port) {
    return Bind(host, port) && m_Server->Run();
}

void WebServer::Stop() {
    m_Server->Stop();
}

// Asset reads the stars as matches 1 and 2: "/ZanthLobbyPool/Data/map.bytes" gives "Data" and
// "map". The patterns end differently, so no path fits two of them and their order does not
// matter.
void WebServer::Routes() {
    m_Server->Get(
        "/ZanthLobbyPool/lobbyserver_info.php",
        [this](const WebRequest& request, WebResponse& response) { ServerInfo(request, response); });
    m_Server->Get("/ZanthLobby/getdate.php",
                  [this](const WebRequest& request, WebResponse& response) { GetDate(request, response); });
    m_Server->Get("/ZanthLobbyPool/addstat.php", [this](const WebRequest& request, WebResponse& response) {
        Upload(request, response, m_Settings.m_StatsKey, d_StatsRecordFile);
    });
    m_Server->Get("/ZanthLobbyPool/crashlog.php", [this](const WebRequest& request, WebResponse& response) {
        Upload(request, response, m_Settings.m_CrashLogKey, d_CrashLogRecordFile);
    });
    m_Server->Get(
        "/ZanthLobbyPool/*/lockedfetch.php",
        [this](const WebRequest& request, WebResponse& response) { Asset(request, response, true); });
    m_Server->Get("/ZanthLobbyPool/*/*.bytes", [this](const WebRequest& request, WebResponse& response) {
        Asset(request, response, false);
    });
}

void WebServer::ServerInfo(const WebRequest& request, WebResponse& response) const {
    const std::string rstr = request.GetParam("rstr");
    if (request.GetTarget().size() > m_Settings.m_MaxQueryBytes ||
        !IsAlphanumeric(rstr, d_ServerInfoRandomLength)) {
        Refuse(response, 400, "bad request");
        return;
    }
    std::string status = m_Settings.m_Online ? "online" : "offline";
    if (!m_Settings.m_Online && !m_Settings.m_MaintenanceAdmins.empty()) {
        status += ":" + m_Settings.m_MaintenanceAdmins;
    }
    // The defaults begin "poolinfo,online,18,1,"; with virtual opponents on, the first field is
    // "poolinfo:1". The settings texts go in unescaped, so they must hold no comma.
    const std::string text =
        std::string("poolinfo") + (m_Settings.m_VirtualCpuOpponents ? ":1" : "") + "," + status + "," +
        std::to_string(m_Settings.m_ProtocolVersion) + "," + (m_Settings.m_StatisticsEnabled ? "1" : "0") +
        "," + m_Settings.m_GameServerAddress + "," + std::to_string(m_Settings.m_GameServerPort) + "," +
        m_Settings.m_ChainServerAddresses + "," + std::to_string(m_Settings.m_ChainServerPort);
    // The request supplies half the key: the 8 characters of rstr and the 8 of m_ServerInfoKey
    // make 16, the length of the other page keys. Hence the exact length check above.
    const std::optional<std::string> reply = Encipher(text, rstr + m_Settings.m_ServerInfoKey);
    if (!reply) {
        Refuse(response, 500, "server error");
        return;
    }
    response.SetContent(*reply, "text/plain");
}

void WebServer::GetDate(const WebRequest& request, WebResponse& response) const {
    (void)request;
    std::string date = m_Settings.m_FixedDate;
    if (date.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        // tm_year counts from 1900 and tm_mon from 0. Nothing is padded, so the fifth of March
        // ends in "-3-5", as the form of m_FixedDate asks.
        date = std::to_string(utc.tm_year + 1900) + "-" + std::to_string(utc.tm_mon + 1) + "-" +
               std::to_string(utc.tm_mday);
    }
    const std::optional<std::string> reply = Encipher(date, m_Settings.m_GetDateKey);
    if (!reply) {
        Refuse(response, 500, "server error");
        return;
    }
    response.SetContent(*reply, "text/plain");
}

void WebServer::Upload(const WebRequest& request, WebResponse& response, const std::string& key,
                       const char* recordFile) {
    if (request.GetTarget().size() > m_Settings.m_MaxQueryBytes) {
        Refuse(response, 414, "too long");
        return;
    }
    const std::string rstr = request.GetParam("rstr");
    if (!IsAlphanumeric(rstr, d_UploadRandomLength) || request.GetParamCount("data") != 1 ||
        request.GetParamCount("data1") != 1) {
        Refuse(response, 400, "bad request");
        return;
    }
    // The enciphered copy of rstr shows the sender holds the page key.
    const std::optional<std::string> proof =
        Decipher(request.GetParam("data"), key, m_Settings.m_AesDefaultIv);
    const std::optional<std::string> payload =
        Decipher(request.GetParam("data1"), key, m_Settings.m_AesDefaultIv);
    // The proof is tested for presence before it is dereferenced. All three failures get one
    // answer, which does not tell them apart.
    if (!proof || *proof != rstr || !payload) {
        Refuse(response, 400, "bad request");
        return;
    }
    AppendRecord(recordFile, request.GetRemoteAddress(), *payload);
    response.SetContent("OK", "text/plain");
}

void WebServer::Asset(const WebRequest& request, WebResponse& response, bool lockedFetch) const {
    if (request.GetTarget().size() > m_Settings.m_MaxQueryBytes) {
        Refuse(response, 414, "too long");
        return;
    }
    const std::string folder = request.GetMatch(1);
    if (folder != "Data" && folder != "Images") {
        Refuse(response, 404, "not found");
        return;
    }
    std::string name;
    if (lockedFetch) {
        name = LockedFetchName(request.GetParam("filename"));
        if (!IsAssetName(name)) {
            Refuse(response, 400, "bad request");
            return;
        }
    } else {
        name = request.GetMatch(2);
        if (!IsAssetName(name)) {
            Refuse(response, 404, "not found");
            return;
        }
    }
    // Open first, then look at what was opened: a folder or file swapped for a link after a check
    // cannot lead out of the root, and the size and bytes come from the one file that was opened.
    FileDescriptor file(OpenAsset(folder, name));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        Refuse(response, 404, "not found");
        return;
    }
    // The marker is looked up beside the file, in the folder as opened beneath the root.
    const FileDescriptor root(::open(m_Root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const FileDescriptor folderDescriptor(OpenBeneath(root.Get(), folder, O_PATH | O_DIRECTORY));
    struct stat marker {};
    // For "map" the marker is "map.bytes.locked". Its presence alone counts, even as a dangling
    // link, since the link itself is looked at. An asset that does not exist has already had its
    // 404.
    if (lockedFetch && ::fstatat(folderDescriptor.Get(), (name + ".bytes" + d_LockedMarkerSuffix).c_str(),
                                 &marker, AT_SYMLINK_NOFOLLOW) == 0) {
        response.SetContent("LOCKED", "text/plain");
        return;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > m_Settings.m_MaxAssetBytes) {
        Refuse(response, 404, "not found");
        return;
    }
    // From here the response owns the descriptor and closes it; without Release it would have two
    // owners.
    response.SetFile(file.Release(), size, "application/octet-stream");
}

void WebServer::AppendRecord(const char* recordFile, const std::string& source, const std::string& text) {
    // Uploads run on several threads, so the lock keeps their lines from mixing and in the order
    // their times were taken. The stream is declared after the lock, so it is flushed and closed
    // before the lock is released.
    const std::lock_guard<std::mutex> lock(m_RecordMutex);
    std::ofstream out(m_Root / recordFile, std::ios::app | std::ios::binary);
    // Escaping leaves no raw tab or line end in either text, so a line has exactly two tabs;
    // ReadRecords relies on this.
    out << UtcTimestamp() << '\t' << EscapeRecord(source) << '\t' << EscapeRecord(text) << '\n';
}

std::string WebServer::EscapeRecord(std::string_view text) {
    static constexpr char d_Hex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    const auto escapeByte = [&line](unsigned char byte) {
        line += "\\x";
        line += d_Hex[byte >> 4];
        line += d_Hex[byte & 0x0F];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            const std::string_view sequence = text.substr(i, length);
            if (length == 0) {
                // Only this byte is escaped and the next is looked at afresh: E2 followed by "A"
                // becomes "\xE2A", which reads back correctly because UnescapeRecord takes exactly
                // two digits.
                escapeByte(byte);
                continue;
            }
            if (IsLineBreakingCharacter(sequence)) {
                for (const char part : sequence) {
                    escapeByte(static_cast<unsigned char>(part));
                }
            } else {
                line += sequence;
            }
            // The loop's own step adds the last one: a three-byte sequence moves i by 2 here and
            // by 1 there.
            i += length - 1;
            continue;
        }
        switch (c) {
            // The backslash must be doubled, or a received backslash followed by "n" would read
            // back as a line end.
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
                    escapeByte(byte);
                } else {
                    line += c;
                }
        }
    }
    return line;
}

// Turns a line from EscapeRecord back into the same bytes. Other input is read leniently: a lone
// backslash at the end is kept, and one before an unknown letter is dropped.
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
            // Both characters must be hex digits: in "\x4G" the parse stops after one, so "x" is
            // kept as text and "4G" follows as ordinary characters.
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
        // The last raw tab is the one before the text, whose own tabs are written as escapes. A
        // line without a tab is taken whole.
        const std::size_t tab = line.rfind('\t');
        records.push_back(UnescapeRecord(tab == std::string::npos ? line : line.substr(tab + 1)));
    }
    return records;
}

}  // namespace zp
