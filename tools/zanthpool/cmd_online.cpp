// `zanthpool online probe`: does what going online does as far as the link goes. It fetches the
// server information from the settings' web servers, says what the main menu would say of it,
// then connects to the game server and to each chain server it names, printing every connected
// state each link passes until all are encrypted. Exit codes: 0 every link encrypted, 1 not (no
// information, no server, or the time ran out), 2 the command line or settings refused.
#include "Commands.h"
#include "ToolSettings.h"

#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "online/http/NetworkServerInfo.h"
#include "online/link/NetworkZanth.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/time/RealClock.h"
#include "platform/time/Time.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zp::tool {
namespace {

using States = NetworkBase::EConnectedStates;
using Clock = std::chrono::steady_clock;

struct ProbeOptions {
    std::string m_Settings;
    double m_TimeoutSeconds = 10.0;
};

constexpr int d_ExitEncrypted = 0;
constexpr int d_ExitNotEncrypted = 1;
constexpr int d_ExitRefused = 2;

// Gives the enumerator's own spelling. The last state is returned after the switch so that each
// path returns a string.
const char* StateName(States state) {
    switch (state) {
        case States::eNotConnected:
            return "eNotConnected";
        case States::ePartiallyConnected:
            return "ePartiallyConnected";
        case States::ePartiallyConnected_EstablishingEncrytedLink:
            return "ePartiallyConnected_EstablishingEncrytedLink";
        case States::eFullyConnectedWithEncryption:
            break;
    }
    return "eFullyConnectedWithEncryption";
}

// The services the probe needs, set up for the command and taken down when it returns.
class ProbeSession {
public:
    // The reset comes first and the services are installed after it, so it cannot undo them. The
    // real clock is used because the servers answer in real time.
    ProbeSession() {
        Engine::ResetClassState();
        Log::MarkMainThread();
        Time::Reset(std::make_unique<RealClock>());
        Engine::ms_Random = std::make_unique<RandomSimple>();
        // The probe asks for the servers whatever the device's routes say.
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
    }
    // Takes the reachability override away again as well, so it does not outlast the command.
    ~ProbeSession() {
        NetworkReachability::SetOverride(std::nullopt);
        Engine::ResetClassState();
        Time::Reset();
    }
    // A copy would run the teardown a second time, while the first session might still be in use.
    ProbeSession(const ProbeSession&) = delete;
    ProbeSession& operator=(const ProbeSession&) = delete;

    // One turn of the polling loops: time moves on first, then the engine's start times are
    // refreshed from it. The 2 ms sleep keeps the loops from taking a whole processor core while
    // they wait.
    static void Frame() {
        Time::BeginFrame();
        Engine::RefreshUpdateStartTimes();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

// One connection and the state last printed for it; comparing with m_Last is how the loop prints
// changes only.
struct ProbeLink {
    std::string m_Name;
    std::unique_ptr<NetworkZanth> m_Link;
    States m_Last = States::eNotConnected;
};

// Works in two phases, the server information and then the links. Bad options and settings are
// refused before the session exists, so nothing has to be taken down for them.
int Run(const ProbeOptions& options) {
    if (!CheckTimeoutSeconds("online probe", options.m_TimeoutSeconds)) {
        return d_ExitRefused;
    }    if (!LoadToolSettings("online probe", options.m_Settings)) {
        return d_ExitRefused;
    }
    ProbeSession session;
    // One deadline covers both phases: with 10 s, a fetch that takes 4 s leaves 6 s for the links.
    // The cast turns fractional seconds into clock ticks, so 0.25 s becomes 250 ms.
    const Clock::time_point deadline =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.m_TimeoutSeconds));

    NetworkServerInfo info;
    ProbeSession::Frame();
    info.TriggerRequest();
    std::cout << "server info: fetching\n";
    // Ends when the request is over or time is up. A request still running at the deadline has no
    // success status and leaves through the check further down.
    while (info.RequestInProgress() && Clock::now() < deadline) {
        ProbeSession::Frame();
        info.Process();
    }
    const NetworkServerInfo::EMainMenuServerStates menu = info.GetMainMenuServerState("", "");
    std::cout << "server info: " << NetworkServerInfo::GetMainMenuServerStateName(menu);
    if (info.GetRequestStatus() == NetworkServerInfo::EServerInfoRequestState::eSuccess) {
        std::cout << fmt::format(" (version {}, game server {}:{}, chain servers", info.GetVersion(),
                                 info.GetGameServerIP(), info.GetGameServerPort());
        // A null list prints "none", while a list with no entries prints nothing after "chain
        // servers".
        if (const std::vector<std::string>* chains = info.GetChainServerIPs()) {
            for (const std::string& chain : *chains) {
                std::cout << " " << chain << ":" << info.GetChainServerPort();
            }
        } else {
            std::cout << " none";
        }
        std::cout << ")";
    } else if (!info.GetErrorText().empty()) {
        std::cout << " (" << info.GetErrorText() << ")";
    }
    std::cout << "\n";
    if (info.GetRequestStatus() != NetworkServerInfo::EServerInfoRequestState::eSuccess) {
        std::cout << "online probe: no server information\n";
        return d_ExitNotEncrypted;
    }

    std::vector<ProbeLink> links;
    // Starts a link, prints its first state and stores it. A link that could not be started is
    // stored too, so it still counts when the result is decided.
    const auto add = [&](const std::string& kind, const std::string& address, int port) {
        ProbeLink probe;
        probe.m_Name = fmt::format("{} udp://{}:{}", kind, address, port);
        probe.m_Link = std::make_unique<NetworkZanth>(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
        if (!probe.m_Link->ConnectToGameServer(address, port,
                                               NetworkBase::EConnectMode::eIPv4ConvertToFFFFDualMode)) {
            std::cout << probe.m_Name << ": cannot connect (not a numeric IPv4 address or port)\n";
        }
        // Recording the state printed here keeps the loop from printing it a second time.
        probe.m_Last = probe.m_Link->IsConnectedToServer();
        std::cout << probe.m_Name << ": " << StateName(probe.m_Last) << "\n";
        links.push_back(std::move(probe));
    };
    // Added whatever the chain list holds, so there is at least one link and allEncrypted cannot
    // be true merely because the list is empty.
    add("game server", info.GetGameServerIP(), info.GetGameServerPort());
    if (const std::vector<std::string>* chains = info.GetChainServerIPs()) {
        for (std::size_t i = 0; i < chains->size(); ++i) {
            add(fmt::format("chain server {}", i), (*chains)[i], info.GetChainServerPort());
        }
    }
    // Looks at the recorded states, not at the links themselves, so it is as recent as the last
    // pass of the loop.
    const auto allEncrypted = [&] {
        for (const ProbeLink& probe : links) {
            if (probe.m_Last != States::eFullyConnectedWithEncryption) {
                return false;
            }
        }
        return true;
    };
    while (!allEncrypted() && Clock::now() < deadline) {
        ProbeSession::Frame();
        for (ProbeLink& probe : links) {
            // A link that was never connected or has dropped is left alone: it gets no more ticks
            // and no new attempt.
            if (probe.m_Last == States::eNotConnected) {
                continue;
            }
            probe.m_Link->Tick();
            const States state = probe.m_Link->IsConnectedToServer();
            if (state != probe.m_Last) {
                probe.m_Last = state;
                std::cout << probe.m_Name << ": " << StateName(state);
                // A change to this state means that the link was lost, so the reason is printed
                // with it.
                if (state == States::eNotConnected) {
                    std::string reason;
                    probe.m_Link->GetReasonForDisconnect(reason);
                    std::cout << " (" << reason << ")";
                }
                std::cout << "\n";
            }
        }
    }
    // Asked again because the loop also ends on the deadline, and the last link may have become
    // encrypted in that same pass.
    const bool encrypted = allEncrypted();
    // Each link is closed, whatever its state and whether or not the probe succeeded.
    for (ProbeLink& probe : links) {
        probe.m_Link->Disconnect(NetworkBase::EDisconnectReasons::eNormalDisconnect, "ProbeDone");
    }
    if (!encrypted) {
        std::cout << fmt::format("online probe: not every link was encrypted within {} s\n",
                                 options.m_TimeoutSeconds);
        return d_ExitNotEncrypted;
    }
    // Gives "1 link encrypted" but "3 links encrypted".
    std::cout << fmt::format("online probe: {} link{} encrypted\n", links.size(),
                             links.size() == 1 ? "" : "s");
    return d_ExitEncrypted;
}

}  // namespace

std::function<int()> SetUpOnline(CLI::App& app) {
    // Shared with the returned function, because parsing fills the options in after this function
    // has returned.
    auto options = std::make_shared<ProbeOptions>();
    CLI::App* online = app.add_subcommand("online", "The online side: the servers and the link");
    // Makes "online" without a subcommand a command line error.
    online->require_subcommand(1);
    CLI::App* probe = online->add_subcommand(
        "probe", "Fetch the server information, then connect to the game and chain servers until encrypted");
    probe->add_option("--settings", options->m_Settings,
                      "Settings file (default: $ZANTHPOOL_SETTINGS, else the shipped data/settings.json)");
    probe->add_option("--timeout", options->m_TimeoutSeconds, "Seconds for the whole probe (default 10)");
    return [options] { return Run(*options); };
}

}  // namespace zp::tool
