/*
 * Matches the two halves of a chain-server pairing by the registry key they resolve to. Handle
 * answers status queries straight from the registry and passes pairing messages to SetPairing,
 * which refuses a half, parks it in m_Halves, or completes it against the parked half of the other
 * role. Results only collect in m_Notices and m_Confirmed until the owner takes them. Tick must be
 * called regularly, since nothing else expires a parked half.
 */
#include "ChainPairingService.h"

#include "platform/codec/NumberText.h"

#include <algorithm>
#include <utility>

namespace zp {
namespace {

constexpr const char* d_SetPairing = "SetChainServerPairing";

// A decimal account id as a client sends it.
std::optional<std::int64_t> ParseId(const std::string& text) {
    return NumberText::ParseDigits(text, 10);
}

// Five fields from `first`: id, name, rank, flag, text.
bool SameSide(const PairingRegistry::Side& side, const std::vector<std::string>& fields, std::size_t first) {
    // Text is compared exactly, so for rank 7 a sent "07" fails. The caller guarantees that first
    // + 4 is in range.
    return fields[first] == std::to_string(side.m_Id) && fields[first + 1] == side.m_Name &&
           fields[first + 2] == std::to_string(side.m_Rank) &&
           fields[first + 3] == (side.m_Flag ? "True" : "False") && fields[first + 4] == side.m_Text;
}

}  // namespace

ChainPairingService::ChainPairingService(std::string address, int port, PairingRegistry& registry)
    : m_Address(std::move(address)), m_Port(port), m_Registry(registry) {}

bool ChainPairingService::Handles(const std::string& type) {
    return type == "OnlineStatusSet" || type == d_SetPairing;
}

std::vector<ChainPairingService::Notice> ChainPairingService::TakeNotices() {
    return std::exchange(m_Notices, {});
}

std::vector<ChainPairingService::Confirmed> ChainPairingService::TakeConfirmed() {
    return std::exchange(m_Confirmed, {});
}

// fields must not be empty, as the type is read from the front unchecked.
void ChainPairingService::Handle(ConnectionId connection, const Fields& fields, bool inMatch, double now) {
    if (fields.front() == d_SetPairing) {
        SetPairing(connection, fields, inMatch, now);
        return;
    }
    // "OnlineStatusSet": known only as a player of a pairing just made for a chain server.
    const std::optional<std::int64_t> id = fields.size() > 1 ? ParseId(fields[1]) : std::nullopt;
    const std::optional<PairingRegistry::Entry> entry =
        id ? m_Registry.FindRecentWithMember(*id, now) : std::nullopt;
    if (!entry) {
        Send(connection, {"OnlineStatusSet", "Failure"});
        return;
    }
    const PairingRegistry::Side& side = entry->m_Host.m_Id == *id ? entry->m_Host : entry->m_Client;
    Send(connection, {"OnlineStatusSet", "Success", side.m_NameEnciphered});
}

void ChainPairingService::SetPairing(ConnectionId connection, const Fields& fields, bool inMatch, double now) {
    const auto refuse = [&](const char* reason) { Send(connection, {d_SetPairing, "Failure", reason}); };
    // The highest index read below is 12. Requiring one of the two exact words lets weAreHost
    // treat everything but "True" as the client.
    if (fields.size() < 13 || (fields[11] != "True" && fields[11] != "False")) {
        refuse("BadRequest");
        return;
    }
    // One half per connection: a repeat is refused and the parked half stays.
    if (inMatch || m_Halves.count(connection) != 0) {
        refuse("AlreadyPaired");
        return;
    }
    const bool weAreHost = fields[11] == "True";
    const std::optional<std::int64_t> first = ParseId(fields[1]);
    const std::optional<std::int64_t> second = ParseId(fields[6]);
    if (!first || !second) {
        refuse("BadRequest");
        return;
    }
    // Each device gives its own values first; the host's values first is taken as well.
    struct Layout {
        std::size_t m_Host;
        std::size_t m_Client;
    };
    // Each layout holds the index where a side's five fields begin. A client 7 paired with host 3
    // sends 7 at index 1 and 3 at index 6, so {6, 1} looks up host 3, client 7.
    std::vector<Layout> layouts = {weAreHost ? Layout{1, 6} : Layout{6, 1}};
    if (!weAreHost) {
        layouts.push_back({1, 6});
    }
    // Separates a pairing that was found but differs from none found under either layout.
    bool known = false;
    for (const Layout& layout : layouts) {
        const std::optional<PairingRegistry::Entry> entry =
            m_Registry.FindRecent(layout.m_Host == 1 ? *first : *second, layout.m_Host == 1 ? *second : *first, now);
        if (!entry) {
            continue;
        }
        known = true;
        const std::string& competition = fields[12];
        // The client may name either side's competition, the host only its own.
        const bool sameCompetition =
            competition == entry->m_Host.m_Competition ||
            (!weAreHost && competition == entry->m_Client.m_Competition);
        if (!SameSide(entry->m_Host, fields, layout.m_Host) || !SameSide(entry->m_Client, fields, layout.m_Client) ||
            !sameCompetition) {
            continue;
        }
        if (entry->m_ChainAddress != m_Address || entry->m_ChainPort != m_Port) {
            refuse("OtherChainServer");
            return;
        }
        std::optional<ConnectionId> partner;
        // A second half with the same key is either refused or completes the pair, so at most one
        // is parked per key.
        for (const auto& [other, half] : m_Halves) {
            if (half.m_Key != entry->m_Key) {
                continue;
            }
            if (half.m_Host == weAreHost) {
                refuse("RoleTaken");
                return;
            }
            partner = other;
        }
        const AccountId id = weAreHost ? entry->m_Host.m_Id : entry->m_Client.m_Id;
        if (!partner) {
            // The pairing's own time is stored, not the arrival time, so a late half waits only
            // for what remains of the window.
            m_Halves[connection] = {entry->m_Key, weAreHost, id, entry->m_MadeAt};
            return;
        }
        // Copied because the erase destroys the map's element, and m_Id is still needed below.
        const Half other = m_Halves.at(*partner);
        m_Halves.erase(*partner);
        Send(*partner, {d_SetPairing, "Success", ""});
        Send(connection, {d_SetPairing, "Success", ""});
        // The host's connection and id go first, whichever half came last.
        if (weAreHost) {
            m_Confirmed.push_back({entry->m_Key, connection, id, *partner, other.m_Id});
        } else {
            m_Confirmed.push_back({entry->m_Key, *partner, other.m_Id, connection, id});
        }
        return;
    }
    refuse(known ? "Mismatch" : "NoRecentPairing");
}

void ChainPairingService::Tick(double now) {
    for (auto half = m_Halves.begin(); half != m_Halves.end();) {
        if (now - half->second.m_MadeAt > PairingRegistry::d_WindowSeconds) {
            // The notice needs the connection id, so it is queued before the erase invalidates the
            // iterator.
            Send(half->first, {d_SetPairing, "Failure", "Timeout"});
            half = m_Halves.erase(half);
        } else {
            ++half;
        }
    }
}

}  // namespace zp
