/*
 * Wraps one platform HTTP request, which exists only between SendWebRequest and Dispose. Outside
 * that span the readers return empty values or 0 instead of failing, so an owner must take the
 * results before disposing.
 */
#include "online/http/NetworkWebRequest.h"

namespace zp {

void NetworkWebRequest::SendWebRequest() {
    // A second send does nothing while a request is held; after Dispose the same object can send
    // its address again.
    if (m_PlatformWebRequest) {
        return;
    }
    m_PlatformWebRequest = std::make_unique<HttpRequest>(m_Url);
    m_PlatformWebRequest->Start();
}

bool NetworkWebRequest::GetAsyncOperationCompleted() {
    return m_PlatformWebRequest && m_PlatformWebRequest->IsDone();
}

std::string NetworkWebRequest::GetErrorStr() const {
    return m_PlatformWebRequest ? m_PlatformWebRequest->GetError() : std::string();
}

long NetworkWebRequest::GetStatusCode() const {
    return m_PlatformWebRequest ? m_PlatformWebRequest->GetStatusCode() : 0;
}

std::string NetworkWebRequest::GetDownloadedText() const {
    if (!m_PlatformWebRequest) {
        return {};
    }
    // The bytes are copied unchanged, with no character set conversion.
    const std::vector<uint8_t>& body = m_PlatformWebRequest->GetBody();
    return {body.begin(), body.end()};
}

std::vector<uint8_t> NetworkWebRequest::GetDownloadedData() const {
    return m_PlatformWebRequest ? m_PlatformWebRequest->GetBody() : std::vector<uint8_t>();
}

// The request is kept, so the owner can go on polling until it reports done.
void NetworkWebRequest::Abort() {
    if (m_PlatformWebRequest) {
        m_PlatformWebRequest->Abort();
    }
}

void NetworkWebRequest::Dispose() {
    m_PlatformWebRequest.reset();
}

std::string NetworkWebRequest::EscapeURL(std::string_view url) {
    static constexpr char d_Hex[] = "0123456789ABCDEF";
    std::string escaped;
    // Three characters per byte is the worst case: a space becomes %20.
    escaped.reserve(url.size() * 3);
    for (const char c : url) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could give a negative
        // index into d_Hex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += d_Hex[byte >> 4];
            escaped += d_Hex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace zp
