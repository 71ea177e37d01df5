// One connection loop of the local web server's transport: a thread waits on its connections at once
// (epoll), takes new ones from the shared listening socket, reads each request head and body within
// the size and time limits, has the page answer it once it has arrived whole and sends the answer.
// A slow or hostile client therefore holds only a connection and a bounded buffer, never the thread.
// Owned by the transport, which runs several.
#pragma once

#include "WebLimits.h"
#include "WebRequest.h"
#include "WebResponse.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace zp {

class WebLoop {
public:
    using Answerer = std::function<void(WebRequest&, WebResponse&)>;

    // held counts the connections of every loop, to hold them all to the limit together.
    WebLoop(const WebLimits& limits, std::atomic<std::size_t>& held, int listen, Answerer answer);
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;
    ~WebLoop();

    // Serves until Stop (from any thread); the connections it still holds are then closed unanswered.
    void Run();
    void Stop();

private:
    struct Connection;

    void SetAccepting(bool accepting);
    void Accept();
    void DropOldestWaiting();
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

    const WebLimits& m_Limits;
    std::atomic<std::size_t>& m_Held;
    int m_Listen;
    Answerer m_Answer;
    int m_Epoll = -1;
    int m_Wake = -1;
    bool m_Accepting = false;
    std::chrono::steady_clock::time_point m_AcceptPausedUntil{};
    uint64_t m_NextId = 2;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> m_Connections;
    std::atomic<bool> m_Stopping{false};
};

}  // namespace zp
