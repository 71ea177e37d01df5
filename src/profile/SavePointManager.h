// Championship save points: before each shot of a challenge match against the computer the match controller
// saves the frame (balls, turn, frames won, chalks, lives) under the pack's name without its trailing digits;
// the front end asks whether one exists, loads it or clears it. The record is serialised, Base64-encoded and
// enciphered with the save-point key into two profile values of thread "SinglePlayer":
//   "SavePointData_" + name + "_Exists"  Bool    default false
//   "SavePointData_" + name + "_Data"    String  default "Empty"
// The match controller owns one instance per match (it adapts its ball container to BallSource); loading,
// checking and clearing are static and take the profile they work on. Main thread only.
//
// The stored text is outside input: anything that does not decipher, decode and check as a whole record of
// this type is "no save point", never an error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefStore.h"
#include "profile/ChampionshipSaveDataForm.h"

namespace zp {

class SavePointManager {
public:
    using ChampionshipSaveDataForm = zp::ChampionshipSaveDataForm;

    static constexpr std::string_view d_ThreadName = "SinglePlayer";
    static constexpr std::string_view d_KeyPrefix = "SavePointData_";
    static constexpr std::string_view d_ExistsSuffix = "_Exists";
    static constexpr std::string_view d_DataSuffix = "_Data";
    static constexpr std::string_view d_EmptyData = "Empty";

    // One ball as the save point needs it: name, table position in feet, whether it is in play.
    struct BallState {
        std::string m_Name;
        float m_X = 0.0f;
        float m_Z = 0.0f;
        bool m_InPlay = false;
    };

    // The match's balls in the ball container's all-balls order; the match controller adapts its container.
    class BallSource {
    public:
        virtual ~BallSource() = default;
        virtual std::vector<BallState> GetBallStates() const = 0;
    };

    // The table's diamond spacing, by which positions are divided.
    struct TableDiamonds {
        float m_WidthDiamondDistanceInFeet = 1.0f;
        float m_LengthDiamondDistanceInFeet = 1.0f;
    };

    // The profile values of thread "SinglePlayer" that save points live in (the profile store serves it).
    class Profile {
    public:
        virtual ~Profile() = default;
        // Whether the name is registered as a single value of that type ("Bool" or "String").
        virtual bool IsRegistered(std::string_view name, std::string_view type) const = 0;
        // Registers a single value after start-up and writes its default when it is new.
        virtual bool Register(std::string_view name, std::string_view type,
                              std::string_view defaultValue) = 0;
        virtual bool GetBool(std::string_view name) const = 0;
        virtual std::string GetString(std::string_view name) const = 0;
        virtual bool SetBool(std::string_view name, bool value) = 0;
        virtual bool SetString(std::string_view name, std::string_view text) = 0;
    };

    // The save-point values kept straight in a preference store under the profile's key form
    // ("PDC_SinglePlayer_" + name), without checksums: for tools and tests, and until the profile store
    // serves the match. A value is registered when its key is stored.
    class PrefStoreProfile : public Profile {
    public:
        explicit PrefStoreProfile(PrefStore& store) : m_Store(store) {}
        bool IsRegistered(std::string_view name, std::string_view type) const override;
        bool Register(std::string_view name, std::string_view type, std::string_view defaultValue) override;
        bool GetBool(std::string_view name) const override;
        std::string GetString(std::string_view name) const override;
        bool SetBool(std::string_view name, bool value) override;
        bool SetString(std::string_view name, std::string_view text) override;

    private:
        static std::string StoreKey(std::string_view name);
        PrefStore& m_Store;
    };

    // The ball source and the profile must outlive the manager.
    SavePointManager(const BallSource& ballContainer, const TableDiamonds& table, Profile& profile);

    // Stores a save point for the pack name (digits at its end dropped), replacing the previous one. False
    // when the record could not be built (more than 32 balls, a position that is not a finite number of
    // diamonds, a player index outside racksForEachPlayer) or the profile refused a write.
    bool SaveChampionShipSavePointData(std::string_view name, const std::vector<int32_t>& racksForEachPlayer,
                                       int32_t playerAtTheTableIndex, int32_t playerWhoBrokeOffThisFrame,
                                       int32_t numChalksRemaining,
                                       ChampionshipSaveDataForm::EBallGroups ballGroupUs,
                                       int32_t firstToFrames, int32_t oppRank, bool breakFlag,
                                       int32_t numExtraLivesPerFrame, int32_t numExtraLivesCurrent);

    // The stored record, or nothing when there is none or the stored text is not a valid record.
    static std::optional<ChampionshipSaveDataForm> LoadChampionshipSavePointData(Profile& profile,
                                                                                 std::string_view name);
    // "_Exists" of the name (registering the keys first if needed).
    static bool GetSavePointDataExists(Profile& profile, std::string_view name);
    // "_Exists" false and "_Data" "Empty", when the keys are registered; otherwise nothing.
    static void ClearChampionshipSavePointData(Profile& profile, std::string_view name);
    // Registers "_Exists" then "_Data" for a name already without digits.
    static void MakePersistentDataEntries(Profile& profile, std::string_view nameWithoutDigits);
    static std::string RemoveVersionNumFromName(std::string_view name);

    // The stored form of a record: the AES text (save-point key, default vector) of Base64(record bytes).
    static std::optional<std::string> EncodeStoredText(const ChampionshipSaveDataForm& record);
    // The record of a stored text; nothing unless it deciphers, decodes as a whole record of this type and
    // its parts agree (ChampionshipSaveDataForm::IsConsistent).
    static std::optional<ChampionshipSaveDataForm> DecodeStoredText(std::string_view storedText);

    static std::string ExistsKeyName(std::string_view nameWithoutDigits);
    static std::string DataKeyName(std::string_view nameWithoutDigits);

private:
    const BallSource& m_BallContainer;
    TableDiamonds m_Table;
    Profile& m_Profile;
};

}  // namespace zp
