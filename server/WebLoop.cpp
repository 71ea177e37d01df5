/*
 * Serves many HTTP connections on one thread with epoll, carrying each through one request and one
 * answer. Run waits for events and passes them to Accept, Read, Write or Linger, the last three
 * chosen by the connection's state. Read feeds ScanHead and HeadComplete until the request is
 * whole, Dispatch or Refuse gives an answer to Send, and Write sends it and leaves the connection
 * lingering until Close. CheckTimes applies the time limits between batches of events. The count
 * m_Held is shared with the other loops, while the connections belong to this loop alone.
 */
#include "WebLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace zp {
namespace {

using Clock = std::chrono::steady_clock;

// These two ids share the number space of the connections, whose ids start at 2 (m_NextId) and
// only grow, so an event's number alone tells what it is for.
constexpr uint64_t d_ListenId = 0;
constexpr uint64_t d_WakeId = 1;
// A request line may hold a target of the longest line, plus its method and version.
constexpr std::size_t d_RequestLineExtra = 32;
constexpr std::size_t d_ReadChunk = 16 * 1024;
// Reads a connection gets in one loop turn, so that one fast sender does not hold up the others.
constexpr int d_ReadsPerTurn = 4;
// Serves both as the longest epoll_wait and as the least gap between two CheckTimes calls. A turn
// that ends 49 ms after the last check skips it, and the next may then come near 99 ms, so the
// timeouts are that coarse.
constexpr std::chrono::milliseconds d_CheckInterval{50};
constexpr std::chrono::milliseconds d_AcceptPause{100};
constexpr int d_AcceptsPerTurn = 16;

// One receive: the byte count, 0 once the client has closed or failed, -1 while nothing is waiting.
ssize_t Receive(int socket, char* buffer, std::size_t size) {
    while (true) {
        const ssize_t got = ::recv(socket, buffer, size, 0);
        if (got >= 0) {
            return got;
        }
        if (errno != EINTR) {
            return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : 0;
        }
    }
}

}  // namespace

struct WebLoop::Connection {
    enum class EState { eReadingHead, eReadingBody, eSending, eLingering };

    uint64_t m_Id = 0;
    int m_Socket = -1;
    std::string m_RemoteAddress;
    EState m_State = EState::eReadingHead;
    Clock::time_point m_Accepted;
    Clock::time_point m_FirstByte;
    Clock::time_point m_LastActivity;
    Clock::time_point m_PhaseStarted;  // of the answer or the closing
    bool m_GotByte = false;

    // The head as it arrives: how far it was scanned, where the current line starts, lines so far.
    std::string m_In;
    std::size_t m_Scanned = 0;
    std::size_t m_LineStart = 0;
    std::size_t m_Lines = 0;
    // Body bytes still to come. They are only counted down, not kept, so an answerer sees the
    // body's size but not its content.
    std::size_t m_BodyLeft = 0;
    WebRequest m_Request;
    bool m_HeadOnly = false;

    std::string m_Out;
    std::size_t m_OutSent = 0;
    WebResponse m_Response;
    uint64_t m_FileSent = 0;
};

WebLoop::WebLoop(const WebLimits& limits, std::atomic<std::size_t>& held, int listen, Answerer answer)
    : m_Limits(limits), m_Held(held), m_Listen(listen), m_Answer(std::move(answer)) {
    m_Epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_Wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = d_WakeId;
    ::epoll_ctl(m_Epoll, EPOLL_CTL_ADD, m_Wake, &event);
    SetAccepting(true);
}

WebLoop::~WebLoop() {
    for (auto& [id, connection] : m_Connections) {
        ::close(connection->m_Socket);
    }
    ::close(m_Wake);
    ::close(m_Epoll);
}

void WebLoop::Stop() {
    // The flag is set before the wake-up, so the loop finds it already true when epoll_wait
    // returns. It is not cleared again: calling Run on a stopped loop serves nothing.
    m_Stopping = true;
    const uint64_t one = 1;
    (void)!::write(m_Wake, &one, sizeof(one));
}

void WebLoop::Run() {
    epoll_event events[256];
    Clock::time_point lastCheck = Clock::now();
    while (!m_Stopping) {
        const int count = ::epoll_wait(m_Epoll, events, 256, static_cast<int>(d_CheckInterval.count()));
        for (int i = 0; i < count && !m_Stopping; ++i) {
            // Events carry an id, not a pointer, because an earlier event of the same batch may
            // have closed this connection, as Accept can through DropOldestWaiting. Ids are not
            // reused as socket numbers are, so the lookup below then finds nothing instead of a
            // newer client.
            const uint64_t id = events[i].data.u64;
            if (id == d_ListenId) {
                Accept();
                continue;
            }
            if (id == d_WakeId) {
                uint64_t value = 0;
                (void)!::read(m_Wake, &value, sizeof(value));
                continue;
            }
            const auto found = m_Connections.find(id);
            if (found == m_Connections.end()) {
                continue;
            }
            Connection& connection = *found->second;
            // epoll reports these two without being asked. A hang-up means both directions are
            // shut, which is also how a lingering connection can end once the client closes too.
            if ((events[i].events & (EPOLLERR | EPOLLHUP)) != 0) {
                Close(id);
                continue;
            }
            switch (connection.m_State) {
                case Connection::EState::eReadingHead:
                case Connection::EState::eReadingBody:
                    Read(connection);
                    break;
                case Connection::EState::eSending:
                    Write(connection);
                    break;
                case Connection::EState::eLingering:
                    Linger(connection);
                    break;
            }
        }
        if (Clock::now() - lastCheck >= d_CheckInterval) {
            CheckTimes();
            lastCheck = Clock::now();
        }
    }
    for (auto& [id, connection] : m_Connections) {
        ::close(connection->m_Socket);
    }
    // The count is shared, so this loop's part is given back before the map is cleared. Clearing
    // also keeps the destructor from closing the same sockets again.
    m_Held -= m_Connections.size();
    m_Connections.clear();
}

void WebLoop::SetAccepting(bool accepting) {
    if (accepting == m_Accepting) {
        return;
    }
    // The listening socket is shared by every loop (each woken alone), so it is added and removed
    // rather than changed.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLEXCLUSIVE;
    event.data.u64 = d_ListenId;
    ::epoll_ctl(m_Epoll, accepting ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, m_Listen, accepting ? &event : nullptr);
    m_Accepting = accepting;
}

void WebLoop::Accept() {
    // A few at a time, so that the loops woken after this one take their share of a burst.
    for (int taken = 0; taken < d_AcceptsPerTurn; ++taken) {
        // Room is made first by dropping one of this loop's own waiting clients. The count covers
        // the other loops too, so it can still be full when this loop has nobody to drop.
        if (m_Held >= m_Limits.m_MaxConnections) {
            DropOldestWaiting();
        }
        if (m_Held >= m_Limits.m_MaxConnections) {
            // Every connection is being answered: the rest wait in the backlog until one closes.
            SetAccepting(false);
            // Close and CheckTimes start accepting again once the count is below the limit.
            // CheckTimes is needed for places freed by other loops, which do not tell this one.
            return;
        }
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        const int socket =
            ::accept4(m_Listen, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: try again shortly rather than spin on the backlog.
                SetAccepting(false);
                m_AcceptPausedUntil = Clock::now() + d_AcceptPause;
            }
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->m_Id = m_NextId++;
        connection->m_Socket = socket;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
        connection->m_RemoteAddress = text;
        connection->m_Accepted = Clock::now();
        connection->m_LastActivity = connection->m_Accepted;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.u64 = connection->m_Id;
        ::epoll_ctl(m_Epoll, EPOLL_CTL_ADD, socket, &event);
        m_Connections.emplace(connection->m_Id, std::move(connection));
        ++m_Held;
    }
}

// Gives up the connection accepted longest ago among those not being sent an answer; its client
// gets no reply.
void WebLoop::DropOldestWaiting() {
    Connection* oldest = nullptr;
    for (auto& [id, connection] : m_Connections) {
        const bool waiting = connection->m_State == Connection::EState::eReadingHead ||
                             connection->m_State == Connection::EState::eReadingBody ||
                             connection->m_State == Connection::EState::eLingering;
        if (waiting && (oldest == nullptr || connection->m_Accepted < oldest->m_Accepted)) {
            oldest = connection.get();
        }
    }
    if (oldest != nullptr) {
        Close(oldest->m_Id);
    }
}

void WebLoop::Read(Connection& connection) {
    char buffer[d_ReadChunk];
    // epoll is level-triggered here, so bytes left after the last turn bring another event in the
    // next round and nothing is lost by stopping early.
    for (int turn = 0; turn < d_ReadsPerTurn; ++turn) {
        const ssize_t got = Receive(connection.m_Socket, buffer, sizeof(buffer));
        if (got <= 0) {
            if (got == 0) {
                Close(connection.m_Id);  // gone before its request was whole
            }
            return;
        }
        const Clock::time_point now = Clock::now();
        if (!connection.m_GotByte) {
            connection.m_GotByte = true;
            connection.m_FirstByte = now;
        }
        connection.m_LastActivity = now;
        const auto bytes = static_cast<std::size_t>(got);
        if (connection.m_State == Connection::EState::eReadingHead) {
            connection.m_In.append(buffer, bytes);
            ScanHead(connection);
        } else {
            // More bytes than announced can arrive, and the min keeps the unsigned count from
            // wrapping: with 10 left and 16 received it becomes 0, not a huge number.
            connection.m_BodyLeft -= std::min(bytes, connection.m_BodyLeft);
            if (connection.m_BodyLeft == 0) {
                Dispatch(connection);
            }
        }
        if (connection.m_State != Connection::EState::eReadingHead &&
            connection.m_State != Connection::EState::eReadingBody) {
            return;
        }
    }
}

// m_Scanned marks what was already searched, so a head arriving byte by byte is not searched from
// its start each time. m_LineStart stays put until a line ends, so the line's length is right
// across several reads.
void WebLoop::ScanHead(Connection& connection) {
    std::string& in = connection.m_In;
    const std::size_t maxLine = m_Limits.m_MaxLineBytes;
    while (connection.m_Scanned < in.size()) {
        const void* found =
            std::memchr(in.data() + connection.m_Scanned, '\n', in.size() - connection.m_Scanned);
        if (found == nullptr) {
            connection.m_Scanned = in.size();
            break;
        }
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - in.data());
        std::size_t lineBytes = end - connection.m_LineStart;
        if (lineBytes > 0 && in[end - 1] == '\r') {
            --lineBytes;
        }
        connection.m_Scanned = end + 1;
        connection.m_LineStart = end + 1;
        // An empty line ends the head only after a first line. One that comes first is counted as
        // the request line, and once the head is whole Parse answers it with 400 for having no
        // spaces.
        if (lineBytes == 0 && connection.m_Lines > 0) {
            HeadComplete(connection, end + 1);
            return;
        }
        ++connection.m_Lines;
        if (connection.m_Lines == 1 && lineBytes > maxLine + d_RequestLineExtra) {
            Refuse(connection, 414);
            return;
        }
        if (connection.m_Lines > 1 && lineBytes > maxLine) {
            Refuse(connection, 431);
            return;
        }
        if (connection.m_Lines > m_Limits.m_MaxHeaderLines + 1) {
            Refuse(connection, 431);
            return;
        }
    }
    // The line still arriving, and the head so far, are held to the same limits.
    const std::size_t partial = in.size() - connection.m_LineStart;
    if (connection.m_Lines == 0 && partial > maxLine + d_RequestLineExtra) {
        Refuse(connection, 414);
    } else if (partial > maxLine || in.size() > m_Limits.m_MaxHeadBytes) {
        Refuse(connection, 431);
    }
}

void WebLoop::HeadComplete(Connection& connection, std::size_t headBytes) {
    if (headBytes > m_Limits.m_MaxHeadBytes) {
        Refuse(connection, 431);
        return;
    }
    const int status = WebRequest::Parse(std::string_view(connection.m_In).substr(0, headBytes), m_Limits,
                                         connection.m_Request);
    // Taken before the status is looked at: Parse stores the method early, so a HEAD request
    // refused for its headers is still known as one.
    connection.m_HeadOnly = connection.m_Request.GetMethod() == "HEAD";
    if (status != 0) {
        Refuse(connection, status);
        return;
    }
    connection.m_Request.SetRemoteAddress(connection.m_RemoteAddress);
    const std::size_t body = connection.m_Request.GetBodyBytes();
    // Body bytes may have come in the same read as the head. With a 200-byte head, 250 bytes read
    // and a body of 100, 50 are already here and 50 are left. The min covers a client that sent
    // more than it announced.
    connection.m_BodyLeft = body - std::min(body, connection.m_In.size() - headBytes);
    // Swapping with an empty string gives the memory back, which clear() need not do. The request
    // stays valid because Parse copied what it keeps into its own strings.
    std::string().swap(connection.m_In);
    if (connection.m_BodyLeft == 0) {
        Dispatch(connection);
    } else {
        connection.m_State = Connection::EState::eReadingBody;
    }
}

void WebLoop::Dispatch(Connection& connection) {
    // The pages are short (a cipher, a file opened, a line appended): they run here, on requests that
    // have arrived whole, so a slow client never holds a thread.
    WebResponse response;
    m_Answer(connection.m_Request, response);
    Send(connection, std::move(response));
}

void WebLoop::Refuse(Connection& connection, int status) {
    WebResponse response;
    response.m_Status = status;
    Send(connection, std::move(response));
}

void WebLoop::Send(Connection& connection, WebResponse response) {
    connection.m_State = Connection::EState::eSending;
    connection.m_PhaseStarted = Clock::now();
    connection.m_LastActivity = connection.m_PhaseStarted;
    std::string().swap(connection.m_In);
    // Head reads the body's size for Content-Length, so it has to be built before the body is
    // released below. A HEAD answer keeps that length but leaves the body out.
    connection.m_Out = response.Head();
    if (!connection.m_HeadOnly) {
        connection.m_Out += response.m_Body;
    }
    std::string().swap(response.m_Body);
    connection.m_Response = std::move(response);
    // Nothing is sent yet: Write starts when epoll reports the socket writable. As Write may close
    // the connection, this also lets CheckTimes call Refuse while it walks the map.
    Watch(connection, EPOLLOUT);
}

void WebLoop::Write(Connection& connection) {
    while (connection.m_OutSent < connection.m_Out.size()) {
        const ssize_t sent = ::send(connection.m_Socket, connection.m_Out.data() + connection.m_OutSent,
                                    connection.m_Out.size() - connection.m_OutSent, MSG_NOSIGNAL);
        if (sent > 0) {
            connection.m_OutSent += static_cast<std::size_t>(sent);
            connection.m_LastActivity = Clock::now();
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            Close(connection.m_Id);
            return;
        }
    }
    const WebResponse& response = connection.m_Response;
    while (!connection.m_HeadOnly && response.m_File >= 0 && connection.m_FileSent < response.m_FileBytes) {
        auto offset = static_cast<off_t>(connection.m_FileSent);
        const ssize_t sent =
            ::sendfile(connection.m_Socket, response.m_File, &offset,
                       static_cast<std::size_t>(response.m_FileBytes - connection.m_FileSent));
        if (sent > 0) {
            connection.m_FileSent += static_cast<uint64_t>(sent);
            connection.m_LastActivity = Clock::now();
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            // The file was cut short while it was sent: the client sees a body shorter than announced.
            Close(connection.m_Id);
            return;
        }
    }
    ::shutdown(connection.m_Socket, SHUT_WR);
    // Only the sending side was shut. Closing at once with unread input could make TCP reset the
    // connection and lose the end of the answer, so the client's own close is awaited for a while.
    std::string().swap(connection.m_Out);
    connection.m_Response = WebResponse();
    connection.m_State = Connection::EState::eLingering;
    connection.m_PhaseStarted = Clock::now();
    Watch(connection, EPOLLIN | EPOLLRDHUP);
}

void WebLoop::Linger(Connection& connection) {
    // What the client still sends is dropped, until it closes.
    char buffer[d_ReadChunk];
    for (int turn = 0; turn < d_ReadsPerTurn; ++turn) {
        const ssize_t got = Receive(connection.m_Socket, buffer, sizeof(buffer));
        if (got <= 0) {
            if (got == 0) {
                Close(connection.m_Id);
            }
            return;
        }
    }
}

void WebLoop::Watch(Connection& connection, uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.u64 = connection.m_Id;
    ::epoll_ctl(m_Epoll, EPOLL_CTL_MOD, connection.m_Socket, &event);
}

// Destroys the connection, so a caller's reference to it is dead on return; Read, Write and Linger
// leave straight after. An id no longer in the map is ignored, so the count goes down once per
// connection.
void WebLoop::Close(uint64_t id) {
    const auto found = m_Connections.find(id);
    if (found == m_Connections.end()) {
        return;
    }
    ::epoll_ctl(m_Epoll, EPOLL_CTL_DEL, found->second->m_Socket, nullptr);
    ::close(found->second->m_Socket);
    m_Connections.erase(found);
    --m_Held;
    if (!m_Accepting && m_Held < m_Limits.m_MaxConnections && Clock::now() >= m_AcceptPausedUntil) {
        SetAccepting(true);
    }
}

void WebLoop::CheckTimes() {
    const Clock::time_point now = Clock::now();
    // Close would erase from the map being walked, so ids are gathered here and closed afterwards.
    std::vector<uint64_t> closing;
    for (auto& [id, connection] : m_Connections) {
        switch (connection->m_State) {
            case Connection::EState::eReadingHead:
            case Connection::EState::eReadingBody:
                // A client that sent nothing is closed without an answer; one that began a request
                // is told 408. The deadline from the first byte catches a sender that trickles
                // bytes and so keeps refreshing m_LastActivity.
                if (!connection->m_GotByte) {
                    if (now - connection->m_Accepted > m_Limits.m_IdleTimeout) {
                        closing.push_back(id);
                    }
                } else if (now - connection->m_FirstByte > m_Limits.m_RequestDeadline ||
                           now - connection->m_LastActivity > m_Limits.m_IdleTimeout) {
                    Refuse(*connection, 408);
                }
                break;
            case Connection::EState::eSending:
                if (now - connection->m_LastActivity > m_Limits.m_IdleTimeout ||
                    now - connection->m_PhaseStarted > m_Limits.m_SendDeadline) {
                    closing.push_back(id);
                }
                break;
            case Connection::EState::eLingering:
                // Measured from the start of the phase, so that input dropped by Linger does not
                // prolong it.
                if (now - connection->m_PhaseStarted > m_Limits.m_LingerTime) {
                    closing.push_back(id);
                }
                break;
        }
    }
    for (const uint64_t id : closing) {
        Close(id);
    }
    if (!m_Accepting && m_Held < m_Limits.m_MaxConnections && now >= m_AcceptPausedUntil) {
        SetAccepting(true);
    }
}

}  // namespace zp
