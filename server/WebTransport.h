// The local web server's transport: one thread waits on every connection at once (epoll), reads each
// request head and body within the size and time limits, and hands complete requests to a few page
// threads; answers are sent back by the same waiting thread. A slow or hostile client therefore holds
// only a connection and a bounded buffer, never a page thread. Owned by the web server.
#pragma once

#include "WebLimits.h"
#include "WebRequest.h"
#include "WebResponse.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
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
    // stands for one or more bytes of one path segment (the request's matches 1, 2, ...).
    void Get(const std::string& pattern, Handler handler);

    // Listens on an IPv4 address and port (0 picks a free one); false when it cannot.
    bool Bind(const std::string& host, int port);
    int GetPort() const { return m_Port; }
    // Serves on a thread of its own, or on the calling thread until Stop.
    bool Start();
    bool Run();
    // Ends serving within a loop turn, whatever the clients do; connections are closed unanswered.
    void Stop();

private:
    struct Connection;
    struct Job {
        uint64_t m_Id = 0;
        WebRequest m_Request;
    };
    struct Finished {
        uint64_t m_Id = 0;
        WebResponse m_Response;
    };
    struct Route {
        std::string m_Pattern;
        Handler m_Handler;
    };

    void Loop();
    void Accept();
    void SetAccepting(bool accepting);
    void Read(Connection& connection);
    // Scans the new head bytes for its end and holds its lines to the limits.
    void ScanHead(Connection& connection);
    void HeadComplete(Connection& connection, std::size_t headBytes);
    void Dispatch(Connection& connection);
    void Refuse(Connection& connection, int status);
    void Send(Connection& connection, WebResponse response);
    void Write(Connection& connection);
    void Linger(Connection& connection);
    void Watch(Connection& connection, uint32_t events);
    void Close(uint64_t id);
    void CheckTimes();
    void TakeAnswers();
    void DropOldestWaiting();
    void Work();
    void Answer(WebRequest& request, WebResponse& response) const;

    WebLimits m_Limits;
    std::vector<Route> m_Routes;
    int m_Listen = -1;
    int m_Epoll = -1;
    int m_Wake = -1;
    int m_Port = 0;
    bool m_Accepting = false;
    std::chrono::steady_clock::time_point m_AcceptPausedUntil{};
    uint64_t m_NextId = 2;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> m_Connections;
    std::atomic<bool> m_Stopping{false};
    std::thread m_Thread;

    std::mutex m_JobMutex;
    std::condition_variable m_JobReady;
    std::deque<Job> m_Jobs;
    bool m_WorkersStop = false;
    std::vector<std::thread> m_Workers;

    std::mutex m_AnswerMutex;
    std::vector<Finished> m_Answers;
};

}  // namespace zp
