// One answer of the local web server: the status, the content type and a body that is either text
// in memory or an open file sent as it stands. Filled by a page, then owned and sent by the server's
// connection loop; it closes the file it holds.
#pragma once

#include <cstdint>
#include <string>

namespace zp {

class WebResponse {
public:
    WebResponse() = default;
    WebResponse(WebResponse&& other) noexcept;
    WebResponse& operator=(WebResponse&& other) noexcept;
    WebResponse(const WebResponse&) = delete;
    WebResponse& operator=(const WebResponse&) = delete;
    ~WebResponse();

    void SetContent(std::string body, const char* contentType);
    // Takes the open file: its first size bytes are the body.
    void SetFile(int file, uint64_t size, const char* contentType);

    // The status line and headers, ended by the empty line; the length is that of the whole body
    // (also for a HEAD request, which gets no body).
    std::string Head() const;
    static const char* StatusText(int status);

    int m_Status = 200;
    std::string m_ContentType;
    std::string m_Body;
    int m_File = -1;
    uint64_t m_FileBytes = 0;
};

}  // namespace zp
