/*
 * Runs one GET from Start to a final state. Start configures a libcurl easy handle and gives it to
 * the shared client; IsDone polls that client, which feeds WriteBody and finally calls Finish.
 * Finish and Abort both free the handle and set m_Done, while the body, status and error text stay
 * readable.
 */
#include "platform/http/HttpRequest.h"

#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <utility>

namespace zp {

HttpRequest::HttpRequest(std::string url, std::size_t maxBodyBytes)
    : m_Url(std::move(url)), m_MaxBodyBytes(maxBodyBytes) {}

HttpRequest::~HttpRequest() {
    Release();
}

std::size_t HttpRequest::WriteBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    const std::size_t bytes = size * count;
    // A chunk is stored whole or not at all. With a cap of 100 and 90 bytes held, a chunk of 20
    // would make 110, so it is refused and the 90 stay.
    if (request->m_Body.size() + bytes > request->m_MaxBodyBytes) {
        request->m_BodyTooLarge = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    request->m_Body.insert(request->m_Body.end(), data, data + bytes);
    return bytes;
}

bool HttpRequest::Start() {
    // A second call starts nothing and only repeats the outcome: true while running or after
    // success, false once an error is recorded.
    if (m_Started) {
        return !m_Done || m_Error.empty();
    }
    m_Started = true;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        m_Done = true;
        m_Error = "HTTP client unavailable";
        return false;
    }
    m_Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, m_Url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Plain web pages only: no other scheme, no redirect to an address nobody configured.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Loopback servers are reached directly, whatever proxy the environment names.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Signals would interrupt the game's own threads; the owner handles time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::WriteBody);
    // libcurl keeps this pointer, and the one to the error buffer, until the handle is freed, so
    // the object must stay at one address meanwhile.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_CurlErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
    if (!HttpClient::Get().Add(*this)) {
        curl_easy_cleanup(easy);
        m_Easy = nullptr;
        m_Done = true;
        m_Error = "HTTP client could not start the request";
        return false;
    }
    return true;
}

bool HttpRequest::IsDone() {
    if (!m_Started) {
        return false;
    }
    if (!m_Done) {
        // This advances the other running requests too, and may call Finish on this one, which
        // sets m_Done before the return below.
        HttpClient::Get().Poll();
    }
    return m_Done;
}

void HttpRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    // Has to be asked before Release frees the handle. The status stays 0 if no response arrived.
    curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_RESPONSE_CODE, &m_StatusCode);
    // Tested first, because the refused write also ends the transfer with a libcurl error that
    // would hide the real reason.
    if (m_BodyTooLarge) {
        m_Error = "Response body too large";
    } else if (code != CURLE_OK) {
        m_Error = m_CurlErrorBuffer[0] != '\0' ? std::string(m_CurlErrorBuffer) : curl_easy_strerror(code);
    } else if (m_StatusCode < 200 || m_StatusCode > 299) {
        m_Error = "HTTP/1.1 " + std::to_string(m_StatusCode);
    }
    Release();
    m_Done = true;
}

void HttpRequest::Abort() {
    if (m_Started && !m_Done) {
        Release();
        m_Done = true;
        m_Error = "Request aborted";
    }
}

// The handle leaves the multi handle before it is freed, the order libcurl requires. Clearing
// m_Easy makes a repeated call do nothing, so the destructor may follow Finish or Abort.
void HttpRequest::Release() {
    if (m_Easy != nullptr) {
        HttpClient::Get().Remove(*this);
        curl_easy_cleanup(static_cast<CURL*>(m_Easy));
        m_Easy = nullptr;
    }
}

}  // namespace zp
