// One game server or chain server on the network: a UDP host on a loopback address whose
// connections LinkServerCore judges, serviced on a thread of its own between Start and Stop. It
// logs one line when a connection comes and one when it ends (with the reason), never a message's
// content. Owned by the zanthpool-server command or a test.
#pragma once

#include "LinkServerCore.h"
#include "LinkServerSettings.h"

#include "platform/udp/UdpServer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zp {

class LinkServer {
public:
    using LogSink = std::function<void(const std::string& line)>;

    LinkServer(LinkServerSettings settings, LinkServerCore::ERole role, int chainIndex, LogSink log);
    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;
    ~LinkServer();

    // The lobby that answers lobby requests (not owned; it must outlive the server); set it before
    // Start. The game server has one; the chain servers have none.
    void SetLobby(LinkLobby* lobby) { m_Core.SetLobby(lobby); }
    // The pairing registry and the results store the servers of one process share (not owned);
    // set before Start.
    void SetRegistry(PairingRegistry* registry) { m_Core.SetRegistry(registry); }
    void SetResults(MatchResultStore* results) { m_Core.SetResults(results); }

    // Binds the address and port (0 picks a free one) and starts serving; false when it cannot bind.
    bool Start(const std::string& address, int port);
    // Tells every client the server is shutting down and stops serving.
    void Stop();
    int GetPort() const { return m_Udp.GetPort(); }
    // "udp://ADDRESS:PORT".
    std::string GetUrl() const { return "udp://" + m_Address + ":" + std::to_string(GetPort()); }

    // Thread-safe views of the core.
    std::size_t PairAllWaiting();
    std::size_t GetNumEncrypted();
    std::size_t GetNumConnections();

private:
    void Loop();
    void Apply();
    double Now() const;

    LinkServerSettings m_Settings;
    std::string m_Address;
    UdpServer m_Udp;
    std::mutex m_Mutex;
    LinkServerCore m_Core;
    LogSink m_Log;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
};

}  // namespace zp
