// The game server's lobby: answers the lobby requests of the game's connections (accounts, display
// names, the name builder, restore PINs, online status) from its LobbyStore, in the reply forms the
// game reads. Each connection is bound to at most one identity, one it created ("CreateUniqueID") or
// proved with its id and password hash; requests about another id are refused. Requests are bounded
// per connection (a budget), per source address and per account (rate windows), and in size; a
// malformed request is answered as a failure of its type, or not at all where the type has none.
// The log never holds a password hash, PIN, password or key. Made by zanthpool-server (or a test)
// and handed to the game server's LinkServerCore, which it must outlive. One thread at a time.
#pragma once

#include "LinkLobby.h"
#include "LobbyNameLists.h"
#include "LobbyRateWindow.h"
#include "LobbySettings.h"
#include "LobbyStore.h"
#include "TokenBucket.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zp {

class LobbyService : public LinkLobby {
public:
    using LogSink = std::function<void(const std::string& line)>;
    using AccountId = LobbyStore::AccountId;

    // Opens the database and reads the name lists; nothing, with the reason in problem, when either
    // fails or a key is unusable.
    static std::unique_ptr<LobbyService> Create(LobbySettings settings, const std::string& namePackText,
                                                LogSink log, std::string& problem);

    bool Handles(const std::string& type) const override;
    void OnConnected(ConnectionId connection, const std::string& source, double now) override;
    void OnDisconnected(ConnectionId connection) override;
    Replies Handle(ConnectionId connection, const std::vector<std::string>& fields, double now) override;

    std::optional<Identity> GetIdentity(ConnectionId connection) const override;
    // The identity a connection is bound to, if any.
    std::optional<AccountId> GetBoundId(ConnectionId connection) const;
    // The competition name of a connection's last accepted online status; nothing when none is set.
    std::optional<std::string> GetOnlineCompetition(ConnectionId connection) const;
    LobbyStore& GetStore() { return *m_Store; }

private:
    struct Claim {
        AccountId m_Id = 0;
        int m_Rank = 0;
        std::string m_Trophies;
    };
    struct ConnectionState {
        std::string m_Source;
        std::optional<AccountId> m_Bound;
        // Bound by a proof (id and hash), or by creating the id and giving it its first hash here.
        bool m_Proven = false;
        std::optional<AccountId> m_Created;
        // A user-info claim heard before the proof, applied once the proof names the same id.
        std::optional<Claim> m_PendingClaim;
        TokenBucket m_Budget;
        double m_LastBudgetLog = -1.0;
        std::optional<std::string> m_OnlineCompetition;
    };
    using Fields = std::vector<std::string>;
    using Handler = Replies (LobbyService::*)(ConnectionState&, ConnectionId, const Fields&, double);
    struct Request {
        Handler m_Handler;
        // Fields after the type that must be present.
        std::size_t m_MinFields;
        Replies (*m_Failure)(const std::string& type);
    };

    LobbyService(LobbySettings settings, std::unique_ptr<LobbyStore> store, LobbyNameLists names,
                 LogSink log);
    static const std::map<std::string, Request>& RequestTable();

    bool TakeBudget(ConnectionState& state, double now);
    bool FieldsWithinBounds(const std::string& type, const Fields& fields) const;
    // Checks (id, hash) and binds the connection to the id when they match.
    std::optional<AccountId> Prove(ConnectionState& state, const std::string& idText,
                                   const std::string& hash);
    void Bind(ConnectionState& state, AccountId id, bool proven);
    void ApplyClaim(const Claim& claim);
    std::optional<std::string> Decipher(const std::string& text, const std::string& key) const;
    std::string EncipherName(const std::string& name) const;
    bool IsBot(const LobbyStore::Account& account) const;
    void Log(ConnectionId connection, const std::string& what) const;

    Replies CreateUniqueId(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies SetPasswordHash(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies SendUserInfo(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies SendUserInfoAndPending(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies AchievementsPending(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies SearchForUniqueId(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies UniqueIdInfo(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies GetPin(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies RestoreUniqueId(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies DeleteAccount(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies StandardInfo(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies DisplayNameValid(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies SetDisplayName(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies Moderate(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies NameExists(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies RandomName(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies AddName(ConnectionState&, ConnectionId, const Fields&, double now);
    Replies OnlineStatusSet(ConnectionState&, ConnectionId, const Fields&, double now);

    LobbySettings m_Settings;
    std::unique_ptr<LobbyStore> m_Store;
    LobbyNameLists m_Names;
    LogSink m_Log;
    std::map<ConnectionId, ConnectionState> m_Connections;
    LobbyRateWindow m_Rates;
    double m_LastPrune = 0.0;
    std::mt19937 m_Random;
};

}  // namespace zp
