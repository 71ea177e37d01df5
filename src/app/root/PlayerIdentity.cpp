#include "app/root/PlayerIdentity.h"

#include "app/root/Engine.h"
#include "platform/codec/TextSplit.h"
#include "platform/codec/Utf16.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace zp {

namespace {

constexpr std::string_view d_Global = "Global";
constexpr std::string_view d_Online = "Online";
constexpr std::string_view d_EngineThread = "Engine";

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void PlayerIdentity::Install(std::weak_ptr<PersistentDataAccess> profile,
                             PersistentDataAccess::EventRecorder eventRecorder,
                             NetworkBotCheck networkBotCheck) {
    m_Profile = std::move(profile);
    m_EventRecorder = std::move(eventRecorder);
    m_NetworkBotCheck = std::move(networkBotCheck);
}

std::string PlayerIdentity::GetPlayerName() const {
    return ReadString(d_Global, "Name");
}

std::string PlayerIdentity::GetPlayerNameFormatted() const {
    return FormatNameBuilderPlayerName(GetPlayerName());
}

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
    return static_cast<ELoginTypes>(ReadInt(d_Global, "LoginType"));
}

void PlayerIdentity::SetLoginType(ELoginTypes loginType) {
    WriteInt(d_Global, "LoginType", static_cast<int32_t>(loginType));
}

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
    WriteString(d_Online, "PassHash", passwordHash.value_or(std::string_view()));
}

std::string PlayerIdentity::GetPasswordHash() const {
    return ReadString(d_Online, "PassHash");
}

std::string PlayerIdentity::GetOnlineRestorePIN() const {
    std::string pin = ReadString(d_Online, "OnlinePIN");
    if (Utf16::Length(pin) < d_RestorePinLength) {
        return {};
    }
    return pin;
}

void PlayerIdentity::SetOnlineRestorePIN(std::string_view pin) {
    WriteString(d_Online, "OnlinePIN", pin);
}

int32_t PlayerIdentity::GetRank() const {
    return ReadInt(d_Global, "Rank");
}

void PlayerIdentity::SetRank(int32_t rankToSet) {
    WriteInt(d_Global, "Rank", rankToSet);
    if (rankToSet != 0) {
        return;
    }
    const bool networkBot =
        m_NetworkBotCheck ? m_NetworkBotCheck() : Engine::GetSmokeTestActiveAndWeAreANetworkBot();
    if (networkBot && ReadInt(d_EngineThread, "XPRequired") > d_DefaultXPRequired) {
        WriteInt(d_EngineThread, "XPCurrent", 0);
        WriteInt(d_EngineThread, "XPRequired", d_DefaultXPRequired);
        WriteInt(d_EngineThread, "XPTotal", 0);
    }
}

bool PlayerIdentity::IncrementRank(int32_t maxRank, int32_t& newRank) {
    const int64_t raised = static_cast<int64_t>(GetRank()) + 1;
    const int32_t stored = static_cast<int32_t>(std::min<int64_t>(raised, maxRank));
    SetRank(stored);
    newRank = stored;
    return raised <= maxRank;
}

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
    const std::shared_ptr<PersistentDataAccess> profile = m_Profile.lock();
    return profile ? profile->GetString(thread, name, -1) : std::string();
}

int32_t PlayerIdentity::ReadInt(std::string_view thread, std::string_view name) const {
    const std::shared_ptr<PersistentDataAccess> profile = m_Profile.lock();
    return profile ? profile->GetInt(thread, name, -1) : 0;
}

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
