// What one client may cost the local web server: the size of a request's head and body, how long it
// may take to arrive and to be answered, how many connections are held at once and how many wait to
// be taken. A plain value owned by the server that uses it; tests shorten the times.
#pragma once

#include <chrono>
#include <cstddef>

namespace zp {

class WebLimits {
public:
    // The request line and each header line; a longer target is answered 414, a longer header 431.
    std::size_t m_MaxLineBytes = 8 * 1024;
    // The whole head (request line and headers) and its number of header lines; past either, 431.
    std::size_t m_MaxHeadBytes = 64 * 1024;
    std::size_t m_MaxHeaderLines = 100;
    // A request body is read and dropped; one announced above this is answered 413 unread.
    std::size_t m_MaxBodyBytes = 1024;

    // Connections held at once (reading, being answered or closing); when they are all taken, the
    // loop that takes a new one drops its own connection that has waited longest for its request.
    std::size_t m_MaxConnections = 1024;
    // Connections the kernel queues before they are taken.
    int m_ListenBacklog = 1024;
    // Connection loops, each a thread that waits on its connections and runs their pages; 0 picks
    // from the processor count.
    unsigned m_Threads = 0;

    // No byte for this long while a request arrives or its answer leaves ends the connection.
    std::chrono::milliseconds m_IdleTimeout{5000};
    // A whole request (head and body) must arrive within this time of its first byte, else 408.
    std::chrono::milliseconds m_RequestDeadline{10000};
    // A whole answer must be taken by the client within this time.
    std::chrono::milliseconds m_SendDeadline{60000};
    // After the answer, what the client still sends is read and dropped for at most this long, so
    // that closing does not reset the connection before the client has read the answer.
    std::chrono::milliseconds m_LingerTime{2000};
};

}  // namespace zp
