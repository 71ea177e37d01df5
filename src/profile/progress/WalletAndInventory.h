// The player's wallet (coins, tickets, chalk boosts, golden chalks), held in memory and written
// through to the profile at every change, and the record of which coin-shop items the player
// owns. The root object owns the one instance (Engine::ms_WalletAndInventory); the global
// settings load it right after the profile's start-up check. Main thread only.
//
// Amounts are never negative for a spend: a negative spend is refused, since it would raise the
// balance. Adding saturates at the 32-bit limits instead of wrapping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class PersistentDataContainer;

class WalletAndInventory {
public:
    enum class EPurchaseTypes { eNotPurchased = 0, eInGameCoins = 1 };

    static constexpr std::string_view d_NonConsumableThread = "NonConsumable";
    static constexpr std::string_view d_PurchasedWithCoins = "Coins";
    static constexpr std::string_view d_NotPurchased = "NotPurchased";

    // An empty wallet over the profile store, which must outlive it; Init loads it.
    explicit WalletAndInventory(PersistentDataContainer& store);

    // On a first run sets all four counters to the given numbers; otherwise reads them, and
    // whenever one is missing sets all four to the given numbers at once.
    void Init(bool firstTimeFlag, int32_t initialNumberOfCoins, int32_t initialNumberOfTickets,
              int32_t initialNumberOfChalkBoosts, int32_t initialNumberOfGoldenChalks);

    int32_t CoinsAddCoins(int32_t numCoinsToAdd);
    // False (nothing changes) when the balance is below the amount or the amount is negative.
    [[nodiscard]] bool CoinsTryMakePurchase(int32_t numCoinsSpent, int32_t& numCoinsLeft);
    int32_t CoinsGetNumCoins() const { return m_NumCoins; }

    int32_t TicketsAddTickets(int32_t numToAdd);
    [[nodiscard]] bool TicketsTryUseTicket(int32_t ticketsToUse, int32_t& numTicketsLeft);
    int32_t TicketsGetNumTickets() const { return m_NumTickets; }

    int32_t ChalkBoostsAdd(int32_t numToAdd);
    [[nodiscard]] bool ChalkBoostsTryUse(int32_t chalkBoostsToUse, int32_t& numChalkBoostsLeft);
    int32_t ChalkBoostsGetNum() const { return m_NumChalkBoosts; }

    int32_t GoldenChalksGetNumChalks() const { return m_NumGoldenChalks; }

    void RestoreAll(int32_t initialNumberOfCoins, int32_t initialNumberOfTickets,
                    int32_t initialNumberOfChalkBoosts, int32_t initialNumberOfGoldenChalks);
    void RestoreCoins(int32_t initialNumberOfCoins);
    void RestoreTickets(int32_t initialNumberOfTickets);
    void RestoreChalkBoosts(int32_t initialNumberOfChalkBoosts);
    void RestoreGoldenChalks(int32_t initialNumberOfGoldenChalks);

    void NonConsumableSetPurchased(std::string_view itemID, EPurchaseTypes ePurchaseType);
    // Whether the item is a known one (registered in the key catalogue); the value is not read.
    bool NonConsumableDoesItemIDExist(std::string_view itemID) const;
    bool NonConsumableCheckForPurchased(std::string_view itemID) const;
    EPurchaseTypes NonConsumableCheckForPurchaseType(std::string_view itemID) const;

    // Storage that would outlive a reinstall; this platform has none.
    void SuperPersistentStore(std::string_view saveName, std::string_view saveValue);
    bool SuperPersistentFetch(std::string_view saveName,
                              std::optional<std::string>& valueFromSuperPersistent);

    // a + b, held at the 32-bit limits.
    static int32_t SaturatingAdd(int32_t a, int32_t b);

private:
    int32_t Add(int32_t& counter, std::string_view thread, std::string_view name, int32_t amount);
    bool TrySpend(int32_t& counter, std::string_view thread, std::string_view name, int32_t amount,
                  int32_t& left);
    void Restore(int32_t& counter, std::string_view thread, std::string_view name, int32_t value);
    // Writes a counter to the profile; warns when the write failed.
    void StoreCounter(std::string_view thread, std::string_view name, int32_t value);

    PersistentDataContainer& m_Store;
    int32_t m_NumCoins = 0;
    int32_t m_NumTickets = 0;
    int32_t m_NumChalkBoosts = 0;
    int32_t m_NumGoldenChalks = 0;
};

}  // namespace zp
