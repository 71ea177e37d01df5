// The local web server's transport: it listens on one loopback port and runs a few connection loops
// (WebLoop) that share the listening socket, and it routes each request that has arrived whole to its
// page. Owned by the web server.
#pragma once

#include "WebLimits.h"
#include "WebLoop.h"
#include "WebRequest.h"
#include "WebResponse.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zp {

class WebTransport {
public:
    using Handler = std::function<void(const WebRequest&, WebResponse&)>;

    explicit WebTransport(WebLimits limits);
    WebTransport(const WebTransport&) = delete;
    WebTransport& operator=(const WebTransport&) = delete;
    ~WebTransport();

    // A page for GET (and HEAD) requests whose whole decoded path matches pattern, in which each "*"
    // stands for one or more bytes of one path segment (the request's matches 1, 2, ...). Pages run on
    // the loops' threads, several at once.
    void Get(const std::string& pattern, Handler handler);

    // Listens on an IPv4 address and port (0 picks a free one); false when it cannot.
    bool Bind(const std::string& host, int port);
    int GetPort() const { return m_Port; }
    // Serves on threads of its own, or with one loop on the calling thread until Stop.
    bool Start();
    bool Run();
    // Ends serving within a loop turn, whatever the clients do; connections are closed unanswered.
    void Stop();

private:
    struct Route {
        std::string m_Pattern;
        Handler m_Handler;
    };

    void Answer(WebRequest& request, WebResponse& response) const;

    WebLimits m_Limits;
    std::vector<Route> m_Routes;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<std::size_t> m_Held{0};
    std::vector<std::unique_ptr<WebLoop>> m_Loops;
    std::vector<std::thread> m_Threads;
};

}  // namespace zp
