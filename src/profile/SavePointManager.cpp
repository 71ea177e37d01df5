/*
 * Stores the state of a frame as one enciphered text plus a flag saying that it exists, and reads
 * it back. Saving turns the balls into a record, checks it, encodes it and writes the text, then
 * the flag; loading undoes the encoding step by step and gives nothing as soon as a step fails.
 * Saving, loading, checking and clearing all strip the number from the name first, so they meet at
 * the same pair of keys.
 */
#include "profile/SavePointManager.h"

#include "app/GameSettings.h"
#include "app/ZanthUtils.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"

namespace zp {
namespace {

constexpr std::string_view d_TypeBool = "Bool";
constexpr std::string_view d_TypeString = "String";
constexpr std::string_view d_ProfileKeyPrefix = "PDC_";

// The key and vector settings as bytes; nothing (with a warning) when either has the wrong size.
struct CipherSettings {
    std::string m_Key;
    std::string m_Iv;
};

std::optional<CipherSettings> LoadCipherSettings() {
    CipherSettings settings{GameSettings::SavePointKey(), GameSettings::AesDefaultIv()};
    // Checked here for both directions, so that neither encoding nor decoding reaches the cipher
    // with a key or vector of the wrong length.
    if (!Aes::IsValidKeySize(settings.m_Key.size()) || settings.m_Iv.size() != Aes::d_IvSize) {
        Log::Warning("save points: the save-point key or the default vector setting has the wrong size");
        return std::nullopt;
    }
    return settings;
}

}  // namespace

// ---- PrefStoreProfile ----

std::string SavePointManager::PrefStoreProfile::StoreKey(std::string_view name) {
    // The name "SavePointData_Pack_Data" becomes "PDC_SinglePlayer_SavePointData_Pack_Data".
    std::string key(d_ProfileKeyPrefix);
    key += d_ThreadName;
    key.push_back('_');
    key += name;
    return key;
}

bool SavePointManager::PrefStoreProfile::IsRegistered(std::string_view name, std::string_view type) const {
    const std::optional<PrefStore::Value> value = m_Store.Get(StoreKey(name));
    if (!value) {
        return false;
    }
    // A Bool is kept as an integer, and any other type name is tested as a string. A key stored as
    // the wrong kind counts as not registered, so Register overwrites it with the default.
    return type == d_TypeBool ? value->m_Type == PrefStore::Value::EType::eInt
                              : value->m_Type == PrefStore::Value::EType::eString;
}

bool SavePointManager::PrefStoreProfile::Register(std::string_view name, std::string_view type,
                                                  std::string_view defaultValue) {
    if (IsRegistered(name, type)) {
        // False here means that the value already exists and was left alone, not that a write
        // failed; registering again cannot wipe a save point.
        return false;
    }
    // Only the exact text "True" gives true; "true" or "1" would be stored as false.
    return type == d_TypeBool ? SetBool(name, defaultValue == "True") : SetString(name, defaultValue);
}

bool SavePointManager::PrefStoreProfile::GetBool(std::string_view name) const {
    // A key that is not stored reads as 0, hence false.
    return m_Store.GetInt(StoreKey(name), 0) != 0;
}

std::string SavePointManager::PrefStoreProfile::GetString(std::string_view name) const {
    return m_Store.GetString(StoreKey(name));
}

bool SavePointManager::PrefStoreProfile::SetBool(std::string_view name, bool value) {
    return m_Store.SetInt(StoreKey(name), value ? 1 : 0);
}

bool SavePointManager::PrefStoreProfile::SetString(std::string_view name, std::string_view text) {
    return m_Store.SetString(StoreKey(name), text);
}

// ---- SavePointManager ----

SavePointManager::SavePointManager(const BallSource& ballContainer, const TableDiamonds& table,
                                   Profile& profile)
    : m_BallContainer(ballContainer), m_Table(table), m_Profile(profile) {}

std::string SavePointManager::ExistsKeyName(std::string_view nameWithoutDigits) {
    return std::string(d_KeyPrefix) + std::string(nameWithoutDigits) + std::string(d_ExistsSuffix);
}

std::string SavePointManager::DataKeyName(std::string_view nameWithoutDigits) {
    return std::string(d_KeyPrefix) + std::string(nameWithoutDigits) + std::string(d_DataSuffix);
}

std::string SavePointManager::RemoveVersionNumFromName(std::string_view name) {
    // Pack1 and Pack2 both become Pack, so packs that differ only in their number share one save
    // point.
    return ZanthUtils::RemoveNumberOffEndOfString(name);
}

void SavePointManager::MakePersistentDataEntries(Profile& profile, std::string_view nameWithoutDigits) {
    profile.Register(ExistsKeyName(nameWithoutDigits), d_TypeBool, "False");
    // Registered last because the other methods test only this key: once it is found, the flag has
    // already had its turn.
    profile.Register(DataKeyName(nameWithoutDigits), d_TypeString, d_EmptyData);
}

bool SavePointManager::SaveChampionShipSavePointData(
    std::string_view name, const std::vector<int32_t>& racksForEachPlayer, int32_t playerAtTheTableIndex,
    int32_t playerWhoBrokeOffThisFrame, int32_t numChalksRemaining,
    ChampionshipSaveDataForm::EBallGroups ballGroupUs, int32_t firstToFrames, int32_t oppRank, bool breakFlag,
    int32_t numExtraLivesPerFrame, int32_t numExtraLivesCurrent) {
    const std::string baseName = RemoveVersionNumFromName(name);

    const std::vector<BallState> balls = m_BallContainer.GetBallStates();
    std::vector<ChampionshipSaveDataForm::BallPosition> positions;
    positions.reserve(balls.size());
    uint32_t activeFlags = 0;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        // The bound keeps the shift inside the flag word. Bit i stands for ball i, so with balls 0
        // and 2 in play the flags are 1 + 4 = 5.
        if (balls[i].m_InPlay && i < ChampionshipSaveDataForm::d_MaxBalls) {
            activeFlags |= 1u << i;
        }
        // Balls out of play are written too, which keeps the position index in step with the flag
        // bits. Positions are in diamonds: 1.25 feet at a spacing of 0.5 feet is stored as 2.5. A
        // spacing of zero gives no finite number, and the save then fails.
        positions.push_back({balls[i].m_Name, balls[i].m_X / m_Table.m_WidthDiamondDistanceInFeet,
                             balls[i].m_Z / m_Table.m_LengthDiamondDistanceInFeet});
    }
    const std::optional<std::string> positionText = ChampionshipSaveDataForm::FormatBallPositions(positions);
    if (!positionText) {
        Log::Warning("save points: the balls cannot be written as a position text; nothing saved");
        return false;
    }

    ChampionshipSaveDataForm record;
    record.m_BallPositionDataStr = *positionText;
    // The same 32 bits as a signed number: with ball 31 in play it is negative, so read it as bits
    // and not as a quantity.
    record.m_BallActiveFlags = static_cast<int32_t>(activeFlags);
    record.m_RacksForEachPlayer = racksForEachPlayer;
    record.m_PlayerAtTheTableIndex = playerAtTheTableIndex;
    record.m_PlayerWhoBrokeOffThisFrame = playerWhoBrokeOffThisFrame;
    record.m_NumChalksRemaining = numChalksRemaining;
    record.m_BallGroupForPlayer = ballGroupUs;
    record.m_FirstToFrames = firstToFrames;
    record.m_OppRank = oppRank;
    record.m_BreakFlag = breakFlag;
    record.m_NumExtraLivesPerFrame = numExtraLivesPerFrame;
    record.m_NumExtraLivesCurrent = numExtraLivesCurrent;

    // Store nothing that loading would refuse.
    if (!record.IsConsistent()) {
        Log::Warning("save points: the frame's state does not form a valid save point; nothing saved");
        return false;
    }
    // Encoding is finished before the profile is touched, so a failure up to here leaves the
    // previous save point whole.
    const std::optional<std::string> storedText = EncodeStoredText(record);
    if (!storedText) {
        return false;
    }
    if (!m_Profile.IsRegistered(DataKeyName(baseName), d_TypeString)) {
        MakePersistentDataEntries(m_Profile, baseName);
    }
    // The text goes in before the flag, so a refused write on a first save does not leave a flag
    // that points at the default text.
    if (!m_Profile.SetString(DataKeyName(baseName), *storedText)) {
        return false;
    }
    return m_Profile.SetBool(ExistsKeyName(baseName), true);
}

std::optional<ChampionshipSaveDataForm> SavePointManager::LoadChampionshipSavePointData(
    Profile& profile, std::string_view name) {
    const std::string baseName = RemoveVersionNumFromName(name);
    if (!profile.IsRegistered(DataKeyName(baseName), d_TypeString)) {
        MakePersistentDataEntries(profile, baseName);
    }
    // The flag is not consulted: what counts is whether the text decodes, and the default text of
    // a new or cleared pair gives nothing.
    return DecodeStoredText(profile.GetString(DataKeyName(baseName)));
}

bool SavePointManager::GetSavePointDataExists(Profile& profile, std::string_view name) {
    const std::string baseName = RemoveVersionNumFromName(name);
    if (!profile.IsRegistered(DataKeyName(baseName), d_TypeString)) {
        MakePersistentDataEntries(profile, baseName);
    }
    // Answers from the flag alone without decoding the text, so a true here does not promise that
    // loading will succeed.
    return profile.GetBool(ExistsKeyName(baseName));
}

void SavePointManager::ClearChampionshipSavePointData(Profile& profile, std::string_view name) {
    const std::string baseName = RemoveVersionNumFromName(name);
    // Clearing a name that was never registered creates no keys for it, unlike loading and
    // checking.
    if (!profile.IsRegistered(DataKeyName(baseName), d_TypeString)) {
        return;
    }
    // The reverse of the saving order: the flag drops first, so it is not left standing over
    // emptied data if the second write fails.
    profile.SetBool(ExistsKeyName(baseName), false);
    profile.SetString(DataKeyName(baseName), d_EmptyData);
}

std::optional<std::string> SavePointManager::EncodeStoredText(const ChampionshipSaveDataForm& record) {
    const std::optional<CipherSettings> cipher = LoadCipherSettings();
    if (!cipher) {
        return std::nullopt;
    }
    const std::optional<ZanthUtils::ByteArray> bytes = ZanthUtils::ObjectToByteArray(record);
    if (!bytes) {
        return std::nullopt;
    }
    // The record's raw bytes become plain text before enciphering. This text must hold no line
    // break, since DecodeStoredText cuts at the first one.
    const std::string plainText = Base64::Encode(*bytes);
    return Aes::EncryptToText(Aes::BytesOf(cipher->m_Key), Aes::BytesOf(cipher->m_Iv),
                              Aes::BytesOf(plainText), false);
}

std::optional<ChampionshipSaveDataForm> SavePointManager::DecodeStoredText(std::string_view storedText) {
    const std::optional<CipherSettings> cipher = LoadCipherSettings();
    if (!cipher) {
        return std::nullopt;
    }
    const std::optional<Aes::Bytes> plain =
        Aes::DecryptFromText(Aes::BytesOf(cipher->m_Key), Aes::BytesOf(cipher->m_Iv), storedText);
    if (!plain) {
        return std::nullopt;
    }
    // The deciphered text is read up to its first line break, as the AES text helper reads it.
    std::string_view plainText(reinterpret_cast<const char*>(plain->data()), plain->size());
    // With no line break find_first_of gives npos and the whole text stays; "QUJD\r\nx" is cut to
    // "QUJD". The view points into plain, which must outlive the decoding below.
    plainText = plainText.substr(0, plainText.find_first_of("\r\n"));
    const std::optional<std::vector<uint8_t>> bytes = Base64::Decode(plainText);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<ChampionshipSaveDataForm> record =
        ZanthUtils::ByteArrayToObject<ChampionshipSaveDataForm>(*bytes);
    // A text can decipher and decode and still hold parts that disagree, such as a player index
    // outside the racks list. This is the same test that saving applies, and the record is only
    // asked once it is known to exist.
    if (!record || !record->IsConsistent()) {
        return std::nullopt;
    }
    return record;
}

}  // namespace zp
