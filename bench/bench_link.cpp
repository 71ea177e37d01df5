// The game server relaying peer messages between 100 pairs of encrypted clients over loopback: each
// round every host sends 10 timed messages to its partner and steps its link, and the round ends
// when all have arrived (or after 10 s, which fails the run). Reports messages per second and the
// 99th-percentile time from a host's send to its partner reading the message; the 200 links are
// stepped in turn on this thread, so that time includes waiting for the partner's turn.
#include "LinkServer.h"

#include "online/link/NetworkZanth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zp {
namespace {

using Clock = std::chrono::steady_clock;
using States = NetworkBase::EConnectedStates;

constexpr int d_Pairs = 100;
constexpr int d_MessagesPerHostPerRound = 10;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_GameServerRelay100Pairs(benchmark::State& state) {
    LinkServerSettings settings;
    // The relay's speed is measured here, not its flood limit.
    settings.m_RelayPerSecond = 1e6;
    settings.m_RelayBurst = 1e6;
    LinkServer server(settings, LinkServerCore::ERole::eGameServer, 0, nullptr);
    if (!server.Start("127.0.0.1", 0)) {
        state.SkipWithError("cannot start the game server on loopback");
        return;
    }
    std::vector<std::unique_ptr<NetworkZanth>> links;
    for (int i = 0; i < 2 * d_Pairs; ++i) {
        links.push_back(std::make_unique<NetworkZanth>(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES));
        links.back()->ConnectToGameServer("127.0.0.1", server.GetPort(), NetworkBase::EConnectMode::eIPv4);
    }
    const Clock::time_point connecting = Clock::now();
    bool encrypted = false;
    while (!encrypted && SecondsSince(connecting) < 20.0) {
        encrypted = true;
        for (const auto& link : links) {
            link->Tick();
            encrypted = encrypted && link->IsConnectedToServer() == States::eFullyConnectedWithEncryption;
        }
    }
    if (!encrypted || server.PairAllWaiting() != static_cast<std::size_t>(d_Pairs)) {
        state.SkipWithError("the clients did not all reach the encrypted state");
        return;
    }
    // The server pairs in the order it accepted the connections; each link only needs to be paired.
    for (int i = 0; i < 2 * d_Pairs; ++i) {
        if (i % 2 == 0) {
            links[static_cast<std::size_t>(i)]->ForcePairingToHostConfirmed();
        } else {
            links[static_cast<std::size_t>(i)]->ForcePairingToClientConfirmed();
        }
    }
    std::vector<double> latencies;
    std::int64_t relayed = 0;
    double relaySeconds = 0.0;
    const Clock::time_point epoch = Clock::now();
    for (auto _ : state) {
        const Clock::time_point roundStart = Clock::now();
        int expected = 0;
        for (int i = 0; i < 2 * d_Pairs; i += 2) {
            for (int m = 0; m < d_MessagesPerHostPerRound; ++m) {
                const auto sentAt =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - epoch).count();
                if (links[static_cast<std::size_t>(i)]->SendToPairedPlayerWithErrorReturn(
                        {"T", std::to_string(sentAt)})) {
                    ++expected;
                }
            }
            // The host steps its link after sending, as a device's next frame does.
            links[static_cast<std::size_t>(i)]->Tick();
        }
        int received = 0;
        std::vector<std::string> fields;
        while (received < expected && SecondsSince(roundStart) < 10.0) {
            for (const auto& link : links) {
                link->Tick();
                while (link->GetMessageFromPairedPlayerWithErrorReturn(fields)) {
                    const auto now =
                        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - epoch).count();
                    latencies.push_back(static_cast<double>(now - std::stoll(fields.at(1))) / 1e6);
                    ++received;
                }
            }
        }
        if (received < expected) {
            state.SkipWithError("messages were lost or the relay took more than 10 s");
            break;
        }
        relayed += received;
        relaySeconds += SecondsSince(roundStart);
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        state.counters["p50_ms"] = latencies[latencies.size() / 2];
    }
    state.counters["msgs_per_s"] = relaySeconds > 0.0 ? static_cast<double>(relayed) / relaySeconds : 0.0;
    state.SetItemsProcessed(relayed);
    for (const auto& link : links) {
        link->Disconnect(NetworkBase::EDisconnectReasons::eNormalDisconnect, "BenchDone");
    }
    server.Stop();
}
// A bounded run: at most 50 rounds of 1000 messages.
BENCHMARK(BM_GameServerRelay100Pairs)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
}  // namespace zp
