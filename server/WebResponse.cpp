/*
 * Holds one answer, a body in memory or an open file, and builds its head. The response owns the
 * file descriptor: it closes it when destroyed, assigned over or given another file, and a move
 * hands it on.
 */
#include "WebResponse.h"

#include <unistd.h>

#include <utility>

namespace zp {

// The moved-from response is left with -1, so the descriptor is closed once, by its new owner.
WebResponse::WebResponse(WebResponse&& other) noexcept
    : m_Status(other.m_Status),
      m_ContentType(std::move(other.m_ContentType)),
      m_Body(std::move(other.m_Body)),
      m_File(std::exchange(other.m_File, -1)),
      m_FileBytes(other.m_FileBytes) {}

WebResponse& WebResponse::operator=(WebResponse&& other) noexcept {
    // Without this test, assigning a response to itself would close its own file first.
    if (this != &other) {
        if (m_File >= 0) {
            ::close(m_File);
        }
        m_Status = other.m_Status;
        m_ContentType = std::move(other.m_ContentType);
        m_Body = std::move(other.m_Body);
        m_File = std::exchange(other.m_File, -1);
        m_FileBytes = other.m_FileBytes;
    }
    return *this;
}

WebResponse::~WebResponse() {
    if (m_File >= 0) {
        ::close(m_File);
    }
}

void WebResponse::SetContent(std::string body, const char* contentType) {
    m_Body = std::move(body);
    m_ContentType = contentType;
}

void WebResponse::SetFile(int file, uint64_t size, const char* contentType) {
    if (m_File >= 0) {
        ::close(m_File);
    }
    // The loop sends the body before the file, and Head counts only the file, so a leftover body
    // would make the answer longer than announced.
    m_Body.clear();
    m_File = file;
    m_FileBytes = size;
    m_ContentType = contentType;
}

std::string WebResponse::Head() const {
    // One request a connection: the game makes few, and stopping need not wait for idle ones.
    std::string head = "HTTP/1.1 " + std::to_string(m_Status) + " " + StatusText(m_Status) +
                       "\r\nConnection: close\r\nContent-Length: " +
                       std::to_string(m_File >= 0 ? m_FileBytes : m_Body.size()) + "\r\n";
    if (!m_ContentType.empty()) {
        head += "Content-Type: " + m_ContentType + "\r\n";
    }
    return head + "\r\n";
}

const char* WebResponse::StatusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 505:
            return "HTTP Version Not Supported";
        // Also reached by valid codes not listed above, so 204 goes out as 204 Unknown.
        default:
            return "Unknown";
    }
}

}  // namespace zp
