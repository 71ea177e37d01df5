/*
 * Keeps the lobby's accounts, password hashes, PINs and built names in one SQLite database. Open
 * must succeed first, since it sets up the connection and tables that the other methods use
 * through m_Db. Each query is a local Statement whose values are bound in the order of its
 * question marks and which is finalised on return. A write aimed at one account also checks how
 * many rows changed, so an id without a row is reported as a failure rather than a silent success.
 */
#include "LobbyStore.h"

#include "online/http/ZanthServerLib.h"
#include "platform/crypto/SecureRandom.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <array>
#include <string_view>

namespace zp {
namespace {

// This salt goes into the password hash and is stored as pass_salt; it is separate from the
// account's own salt text, which CreateAccount makes.
constexpr std::size_t d_SaltBytes = 16;
constexpr std::size_t d_SlowHashBytes = 32;
// How long SQLite keeps retrying while another connection holds a lock, before the statement
// fails.
constexpr int d_BusyTimeoutMs = 5000;
// Ids are drawn at random; a few draws find a free one long before the space fills.
constexpr int d_IdDraws = 64;

// IF NOT EXISTS lets this run at each opening, but it also means that a column added here does not
// reach a database whose table already exists. UNIQUE on display_name still allows many accounts
// without a name, because SQLite treats NULLs as distinct. pending_name has only an index, so two
// accounts can wait for the same name. AUTOINCREMENT keeps the id of a deleted built name from
// being given out again.
constexpr const char* d_Schema =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " id INTEGER PRIMARY KEY,"
    " salt TEXT NOT NULL,"
    " pass_salt BLOB,"
    " pass_hash BLOB,"
    " display_name TEXT UNIQUE,"
    " pending_name TEXT,"
    " login_kind INTEGER NOT NULL DEFAULT 0,"
    " rank INTEGER NOT NULL DEFAULT 0,"
    " name_flags INTEGER NOT NULL DEFAULT 0,"
    " pin TEXT,"
    " trophies TEXT NOT NULL DEFAULT '',"
    " bot INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS accounts_pending ON accounts(pending_name);"
    "CREATE TABLE IF NOT EXISTS names ("
    " name_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " part1 TEXT NOT NULL, part2 TEXT NOT NULL, part3 TEXT NOT NULL,"
    " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    " UNIQUE(part1, part2, part3));"
    "CREATE INDEX IF NOT EXISTS names_account ON names(account);";

// Writes two lowercase digits a byte, high half first: 0x3f gives 3 and 15, so "3f".
std::string HexOf(std::span<const std::uint8_t> bytes) {
    static constexpr char d_Digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += d_Digits[byte >> 4];
        text += d_Digits[byte & 15];
    }
    return text;
}

// One prepared statement with its parameters bound by position, finalised when it goes.
class Statement {
public:
    // A failed prepare is not reported here. It leaves a null statement, which makes the binds,
    // Row and Run fail, so callers need to test only the last call of the chain.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_Statement, nullptr) != SQLITE_OK) {
            m_Statement = nullptr;
        }
    }
    // Finalising a null statement does nothing, so this also suits a failed prepare.
    ~Statement() { sqlite3_finalize(m_Statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the next question mark. Once a bind has failed, m_Ok stays false and the statement is
    // never stepped, so a query cannot run with some of its values missing.
    Statement& Bind(std::int64_t value) {
        m_Ok =
            m_Ok && m_Statement != nullptr && sqlite3_bind_int64(m_Statement, m_Next++, value) == SQLITE_OK;
        return *this;
    }
    Statement& Bind(std::string_view text) {
        // An empty view may hold a null pointer, which would bind as NULL rather than "".
        m_Ok = m_Ok && m_Statement != nullptr &&
               sqlite3_bind_text(m_Statement, m_Next++, text.empty() ? "" : text.data(),
                                 static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes need not outlive the
    // call.
    Statement& BindBlob(std::string_view bytes) {
        m_Ok = m_Ok && m_Statement != nullptr &&
               sqlite3_bind_blob(m_Statement, m_Next++, bytes.data(), static_cast<int>(bytes.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // True when a row is ready.
    bool Row() { return m_Ok && m_Statement != nullptr && sqlite3_step(m_Statement) == SQLITE_ROW; }
    // True when the statement ran to its end.
    bool Run() { return m_Ok && m_Statement != nullptr && sqlite3_step(m_Statement) == SQLITE_DONE; }

    // The column readers count from 0 and are valid only after Row has returned true.
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_Statement, column); }
    bool IsNull(int column) const { return sqlite3_column_type(m_Statement, column) == SQLITE_NULL; }
    // A NULL column reads as an empty string. The length is asked for after the text, because
    // fetching the text may convert the value and change its byte count; using it also keeps any
    // embedded zero byte.
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(m_Statement, column);
        return text != nullptr
                   ? std::string(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(m_Statement, column)))
                   : std::string();
    }
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read as an
    // empty string.
    std::string Blob(int column) const {
        const void* bytes = sqlite3_column_blob(m_Statement, column);
        return bytes != nullptr
                   ? std::string(static_cast<const char*>(bytes),
                                 static_cast<std::size_t>(sqlite3_column_bytes(m_Statement, column)))
                   : std::string();
    }

private:
    sqlite3_stmt* m_Statement = nullptr;
    // SQLite numbers parameters from 1, unlike result columns.
    int m_Next = 1;
    bool m_Ok = true;
};

}  // namespace

LobbyStore::LobbyStore(int hashIterations, std::string pinAtRestKey)
    : m_HashIterations(hashIterations), m_PinAtRestKey(std::move(pinAtRestKey)) {}

LobbyStore::~LobbyStore() {
    // Closing needs all statements finalised; they are locals of the methods, so none is left by
    // now. A null handle, from an opening that ran out of memory, is accepted too.
    sqlite3_close(m_Db);
}

std::unique_ptr<LobbyStore> LobbyStore::Open(const std::string& path, int hashIterations,
                                             const std::string& pinAtRestKey, std::string& error) {
    // The store owns the handle from the start, so the early returns below close it through the
    // destructor.
    std::unique_ptr<LobbyStore> store(new LobbyStore(hashIterations, pinAtRestKey));
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use one store
    // at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open usually still yields a handle, which holds the message. The text is copied
    // into error before the store is destroyed and the handle closed.
    if (sqlite3_open_v2(path.c_str(), &store->m_Db, flags, nullptr) != SQLITE_OK) {
        error = std::string("cannot open the lobby database: ") +
                (store->m_Db != nullptr ? sqlite3_errmsg(store->m_Db) : "out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(store->m_Db, d_BusyTimeoutMs);
    // SQLite's foreign key enforcement is set per connection and is normally off. Without it,
    // deleting an account would leave its rows in names, and those names would stay taken.
    if (!store->Execute("PRAGMA foreign_keys = ON;") || !store->Execute(d_Schema)) {
        error = std::string("cannot set up the lobby database: ") + sqlite3_errmsg(store->m_Db);
        return nullptr;
    }
    return store;
}

// Runs several statements from one string, as the schema needs; a Statement would prepare only the
// first.
bool LobbyStore::Execute(const char* sql) {
    return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<LobbyStore::Account> LobbyStore::CreateAccount() {
    // Eight bytes become a salt of 16 hex digits. It is made once and serves whichever draw
    // succeeds.
    const std::optional<std::vector<std::uint8_t>> salt = SecureRandom::Bytes(8);
    if (!salt) {
        return std::nullopt;
    }
    for (int draw = 0; draw < d_IdDraws; ++draw) {
        std::array<std::uint8_t, 4> bytes{};
        if (!SecureRandom::Fill(bytes)) {
            return std::nullopt;
        }
        // Joins four random bytes into a 32-bit number and maps it to 1 up to d_MaxAccountId - 1.
        // A remainder of 0 gives id 1, so 0 is never handed out. The first byte is widened to
        // unsigned before its shift, since shifting it by 24 as an int could reach the sign bit.
        const AccountId id = 1 + static_cast<AccountId>((static_cast<std::uint32_t>(bytes[0]) << 24 |
                                                         bytes[1] << 16 | bytes[2] << 8 | bytes[3]) %
                                                        static_cast<std::uint32_t>(d_MaxAccountId - 1));
        // OR IGNORE turns an id already in use into a successful run that adds no row. Only a real
        // database error makes Run fail and ends the search.
        Statement insert(m_Db, "INSERT OR IGNORE INTO accounts (id, salt) VALUES (?, ?)");
        if (!insert.Bind(id).Bind(HexOf(*salt)).Run()) {
            return std::nullopt;
        }
        // One changed row means the id was free; zero means it was taken and another is drawn. The
        // account is read back so that the caller sees the column defaults.
        if (sqlite3_changes(m_Db) == 1) {
            return Find(id);
        }
    }
    return std::nullopt;
}

// Missing names come back as empty strings. The password is reported only as present or absent, so
// neither its hash nor the PIN leaves through Account.
std::optional<LobbyStore::Account> LobbyStore::Find(AccountId id) {
    Statement select(m_Db,
                     "SELECT salt, pass_hash IS NOT NULL, display_name, pending_name, login_kind, rank, "
                     "name_flags, trophies, bot FROM accounts WHERE id = ?");
    if (!select.Bind(id).Row()) {
        return std::nullopt;
    }
    Account account;
    account.m_Id = id;
    account.m_Salt = select.Text(0);
    account.m_HasPassword = select.Int(1) != 0;
    account.m_DisplayName = select.Text(2);
    account.m_PendingName = select.Text(3);
    // A stored number outside 0 to 3 is read as eNone, so an unknown value does not become an enum
    // value that callers do not expect.
    const std::int64_t kind = select.Int(4);
    account.m_LoginKind = kind >= 0 && kind <= 3 ? static_cast<ELoginKind>(kind) : ELoginKind::eNone;
    account.m_Rank = static_cast<int>(select.Int(5));
    account.m_NameFlags = static_cast<int>(select.Int(6));
    account.m_Trophies = select.Text(7);
    account.m_Bot = select.Int(8) != 0;
    return account;
}

bool LobbyStore::Delete(AccountId id) {
    // The names go with the account (ON DELETE CASCADE), and so does the PIN with its row.
    Statement remove(m_Db, "DELETE FROM accounts WHERE id = ?");
    return remove.Bind(id).Run() && sqlite3_changes(m_Db) == 1;
}

// Stretches the client's hash with PBKDF2 into 32 raw bytes. The number of rounds is not stored
// beside the result, so a database has to be opened with the same count its hashes were made with;
// a different one makes CheckPassword refuse correct passwords.
bool LobbyStore::SlowHash(const std::string& passwordHash, const std::string& salt, std::string& hash) const {
    std::array<unsigned char, d_SlowHashBytes> out{};
    if (PKCS5_PBKDF2_HMAC(passwordHash.data(), static_cast<int>(passwordHash.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          m_HashIterations, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1) {
        return false;
    }
    hash.assign(reinterpret_cast<const char*>(out.data()), out.size());
    return true;
}

// Makes a fresh salt at each call, so storing the same password twice gives different hashes. With
// onlyWhenNone the test for an existing password is part of the UPDATE itself, leaving no gap
// between check and write; an account that has one gives zero changed rows and false.
bool LobbyStore::StorePassword(AccountId id, const std::string& passwordHash, bool onlyWhenNone) {
    const std::optional<std::vector<std::uint8_t>> saltBytes = SecureRandom::Bytes(d_SaltBytes);
    std::string hash;
    if (!saltBytes) {
        return false;
    }
    const std::string salt(saltBytes->begin(), saltBytes->end());
    if (!SlowHash(passwordHash, salt, hash)) {
        return false;
    }
    Statement update(
        m_Db, onlyWhenNone
                  ? "UPDATE accounts SET pass_salt = ?, pass_hash = ? WHERE id = ? AND pass_hash IS NULL"
                  : "UPDATE accounts SET pass_salt = ?, pass_hash = ? WHERE id = ?");
    return update.BindBlob(salt).BindBlob(hash).Bind(id).Run() && sqlite3_changes(m_Db) == 1;
}

bool LobbyStore::SetFirstPassword(AccountId id, const std::string& passwordHash) {
    return StorePassword(id, passwordHash, true);
}

bool LobbyStore::ReplacePassword(AccountId id, const std::string& passwordHash) {
    return StorePassword(id, passwordHash, false);
}

// An unknown account, an account without a password and a wrong hash all return false, with no way
// to tell them apart here.
bool LobbyStore::CheckPassword(AccountId id, const std::string& passwordHash) {
    Statement select(m_Db,
                     "SELECT pass_salt, pass_hash FROM accounts WHERE id = ? AND pass_hash IS NOT NULL");
    if (!select.Bind(id).Row()) {
        return false;
    }
    const std::string salt = select.Blob(0);
    const std::string stored = select.Blob(1);
    std::string hash;
    // The sizes are compared first because CRYPTO_memcmp reads the full length from both buffers.
    // It takes the same time wherever the bytes differ, which an ordinary comparison does not
    // promise.
    return SlowHash(passwordHash, salt, hash) && hash.size() == stored.size() &&
           CRYPTO_memcmp(hash.data(), stored.data(), hash.size()) == 0;
}

bool LobbyStore::SetDisplayName(AccountId id, const std::string& name, ELoginKind kind) {
    // A new name starts with no moderation flags and nothing pending.
    Statement update(
        m_Db,
        "UPDATE accounts SET display_name = ?, login_kind = ?, name_flags = 0, pending_name = NULL "
        "WHERE id = ?");
    // A name displayed by another account breaks the UNIQUE rule, so Run fails and the row keeps
    // its old name, flags and pending name.
    return update.Bind(name).Bind(static_cast<std::int64_t>(kind)).Bind(id).Run() &&
           sqlite3_changes(m_Db) == 1;
}

bool LobbyStore::SetPendingName(AccountId id, const std::string& name) {
    // The flags of the name in use stay until the pending one is approved.
    Statement update(m_Db, "UPDATE accounts SET pending_name = ?, name_flags = name_flags | ? WHERE id = ?");
    // The flag is added with OR, so flags already set are kept: with flags 4 and a pending bit of
    // 1, for example, the result would be 5.
    return update.Bind(name).Bind(static_cast<std::int64_t>(d_FlagPending)).Bind(id).Run() &&
           sqlite3_changes(m_Db) == 1;
}

// The right-hand sides of the UPDATE read the row as it was before, so pending_name can be copied
// and cleared in one statement. It returns false when nothing is pending, or when another account
// already displays that name; in the latter case the name stays pending.
bool LobbyStore::ApprovePendingName(AccountId id) {
    Statement update(m_Db,
                     "UPDATE accounts SET display_name = pending_name, pending_name = NULL, name_flags = 0, "
                     "login_kind = ? WHERE id = ? AND pending_name IS NOT NULL");
    return update.Bind(static_cast<std::int64_t>(ELoginKind::eTyped)).Bind(id).Run() &&
           sqlite3_changes(m_Db) == 1;
}

// Replaces the whole set of flags, unlike SetPendingName, so a caller that wants to keep a flag
// has to pass it again.
bool LobbyStore::SetNameFlags(AccountId id, int flags) {
    Statement update(m_Db, "UPDATE accounts SET name_flags = ? WHERE id = ?");
    return update.Bind(static_cast<std::int64_t>(flags)).Bind(id).Run() && sqlite3_changes(m_Db) == 1;
}

// A pending name counts as taken too. The comparison is exact, including upper and lower case.
// When several accounts match, the query does not say which one is returned.
std::optional<LobbyStore::AccountId> LobbyStore::FindByName(const std::string& name) {
    Statement select(m_Db, "SELECT id FROM accounts WHERE display_name = ? OR pending_name = ? LIMIT 1");
    if (!select.Bind(name).Bind(name).Row()) {
        return std::nullopt;
    }
    return select.Int(0);
}

bool LobbyStore::SetRank(AccountId id, int rank) {
    Statement update(m_Db, "UPDATE accounts SET rank = ? WHERE id = ?");
    // SQLite counts a matched row as changed even if the value is the same, so writing the current
    // rank again still returns true.
    return update.Bind(static_cast<std::int64_t>(rank)).Bind(id).Run() && sqlite3_changes(m_Db) == 1;
}

bool LobbyStore::SetTrophies(AccountId id, const std::string& trophies) {
    Statement update(m_Db, "UPDATE accounts SET trophies = ? WHERE id = ?");
    return update.Bind(trophies).Bind(id).Run() && sqlite3_changes(m_Db) == 1;
}

bool LobbyStore::SetBot(AccountId id, bool bot) {
    Statement update(m_Db, "UPDATE accounts SET bot = ? WHERE id = ?");
    return update.Bind(static_cast<std::int64_t>(bot ? 1 : 0)).Bind(id).Run() && sqlite3_changes(m_Db) == 1;
}

bool LobbyStore::SetPin(AccountId id, const std::string& pin) {
    // Each PIN is enciphered with a vector of its own, kept beside it in the text.
    const std::optional<std::vector<std::uint8_t>> iv = SecureRandom::Bytes(16);
    if (!iv) {
        return false;
    }
    // Enciphering comes before the UPDATE, so a failure here leaves the previously stored PIN in
    // place.
    const std::optional<std::string> enciphered = ZanthServerLib::EncryptDecrypt::EncryptBase64(
        pin, m_PinAtRestKey, std::string_view(reinterpret_cast<const char*>(iv->data()), iv->size()));
    if (!enciphered) {
        return false;
    }
    Statement update(m_Db, "UPDATE accounts SET pin = ? WHERE id = ?");
    return update.Bind(*enciphered).Bind(id).Run() && sqlite3_changes(m_Db) == 1;
}

// Gives nothing for an unknown account or one without a PIN. The key has to be the one SetPin
// used, so changing the key setting makes PINs already stored unreadable.
std::optional<std::string> LobbyStore::GetPin(AccountId id) {
    Statement select(m_Db, "SELECT pin FROM accounts WHERE id = ? AND pin IS NOT NULL");
    if (!select.Bind(id).Row()) {
        return std::nullopt;
    }
    return ZanthServerLib::EncryptDecrypt::DecryptBase64(select.Text(0), m_PinAtRestKey);
}

// All three parts have to match, in order; the same words in other positions are a different name.
std::optional<LobbyStore::HeldName> LobbyStore::FindHeldName(const Parts& parts) {
    Statement select(m_Db, "SELECT name_id, account FROM names WHERE part1 = ? AND part2 = ? AND part3 = ?");
    if (!select.Bind(parts[0]).Bind(parts[1]).Bind(parts[2]).Row()) {
        return std::nullopt;
    }
    return HeldName{select.Int(0), select.Int(1)};
}

// Gives the account this name and returns the name's id, or nothing when another account holds it.
// Asking again for a name it already holds returns the same id without a new row.
std::optional<LobbyStore::AccountId> LobbyStore::HoldName(AccountId id, const Parts& parts) {
    const std::optional<HeldName> held = FindHeldName(parts);
    if (held && held->m_Account != id) {
        return std::nullopt;
    }
    AccountId nameId = held ? held->m_NameId : 0;
    if (!held) {
        // The new name is inserted before the old ones are released, so a failed insert leaves the
        // account with the name it had. An id with no account fails here on the foreign key.
        Statement insert(m_Db, "INSERT INTO names (part1, part2, part3, account) VALUES (?, ?, ?, ?)");
        if (!insert.Bind(parts[0]).Bind(parts[1]).Bind(parts[2]).Bind(id).Run()) {
            return std::nullopt;
        }
        nameId = sqlite3_last_insert_rowid(m_Db);
    }
    // One name-builder name an account: a new one lets the others go.
    Statement release(m_Db, "DELETE FROM names WHERE account = ? AND name_id <> ?");
    // The changed rows are not checked, because an account with no earlier name rightly deletes
    // none.
    if (!release.Bind(id).Bind(nameId).Run()) {
        return std::nullopt;
    }
    return nameId;
}

// The account is part of the condition, so one account cannot release a name that another holds;
// that attempt returns false.
bool LobbyStore::ReleaseName(AccountId id, const Parts& parts) {
    Statement remove(m_Db, "DELETE FROM names WHERE account = ? AND part1 = ? AND part2 = ? AND part3 = ?");
    return remove.Bind(id).Bind(parts[0]).Bind(parts[1]).Bind(parts[2]).Run() && sqlite3_changes(m_Db) == 1;
}

// A failed query also gives 0, so callers cannot tell it from an empty database.
std::int64_t LobbyStore::CountAccounts() {
    Statement select(m_Db, "SELECT COUNT(*) FROM accounts");
    return select.Row() ? select.Int(0) : 0;
}

}  // namespace zp
