/*
 * Tracks paired connections through two maps: a connection leads to a match index and a side, the
 * index leads to the match, and the partner is the member at 1 - side. Add fills both maps; Leave
 * and the drops from Tick take connections out, and the match itself goes with its second member.
 * Nothing is sent from here: messages queue up until TakeNotices collects them. Two flags steer
 * the end of a match: m_Over stops the silence checks, while m_Recorded stops further results, so
 * a verdict reached in Tick still leaves room for a GameOver report.
 */
#include "MatchRelay.h"

#include "online/link/NetworkBase.h"
#include "platform/codec/NumberText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace zp {
namespace {

using Reasons = NetworkBase::EDisconnectReasons;

constexpr const char* d_True = "True";
constexpr const char* d_False = "False";

std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<long long>(std::lround(std::max(0.0, seconds))));
}

// Calendar time, for stamping stored results; the silence arithmetic uses the caller's `now`
// instead.
std::int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A decimal account id as a client sends it.
std::optional<std::int64_t> ParseId(const std::string& text) {
    return NumberText::ParseDigits(text, 10);
}

}  // namespace

MatchRelay::MatchRelay(LinkServerSettings settings) : m_Settings(std::move(settings)) {}

std::vector<MatchRelay::Notice> MatchRelay::TakeNotices() {
    return std::exchange(m_Notices, {});
}

bool MatchRelay::Add(const std::string& key, ConnectionId host, AccountId hostId, ConnectionId client,
                     AccountId clientId, double now) {
    // m_ByConnection holds a single place per connection, so a second pairing, or a connection
    // paired with itself, would overwrite the first entry.
    if (host == client || IsMember(host) || IsMember(client)) {
        return false;
    }
    Match match;
    match.m_Key = key;
    const ConnectionId connections[2] = {host, client};
    const AccountId ids[2] = {hostId, clientId};
    for (int side = 0; side < 2; ++side) {
        Member& member = match.m_Members[side];
        member.m_Connection = connections[side];
        member.m_Id = ids[side];
        member.m_LastHeard = now;
        member.m_Relayed = TokenBucket(m_Settings.m_RelayBurst, now);
    }
    // Indexes only count up and are not reused, so a place cannot come to point at a later match.
    const std::size_t index = m_NextMatch++;
    m_Matches.emplace(index, std::move(match));
    m_ByConnection[host] = {index, 0};
    m_ByConnection[client] = {index, 1};
    return true;
}

std::optional<MatchRelay::ConnectionId> MatchRelay::RelayTarget(ConnectionId from, std::size_t fields, double now) {
    const auto place = m_ByConnection.find(from);
    // An unknown sender or an oversized message is turned away before the bucket is touched and
    // costs no allowance.
    if (place == m_ByConnection.end() || fields > m_Settings.m_MaxRelayFields) {
        return std::nullopt;
    }
    Match& match = m_Matches.at(place->second.m_Match);
    Member& sender = match.m_Members[place->second.m_Side];
    const Member& receiver = match.m_Members[1 - place->second.m_Side];
    // The presence test comes first, so messages to a partner that has gone take nothing from the
    // sender's bucket.
    if (!receiver.m_Present || !sender.m_Relayed.Take(m_Settings.m_RelayBurst, m_Settings.m_RelayPerSecond, now)) {
        return std::nullopt;
    }
    return receiver.m_Connection;
}

void MatchRelay::Heard(ConnectionId connection, double now) {
    const auto place = m_ByConnection.find(connection);
    if (place != m_ByConnection.end()) {
        Member& member = m_Matches.at(place->second.m_Match).m_Members[place->second.m_Side];
        // An older `now` cannot move the time backwards. A member in the background stays so until
        // the next Tick sees the shorter silence.
        member.m_LastHeard = std::max(member.m_LastHeard, now);
    }
}

// Takes one member out but keeps the match while the partner remains, because GameOver still reads
// the absent member's id and flags.
void MatchRelay::Forget(ConnectionId connection) {
    const auto place = m_ByConnection.find(connection);
    if (place == m_ByConnection.end()) {
        return;
    }
    // Copied out first, since erasing the place invalidates the iterator.
    const std::size_t index = place->second.m_Match;
    Match& match = m_Matches.at(index);
    match.m_Members[place->second.m_Side].m_Present = false;
    m_ByConnection.erase(place);
    if (!match.m_Members[0].m_Present && !match.m_Members[1].m_Present) {
        m_Matches.erase(index);
    }
}

void MatchRelay::Leave(ConnectionId connection, bool swapping) {
    const auto place = m_ByConnection.find(connection);
    if (place == m_ByConnection.end()) {
        return;
    }
    Match& match = m_Matches.at(place->second.m_Match);
    Member& leaver = match.m_Members[place->second.m_Side];
    const Member& other = match.m_Members[1 - place->second.m_Side];
    // After a reported result the partner has its verdict already (a "PeerQuit" must not turn into
    // a disconnect); a swap to the chain server is told whatever happened before.
    if (other.m_Present && (!match.m_Over || swapping)) {
        Send(other.m_Connection,
             {"PeerDisconnected", NetworkBase::GetDisconnectReasonName(
                                      swapping ? Reasons::eDisconnectSwappingToChainServer
                                               : Reasons::eOtherSideDisconnected)});
    }
    // A swap does not count as leaving early, so it gives the partner no ground for a walk-over.
    if (!match.m_Over && !swapping) {
        leaver.m_LeftEarly = true;
    }
    // Must come last: it may erase the match that leaver and other refer to. A later Leave for the
    // same connection finds no place and does nothing.
    Forget(connection);
}

// Closes the match for good. The flags are set even when no store is attached, so later reports
// for this match are ignored either way.
void MatchRelay::Record(Match& match, const std::string& kind, AccountId winner, AccountId loser) {
    match.m_Recorded = true;
    match.m_Over = true;
    if (m_Results != nullptr) {
        m_Results->Record({match.m_Key, kind, winner, loser, WallClockSeconds()});
    }
}

MatchRelay::Fields MatchRelay::GameOver(ConnectionId connection, const Fields& fields, double) {
    // The reply names the target the request gave, as the game's reader tells the two apart.
    const std::string target = fields.size() > 1 && fields[1] == "1" ? "1" : "0";
    const Fields reply = {"GameOver", target};
    const auto place = m_ByConnection.find(connection);
    if (place == m_ByConnection.end() || fields.size() < 3) {
        return reply;
    }
    Match& match = m_Matches.at(place->second.m_Match);
    if (match.m_Recorded) {
        return reply;
    }
    const int side = place->second.m_Side;
    const Member& sender = match.m_Members[side];
    const Member& other = match.m_Members[1 - side];
    const std::string& kind = fields[2];
    // A missing id stays empty, and an empty optional equals no account id, so the comparisons
    // below fail for it.
    const std::optional<AccountId> first = fields.size() > 3 ? ParseId(fields[3]) : std::nullopt;
    const std::optional<AccountId> second = fields.size() > 4 ? ParseId(fields[4]) : std::nullopt;
    // The first id is the winner and either order is accepted: with host 7 and client 9, a host
    // report of 9 then 7 records 9 as winner and 7 as loser.
    if (kind == "FriendlyNormalEnd") {
        // Only the host reports the end, and it must name the two players of this pairing.
        const bool both = first && second &&
                          ((*first == sender.m_Id && *second == other.m_Id) ||
                           (*first == other.m_Id && *second == sender.m_Id));
        if (side == 0 && both) {
            Record(match, kind, *first, *second);
        }
    } else if (kind == "FriendlyQuit") {
        // The sender concedes, so its word is enough. Recording also sets m_Over, which keeps its
        // later Leave from sending the partner a disconnect notice, unless it swaps.
        Record(match, kind, other.m_Id, sender.m_Id);
        if (other.m_Present) {
            Send(other.m_Connection, {"PeerQuit"});
        }
    } else if (kind == "FriendlyWeCheated") {
        Record(match, kind, other.m_Id, sender.m_Id);
    } else if (kind == "FriendlyDesync") {
        // Nobody wins a desync; zero stands in for both accounts.
        Record(match, kind, 0, 0);
    } else if (kind == "FriendlyOtherSideDisconnected") {
        // A walk-over only when this server saw the opponent go.
        if (first == other.m_Id && other.m_LeftEarly) {
            Record(match, kind, sender.m_Id, other.m_Id);
        }
    } else if (kind == "FriendlyTheyCheated") {
        // Only against an opponent this server saw go silent.
        if (first == other.m_Id && (other.m_Forfeited || other.m_Stretches > 0 || other.m_InBackground)) {
            Record(match, kind, sender.m_Id, other.m_Id);
        }
    }
    return reply;
}

std::vector<MatchRelay::ConnectionId> MatchRelay::Tick(double now, const SilenceSource& transportSilence) {
    std::vector<ConnectionId> drops;
    for (auto& [index, match] : m_Matches) {
        for (int side = 0; side < 2; ++side) {
            // Checked again for each side, because a verdict on the host ends the match before the
            // client's turn.
            if (!match.m_Over && match.m_Members[0].m_Present && match.m_Members[1].m_Present) {
                TickMember(match, side, now, transportSilence, drops);
            }
        }
    }
    // Forget can erase entries of m_Matches, so it runs after the loop over that map.
    for (const ConnectionId connection : drops) {
        Forget(connection);
    }
    return drops;
}

void MatchRelay::TickMember(Match& match, int side, double now, const SilenceSource& transportSilence,
                            std::vector<ConnectionId>& drops) {
    Member& member = match.m_Members[side];
    const Member& other = match.m_Members[1 - side];
    double silence = now - member.m_LastHeard;
    if (transportSilence) {
        // A client waiting for its opponent's shot sends nothing itself; its transport still does.
        const double transport = transportSilence(member.m_Connection);
        if (transport >= 0.0) {
            // The more recent sign of life wins: 40 seconds since the last frame but 2 on the
            // transport counts as 2. A negative answer leaves the first figure alone.
            silence = std::min(silence, transport);
        }
    }
    const double allowance = m_Settings.m_InactivityAllowanceSeconds;
    if (!member.m_InBackground) {
        if (silence > m_Settings.m_BackgroundAfterSeconds) {
            member.m_InBackground = true;
            // The stretch is dated back to when the silence began. With an allowance of 60, a
            // silence of 12 noticed at 100 starts at 88, and the partner is told 48 seconds are
            // left.
            member.m_BackgroundSince = now - silence;
            member.m_LastUpdate = now;
            Send(other.m_Connection, {"PeerWentIntoBackground", d_True, "0", WholeSeconds(silence)});
            Send(other.m_Connection, {"PeerInBackgroundUpdate", WholeSeconds(allowance - silence)});
        }
        return;
    }
    const double inactive = now - member.m_BackgroundSince;
    // Tested before the allowance, so a member heard from again is treated as returned even if its
    // stretch ran past the limit.
    if (silence <= m_Settings.m_BackgroundAfterSeconds) {
        member.m_InBackground = false;
        ++member.m_Stretches;
        Send(other.m_Connection, {"PeerWentIntoBackground", d_False, "0", WholeSeconds(inactive)});
        // With 3 stretches allowed, the first two returns leave 2 and 1, and the third leaves 0
        // and forfeits the match. The member stays connected in that case.
        const int left = m_Settings.m_InactiveStretchesAllowed - member.m_Stretches;
        if (left <= 0) {
            member.m_Forfeited = true;
            match.m_Over = true;
            Send(member.m_Connection, {"InactiveTooManyTimes", "Us"});
            Send(other.m_Connection, {"InactiveTooManyTimes", "Them"});
        } else {
            Send(member.m_Connection, {"InactiveCnt", "Us", std::to_string(left)});
            Send(other.m_Connection, {"InactiveCnt", "Them", std::to_string(left)});
        }
        return;
    }
    if (inactive > allowance) {
        member.m_Forfeited = true;
        // Set here because Leave no longer sets it once the match is over; it lets the partner's
        // FriendlyOtherSideDisconnected report be recorded.
        member.m_LeftEarly = true;
        match.m_Over = true;
        Send(other.m_Connection,
             {"PeerDisconnected", NetworkBase::GetDisconnectReasonName(Reasons::eOtherSideDisconnected)});
        drops.push_back(member.m_Connection);
        return;
    }
    if (now - member.m_LastUpdate >= 1.0) {
        // Advances by whole seconds to keep the rhythm when ticks come late: from 100.0, a tick at
        // 102.4 sends one update and moves the mark to 102.0, so the next is due at 103.0.
        member.m_LastUpdate += std::floor(now - member.m_LastUpdate);
        Send(other.m_Connection, {"PeerInBackgroundUpdate", WholeSeconds(allowance - inactive)});
    }
}

}  // namespace zp
