// Championship save points: before each shot of a challenge match against the computer the match controller
// saves the frame (balls, turn, frames won, chalks, lives) under the pack's name without its trailing digits;
// the front end asks whether one exists, loads it or clears it. The record is serialised, Base64-encoded and
// enciphered with the save-point key into two profile values of thread "SinglePlayer", registered after
// start-up when first needed:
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

#include "profile/store/ChampionshipSaveDataForm.h"
#include "profile/store/PersistentDataContainer.h"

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

    // The ball source and the profile must outlive the manager.
    SavePointManager(const BallSource& ballContainer, const TableDiamonds& table,
                     PersistentDataContainer& profile);

    // Stores a save point for the pack name (digits at its end dropped), replacing the previous one. False
    // when the record could not be built (more than 32 balls, a position that is not a finite number of
    // diamonds, a player index outside racksForEachPlayer) or the profile refused a write.
    [[nodiscard]] bool SaveChampionShipSavePointData(
        std::string_view name, const std::vector<int32_t>& racksForEachPlayer, int32_t playerAtTheTableIndex,
        int32_t playerWhoBrokeOffThisFrame, int32_t numChalksRemaining,
        ChampionshipSaveDataForm::EBallGroups ballGroupUs, int32_t firstToFrames, int32_t oppRank,
        bool breakFlag, int32_t numExtraLivesPerFrame, int32_t numExtraLivesCurrent);

    // The stored record, or nothing when there is none or the stored text is not a valid record.
    [[nodiscard]] static std::optional<ChampionshipSaveDataForm> LoadChampionshipSavePointData(
        PersistentDataContainer& profile, std::string_view name);
    // "_Exists" of the name (registering the keys first if needed).
    static bool GetSavePointDataExists(PersistentDataContainer& profile, std::string_view name);
    // "_Exists" false and "_Data" "Empty", when the keys are registered; otherwise nothing.
    static void ClearChampionshipSavePointData(PersistentDataContainer& profile, std::string_view name);
    // Registers "_Exists" then "_Data" for a name already without digits.
    static void MakePersistentDataEntries(PersistentDataContainer& profile,
                                          std::string_view nameWithoutDigits);
    static std::string RemoveVersionNumFromName(std::string_view name);

    // The stored form of a record: the AES text (save-point key, default vector) of Base64(record bytes).
    [[nodiscard]] static std::optional<std::string> EncodeStoredText(const ChampionshipSaveDataForm& record);
    // The record of a stored text; nothing unless it deciphers, decodes as a whole record of this type and
    // its parts agree (ChampionshipSaveDataForm::IsConsistent).
    [[nodiscard]] static std::optional<ChampionshipSaveDataForm> DecodeStoredText(
        std::string_view storedText);

    static std::string ExistsKeyName(std::string_view nameWithoutDigits);
    static std::string DataKeyName(std::string_view nameWithoutDigits);

private:
    const BallSource& m_BallContainer;
    TableDiamonds m_Table;
    PersistentDataContainer& m_Profile;
};

}  // namespace zp
