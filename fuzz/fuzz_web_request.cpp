// The web server's readers of request text on arbitrary input: a record line is one line of printable
// bytes that reads back as the text it holds, an upload field deciphers or is refused without a throw,
// and no asset name, from either asset route or made up, resolves to anything but a regular file
// inside the root (a link out of the root is as good as missing).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "WebServer.h"
#include "WebServerSettings.h"

namespace {

namespace fs = std::filesystem;

// A root with an asset in each folder, a locked one, and links that lead out of it; made once a run.
class AssetRoot {
public:
    AssetRoot() : m_Base(fs::temp_directory_path() / ("zp_fuzz_web_" + std::to_string(::getpid()))) {
        fs::remove_all(m_Base);
        fs::create_directories(m_Base / "root" / "Data");
        fs::create_directories(m_Base / "root" / "Images");
        fs::create_directories(m_Base / "outside");
        for (const char* file :
             {"root/Data/Pack_1.bytes", "root/Data/Locked.bytes", "root/Data/Locked.bytes.locked",
              "root/Images/Pic-2.bytes", "outside/Secret.bytes"}) {
            std::ofstream(m_Base / file) << "asset";
        }
        fs::create_symlink(m_Base / "outside" / "Secret.bytes", m_Base / "root" / "Data" / "Escape.bytes");
        fs::create_directory_symlink(m_Base / "outside", m_Base / "root" / "Images" / "Up");
        std::string problem;
        const auto settings = zp::WebServerSettings::LoadFile(ZP_DATA_DIR "/settings.json", problem);
        if (!settings) {
            std::abort();
        }
        m_Settings = *settings;
        m_Server = std::make_unique<zp::WebServer>(m_Base / "root", m_Settings);
        m_Root = fs::canonical(m_Base / "root");
    }
    ~AssetRoot() {
        m_Server.reset();
        std::error_code error;
        fs::remove_all(m_Base, error);
    }

    // Whatever a name opens is a regular file inside the root.
    void Check(const std::string& folder, const std::string& name) const {
        const int descriptor = m_Server->OpenAsset(folder, name);
        if (descriptor < 0) {
            return;
        }
        struct stat info {};
        std::error_code error;
        const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
        const bool regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
        ::close(descriptor);
        const fs::path relative = opened.lexically_relative(m_Root);
        if (error || !regular || relative.empty() || *relative.begin() == "..") {
            std::abort();
        }
    }

    const zp::WebServerSettings& Settings() const { return m_Settings; }

private:
    fs::path m_Base;
    fs::path m_Root;
    zp::WebServerSettings m_Settings;
    std::unique_ptr<zp::WebServer> m_Server;
};

void CheckRecordLine(std::string_view text) {
    const std::string line = zp::WebServer::EscapeRecord(text);
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            std::abort();  // a record must stay on its line and its tab-separated field
        }
    }
    if (zp::WebServer::UnescapeRecord(line) != text) {
        std::abort();
    }
    (void)zp::WebServer::UnescapeRecord(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const AssetRoot root;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRecordLine(text);

    const zp::WebServerSettings& settings = root.Settings();
    for (const std::string* key : {&settings.m_StatsKey, &settings.m_CrashLogKey}) {
        (void)zp::WebServer::Decipher(text, *key, settings.m_AesDefaultIv);
    }

    const std::string locked = zp::WebServer::LockedFetchName(text);
    if (!locked.empty() && text != locked + ".bytes") {
        std::abort();
    }
    for (const char* folder : {"Data", "Images"}) {
        if (zp::WebServer::IsAssetName(locked)) {
            root.Check(folder, locked);
        }
        root.Check(folder, text);
    }
    return 0;
}
