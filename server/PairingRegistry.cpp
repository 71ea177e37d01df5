/*
 * Keeps chain-server pairings in a vector in the order they were added and builds keys from a
 * per-run prefix and a counter. Add prunes and appends; the two look-ups scan from the back, so
 * the newest match wins, and return copies that outlive the lock. One mutex guards entries and
 * counter, while times come from the callers and must share one clock.
 */
#include "PairingRegistry.h"

#include "platform/crypto/SecureRandom.h"

#include <algorithm>
#include <chrono>

namespace zp {

PairingRegistry::PairingRegistry() {
    // A random prefix keeps the keys of this run apart from those recorded by earlier runs.
    static constexpr char d_Digits[] = "0123456789abcdef";
    const std::optional<std::vector<std::uint8_t>> bytes = SecureRandom::Bytes(8);
    if (bytes) {
        for (const std::uint8_t byte : *bytes) {
            m_KeyPrefix += d_Digits[byte >> 4];
            m_KeyPrefix += d_Digits[byte & 15];
        }
    } else {
        m_KeyPrefix = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

std::string PairingRegistry::NextKey() {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_KeyPrefix + "-" + std::to_string(m_NextKey++);
}

// Both ends count: an entry made at 100.0 matches from 100.0 to 120.0, and not for a now before
// 100.0.
bool PairingRegistry::IsRecent(const Entry& entry, double now) {
    return now >= entry.m_MadeAt && now - entry.m_MadeAt <= d_WindowSeconds;
}

void PairingRegistry::Add(Entry entry) {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    const double now = entry.m_MadeAt;
    // The look-ups never prune, so an old entry can stay until the next Add; that is why they test
    // IsRecent themselves.
    std::erase_if(m_Entries, [now](const Entry& old) { return now - old.m_MadeAt > d_WindowSeconds; });
    m_Entries.push_back(std::move(entry));
}

std::optional<PairingRegistry::Entry> PairingRegistry::FindRecent(AccountId hostId, AccountId clientId,
                                                                  double now) const {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto entry = m_Entries.rbegin(); entry != m_Entries.rend(); ++entry) {
        if (entry->m_Host.m_Id == hostId && entry->m_Client.m_Id == clientId && IsRecent(*entry, now)) {
            return *entry;
        }
    }
    return std::nullopt;
}

std::optional<PairingRegistry::Entry> PairingRegistry::FindRecentWithMember(AccountId id, double now) const {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto entry = m_Entries.rbegin(); entry != m_Entries.rend(); ++entry) {
        if ((entry->m_Host.m_Id == id || entry->m_Client.m_Id == id) && IsRecent(*entry, now)) {
            return *entry;
        }
    }
    return std::nullopt;
}

}  // namespace zp
