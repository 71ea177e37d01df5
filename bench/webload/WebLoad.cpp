// zp_web_load: a bounded load on a local web server (zanthpool-server web) from many concurrent
// clients on 127.0.0.1, one request a connection as the game makes them. Prints, per page, the
// answers per second, the median, 99th percentile and longest answer time, time-outs and errors.
//   zp_web_load --port P [--clients 500] [--seconds 5] [--timeout-ms 2000] [--asset NAME]
// Only the loopback address is ever loaded; the run ends after --seconds or --max-requests answers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Decides which column of the report a request lands in. Only eAnswered requests lend their times
// to the percentiles; the other two are counted.
enum class EOutcome { eAnswered, eTimedOut, eFailed };

struct Page {
    const char* m_Name;
    std::string m_Target;
};

// One finished request. m_Page is an index into main's pages, and the report groups the samples by
// it.
struct Sample {
    std::size_t m_Page;
    double m_Milliseconds;
    EOutcome m_Outcome;
};

// m_Port has no usable default: 0 fails the range check in ParseOptions, so --port must be given.
// m_MaxRequests bounds all clients together, not each one.
struct Options {
    int m_Port = 0;
    int m_Clients = 500;
    double m_Seconds = 5.0;
    int m_TimeoutMs = 2000;
    long m_MaxRequests = 2'000'000;
    std::string m_Asset = "Bench";
};

// Never negative, because poll takes a negative timeout as "wait for ever". The cast drops
// fractions, so with 0.9 ms left the result is 0 and poll only looks once.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// True means that poll has something to report on the socket, which includes an error or a hang-up
// as well as the events asked for. Fetch therefore still asks the socket itself, through SO_ERROR
// or recv, what happened.
bool WaitFor(int socket, short events, Clock::time_point deadline) {
    pollfd waiting{socket, events, 0};
    return ::poll(&waiting, 1, MillisecondsLeft(deadline)) == 1;
}

// One request on a fresh connection: connect, send, read to the end; answered means a 200.
EOutcome Fetch(int port, const std::string& request, int timeoutMs) {
    // One deadline covers connecting, sending and the whole read, so a server that trickles its
    // answer cannot stretch a request past timeoutMs.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Non-blocking, so that connect returns at once with EINPROGRESS and all the waiting is done
    // in poll, under the deadline.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return EOutcome::eFailed;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EOutcome outcome = EOutcome::eFailed;
    std::string reply;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 &&
        errno != EINPROGRESS) {
        ::close(socket);
        return EOutcome::eFailed;
    }
    if (!WaitFor(socket, POLLOUT, deadline)) {
        ::close(socket);
        return EOutcome::eTimedOut;
    }
    // A writable socket only says that the connection attempt is over; SO_ERROR tells whether it
    // succeeded or was, for instance, refused.
    int error = 0;
    socklen_t length = sizeof(error);
    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
    // The request must go out in a single send; a partial one counts as a failure. MSG_NOSIGNAL
    // turns a connection closed by the server into an error return, where SIGPIPE would end the
    // whole load run.
    if (error != 0 || ::send(socket, request.data(), request.size(), MSG_NOSIGNAL) !=
                          static_cast<ssize_t>(request.size())) {
        ::close(socket);
        return EOutcome::eFailed;
    }
    char buffer[16384];
    while (true) {
        if (!WaitFor(socket, POLLIN, deadline)) {
            outcome = EOutcome::eTimedOut;
            break;
        }
        const ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
        if (got > 0) {
            reply.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // Nothing to read after all, or a signal came in between: back to poll, still under the
        // same deadline.
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        // The end of the answer is the server closing the connection (recv gives 0); no
        // Content-Length is read. A connection left open runs into the deadline and counts as a
        // time-out, even if the whole page has arrived.
        outcome = got == 0 && reply.rfind("HTTP/1.1 200", 0) == 0 ? EOutcome::eAnswered : EOutcome::eFailed;
        break;
    }
    ::close(socket);
    return outcome;
}

// Nearest-rank percentile of values already sorted upwards, rounding the position to a whole
// index. With 5 values, 0.5 gives 0.5 * 4 + 0.5 = 2.5, cut to index 2, the middle one; with 200
// values, 0.99 gives 197.51, so index 197.
double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) {
        return 0.0;
    }
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

// Reads the arguments as name and value pairs. Numbers out of range are pulled to the nearest
// limit, so --clients 0 runs one client, while an unknown name refuses the whole command line.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--port") {
            options.m_Port = std::atoi(value);
        } else if (name == "--clients") {
            options.m_Clients = std::clamp(std::atoi(value), 1, 2000);
        } else if (name == "--seconds") {
            options.m_Seconds = std::clamp(std::atof(value), 0.1, 120.0);
        } else if (name == "--timeout-ms") {
            options.m_TimeoutMs = std::clamp(std::atoi(value), 10, 60000);
        } else if (name == "--max-requests") {
            options.m_MaxRequests = std::max(1L, std::atol(value));
        } else if (name == "--asset") {
            options.m_Asset = value;
        } else {
            return false;
        }
    }
    // With the program name, complete pairs make argc odd. A last name without its value is never
    // reached by the loop and is caught here.
    return argc % 2 == 1 && options.m_Port > 0 && options.m_Port < 65536;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: zp_web_load --port P [--clients 500] [--seconds 5] [--timeout-ms 2000] "
                     "[--max-requests N] [--asset NAME]\n");
        return 2;
    }
    const std::vector<Page> pages = {
        {"server-info", "/ZanthLobbyPool/lobbyserver_info.php?rstr=Ab3dEf7h"},
        {"date", "/ZanthLobby/getdate.php"},
        {"asset", "/ZanthLobbyPool/Data/" + options.m_Asset + ".bytes"},
    };
    std::vector<std::string> requests;
    for (const Page& page : pages) {
        requests.push_back("GET " + page.m_Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n");
    }

    std::atomic<long> started{0};
    std::mutex samplesMutex;
    std::vector<Sample> samples;
    const Clock::time_point begin = Clock::now();
    // Fractional seconds have to be converted to the clock's own ticks before they can be added to
    // give a Clock::time_point.
    const Clock::time_point end =
        begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.m_Seconds));
    std::vector<std::thread> clients;
    for (int client = 0; client < options.m_Clients; ++client) {
        // The client number is captured by value, since the loop changes it while threads start.
        // Everything else is shared by reference and outlives the threads, which are joined below.
        clients.emplace_back([&, client] {
            std::vector<Sample> own;
            // Clients start on different pages and then go round, so all pages are loaded at the
            // same time: clients 0, 1 and 2 begin on pages 0, 1 and 2, client 3 on page 0 again.
            std::size_t page = static_cast<std::size_t>(client) % pages.size();
            // Each request claims its number before it is sent, so the clients together never send
            // more than m_MaxRequests. The clock is only looked at between requests: one begun
            // just before the end still runs to its answer or its time-out.
            while (Clock::now() < end && started.fetch_add(1) < options.m_MaxRequests) {
                const Clock::time_point sent = Clock::now();
                const EOutcome outcome = Fetch(options.m_Port, requests[page], options.m_TimeoutMs);
                own.push_back(
                    {page, std::chrono::duration<double, std::milli>(Clock::now() - sent).count(), outcome});
                page = (page + 1) % pages.size();
            }
            // Samples are gathered per thread and merged once at the end, so clients do not queue
            // for the mutex while they are being timed.
            const std::lock_guard<std::mutex> lock(samplesMutex);
            samples.insert(samples.end(), own.begin(), own.end());
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    // Taken after the joins, so it includes the requests that ran past the end. The answers per
    // second are divided by this time, not by --seconds.
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();

    std::printf("%d clients, %.1f s on 127.0.0.1:%d\n", options.m_Clients, elapsed, options.m_Port);
    std::printf("%-12s %9s %10s %9s %9s %9s %9s %7s\n", "page", "answers", "answers/s", "p50 ms", "p99 ms",
                "max ms", "timeouts", "errors");
    for (std::size_t page = 0; page < pages.size(); ++page) {
        std::vector<double> times;
        long timeouts = 0;
        long errors = 0;
        for (const Sample& sample : samples) {
            if (sample.m_Page != page) {
                continue;
            }
            if (sample.m_Outcome == EOutcome::eAnswered) {
                times.push_back(sample.m_Milliseconds);
            } else if (sample.m_Outcome == EOutcome::eTimedOut) {
                ++timeouts;
            } else {
                ++errors;
            }
        }
        std::sort(times.begin(), times.end());
        std::printf("%-12s %9zu %10.0f %9.2f %9.2f %9.2f %9ld %7ld\n", pages[page].m_Name, times.size(),
                    static_cast<double>(times.size()) / elapsed, Percentile(times, 0.5),
                    Percentile(times, 0.99), times.empty() ? 0.0 : times.back(), timeouts, errors);
    }
    return 0;
}
