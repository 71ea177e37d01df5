/*
 * Drives a LinkServerCore from a real UDP host on one thread. Loop polls the host for events,
 * passes each to the core with the time from Now, and has Apply carry out the sends and closes the
 * core has queued. The mutex guards the core between that thread and callers of the counting and
 * pairing methods. The lobby, registry and results setters take no lock, so they belong before
 * Start. Stop raises a flag and joins the thread, which says goodbye to the clients on its way
 * out.
 */
#include "LinkServer.h"

#include "online/link/NetworkBase.h"
#include "online/link/NetworkUdpTransport.h"
#include "platform/udp/UdpLibrary.h"

namespace zp {
namespace {

UdpServer::Config UdpConfig(const LinkServerSettings& settings) {
    UdpServer::Config config;
    config.m_ApplicationTag = UdpLibrary::ApplicationTag(NetworkUdpTransport::d_ApplicationIdentifier);
    config.m_MaxConnections = settings.m_MaxConnections;
    config.m_MaxMessageBytes = settings.m_MaxMessageBytes;
    return config;
}

// The code may be any number a client sent, so it is compared with eShutDown before the cast to
// the enum; a larger number N is shown as "code N".
std::string ReasonName(std::uint32_t code) {
    return code <= static_cast<std::uint32_t>(NetworkBase::EDisconnectReasons::eShutDown)
               ? NetworkBase::GetDisconnectReasonName(static_cast<NetworkBase::EDisconnectReasons>(code))
               : "code " + std::to_string(code);
}

}  // namespace

// Members are built in the order the class declares them, so m_Settings and m_Udp read the
// settings before m_Core moves them away. The callbacks capture this, which holds because the
// class cannot be copied.
LinkServer::LinkServer(LinkServerSettings settings, LinkServerCore::ERole role, int chainIndex, LogSink log)
    : m_Settings(settings),
      m_Udp(UdpConfig(settings)),
      m_Core(std::move(settings), role, chainIndex),
      m_Log(std::move(log)) {
    // Called on the server's thread, from inside the core, where the UDP host is its own.
    m_Core.SetRoundTripSource(
        [this](LinkServerCore::ConnectionId connection) { return m_Udp.GetAverageRoundTripMs(connection); });
    m_Core.SetLog([this](const std::string& line) {
        if (m_Log) {
            m_Log(GetUrl() + ": " + line);
        }
    });
    // A client waiting for its opponent sends no message of its own; its pings still arrive.
    m_Core.SetSilenceSource([this](LinkServerCore::ConnectionId connection) {
        // The core counts silence in seconds, so 2500 ms becomes 2.5; any negative value is passed
        // on as -1, meaning unknown.
        const double milliseconds = m_Udp.GetMillisecondsSinceReceive(connection);
        return milliseconds < 0.0 ? -1.0 : milliseconds / 1000.0;
    });
}

// Destroying a std::thread that is still joinable ends the process, so the thread is joined first.
LinkServer::~LinkServer() {
    Stop();
}

bool LinkServer::Start(const std::string& address, int port) {
    if (m_Thread.joinable() || !m_Udp.Start(address, port)) {
        return false;
    }
    // The address and the flag are set before the thread exists, since Loop reads both from its
    // first round.
    m_Address = address;
    m_Stop = false;
    m_Thread = std::thread([this] { Loop(); });
    return true;
}

// Does nothing when not running, so a second call is harmless. It must not be called from the log
// sink, which runs on the thread being joined.
void LinkServer::Stop() {
    if (!m_Thread.joinable()) {
        return;
    }
    m_Stop = true;
    m_Thread.join();
}

double LinkServer::Now() const {
    // One clock for every server of the process: the pairing registry compares their times.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LinkServer::Loop() {
    while (!m_Stop) {
        std::optional<UdpServer::Event> event = m_Udp.Poll(1);
        while (event) {
            // Taken anew for each event, so other callers can get in between two of them. Log
            // lines are written with it held, so the sink must not call the methods that lock it.
            const std::lock_guard<std::mutex> lock(m_Mutex);
            switch (event->m_Type) {
                case UdpServer::EEventType::eConnected:
                    m_Core.OnConnected(event->m_Connection, Now(), event->m_Address);
                    if (m_Log) {
                        m_Log(GetUrl() + ": connection " + std::to_string(event->m_Connection) + " from " +
                              event->m_Address);
                    }
                    break;
                case UdpServer::EEventType::eData:
                    m_Core.OnData(event->m_Connection, event->m_Data, Now());
                    break;
                case UdpServer::EEventType::eDisconnected:
                    m_Core.OnDisconnected(event->m_Connection, event->m_ReasonCode);
                    if (m_Log) {
                        m_Log(GetUrl() + ": connection " + std::to_string(event->m_Connection) +
                              " ended by the client: " + ReasonName(event->m_ReasonCode));
                    }
                    break;
            }
            Apply();
            event = m_Udp.Poll(0);
        }
        const std::lock_guard<std::mutex> lock(m_Mutex);
        // Runs in each round, even one without events, so that time-outs also expire on a quiet
        // link.
        m_Core.Tick(Now());
        Apply();
        m_Udp.Flush();
    }
    m_Udp.DisconnectAll(static_cast<std::uint32_t>(NetworkBase::EDisconnectReasons::eShutDown));
    // A moment for the goodbyes to leave before the host goes.
    for (int i = 0; i < 10; ++i) {
        m_Udp.Poll(10);
    }
}

void LinkServer::Apply() {
    // Sends go before closes, so a message queued for a connection that is also being closed is
    // handed over first.
    for (LinkServerCore::Send& send : m_Core.TakeSends()) {
        m_Udp.Send(send.m_To, send.m_Message);
    }
    for (const LinkServerCore::Close& close : m_Core.TakeCloses()) {
        m_Udp.Disconnect(close.m_Connection, close.m_ReasonCode);
        if (m_Log) {
            m_Log(GetUrl() + ": connection " + std::to_string(close.m_Connection) + " closed: " +
                  LinkServerCore::RefusalName(close.m_Refusal) + " (" + ReasonName(close.m_ReasonCode) + ")");
        }
    }
}

std::size_t LinkServer::PairAllWaiting() {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Core.PairAllWaiting();
}

std::size_t LinkServer::GetNumEncrypted() {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Core.GetNumEncrypted();
}

std::size_t LinkServer::GetNumConnections() {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Core.GetNumConnections();
}

}  // namespace zp
