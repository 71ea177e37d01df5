// One GET request of the online side (server information, asset files, statistics, crash logs, the
// server date) over the platform HTTP client: made for an address, sent once, polled once per frame
// by its owner, read and released. It sets no time-out; the owner aborts it. Owned by the service that
// made it; main thread only.
#pragma once

#include "platform/http/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class NetworkWebRequest {
public:
    explicit NetworkWebRequest(std::string url) : m_Url(std::move(url)) {}
    static std::unique_ptr<NetworkWebRequest> CreateGetRequest(std::string url) {
        return std::make_unique<NetworkWebRequest>(std::move(url));
    }

    void SendWebRequest();
    // True once the request was sent and has ended, well or not.
    bool GetAsyncOperationCompleted();
    // The platform's error text; empty when there was none (or nothing was sent).
    std::string GetErrorStr() const;
    // The HTTP status of the answer; 0 when none came (or nothing was sent).
    long GetStatusCode() const;
    std::string GetDownloadedText() const;
    std::vector<uint8_t> GetDownloadedData() const;
    void Abort();
    // Releases the platform request; a disposed request reads as not sent.
    void Dispose();
    const std::string& GetUrl() const { return m_Url; }

    // Percent-encoding of a URI data string (RFC 3986): every byte of the UTF-8 text except the
    // unreserved characters A-Z a-z 0-9 - . _ ~ becomes "%" and two upper-case hex digits.
    static std::string EscapeURL(std::string_view url);

private:
    std::string m_Url;
    std::unique_ptr<HttpRequest> m_PlatformWebRequest;
};

}  // namespace zp
