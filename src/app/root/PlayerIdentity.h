// The player's identity as the profile holds it: display name and how it was chosen, the online
// unique id with its password salt, the enciphered password, the password hash, the restore PIN
// and the rank; and the profile's damage check. Engine's static identity operations delegate to
// the one instance it holds (Engine::ms_PlayerIdentity), which the composition root installs over
// the profile store when it makes the store. Main thread only.
//
// The password hash and the restore PIN are stored enciphered with the device key the composition
// root hands to Install (AES text form, a fresh vector per value, behind the mark "ZPK1:"); the
// getters give them back in the clear, as the lobby needs them. A value stored in the clear by an
// older build is read as it is and rewritten enciphered at Install. Without a device key (tests
// without a profile folder) values are stored as given. No secret is ever written to a log.
#pragma once

#include "app/root/PersistentDataAccess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class PlayerIdentity {
public:
    enum class ELoginTypes {
        eNotSet = 0,
        eDefaultName = 1,
        eDefaultNameSkipped = 2,
        eNameBuilder = 3,
        eGuest = 4,
        eEnteredName = 5,
    };
    // Whether this device runs a network-bot smoke test.
    using NetworkBotCheck = std::function<bool()>;

    static constexpr std::size_t d_RestorePinLength = 6;
    static constexpr int32_t d_DefaultXPRequired = 500;

    // Without a profile: reads answer 0 or the empty text, writes are dropped.
    PlayerIdentity() = default;

    // Works over the given profile while it lives. Events go to the recorder (the log when there
    // is none); the bot check defaults to the root object's smoke-test state.
    // With a device key (DeviceKeyFile), the secrets are enciphered at rest.
    void Install(std::weak_ptr<PersistentDataAccess> profile,
                 PersistentDataAccess::EventRecorder eventRecorder = {},
                 NetworkBotCheck networkBotCheck = {}, std::optional<std::string> deviceKey = std::nullopt);
    bool HasProfile() const { return !m_Profile.expired(); }

    std::string GetPlayerName() const;
    std::string GetPlayerNameFormatted() const;
    // A name of exactly three space-separated pieces whose third starts with a lower-case letter
    // shows as two: the third is joined to the second ("Big Red rocket" -> "Big Redrocket").
    // Every other name comes back unchanged.
    static std::string FormatNameBuilderPlayerName(std::string_view playerName);
    // Stores the name with white space trimmed at both ends.
    void SetPlayerName(std::string_view name);
    ELoginTypes GetLoginType() const;
    void SetLoginType(ELoginTypes loginType);

    // Stores the unique id, then the salt; two empty texts clear the identity.
    void SetUniqueID(std::string_view uniqueID, std::string_view salt);
    std::string GetOnlineUniqueID() const;
    std::string GetPasswordSalt() const;
    void SetPasswordEncrypted(std::string_view encryptedPassword);
    // An absent hash is stored as the empty text.
    void SetPasswordHash(std::optional<std::string_view> passwordHash);
    std::string GetPasswordHash() const;
    // The stored PIN when it is at least six characters long, else the empty text.
    std::string GetOnlineRestorePIN() const;
    void SetOnlineRestorePIN(std::string_view pin);

    int32_t GetRank() const;
    // Stores the rank; a rank of 0 on a network bot with grown experience also resets the bot's
    // experience counters.
    void SetRank(int32_t rankToSet);
    // Stores the rank plus one, held at maxRank; newRank is what was stored. True when it rose.
    bool IncrementRank(int32_t maxRank, int32_t& newRank);

    // When a write found a damaged value since the last call: deletes every preference (the whole
    // profile) and records "ERROR" / "Problem" = "CorruptPersistentData". True when it did.
    bool ValidatePersistentData();

    // The mark before an enciphered value.
    static constexpr std::string_view d_EncipheredMark = "ZPK1:";
    // The stored form of a secret under the key, and back (nothing when it cannot be made or read).
    static std::optional<std::string> EncipherSecret(std::string_view clearText, std::string_view deviceKey);
    static std::optional<std::string> DecipherSecret(std::string_view storedText, std::string_view deviceKey);

private:
    std::string ReadSecret(std::string_view thread, std::string_view name) const;
    void WriteSecret(std::string_view thread, std::string_view name, std::string_view clearText);
    // A secret stored in the clear is rewritten enciphered.
    void MigrateSecret(std::string_view thread, std::string_view name);
    std::string ReadString(std::string_view thread, std::string_view name) const;
    int32_t ReadInt(std::string_view thread, std::string_view name) const;
    void WriteString(std::string_view thread, std::string_view name, std::string_view text);
    void WriteInt(std::string_view thread, std::string_view name, int32_t value);

    std::weak_ptr<PersistentDataAccess> m_Profile;
    PersistentDataAccess::EventRecorder m_EventRecorder;
    NetworkBotCheck m_NetworkBotCheck;
    std::optional<std::string> m_DeviceKey;
};

}  // namespace zp
