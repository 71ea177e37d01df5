// The game's readers of the lobby server's replies on arbitrary bodies: the server-information page
// and the server date. The first byte picks the page and whether the rest is the body as downloaded
// or a plain text that is enciphered here under the page's key first, so the parsers behind the
// decipher are reached. A reply is applied whole or not at all, and what is applied is in range.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ShippedSettings.h"
#include "app/globals/GlobalsGame.h"
#include "online/lobby/NetworkLobby.h"
#include "online/http/NetworkServerInfo.h"
#include "online/http/ZanthServerLib.h"

namespace {

using EState = zp::NetworkServerInfo::EServerInfoRequestState;
using EResult = zp::NetworkServerInfo::EReadResult;

constexpr std::string_view d_RandomString = "Fz8RnD0m";
constexpr std::string_view d_Iv = "fuzzVector16Byte";

bool IsAddress(std::string_view text) {
    return text.size() <= 253 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '.' || c == '-';
           });
}

void ReadServerInfo(const std::string& body) {
    zp::NetworkServerInfo info;
    const EResult result = info.ReadReplyText(body, d_RandomString);
    switch (result) {
        case EResult::eAccepted: {
            const int version = info.GetVersion();
            if (info.GetRequestStatus() != EState::eSuccess ||
                version < zp::GlobalsGame::d_ServerVersionNumberMin ||
                version > zp::GlobalsGame::d_ServerVersionNumberMax || !IsAddress(info.GetGameServerIP()) ||
                info.GetGameServerPort() < 0 || info.GetGameServerPort() > 65535 ||
                info.GetChainServerPort() < 0 || info.GetChainServerPort() > 65535 ||
                info.GetAdminUniqueIDs().size() > zp::NetworkServerInfo::d_MaxListEntries) {
                std::abort();
            }
            if (const auto* chains = info.GetChainServerIPs()) {
                if (chains->size() > zp::NetworkServerInfo::d_MaxListEntries ||
                    !std::all_of(chains->begin(), chains->end(), [](const std::string& chain) {
                        return !chain.empty() && IsAddress(chain);
                    })) {
                    std::abort();
                }
            }
            break;
        }
        case EResult::eFailed:
            if (info.GetRequestStatus() != EState::eFailed ||
                info.GetError() == zp::NetworkServerInfo::EServerInfoErrorCodes::eNone) {
                std::abort();
            }
            [[fallthrough]];
        case EResult::eNotAccepted:
            // Nothing of a refused reply is applied.
            if (info.GetVersion() != 0 || !info.GetGameServerIP().empty() || info.GetGameServerPort() != 0 ||
                info.GetChainServerIPs() != nullptr || !info.GetAdminUniqueIDs().empty()) {
                std::abort();
            }
            break;
    }
}

void ReadServerDate(const std::string& body) {
    const auto date = zp::NetworkLobby::ParseServerDate(
        body, zp::GlobalsGame::GetServerKeys().d_GetDateOnServerDecryptionKey);
    if (date && (date->m_Year < 1 || date->m_Year > 9999 ||
                 !std::chrono::year_month_day(std::chrono::year(date->m_Year),
                                              std::chrono::month(static_cast<unsigned>(date->m_Month)),
                                              std::chrono::day(static_cast<unsigned>(date->m_Day)))
                      .ok())) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zp::fuzz::InstallShippedSettings();
    if (size == 0) {
        return 0;
    }
    const bool serverInfo = (data[0] & 1) == 0;
    const bool plain = (data[0] & 2) != 0;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (plain) {
        const std::string key = serverInfo ? std::string(d_RandomString) +
                                                 zp::GlobalsGame::GetServerKeys().d_ServerInfoDecryptionKey
                                           : zp::GlobalsGame::GetServerKeys().d_GetDateOnServerDecryptionKey;
        const auto cipher = zp::ZanthServerLib::EncryptDecrypt::EncryptBase64(body, key, d_Iv);
        if (!cipher) {
            std::abort();  // the shipped keys always encipher
        }
        body = *cipher;
    }
    if (serverInfo) {
        ReadServerInfo(body);
    } else {
        ReadServerDate(body);
    }
    return 0;
}
