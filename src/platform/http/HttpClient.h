// The process-wide HTTP client: one libcurl multi handle that carries every running GET. Transfers
// advance only when Poll is called (once per frame from the main thread, through HttpRequest), and
// Poll never waits on a socket, so a slow or silent server never holds up a frame. Main thread only.
#pragma once

#include <memory>

namespace zp {

class HttpRequest;

class HttpClient {
public:
    // The one client, made on first use (libcurl's global set-up happens then).
    static HttpClient& Get();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Moves every running transfer on as far as it can go without waiting and marks the finished ones.
    void Poll();

    // Used by HttpRequest: hands a transfer to the multi handle and takes it back.
    bool Add(HttpRequest& request);
    void Remove(HttpRequest& request);

    int GetNumRunning() const { return m_NumRunning; }

private:
    HttpClient();

    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    int m_NumRunning = 0;
};

}  // namespace zp
