/*
 * Routes requests to pages and runs the connection loops. Pages are added with Get, then Bind
 * opens the socket and makes the loops, and Start or Run sets them going until Stop. The loops
 * call Answer from several threads without a lock, so m_Routes must not change once serving has
 * begun.
 */
#include "WebTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace zp {
namespace {

// Whether path matches pattern whole, where each "*" stands for one or more bytes other than "/";
// what the stars stood for is appended to captures.
bool MatchPath(std::string_view pattern, std::string_view path, std::vector<std::string>& captures) {
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) {
        return pattern == path;
    }
    // Also refuses a path shorter than star, which keeps the substr calls below within range.
    if (path.substr(0, star) != pattern.substr(0, star)) {
        return false;
    }
    const std::string_view rest = pattern.substr(star + 1);
    const std::size_t segmentEnd = std::min(path.find('/', star), path.size());
    // Tries the shortest capture first and grows it within the segment: "*.bytes" on "a.b.bytes"
    // tries "a" and "a." before "a.b" fits. Starting at star + 1 keeps a star from standing for
    // nothing.
    for (std::size_t end = star + 1; end <= segmentEnd; ++end) {
        captures.emplace_back(path.substr(star, end - star));
        if (MatchPath(rest, path.substr(end), captures)) {
            return true;
        }
        captures.pop_back();
    }
    return false;
}

unsigned LoopCount(unsigned configured) {
    if (configured > 0) {
        return configured;
    }
    // hardware_concurrency may be 0 when unknown, which gives 4 loops; 32 cores give 16.
    return std::clamp(std::thread::hardware_concurrency(), 4U, 16U);
}

}  // namespace

WebTransport::WebTransport(WebLimits limits) : m_Limits(limits) {}

WebTransport::~WebTransport() {
    Stop();
    // The loops go before the socket is closed, as they share it.
    m_Loops.clear();
    if (m_Listen >= 0) {
        ::close(m_Listen);
    }
}

void WebTransport::Get(const std::string& pattern, Handler handler) {
    m_Routes.push_back({pattern, std::move(handler)});
}

bool WebTransport::Bind(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // The range is tested because the cast above would turn 65536 into 0, a request for a free
    // port. Host names fail, as inet_pton takes only numeric addresses.
    if (m_Listen >= 0 || port < 0 || port > 65535 ||
        ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        return false;
    }
    m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    socklen_t length = sizeof(address);
    if (m_Listen < 0 || ::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_Listen, m_Limits.m_ListenBacklog) != 0 ||
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_Listen >= 0) {
            ::close(m_Listen);
        }
        m_Listen = -1;
        return false;
    }
    m_Port = ntohs(address.sin_port);
    const unsigned loops = LoopCount(m_Limits.m_Threads);
    const auto answer = [this](WebRequest& request, WebResponse& response) { Answer(request, response); };
    for (unsigned i = 0; i < loops; ++i) {
        m_Loops.push_back(std::make_unique<WebLoop>(m_Limits, m_Held, m_Listen, answer));
    }
    return true;
}

bool WebTransport::Start() {
    if (m_Loops.empty() || !m_Threads.empty()) {
        return false;
    }
    for (const std::unique_ptr<WebLoop>& loop : m_Loops) {
        m_Threads.emplace_back([&loop] { loop->Run(); });
    }
    return true;
}

bool WebTransport::Run() {
    if (m_Loops.empty() || !m_Threads.empty()) {
        return false;
    }
    for (std::size_t i = 1; i < m_Loops.size(); ++i) {
        m_Threads.emplace_back([this, i] { m_Loops[i]->Run(); });
    }
    m_Loops[0]->Run();
    return true;
}

void WebTransport::Stop() {
    // All loops are told before any thread is joined, so they wind down side by side.
    for (const std::unique_ptr<WebLoop>& loop : m_Loops) {
        loop->Stop();
    }
    for (std::thread& thread : m_Threads) {
        // A thread cannot join itself, and one already joined is skipped when Stop is called
        // again, as the destructor does.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
            thread.join();
        }
    }
}

void WebTransport::Answer(WebRequest& request, WebResponse& response) const {
    if (request.GetMethod() != "GET" && request.GetMethod() != "HEAD") {
        response.m_Status = 400;
        return;
    }
    for (const Route& route : m_Routes) {
        // Entry 0 is the whole path, so the first star becomes match 1.
        std::vector<std::string> captures{request.GetPath()};
        if (!MatchPath(route.m_Pattern, request.GetPath(), captures)) {
            continue;
        }
        request.SetMatches(std::move(captures));
        try {
            route.m_Handler(request, response);
        } catch (...) {
            // An exception that left the thread would end the program; instead the half-filled
            // answer is dropped for an empty 500.
            response = WebResponse();
            response.m_Status = 500;
        }
        return;
    }
    response.m_Status = 404;
}

}  // namespace zp
