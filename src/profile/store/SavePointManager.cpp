/*
 * Turns the state of a challenge frame into one enciphered profile text and back. Saving collects
 * the balls, builds a record, checks it, and only then writes the text followed by the flag that
 * announces it. Loading runs the same chain backwards and applies the same consistency check, so
 * both directions accept the same records. Every public path strips the trailing digits from the
 * name first, and the saving, loading and existence paths register the pair of keys when they are
 * not there yet. Nothing is cached here: the profile holds the only copy.
 */
#include "profile/store/SavePointManager.h"

#include "app/globals/GameSettings.h"
#include "app/utils/ZanthUtils.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"

namespace zp {
namespace {

using Entry = PersistentDataCheckSumEntry;

// The key and vector settings as bytes; nothing (with a warning) when either has the wrong size.
struct CipherSettings {
    // The characters of both settings are used directly as cipher bytes, so their string lengths
    // are the sizes that get checked.
    std::string m_Key;
    std::string m_Iv;
};

// Encoding and decoding both start here, so a setting of the wrong size stops a save before the
// profile is touched and makes a load return nothing.
std::optional<CipherSettings> LoadCipherSettings() {
    CipherSettings settings{GameSettings::SavePointKey(), GameSettings::AesDefaultIv()};
    if (!Aes::IsValidKeySize(settings.m_Key.size()) || settings.m_Iv.size() != Aes::d_IvSize) {
        Log::Warning("save points: the save-point key or the default vector setting has the wrong size");
        return std::nullopt;
    }
    return settings;
}

// Looks up the "_Data" key only. That answers for both keys because MakePersistentDataEntries
// registers "_Data" last.
bool IsDataRegistered(const PersistentDataContainer& profile, std::string_view dataName) {
    return profile.DoesKeyExist(SavePointManager::d_ThreadName, dataName, Entry::d_TypeString, -1);
}

}  // namespace

SavePointManager::SavePointManager(const BallSource& ballContainer, const TableDiamonds& table,
                                   PersistentDataContainer& profile)
    : m_BallContainer(ballContainer), m_Table(table), m_Profile(profile) {}

// Expects a name already without digits: "Pack" gives "SavePointData_Pack_Exists", while "Pack2"
// would give a key that the save and load paths never use.
std::string SavePointManager::ExistsKeyName(std::string_view nameWithoutDigits) {
    return std::string(d_KeyPrefix) + std::string(nameWithoutDigits) + std::string(d_ExistsSuffix);
}

std::string SavePointManager::DataKeyName(std::string_view nameWithoutDigits) {
    return std::string(d_KeyPrefix) + std::string(nameWithoutDigits) + std::string(d_DataSuffix);
}

// Names that differ only in their trailing digits share one save point: "Pack1" and "Pack2" both
// become "Pack", so saving one replaces the other.
std::string SavePointManager::RemoveVersionNumFromName(std::string_view name) {
    return ZanthUtils::RemoveNumberOffEndOfString(name);
}

// Keep this order: IsDataRegistered takes a registered "_Data" as proof that "_Exists" is
// registered too.
void SavePointManager::MakePersistentDataEntries(PersistentDataContainer& profile,
                                                 std::string_view nameWithoutDigits) {
    const std::string thread(d_ThreadName);
    profile.SetPersistentDataFieldPostInit(
        Entry(thread, ExistsKeyName(nameWithoutDigits), std::string(Entry::d_TypeBool), "False", false));
    profile.SetPersistentDataFieldPostInit(Entry(thread, DataKeyName(nameWithoutDigits),
                                                 std::string(Entry::d_TypeString), std::string(d_EmptyData),
                                                 false));
}

// The record is built, checked and enciphered before the first profile call, so a failure in those
// steps leaves the previous save point as it was.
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
    // Bit i of the flags belongs to entry i of the position list, so balls out of play are listed
    // too and the two stay aligned. With balls 0 and 2 in play the flags are 1 + 4 = 5. The index
    // limit keeps the shift inside the 32-bit word.
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (balls[i].m_InPlay && i < ChampionshipSaveDataForm::d_MaxBalls) {
            activeFlags |= 1u << i;
        }
        // Dividing by the spacing makes the position independent of the table's size: 3 feet at
        // 0.75 feet per diamond is stored as 4. A spacing of zero gives a value that is not
        // finite, which the formatting below refuses.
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
    // The cast keeps the bit pattern, so a 32nd ball in play makes the stored number negative.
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
    const std::optional<std::string> storedText = EncodeStoredText(record);
    if (!storedText) {
        return false;
    }
    if (!IsDataRegistered(m_Profile, DataKeyName(baseName))) {
        MakePersistentDataEntries(m_Profile, baseName);
    }
    // The text goes in before the flag. If it is refused, the function returns without raising
    // "_Exists", so a first save cannot announce a text that was never written.
    if (!m_Profile.SetString(d_ThreadName, DataKeyName(baseName), *storedText)) {
        return false;
    }
    return m_Profile.SetBool(d_ThreadName, ExistsKeyName(baseName), true);
}

// Does not ask "_Exists"; the stored text alone decides. Freshly registered or cleared keys hold
// "Empty", which yields no record.
std::optional<ChampionshipSaveDataForm> SavePointManager::LoadChampionshipSavePointData(
    PersistentDataContainer& profile, std::string_view name) {
    const std::string baseName = RemoveVersionNumFromName(name);
    if (!IsDataRegistered(profile, DataKeyName(baseName))) {
        MakePersistentDataEntries(profile, baseName);
    }
    return DecodeStoredText(profile.GetString(d_ThreadName, DataKeyName(baseName)));
}

// Reports the flag without decoding the text, so true does not promise that loading will succeed.
bool SavePointManager::GetSavePointDataExists(PersistentDataContainer& profile, std::string_view name) {
    const std::string baseName = RemoveVersionNumFromName(name);
    if (!IsDataRegistered(profile, DataKeyName(baseName))) {
        MakePersistentDataEntries(profile, baseName);
    }
    return profile.GetBool(d_ThreadName, ExistsKeyName(baseName));
}

void SavePointManager::ClearChampionshipSavePointData(PersistentDataContainer& profile,
                                                      std::string_view name) {
    const std::string baseName = RemoveVersionNumFromName(name);
    // Unregistered keys have nothing to clear, and clearing does not register them.
    if (!IsDataRegistered(profile, DataKeyName(baseName))) {
        return;
    }
    // The flag is lowered first, so a refused text write still leaves the save point unannounced.
    // The result is kept in a variable and tested last, so both writes are tried even when the
    // first one fails.
    const bool cleared = profile.SetBool(d_ThreadName, ExistsKeyName(baseName), false);
    if (!profile.SetString(d_ThreadName, DataKeyName(baseName), d_EmptyData) || !cleared) {
        Log::Warning("SavePoint: " + baseName + " not cleared in the profile");
    }
}

// Base64 turns the record's bytes into plain characters before enciphering, which lets
// DecodeStoredText cut the deciphered text at a line break without hitting record data.
std::optional<std::string> SavePointManager::EncodeStoredText(const ChampionshipSaveDataForm& record) {
    const std::optional<CipherSettings> cipher = LoadCipherSettings();
    if (!cipher) {
        return std::nullopt;
    }
    const std::optional<ZanthUtils::ByteArray> bytes = ZanthUtils::ObjectToByteArray(record);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string plainText = Base64::Encode(*bytes);
    return Aes::EncryptToText(Aes::BytesOf(cipher->m_Key), Aes::BytesOf(cipher->m_Iv),
                              Aes::BytesOf(plainText), false);
}

// Undoes EncodeStoredText step by step; the first step that fails ends it with nothing.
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
    // Without a line break the search gives npos and the whole text is kept. The view points into
    // plain, which must stay alive until the decoding is done.
    plainText = plainText.substr(0, plainText.find_first_of("\r\n"));
    const std::optional<std::vector<uint8_t>> bytes = Base64::Decode(plainText);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<ChampionshipSaveDataForm> record =
        ZanthUtils::ByteArrayToObject<ChampionshipSaveDataForm>(*bytes);
    // A text can decode properly and still hold values that contradict each other, so the check
    // made before saving is repeated here.
    if (!record || !record->IsConsistent()) {
        return std::nullopt;
    }
    return record;
}

}  // namespace zp
