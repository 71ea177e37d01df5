// The wallet over a real profile file: the first-run amounts, spending that succeeds, fails and
// tells what is left, refusal of negative spends, saturation at the 32-bit limits, counters that
// survive a restart, the restore when a counter key is missing, and owned items.
#include "profile/progress/WalletAndInventory.h"

#include "profile/profile_Fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace zp {
namespace {

constexpr int32_t d_Max = std::numeric_limits<int32_t>::max();
constexpr int32_t d_Min = std::numeric_limits<int32_t>::min();

class WalletTest : public ::testing::Test {
protected:
    // A start as the global settings make it: the profile's check, then the wallet's load.
    WalletAndInventory& Start() {
        const bool firstRun = m_File.Start();
        m_Wallet = std::make_unique<WalletAndInventory>(m_File.Profile());
        m_Wallet->Init(firstRun, 0, 0, 2, 0);
        return *m_Wallet;
    }

    void ExpectCounters(int32_t coins, int32_t tickets, int32_t chalkBoosts, int32_t goldenChalks) {
        EXPECT_EQ(m_Wallet->CoinsGetNumCoins(), coins);
        EXPECT_EQ(m_Wallet->TicketsGetNumTickets(), tickets);
        EXPECT_EQ(m_Wallet->ChalkBoostsGetNum(), chalkBoosts);
        EXPECT_EQ(m_Wallet->GoldenChalksGetNumChalks(), goldenChalks);
        PersistentDataContainer& profile = m_File.Profile();
        EXPECT_EQ(profile.GetInt("Engine", "Coins"), coins);
        EXPECT_EQ(profile.GetInt("Engine", "Tickets"), tickets);
        EXPECT_EQ(profile.GetInt("Global", "ChalkBoosts"), chalkBoosts);
        EXPECT_EQ(profile.GetInt("Global", "GoldenChalks"), goldenChalks);
    }

    test::ProfileOnFile m_File;
    std::unique_ptr<WalletAndInventory> m_Wallet;
};

TEST_F(WalletTest, FirstRunStartsWithTwoChalkBoosts) {
    Start();
    ExpectCounters(0, 0, 2, 0);
}

TEST_F(WalletTest, CountersSurviveARestart) {
    WalletAndInventory& wallet = Start();
    wallet.CoinsAddCoins(750);
    wallet.TicketsAddTickets(3);
    wallet.ChalkBoostsAdd(4);
    m_Wallet.reset();
    Start();
    ExpectCounters(750, 3, 6, 0);
}

// The catalogue's defaults (500 coins, 30 golden chalks) apply when a later start resets the
// profile: that start is not a first run, so the wallet finds them stored.
TEST_F(WalletTest, ResetProfileGivesTheCatalogueAmounts) {
    Start().CoinsAddCoins(80);
    EXPECT_TRUE(m_File.Store().SetInt("PDC_Engine_Tickets", 9));  // edited behind the store's back
    m_Wallet.reset();
    Start();
    ExpectCounters(500, 0, 2, 30);
}

TEST_F(WalletTest, MissingCounterKeyRestoresAllFour) {
    const char* const keys[] = {"PDC_Engine_Coins", "PDC_Engine_Tickets", "PDC_Global_ChalkBoosts",
                                "PDC_Global_GoldenChalks"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        test::ProfileOnFile file;
        ASSERT_TRUE(file.Start());
        WalletAndInventory wallet(file.Profile());
        wallet.Init(true, 0, 0, 2, 0);
        wallet.CoinsAddCoins(640);
        wallet.TicketsAddTickets(5);
        wallet.ChalkBoostsAdd(1);
        EXPECT_TRUE(file.Store().DeleteKey(key));
        // Without the profile's own fill-in at start-up, as when the key vanished after it.
        WalletAndInventory reloaded(file.Profile());
        reloaded.Init(false, 0, 0, 2, 0);
        EXPECT_EQ(reloaded.CoinsGetNumCoins(), 0);
        EXPECT_EQ(reloaded.TicketsGetNumTickets(), 0);
        EXPECT_EQ(reloaded.ChalkBoostsGetNum(), 2);
        EXPECT_EQ(reloaded.GoldenChalksGetNumChalks(), 0);
        EXPECT_EQ(file.Profile().GetInt("Engine", "Coins"), 0);
        EXPECT_TRUE(file.Store().HasKey(key));
    }
}

TEST_F(WalletTest, SpendingSucceedsOrReportsWhatIsLeft) {
    WalletAndInventory& wallet = Start();
    wallet.CoinsAddCoins(100);
    int32_t left = -1;
    EXPECT_TRUE(wallet.CoinsTryMakePurchase(100, left));
    EXPECT_EQ(left, 0);
    wallet.CoinsAddCoins(99);
    EXPECT_FALSE(wallet.CoinsTryMakePurchase(100, left));
    EXPECT_EQ(left, 99);
    EXPECT_TRUE(wallet.CoinsTryMakePurchase(0, left));
    EXPECT_EQ(left, 99);

    EXPECT_FALSE(wallet.TicketsTryUseTicket(1, left));
    EXPECT_EQ(left, 0);
    wallet.TicketsAddTickets(2);
    EXPECT_TRUE(wallet.TicketsTryUseTicket(1, left));
    EXPECT_EQ(left, 1);

    EXPECT_TRUE(wallet.ChalkBoostsTryUse(2, left));
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(wallet.ChalkBoostsTryUse(1, left));
    EXPECT_EQ(left, 0);
    ExpectCounters(99, 1, 0, 0);
}

// A negative spend would raise the balance: refused for every counter.
TEST_F(WalletTest, NegativeSpendsAreRefused) {
    WalletAndInventory& wallet = Start();
    wallet.CoinsAddCoins(10);
    wallet.TicketsAddTickets(10);
    int32_t left = -1;
    EXPECT_FALSE(wallet.CoinsTryMakePurchase(-5, left));
    EXPECT_EQ(left, 10);
    EXPECT_FALSE(wallet.TicketsTryUseTicket(-5, left));
    EXPECT_EQ(left, 10);
    EXPECT_FALSE(wallet.ChalkBoostsTryUse(d_Min, left));
    EXPECT_EQ(left, 2);
    ExpectCounters(10, 10, 2, 0);
}

TEST_F(WalletTest, AddingSaturatesInsteadOfWrapping) {
    WalletAndInventory& wallet = Start();
    wallet.CoinsAddCoins(d_Max - 10);
    EXPECT_EQ(wallet.CoinsAddCoins(100), d_Max);
    EXPECT_EQ(wallet.CoinsAddCoins(d_Max), d_Max);
    EXPECT_EQ(wallet.TicketsAddTickets(d_Max), d_Max);
    EXPECT_EQ(wallet.TicketsAddTickets(1), d_Max);
    EXPECT_EQ(wallet.ChalkBoostsAdd(d_Min), d_Min + 2);
    EXPECT_EQ(wallet.ChalkBoostsAdd(d_Min), d_Min);
    ExpectCounters(d_Max, d_Max, d_Min, 0);
    // Negative adds are how some callers take back what they gave; they still work.
    EXPECT_EQ(wallet.CoinsAddCoins(-7), d_Max - 7);
}

TEST_F(WalletTest, OwnedItems) {
    WalletAndInventory& wallet = Start();
    using E = WalletAndInventory::EPurchaseTypes;
    EXPECT_TRUE(wallet.NonConsumableDoesItemIDExist("kelvara.breakcue"));
    EXPECT_TRUE(wallet.NonConsumableDoesItemIDExist("kelvara.ballsetwales"));
    EXPECT_FALSE(wallet.NonConsumableDoesItemIDExist("kelvara.goldcue"));
    EXPECT_EQ(wallet.NonConsumableCheckForPurchaseType("kelvara.breakcue"), E::eNotPurchased);
    EXPECT_EQ(wallet.NonConsumableCheckForPurchaseType("kelvara.goldcue"), E::eNotPurchased);

    wallet.NonConsumableSetPurchased("kelvara.breakcue", E::eInGameCoins);
    EXPECT_TRUE(wallet.NonConsumableCheckForPurchased("kelvara.breakcue"));
    EXPECT_EQ(m_File.Profile().GetString("NonConsumable", "kelvara.breakcue"), "Coins");
    m_Wallet.reset();
    WalletAndInventory& later = Start();
    EXPECT_EQ(later.NonConsumableCheckForPurchaseType("kelvara.breakcue"), E::eInGameCoins);
    later.NonConsumableSetPurchased("kelvara.breakcue", E::eNotPurchased);
    EXPECT_EQ(m_File.Profile().GetString("NonConsumable", "kelvara.breakcue"), "NotPurchased");
    EXPECT_FALSE(later.NonConsumableCheckForPurchased("kelvara.breakcue"));
}

TEST_F(WalletTest, SuperPersistentStorageIsAbsent) {
    WalletAndInventory& wallet = Start();
    wallet.SuperPersistentStore("Coins", "1000");
    std::optional<std::string> value = "stale";
    EXPECT_FALSE(wallet.SuperPersistentFetch("Coins", value));
    EXPECT_FALSE(value.has_value());
}

}  // namespace
}  // namespace zp
