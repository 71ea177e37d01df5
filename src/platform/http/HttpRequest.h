// One HTTP GET whose whole body is buffered: made for an address, started once, polled for completion,
// read, aborted or released. It sets no time-out; its owner counts frames or compares deadlines and
// aborts it. Owned by whoever made it; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zp {

class HttpRequest {
public:
    // Bodies above this are cut off and end the transfer with an error, so a server cannot fill memory.
    static constexpr std::size_t d_DefaultMaxBodyBytes = 16u * 1024u * 1024u;

    explicit HttpRequest(std::string url, std::size_t maxBodyBytes = d_DefaultMaxBodyBytes);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Starts the transfer; false (with an error text, and the request completed) when it cannot start.
    bool Start();
    // Polls the client and tells whether the transfer has ended (well or not). False before Start.
    bool IsDone();
    // Ends a running transfer at once with the error text "Request aborted".
    void Abort();

    // Empty when the transfer succeeded with a 2xx status.
    const std::string& GetError() const { return m_Error; }
    long GetStatusCode() const { return m_StatusCode; }
    const std::vector<uint8_t>& GetBody() const { return m_Body; }
    const std::string& GetUrl() const { return m_Url; }
    bool IsStarted() const { return m_Started; }

private:
    friend class HttpClient;
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* self);
    // Called by the client when libcurl reports the transfer finished.
    void Finish(int curlCode);
    void Release();

    std::string m_Url;
    std::size_t m_MaxBodyBytes;
    void* m_Easy = nullptr;  // CURL*
    bool m_Started = false;
    bool m_Done = false;
    bool m_BodyTooLarge = false;
    long m_StatusCode = 0;
    std::string m_Error;
    std::vector<uint8_t> m_Body;
    char m_CurlErrorBuffer[256] = {};
};

}  // namespace zp
