// The confirmed pairings of one server (the game server or a chain server) once their two members
// may play: which member's relayed messages go to whom and within which limits (fields, rate), the
// paired players' state (a member that leaves, ends its pairing or quits; one that goes silent is
// "in the background", reported each second, and dropped past the allowance; too many silent
// stretches forfeit the match), and the match result a member reports ("GameOver"), recorded once
// per pairing. The game server and the chain servers share it; the core that owns it frames what
// it sends (the control messages it takes from here) and closes the connections
// it hands back. Times are the core's `now`. One thread at a time.
#pragma once

#include "LinkServerSettings.h"
#include "MatchResultStore.h"
#include "TokenBucket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class MatchRelay {
public:
    using ConnectionId = std::uint32_t;
    using AccountId = std::int64_t;
    using Fields = std::vector<std::string>;
    // A control message for a connection.
    struct Notice {
        ConnectionId m_To = 0;
        Fields m_Fields;
    };
    // Seconds since the transport last heard from a connection; negative when it cannot tell.
    using SilenceSource = std::function<double(ConnectionId)>;

    explicit MatchRelay(LinkServerSettings settings);

    // Where results are recorded (not owned; it must outlive the relay); none by default.
    void SetResults(MatchResultStore* results) { m_Results = results; }

    // A confirmed pairing of the two connections under the pairing's key; false when either is
    // already a member of one.
    bool Add(const std::string& key, ConnectionId host, AccountId hostId, ConnectionId client, AccountId clientId,
             double now);
    bool IsMember(ConnectionId connection) const { return m_ByConnection.count(connection) != 0; }
    // The receiver of a message this member relays, or nothing when the message must be dropped
    // (no partner, too many fields, over the rate).
    std::optional<ConnectionId> RelayTarget(ConnectionId from, std::size_t fields, double now);
    // A frame came from the connection.
    void Heard(ConnectionId connection, double now);
    // The member ended its pairing ("ConnectEnd") or its connection ended; swapping: it gave
    // eDisconnectSwappingToChainServer as its reason. The partner hears it unless a reported
    // result already ended the match.
    void Leave(ConnectionId connection, bool swapping);
    // "GameOver" (fields[0] the type, then the target flag, the kind and its fields): the reply.
    Fields GameOver(ConnectionId connection, const Fields& fields, double now);
    // The inactivity policy; the connections to close (dropped past the allowance).
    std::vector<ConnectionId> Tick(double now, const SilenceSource& transportSilence);

    std::size_t GetNumMatches() const { return m_Matches.size(); }
    // The control messages to send, in order, since the last call.
    std::vector<Notice> TakeNotices();

private:
    struct Member {
        ConnectionId m_Connection = 0;
        AccountId m_Id = 0;
        bool m_Present = true;
        // It left or ended its pairing while the match was not over (a walk-over the server saw).
        bool m_LeftEarly = false;
        double m_LastHeard = 0.0;
        bool m_InBackground = false;
        double m_BackgroundSince = 0.0;
        double m_LastUpdate = 0.0;
        int m_Stretches = 0;
        // An inactivity verdict went against it (too many stretches, or dropped).
        bool m_Forfeited = false;
        TokenBucket m_Relayed;
    };
    struct Match {
        std::string m_Key;
        // Host first.
        Member m_Members[2];
        // A result was reported or a verdict given: no more inactivity checks or leave notices.
        bool m_Over = false;
        bool m_Recorded = false;
    };
    struct Place {
        std::size_t m_Match = 0;
        int m_Side = 0;
    };

    void Record(Match& match, const std::string& kind, AccountId winner, AccountId loser);
    void TickMember(Match& match, int side, double now, const SilenceSource& transportSilence,
                    std::vector<ConnectionId>& drops);
    void Forget(ConnectionId connection);

    void Send(ConnectionId to, Fields fields) { m_Notices.push_back({to, std::move(fields)}); }

    LinkServerSettings m_Settings;
    std::vector<Notice> m_Notices;
    MatchResultStore* m_Results = nullptr;
    std::map<std::size_t, Match> m_Matches;
    std::map<ConnectionId, Place> m_ByConnection;
    std::size_t m_NextMatch = 1;
};

}  // namespace zp
