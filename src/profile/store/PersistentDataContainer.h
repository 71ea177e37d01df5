// The player's profile: every setting, counter, flag and catalogue that survives a restart is a
// typed value in the platform's preference store under "PDC_" + thread + "_" + name (+ "_P" + n
// for per-player values), with a checksum under the same key + "_C". A registry of keys with
// defaults drives the start-up check (fill in, force back, detect damage, reset). The root object
// owns the one instance (Engine::ms_PersistentDataContainer); main thread only.
//
// Each value is written in one preference-store batch with its checksum, so a killed process can
// never leave one without the other; the start-up check, a reset and a registration after
// start-up are each one batch too. A damaged value found at start-up resets the whole profile:
// that is the defence against edited profiles, and the batches keep it from firing on a crash.
#pragma once

#include "app/root/PersistentDataAccess.h"
#include "platform/prefs/PrefStore.h"
#include "profile/store/PersistentDataCheckSumEntry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class PersistentDataContainer : public PersistentDataAccess {
public:
    using PersistentDataCheckSumEntry = zp::PersistentDataCheckSumEntry;
    using EValueType = PersistentDataCheckSumEntry::EValueType;
    // Brings a profile of an older layout version up to date; false makes the start-up reset it.
    using VersionConverter = std::function<bool(int oldVersionNum, int newVersionNum)>;

    static constexpr std::string_view d_KeyPrefix = "PDC_";
    static constexpr std::string_view d_CheckSumSuffix = "_C";
    static constexpr std::string_view d_PlayerSuffix = "_P";
    static constexpr std::string_view d_InitDoneKey = "PDC_InitDone";
    static constexpr std::string_view d_PostInitKey = "PDC_PostInit";
    static constexpr char d_PostInitRecordSeparator = '\x02';
    static constexpr char d_PostInitFieldSeparator = '\x03';
    static constexpr std::string_view d_VersionThread = "Global";
    static constexpr std::string_view d_VersionName = "VersionNum";
    static constexpr std::string_view d_ErrorEventName = "PersistentDataError";
    static constexpr std::string_view d_ErrorEventKey = "Type";
    static constexpr std::string_view d_ErrorResetAtStartUp = "Resetting to defaults 2";
    static constexpr std::string_view d_ErrorResetAtRegistration = "Resetting to defaults 3";

    // The checksum table. Stored profiles depend on it: never change a value.
    static constexpr std::array<int32_t, 16> m_CheckSumLookupTable = {
        1031, 2287,  3119,  4051,  5237,  6311,  7027,  8089,
        9157, 10243, 11317, 12401, 13499, 14591, 15683, 16787};

    // The store must outlive the container. Events go to the recorder (by default the log and the
    // root object's statistics, when they exist); the version conversion is the front end's,
    // installed by the composition root (without one, a stored profile is kept as it is).
    explicit PersistentDataContainer(PrefStore& store, EventRecorder eventRecorder = {});

    void SetEventRecorder(EventRecorder eventRecorder);
    void SetVersionConverter(VersionConverter converter);

    // --- Registration ---
    // Appends each entry whose thread, name and size are not yet registered; writes nothing.
    void SetPersistentDataFields(std::span<const PersistentDataCheckSumEntry> entries);
    void SetPersistentDataField(const PersistentDataCheckSumEntry& entry);
    // The start-up check; true on the first run on this device ("PDC_InitDone" was absent).
    bool Init();
    // Registration after start-up, remembered in "PDC_PostInit" for the next start. True when the
    // key was new and its defaults were written. An entry whose thread, name or defaults hold the
    // list's separators (U+0002, U+0003) would corrupt the list: it is refused (false, nothing
    // changes, a warning is logged).
    bool SetPersistentDataFieldPostInit(const PersistentDataCheckSumEntry& entry);
    // Writes the defaults of every registered key, drops "PDC_PostInit", then writes the defaults
    // of the keys registered after start-up. "PDC_InitDone" and unregistered keys stay.
    void SetAllDataToDefaultValues();

    bool DoesKeyExist(std::string_view threadName, std::string_view name, std::string_view type,
                      int maxPlayers) const;
    bool DoesPreferenceKeyExist(std::string_view threadName, std::string_view name, int playerNum) const;

    // --- Writes (each with its checksum, in one batch; false when the store refused it) ---
    [[nodiscard]] bool SetInt(std::string_view threadName, std::string_view name, int32_t value);
    [[nodiscard]] bool SetInt(std::string_view threadName, std::string_view name, int playerNum,
                              int32_t value) override;
    // allowCreation has no effect: a write always creates the value.
    [[nodiscard]] bool SetBool(std::string_view threadName, std::string_view name, bool value,
                               bool allowCreation = true);
    [[nodiscard]] bool SetBool(std::string_view threadName, std::string_view name, int playerNum, bool value,
                               bool allowCreation) override;
    [[nodiscard]] bool SetString(std::string_view threadName, std::string_view name, std::string_view text);
    [[nodiscard]] bool SetString(std::string_view threadName, std::string_view name, int playerNum,
                                 std::string_view text) override;
    [[nodiscard]] bool SetLong(std::string_view threadName, std::string_view name, int playerNum,
                               int64_t value);
    // The stored value (0 when absent) plus amount, saturated at the 32-bit limits; returns it.
    int32_t AddToInt(std::string_view threadName, std::string_view name, int playerNum, int32_t amount);

    // --- Reads (no checksum check; absent reads 0, false or empty) ---
    bool TryGetInt(std::string_view threadName, std::string_view name, int playerNum, int32_t& value) const;
    // True only for a stored 1 (what SetBool writes); GetBool reads any non-zero integer as true.
    bool TryGetBool(std::string_view threadName, std::string_view name, int playerNum, bool& value) const;
    bool TryGetLong(std::string_view threadName, std::string_view name, int playerNum, int64_t& value) const;
    bool TryGetString(std::string_view threadName, std::string_view name, int playerNum,
                      std::string& text) const;
    int32_t GetInt(std::string_view threadName, std::string_view name, int playerNum = -1) const override;
    bool GetBool(std::string_view threadName, std::string_view name, int playerNum = -1) const override;
    int64_t GetLong(std::string_view threadName, std::string_view name, int playerNum = -1) const;
    std::string GetString(std::string_view threadName, std::string_view name,
                          int playerNum = -1) const override;
    // The stored text split at commas into trimmed fields (at least one).
    std::vector<std::string> GetStringCS(std::string_view threadName, std::string_view name, int playerNum,
                                         bool chopOffTrailingComma) const;

    // --- Damage report and state ---
    bool GetInvalidChecksumDetectedAndReset() override;
    void ChecksumMismatchDetected() { m_CheckSumMismatchDetected = true; }
    bool GetIsInitialised() const { return m_InitialisedFlag; }
    static std::string_view GetKeyPrefix() { return d_KeyPrefix; }
    [[nodiscard]] bool ConvertDataToNewVersion(int oldVersionNum, int newVersionNum);
    [[nodiscard]] bool DeleteAllPreferences() override;

    const std::vector<PersistentDataCheckSumEntry>& GetAllEntries() const { return m_AllEntries; }
    const std::vector<PersistentDataCheckSumEntry>& GetPostInitEntries() const { return m_PostInit_Entries; }

    // --- The stored format ---
    // "PDC_" + thread + "_" + name, with "_P" + playerNum when playerNum >= 0.
    static std::string MakeValueKey(std::string_view threadName, std::string_view name, int playerNum);
    static std::string MakeCheckSumKey(std::string_view valueKey);
    static int32_t CheckSumInt(std::string_view valueKey, int32_t value);
    static int32_t CheckSumBool(std::string_view valueKey, bool value);
    static int32_t CheckSumString(std::string_view valueKey, std::string_view text);
    static int32_t CheckSumLong(std::string_view valueKey, std::string_view decimalText);
    // The "PDC_PostInit" text of the entries, and the entries read back from such a text (records
    // that are not well formed are skipped).
    static std::string FormatPostInitList(std::span<const PersistentDataCheckSumEntry> entries);
    static std::vector<PersistentDataCheckSumEntry> ParsePostInitList(std::string_view text);

private:
    // One value in its stored form: integers for "Int" and "Bool" (1 or 0), text otherwise.
    struct TypedValue {
        EValueType m_Type = EValueType::eString;
        int32_t m_Int = 0;
        std::string m_Text;
    };

    static TypedValue ParseDefault(EValueType type, const std::string& text);
    static int32_t CheckSumOf(std::string_view valueKey, const TypedValue& value);
    TypedValue ReadStored(std::string_view valueKey, EValueType type) const;
    // The write with checksum: checks the old value's checksum (raising the mismatch report),
    // then stores the new checksum and value in one batch.
    [[nodiscard]] bool WriteWithCheckSum(const std::string& valueKey, const TypedValue& value);
    // False when one of the entry's values could not be written.
    [[nodiscard]] bool WriteDefaults(const PersistentDataCheckSumEntry& entry);
    // True when every value of the entry passes (or has no checksum); clears the mismatch report.
    bool CheckEntryCheckSums(const PersistentDataCheckSumEntry& entry);
    bool AllValuesStored(const PersistentDataCheckSumEntry& entry) const;
    const PersistentDataCheckSumEntry* FindEntry(std::string_view threadName, std::string_view name,
                                                 int maxPlayers) const;
    void RecordEvent(std::string_view value) const;
    // Commits the batch, or drops it when one of its writes failed; warns when nothing was stored.
    void CommitOrWarn(PrefStore::Batch& batch, std::string_view what, bool written = true) const;

    PrefStore& m_Store;
    EventRecorder m_EventRecorder;
    VersionConverter m_VersionConverter;
    bool m_InitialisedFlag = false;
    std::vector<PersistentDataCheckSumEntry> m_AllEntries;
    std::vector<PersistentDataCheckSumEntry> m_PostInit_Entries;
    bool m_CheckSumMismatchDetected = false;
};

}  // namespace zp
