/*
 * Keeps four counters in memory, each backed by an entry in the profile store, and records item
 * ownership as strings in that same store. The public counter calls only pair a member with its
 * thread and name; Add, TrySpend and Restore do the work, changing the member first and then
 * passing the new total to StoreCounter. Init has to come before any other counter change, because
 * the members start at zero and an earlier Add would write a total that ignores the stored one.
 */
#include "profile/progress/WalletAndInventory.h"

#include "platform/log/Log.h"
#include "profile/store/PersistentDataContainer.h"

#include <algorithm>
#include <limits>

namespace zp {

namespace {

// Each thread and name pair is the key of a saved balance. Changing one makes the read in Init
// miss the old entry, which resets all four counters, not just the renamed one.
constexpr std::string_view d_CoinsThread = "Engine";
constexpr std::string_view d_CoinsName = "Coins";
constexpr std::string_view d_TicketsThread = "Engine";
constexpr std::string_view d_TicketsName = "Tickets";
constexpr std::string_view d_ChalkBoostsThread = "Global";
constexpr std::string_view d_ChalkBoostsName = "ChalkBoosts";
constexpr std::string_view d_GoldenChalksThread = "Global";
constexpr std::string_view d_GoldenChalksName = "GoldenChalks";

}  // namespace

WalletAndInventory::WalletAndInventory(PersistentDataContainer& store) : m_Store(store) {}

void WalletAndInventory::Init(bool firstTimeFlag, int32_t initialNumberOfCoins,
                              int32_t initialNumberOfTickets, int32_t initialNumberOfChalkBoosts,
                              int32_t initialNumberOfGoldenChalks) {
    const auto restoreAll = [&] {
        RestoreAll(initialNumberOfCoins, initialNumberOfTickets, initialNumberOfChalkBoosts,
                   initialNumberOfGoldenChalks);
    };
    // A first run never looks at the store; whatever it held for the four counters is overwritten.
    if (firstTimeFlag) {
        restoreAll();
        return;
    }
    // The reads run in order, and a failed one rewrites all four entries, so the reads after it
    // normally find the initial numbers just stored. If a later read fails as well, the same
    // restore runs again with the same result.
    if (!m_Store.TryGetInt(d_CoinsThread, d_CoinsName, -1, m_NumCoins)) {
        restoreAll();
    }
    // A miss here also undoes the coins read above: with 500 coins stored, no tickets entry and an
    // initial number of 100, the player ends up with 100 coins.
    if (!m_Store.TryGetInt(d_TicketsThread, d_TicketsName, -1, m_NumTickets)) {
        restoreAll();
    }
    if (!m_Store.TryGetInt(d_ChalkBoostsThread, d_ChalkBoostsName, -1, m_NumChalkBoosts)) {
        restoreAll();
    }
    if (!m_Store.TryGetInt(d_GoldenChalksThread, d_GoldenChalksName, -1, m_NumGoldenChalks)) {
        restoreAll();
    }
}

int32_t WalletAndInventory::CoinsAddCoins(int32_t numCoinsToAdd) {
    return Add(m_NumCoins, d_CoinsThread, d_CoinsName, numCoinsToAdd);
}

bool WalletAndInventory::CoinsTryMakePurchase(int32_t numCoinsSpent, int32_t& numCoinsLeft) {
    return TrySpend(m_NumCoins, d_CoinsThread, d_CoinsName, numCoinsSpent, numCoinsLeft);
}

int32_t WalletAndInventory::TicketsAddTickets(int32_t numToAdd) {
    return Add(m_NumTickets, d_TicketsThread, d_TicketsName, numToAdd);
}

bool WalletAndInventory::TicketsTryUseTicket(int32_t ticketsToUse, int32_t& numTicketsLeft) {
    return TrySpend(m_NumTickets, d_TicketsThread, d_TicketsName, ticketsToUse, numTicketsLeft);
}

int32_t WalletAndInventory::ChalkBoostsAdd(int32_t numToAdd) {
    return Add(m_NumChalkBoosts, d_ChalkBoostsThread, d_ChalkBoostsName, numToAdd);
}

bool WalletAndInventory::ChalkBoostsTryUse(int32_t chalkBoostsToUse, int32_t& numChalkBoostsLeft) {
    return TrySpend(m_NumChalkBoosts, d_ChalkBoostsThread, d_ChalkBoostsName, chalkBoostsToUse,
                    numChalkBoostsLeft);
}

void WalletAndInventory::RestoreAll(int32_t initialNumberOfCoins, int32_t initialNumberOfTickets,
                                    int32_t initialNumberOfChalkBoosts, int32_t initialNumberOfGoldenChalks) {
    RestoreCoins(initialNumberOfCoins);
    RestoreTickets(initialNumberOfTickets);
    RestoreChalkBoosts(initialNumberOfChalkBoosts);
    RestoreGoldenChalks(initialNumberOfGoldenChalks);
}

void WalletAndInventory::RestoreCoins(int32_t initialNumberOfCoins) {
    Restore(m_NumCoins, d_CoinsThread, d_CoinsName, initialNumberOfCoins);
}

void WalletAndInventory::RestoreTickets(int32_t initialNumberOfTickets) {
    Restore(m_NumTickets, d_TicketsThread, d_TicketsName, initialNumberOfTickets);
}

void WalletAndInventory::RestoreChalkBoosts(int32_t initialNumberOfChalkBoosts) {
    Restore(m_NumChalkBoosts, d_ChalkBoostsThread, d_ChalkBoostsName, initialNumberOfChalkBoosts);
}

void WalletAndInventory::RestoreGoldenChalks(int32_t initialNumberOfGoldenChalks) {
    Restore(m_NumGoldenChalks, d_GoldenChalksThread, d_GoldenChalksName, initialNumberOfGoldenChalks);
}

// Any type other than eInGameCoins writes d_NotPurchased, so this call can also take an item away
// again. A failed write is only logged; the caller is not told.
void WalletAndInventory::NonConsumableSetPurchased(std::string_view itemID, EPurchaseTypes ePurchaseType) {
    if (!m_Store.SetString(
            d_NonConsumableThread, itemID,
            ePurchaseType == EPurchaseTypes::eInGameCoins ? d_PurchasedWithCoins : d_NotPurchased)) {
        Log::Warning("Wallet: purchase state of " + std::string(itemID) + " not stored");
    }
}

// An item marked d_NotPurchased still exists, so true here does not mean that the player owns it.
bool WalletAndInventory::NonConsumableDoesItemIDExist(std::string_view itemID) const {
    return m_Store.DoesKeyExist(d_NonConsumableThread, itemID, PersistentDataCheckSumEntry::d_TypeString, -1);
}

// Ownership is an exact text match; any string other than d_PurchasedWithCoins counts as not
// purchased.
bool WalletAndInventory::NonConsumableCheckForPurchased(std::string_view itemID) const {
    return m_Store.GetString(d_NonConsumableThread, itemID, -1) == d_PurchasedWithCoins;
}

WalletAndInventory::EPurchaseTypes WalletAndInventory::NonConsumableCheckForPurchaseType(
    std::string_view itemID) const {
    return NonConsumableCheckForPurchased(itemID) ? EPurchaseTypes::eInGameCoins
                                                  : EPurchaseTypes::eNotPurchased;
}

void WalletAndInventory::SuperPersistentStore(std::string_view saveName, std::string_view saveValue) {
    (void)saveName;
    (void)saveValue;
}

bool WalletAndInventory::SuperPersistentFetch(std::string_view saveName,
                                              std::optional<std::string>& valueFromSuperPersistent) {
    (void)saveName;
    // Cleared so that a caller reusing the variable cannot mistake an old value for a fetched one.
    valueFromSuperPersistent.reset();
    return false;
}

int32_t WalletAndInventory::SaturatingAdd(int32_t a, int32_t b) {
    // Widening one operand makes the whole sum 64-bit, so it cannot overflow before the clamp. For
    // example, 2147483600 + 100 gives 2147483700, which is then held at 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Returns the new total, not the amount added; near the limit the gain can be smaller than the
// amount asked for.
int32_t WalletAndInventory::Add(int32_t& counter, std::string_view thread, std::string_view name,
                                int32_t amount) {
    counter = SaturatingAdd(counter, amount);
    StoreCounter(thread, name, counter);
    return counter;
}

// Fills left on both paths, so the caller can show the balance without checking the result first.
// Spending 30 of 50 returns true with 20 left; spending 60 of 50 returns false with 50 left.
bool WalletAndInventory::TrySpend(int32_t& counter, std::string_view thread, std::string_view name,
                                  int32_t amount, int32_t& left) {
    if (amount < 0 || counter < amount) {
        left = counter;
        return false;
    }
    // The checks above guarantee 0 <= amount <= counter, so this can neither overflow nor go below
    // zero.
    counter -= amount;
    StoreCounter(thread, name, counter);
    left = counter;
    return true;
}

// Replaces the balance outright, with no range check on the value.
void WalletAndInventory::Restore(int32_t& counter, std::string_view thread, std::string_view name,
                                 int32_t value) {
    counter = value;
    StoreCounter(thread, name, counter);
}

// Writes the full total rather than the change, so after a failed write the next successful one
// for that counter brings the stored copy up to date.
void WalletAndInventory::StoreCounter(std::string_view thread, std::string_view name, int32_t value) {
    // The in-memory count stays right for this run; only the stored copy is behind.
    if (!m_Store.SetInt(thread, name, value)) {
        Log::Warning("Wallet: " + std::string(thread) + "/" + std::string(name) + " = " +
                     std::to_string(value) + " not stored");
    }
}

}  // namespace zp
