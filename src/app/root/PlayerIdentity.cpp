/*
 * Reads and writes the player's identity as entries of the profile store, each addressed by a
 * thread and a name. The getters and setters end in four small helpers that lock the weak profile
 * pointer for the one call, so no value is cached here, and once the profile is gone reads turn
 * neutral and writes are dropped. The password hash and the restore PIN pass through one more
 * layer, ReadSecret and WriteSecret, which deciphers or enciphers around those helpers. Install
 * has to run first, because it supplies the store and the key that the rest works with.
 */
#include "app/root/PlayerIdentity.h"

#include "app/root/Engine.h"
#include "platform/codec/TextSplit.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/codec/Utf16.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace zp {

namespace {

// Thread names are the first half of an entry's address in the store; after a change here, values
// saved under the old name are no longer found.
constexpr std::string_view d_Global = "Global";
constexpr std::string_view d_Online = "Online";
constexpr std::string_view d_EngineThread = "Engine";

// Compares against a fixed ASCII set, so the result does not depend on the locale, and the bytes
// of multi-byte UTF-8 characters, which may be negative as char, never match.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void PlayerIdentity::Install(std::weak_ptr<PersistentDataAccess> profile,
                             PersistentDataAccess::EventRecorder eventRecorder,
                             NetworkBotCheck networkBotCheck, std::optional<std::string> deviceKey) {
    m_Profile = std::move(profile);
    m_EventRecorder = std::move(eventRecorder);
    m_NetworkBotCheck = std::move(networkBotCheck);
    m_DeviceKey = std::move(deviceKey);
    // Migration reads and writes through the members assigned above, so it must stay after them. A
    // value that already bears the mark is skipped, which makes a repeated Install harmless.
    if (m_DeviceKey) {
        MigrateSecret(d_Online, "PassHash");
        MigrateSecret(d_Online, "OnlinePIN");
    }
}

// Builds the mark followed by the AES text. The vector is drawn anew on each call, so two stored
// forms of the same secret normally differ and cannot be compared to see whether the secret
// changed. No random bytes, a key of unusable size or a failed encryption all give nullopt.
std::optional<std::string> PlayerIdentity::EncipherSecret(std::string_view clearText, std::string_view deviceKey) {
    const std::optional<std::vector<uint8_t>> iv = SecureRandom::Bytes(Aes::d_IvSize);
    if (!iv || !Aes::IsValidKeySize(deviceKey.size())) {
        return std::nullopt;
    }
    const std::optional<std::string> text =
        Aes::EncryptToText(Aes::BytesOf(deviceKey), *iv, Aes::BytesOf(clearText), true);
    if (!text) {
        return std::nullopt;
    }
    return std::string(d_EncipheredMark) + *text;
}

std::optional<std::string> PlayerIdentity::DecipherSecret(std::string_view storedText, std::string_view deviceKey) {
    // The mark is checked before its length is cut off below; a text without it is refused here,
    // while ReadSecret accepts such a text as clear.
    if (!storedText.starts_with(d_EncipheredMark) || !Aes::IsValidKeySize(deviceKey.size())) {
        return std::nullopt;
    }
    storedText.remove_prefix(d_EncipheredMark.size());
    // Every stored value names its own vector, so the default is never used.
    const std::array<uint8_t, Aes::d_IvSize> noDefaultIv{};
    const std::optional<std::vector<uint8_t>> plain =
        Aes::DecryptFromText(Aes::BytesOf(deviceKey), noDefaultIv, storedText);
    if (!plain) {
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

// A marked value that cannot be read, for want of a key or because deciphering failed, comes back
// empty, so callers see the same as for a secret that was never set. The warning names the entry
// and not its content.
std::string PlayerIdentity::ReadSecret(std::string_view thread, std::string_view name) const {
    std::string stored = ReadString(thread, name);
    if (!stored.starts_with(d_EncipheredMark)) {
        // In the clear: from before the device key, or kept without one.
        return stored;
    }
    std::optional<std::string> clearText;
    if (m_DeviceKey) {
        clearText = DecipherSecret(stored, *m_DeviceKey);
    }
    if (!clearText) {
        Log::Warning(fmt::format("Identity: {}/{} cannot be deciphered with this device's key", thread, name));
        return {};
    }
    return *clearText;
}

void PlayerIdentity::WriteSecret(std::string_view thread, std::string_view name, std::string_view clearText) {
    // An empty value is a cleared one and stays empty, so that "nothing stored" reads the same.
    if (!m_DeviceKey || clearText.empty()) {
        WriteString(thread, name, clearText);
        return;
    }
    const std::optional<std::string> stored = EncipherSecret(clearText, *m_DeviceKey);
    // Returning here leaves whatever the entry held before untouched, so an older secret can still
    // be read afterwards.
    if (!stored) {
        // Never fall back to the clear text: the value is not stored at all.
        Log::Warning(fmt::format("Identity: {}/{} could not be enciphered and is not stored", thread, name));
        return;
    }
    WriteString(thread, name, *stored);
}

void PlayerIdentity::MigrateSecret(std::string_view thread, std::string_view name) {
    const std::string stored = ReadString(thread, name);
    // Empty means there is nothing to protect, and the mark means the work is done; enciphering a
    // marked value again would wrap it twice, and ReadSecret removes only one layer.
    if (stored.empty() || stored.starts_with(d_EncipheredMark)) {
        return;
    }
    WriteSecret(thread, name, stored);
    Log::Info(fmt::format("Identity: {}/{} is now stored enciphered", thread, name));
}

std::string PlayerIdentity::GetPlayerName() const {
    return ReadString(d_Global, "Name");
}

std::string PlayerIdentity::GetPlayerNameFormatted() const {
    return FormatNameBuilderPlayerName(GetPlayerName());
}

// Only the separator between the second and third pieces is dropped. "Big Red Rocket" stays as it
// is because 'R' lies outside a to z, and so does a third piece that starts with a non-ASCII
// letter.
std::string PlayerIdentity::FormatNameBuilderPlayerName(std::string_view playerName) {
    const std::vector<std::string_view> pieces = TextSplit::Split(playerName, ' ');
    const bool lowerCaseSuffix =
        pieces.size() == 3 && !pieces[2].empty() && pieces[2].front() >= 'a' && pieces[2].front() <= 'z';
    if (!lowerCaseSuffix) {
        return std::string(playerName);
    }
    std::string joined(pieces[0]);
    joined += ' ';
    joined += pieces[1];
    joined += pieces[2];
    return joined;
}

// A name made only of white space is trimmed to the empty text and stored as such; white space
// inside the name is kept.
void PlayerIdentity::SetPlayerName(std::string_view name) {
    while (!name.empty() && IsWhiteSpace(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && IsWhiteSpace(name.back())) {
        name.remove_suffix(1);
    }
    WriteString(d_Global, "Name", name);
}

PlayerIdentity::ELoginTypes PlayerIdentity::GetLoginType() const {
    // The stored number is cast without a range check, so a value outside 0 to 5 reaches the
    // caller as an enumerator without a name. Without a profile the 0 from ReadInt becomes
    // eNotSet.
    return static_cast<ELoginTypes>(ReadInt(d_Global, "LoginType"));
}

void PlayerIdentity::SetLoginType(ELoginTypes loginType) {
    WriteInt(d_Global, "LoginType", static_cast<int32_t>(loginType));
}

// These are two separate writes, and a failure of either is only logged, so one can be stored
// without the other.
void PlayerIdentity::SetUniqueID(std::string_view uniqueID, std::string_view salt) {
    WriteString(d_Online, "UniqueID", uniqueID);
    WriteString(d_Online, "PassSalt", salt);
}

std::string PlayerIdentity::GetOnlineUniqueID() const {
    return ReadString(d_Online, "UniqueID");
}

std::string PlayerIdentity::GetPasswordSalt() const {
    return ReadString(d_Online, "PassSalt");
}

void PlayerIdentity::SetPasswordEncrypted(std::string_view encryptedPassword) {
    WriteString(d_Online, "PasswordEncrypted", encryptedPassword);
}

void PlayerIdentity::SetPasswordHash(std::optional<std::string_view> passwordHash) {
    // The empty text that stands for an absent hash is stored without the mark, so GetPasswordHash
    // gives back empty even when a device key is set.
    WriteSecret(d_Online, "PassHash", passwordHash.value_or(std::string_view()));
}

std::string PlayerIdentity::GetPasswordHash() const {
    return ReadSecret(d_Online, "PassHash");
}

std::string PlayerIdentity::GetOnlineRestorePIN() const {
    std::string pin = ReadSecret(d_Online, "OnlinePIN");
    // A PIN that is too short counts as none; a longer one is returned whole, not cut to the
    // required length.
    if (Utf16::Length(pin) < d_RestorePinLength) {
        return {};
    }
    return pin;
}

void PlayerIdentity::SetOnlineRestorePIN(std::string_view pin) {
    WriteSecret(d_Online, "OnlinePIN", pin);
}

int32_t PlayerIdentity::GetRank() const {
    return ReadInt(d_Global, "Rank");
}

void PlayerIdentity::SetRank(int32_t rankToSet) {
    WriteInt(d_Global, "Rank", rankToSet);
    // Only a rank of exactly 0 goes on to the bot check, so ordinary rank changes never touch the
    // experience counters.
    if (rankToSet != 0) {
        return;
    }
    const bool networkBot =
        m_NetworkBotCheck ? m_NetworkBotCheck() : Engine::GetSmokeTestActiveAndWeAreANetworkBot();
    // Reset only when the requirement has grown past its default: at 500 the counters stay as they
    // are, at 501 all three are rewritten.
    if (networkBot && ReadInt(d_EngineThread, "XPRequired") > d_DefaultXPRequired) {
        WriteInt(d_EngineThread, "XPCurrent", 0);
        WriteInt(d_EngineThread, "XPRequired", d_DefaultXPRequired);
        WriteInt(d_EngineThread, "XPTotal", 0);
    }
}

// Works in 64 bits so that a rank at the 32-bit limit can be raised without overflow. With maxRank
// 10, rank 9 stores 10 and returns true; rank 10 gives 11, stores 10 again and returns false. A
// rank already above maxRank is brought down to it.
bool PlayerIdentity::IncrementRank(int32_t maxRank, int32_t& newRank) {
    const int64_t raised = static_cast<int64_t>(GetRank()) + 1;
    const int32_t stored = static_cast<int32_t>(std::min<int64_t>(raised, maxRank));
    SetRank(stored);
    newRank = stored;
    return raised <= maxRank;
}

// The result tells that damage was found, not that the deletion worked: both outcomes log a
// warning, record the event and return true.
bool PlayerIdentity::ValidatePersistentData() {
    const std::shared_ptr<PersistentDataAccess> profile = m_Profile.lock();
    if (!profile || !profile->GetInvalidChecksumDetectedAndReset()) {
        return false;
    }
    if (!profile->DeleteAllPreferences()) {
        Log::Warning("Profile: a damaged value was found but the preferences could not be deleted");
    } else {
        Log::Warning("Profile: a damaged value was written over; every preference deleted");
    }
    if (m_EventRecorder) {
        m_EventRecorder("ERROR", "Problem", "CorruptPersistentData");
    }
    return true;
}

std::string PlayerIdentity::ReadString(std::string_view thread, std::string_view name) const {
    // The locked pointer keeps the store alive until the read is finished, even if its owner lets
    // go meanwhile.
    const std::shared_ptr<PersistentDataAccess> profile = m_Profile.lock();
    return profile ? profile->GetString(thread, name, -1) : std::string();
}

int32_t PlayerIdentity::ReadInt(std::string_view thread, std::string_view name) const {
    const std::shared_ptr<PersistentDataAccess> profile = m_Profile.lock();
    return profile ? profile->GetInt(thread, name, -1) : 0;
}

// Setters return nothing, so a refused write shows only in the log. The message leaves out the
// text, since secrets pass through here too.
void PlayerIdentity::WriteString(std::string_view thread, std::string_view name, std::string_view text) {
    if (const std::shared_ptr<PersistentDataAccess> profile = m_Profile.lock()) {
        if (!profile->SetString(thread, name, -1, text)) {
            Log::Warning(fmt::format("Identity: {}/{} could not be stored", thread, name));
        }
    }
}

void PlayerIdentity::WriteInt(std::string_view thread, std::string_view name, int32_t value) {
    if (const std::shared_ptr<PersistentDataAccess> profile = m_Profile.lock()) {
        if (!profile->SetInt(thread, name, -1, value)) {
            Log::Warning(fmt::format("Identity: {}/{} could not be stored", thread, name));
        }
    }
}

}  // namespace zp
