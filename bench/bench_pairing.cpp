// The game server's pairing and relay through its core, without sockets: 200 in-process clients
// that speak the real frame and key agreement make their identities with the lobby, pair as 100
// friendly matches (request, acknowledgements) and then relay shots to each other. Reports the
// pairings made per second, the 99th-percentile time of one relayed message through the core
// (decrypt, check, re-frame, encrypt) and the process's resident memory (goal: under 100 MB).
#include "LinkServerCore.h"
#include "LobbyService.h"
#include "LobbySettings.h"

#include "online/link/NetworkDiffieHellman.h"
#include "online/link/NetworkMessageFrame.h"
#include "platform/crypto/DiffieHellman.h"
#include "platform/udp/UdpAesEncryption.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

using Clock = std::chrono::steady_clock;
using Frame = NetworkMessageFrame;
using Bytes = std::vector<std::uint8_t>;
using Fields = std::vector<std::string>;

// Two clients per match and 20 rounds give 200 messages a round and 4000 timed samples in all.
constexpr int d_Matches = 100;
constexpr int d_ShotsPerMatch = 20;

// One client end: its own send order, key pair and cipher.
class BenchClient {
public:
    BenchClient() : m_Keys(*DiffieHellman::Create()) {}
    Bytes Control(const Fields& fields) { return Next(Frame::ERoute::eControl, *Frame::MakeTextPayload(fields)); }
    Bytes Relay(const Fields& fields, const char* format) {
        return Next(Frame::ERoute::eRelay, *Frame::MakeTypedPayload(fields, format));
    }
    Bytes KeyExchange() {
        return Next(Frame::ERoute::eControl, *Frame::MakeCommandPayload("DHKeyExchange", m_Keys.GetPublicValue()));
    }
    // Reads the core's unencrypted answer, derives the shared secret from it and builds the
    // cipher. A failure at any step leaves the cipher empty and returns false; after success,
    // everything this client sends is encrypted.
    bool TakeKeyAnswer(const Bytes& message) {
        const std::optional<Frame::Incoming> answer = Frame::ReadIncoming(message);
        const std::optional<std::string> secret =
            answer ? NetworkDiffieHellman::SharedSecretOf(m_Keys, answer->m_Data) : std::nullopt;
        m_Cipher = secret ? UdpAesEncryption::FromKeyText(*secret) : std::nullopt;
        return m_Cipher.has_value();
    }
    // Gives nothing if there is no cipher yet, if decryption fails or if the plain bytes are not a
    // readable frame.
    std::optional<Fields> Read(const Bytes& message) const {
        const std::optional<Bytes> plain = m_Cipher ? m_Cipher->Decrypt(message) : std::nullopt;
        const std::optional<Frame::Incoming> incoming = plain ? Frame::ReadIncoming(*plain) : std::nullopt;
        return incoming ? std::optional<Fields>(Frame::SplitFields(incoming->m_Text)) : std::nullopt;
    }

    std::string m_Id;

private:
    // Control and relay messages share one order counter, and the number is put in the frame
    // before encryption. The key exchange goes first, in the clear, as 0; then come the identity
    // request as 1, the password as 2, the pairing request as 3, the acknowledgement as 4 and the
    // first shot as 5.
    Bytes Next(Frame::ERoute route, const Frame::Payload& payload) {
        Bytes frame = Frame::BuildOutgoing(route, m_Order++, payload);
        return m_Cipher ? *m_Cipher->Encrypt(frame) : frame;
    }

    std::int32_t m_Order = 0;
    DiffieHellman m_Keys;
    std::optional<UdpAesEncryption> m_Cipher;
};

// Linux reports the resident size in kB on the VmRSS line. The number is read after the
// six-character label, and parsing stops at the unit, so 51200 kB gives 50. Where the file cannot
// be opened, the result is 0.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

// The replies the core has for one connection (all others are dropped: the bench reads only these).
std::vector<Fields> RepliesTo(LinkServerCore& core, std::uint32_t connection, const BenchClient& client) {
    std::vector<Fields> replies;
    for (const LinkServerCore::Send& send : core.TakeSends()) {
        if (send.m_To == connection) {
            // A message this client cannot decrypt or parse is skipped, not counted as an empty
            // reply.
            if (std::optional<Fields> fields = client.Read(send.m_Message)) {
                replies.push_back(std::move(*fields));
            }
        }
    }
    return replies;
}

void BM_PairingAndRelay100FriendlyMatches(benchmark::State& state) {
    double pairingsPerSecond = 0.0;
    double relayP99Us = 0.0;
    for (auto _ : state) {
        // The database stays in memory and the password hash runs one iteration, to keep storage
        // and hashing from dominating. All 200 clients come from one address, so the hourly
        // identity limit is raised above that number.
        LobbySettings settings;
        settings.m_DatabasePath = ":memory:";
        settings.m_HashIterations = 1;
        settings.m_CreateUniqueIdPerSourcePerHour = 1000;
        settings.m_DisplayNameKey = "BenchNameKey16ch";
        settings.m_OnlinePinKey = "BenchPinKey16chr";
        settings.m_PinAtRestKey = "BenchRestKey16ch";
        std::string problem;
        std::unique_ptr<LobbyService> lobby =
            LobbyService::Create(settings, "Big,Red,rocket\nLittle,Blue,shark\nLucky,Green,\n", nullptr, problem);
        if (!lobby) {
            state.SkipWithError(problem.c_str());
            return;
        }
        // Declared after the lobby, whose raw pointer it receives, so the core is destroyed first.
        LinkServerCore core(LinkServerSettings(), LinkServerCore::ERole::eGameServer, 0);
        core.SetLobby(lobby.get());
        // The core's clock is this variable, not real time. It stays at 0 through setup and
        // pairing and moves only in the relay rounds.
        double now = 0.0;
        std::vector<BenchClient> clients(2 * d_Matches);
        // Connection numbers start at 1, so client i is always connection i + 1.
        for (std::uint32_t i = 0; i < clients.size(); ++i) {
            BenchClient& client = clients[i];
            core.OnConnected(i + 1, now, "127.0.0.1:" + std::to_string(40000 + i));
            core.OnData(i + 1, client.KeyExchange(), now);
            const std::vector<LinkServerCore::Send> answer = core.TakeSends();
            // Exactly one answer is expected, which works only because the queue was emptied after
            // the previous client.
            if (answer.size() != 1 || !client.TakeKeyAnswer(answer[0].m_Message)) {
                state.SkipWithError("key agreement failed");
                return;
            }
            core.OnData(i + 1, client.Control({"CreateUniqueID"}), now);
            const std::vector<Fields> created = RepliesTo(core, i + 1, client);
            client.m_Id = created.empty() || created[0].size() < 3 ? "" : created[0][2];
            core.OnData(i + 1, client.Control({"SetPasswordHash", client.m_Id, std::string(32, 'a')}), now);
            // The reply to the password message is dropped here, so that it is not taken for the
            // next client's key answer.
            core.TakeSends();
        }

        const std::string name = "pool_friendly_e9Ball";
        const Clock::time_point pairingStart = Clock::now();
        std::size_t confirmed = 0;
        for (std::uint32_t m = 0; m < d_Matches; ++m) {
            // Match 3, for example, uses connections 7 and 8, which are clients 6 and 7.
            const std::uint32_t host = 2 * m + 1;
            const std::uint32_t guest = 2 * m + 2;
            BenchClient& hosting = clients[host - 1];
            BenchClient& joining = clients[guest - 1];
            const Fields request = {"WaitForGamePairing", "pool", name, "True", "Left", "1", "2", "None", "0",
                                    "False", "0"};
            core.OnData(host, hosting.Control(request), now);
            core.OnData(guest, joining.Control(request), now);
            // The pairing replies are discarded unread: the acknowledgements below name the other
            // client's identity directly, taking it that these two were matched with each other.
            core.TakeSends();
            // The stored names are empty, so the enciphered ones the acknowledgements echo are too.
            core.OnData(host, hosting.Control({"WaitForGamePairingHostAck", joining.m_Id, "", name}), now);
            core.OnData(guest, joining.Control({"WaitForGamePairingClientAck", hosting.m_Id, "", name, "True"}), now);
            for (const Fields& reply : RepliesTo(core, guest, joining)) {
                // The comparison adds 1 for a success and 0 otherwise, so the total must equal the
                // number of matches.
                confirmed += reply.size() == 2 && reply[0] == "WaitForGamePairingClientAckAck" && reply[1] == "Success";
            }
        }
        // This span also covers the clients' own encryption and decryption, so the rate is for
        // both ends together.
        const double pairingSeconds = std::chrono::duration<double>(Clock::now() - pairingStart).count();
        if (confirmed != d_Matches) {
            state.SkipWithError("not every match was paired");
            return;
        }
        // The floor keeps the division defined if the clock shows no time passed. A span of 0.05 s
        // gives 2000 pairings per second.
        pairingsPerSecond = d_Matches / std::max(pairingSeconds, 1e-9);

        std::vector<double> relayUs;
        // Room for all 4000 samples up front, so adding one never reallocates during the rounds.
        relayUs.reserve(static_cast<std::size_t>(d_Matches * d_ShotsPerMatch * 2));
        const Fields shot = {"CUEBALLHIT", "0.5", "0", "0.1", "0", "0", "0", "0.75", "0.2", "0", "0.3"};
        for (int round = 0; round < d_ShotsPerMatch; ++round) {
            // Half a second per round means each client sends two shots a second by the core's
            // clock, however fast the loop really runs.
            now += 0.5;
            for (std::uint32_t i = 0; i < clients.size(); ++i) {
                // The client encrypts before the timer starts, so a sample covers only the core's
                // handling of the message.
                const Bytes message = clients[i].Relay(shot, "6ffffffffff");
                const Clock::time_point start = Clock::now();
                core.OnData(i + 1, message, now);
                relayUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
            // One outgoing message per client is required, 200 a round. Taking them also empties
            // the queue, so anything Tick queues below would count towards the next round.
            if (core.TakeSends().size() != clients.size()) {
                state.SkipWithError("a shot was not relayed");
                return;
            }
            core.Tick(now);
        }
        std::sort(relayUs.begin(), relayUs.end());
        // With 4000 sorted samples the index is 3960, which leaves 39 samples above the reported
        // value.
        relayP99Us = relayUs[relayUs.size() * 99 / 100];
        benchmark::DoNotOptimize(relayUs.data());
    }
    state.counters["pairings_per_s"] = pairingsPerSecond;
    state.counters["relay_p99_us"] = relayP99Us;
    state.counters["resident_MB"] = ResidentMegabytes();
}
// One iteration runs the whole scenario once. The time the library reports includes the setup; the
// pairing and relay figures come from the clocks inside.
BENCHMARK(BM_PairingAndRelay100FriendlyMatches)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zp
