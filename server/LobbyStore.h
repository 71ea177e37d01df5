// The lobby's accounts over SQLite: unique ids, the salt the game hashes its password with, a slow
// salted hash of the game's password hash (PBKDF2-HMAC-SHA256, compared in constant time), display
// names with their kind and moderation flags, the rank, the trophies won, the restore PIN enciphered
// at rest, and the name-builder names each account holds. Every statement is prepared with bound
// parameters. Owned by LobbyService; one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace zp {

class LobbyStore {
public:
    using AccountId = std::int64_t;
    using Parts = std::array<std::string, 3>;

    enum class ELoginKind { eNone = 0, eDefault = 1, eNameBuilder = 2, eTyped = 3 };
    // Moderation flags of the current display name.
    static constexpr int d_FlagRejected = 1;
    static constexpr int d_FlagBlocked = 2;
    static constexpr int d_FlagPending = 4;
    // Ids stay below 2^31: the game reads some of them as 32-bit numbers.
    static constexpr AccountId d_MaxAccountId = 0x7fffffff;

    struct Account {
        AccountId m_Id = 0;
        std::string m_Salt;
        bool m_HasPassword = false;
        std::string m_DisplayName;
        std::string m_PendingName;
        ELoginKind m_LoginKind = ELoginKind::eNone;
        int m_Rank = 0;
        int m_NameFlags = 0;
        std::string m_Trophies;
        bool m_Bot = false;
    };
    struct HeldName {
        AccountId m_NameId = 0;
        AccountId m_Account = 0;
    };

    // Opens (creating when absent) the database; nothing, with the reason in error, when it cannot.
    static std::unique_ptr<LobbyStore> Open(const std::string& path, int hashIterations,
                                            const std::string& pinAtRestKey, std::string& error);
    ~LobbyStore();
    LobbyStore(const LobbyStore&) = delete;
    LobbyStore& operator=(const LobbyStore&) = delete;

    // A new account with a random id and salt and no password; nothing when the database fails.
    std::optional<Account> CreateAccount();
    std::optional<Account> Find(AccountId id);
    bool Delete(AccountId id);

    // Stores the slow hash of passwordHash only while the account has none.
    bool SetFirstPassword(AccountId id, const std::string& passwordHash);
    bool ReplacePassword(AccountId id, const std::string& passwordHash);
    // False for an unknown account, one without a password, or another hash.
    bool CheckPassword(AccountId id, const std::string& passwordHash);

    bool SetDisplayName(AccountId id, const std::string& name, ELoginKind kind);
    bool SetPendingName(AccountId id, const std::string& name);
    // The pending name becomes the display name.
    bool ApprovePendingName(AccountId id);
    bool SetNameFlags(AccountId id, int flags);
    // The account whose display name or pending name this is.
    std::optional<AccountId> FindByName(const std::string& name);
    bool SetRank(AccountId id, int rank);
    bool SetTrophies(AccountId id, const std::string& trophies);
    bool SetBot(AccountId id, bool bot);

    bool SetPin(AccountId id, const std::string& pin);
    std::optional<std::string> GetPin(AccountId id);

    std::optional<HeldName> FindHeldName(const Parts& parts);
    // Reserves the name for the account (keeping it when the account already holds it) and lets go
    // of every other name it held; the name's id, or nothing when another account holds it.
    std::optional<AccountId> HoldName(AccountId id, const Parts& parts);
    bool ReleaseName(AccountId id, const Parts& parts);

    std::int64_t CountAccounts();

private:
    explicit LobbyStore(int hashIterations, std::string pinAtRestKey);
    bool Execute(const char* sql);
    bool SlowHash(const std::string& passwordHash, const std::string& salt, std::string& hash) const;
    bool StorePassword(AccountId id, const std::string& passwordHash, bool onlyWhenNone);

    sqlite3* m_Db = nullptr;
    int m_HashIterations;
    std::string m_PinAtRestKey;
};

}  // namespace zp
