// The front end's context across the game scene: its byte layout and its parking in the root
// object (memory only) while a match runs.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"
#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"
#include "platform/log/Log.h"

namespace zp {

namespace {

// Shared by the three game type fields of the record, so that they are all read with the same pair
// of limits, eNone and e10Ball.
void ReadGameType(ByteReader& reader, GlobalsGame::EGameTypes& out) {
    ReadEnum(reader, GlobalsGame::EGameTypes::eNone, GlobalsGame::EGameTypes::e10Ball, out);
}

}  // namespace

// The order of these calls is the layout: no field names are written here, so ReadRecord must take
// the same fields in the same order and with matching types. A field added, removed or moved here
// needs the same change there.
void WriteRecord(ByteWriter& writer, const GUIController::PersistentData& record) {
    WriteEnum(writer, record.m_FrontEndModeCurrent);
    writer.WriteString(record.m_ChallengePackTitle);
    writer.WriteString(record.m_ChallengePackDataName);
    writer.WriteString(record.m_ChallengeDescription);
    writer.WriteString(record.m_ChallengeGameTypeStr);
    writer.WriteString(record.m_ChallengePackStadiumTemplateName);
    WriteEnum(writer, record.m_ChallengePackGameType);
    // Six integers in a row, with nothing in their types to tell them apart. If the reader swapped
    // the two round counts, a pack of 5 rounds with 2 completed would come back as 2 rounds with 5
    // completed.
    writer.WriteI32(record.m_ChallengePackGameTypeLineIndexPressed);
    writer.WriteI32(record.m_ChallengePackNumRounds);
    writer.WriteI32(record.m_ChallengeNumRoundsCompleted);
    writer.WriteI32(record.m_ChallengeOppRank);
    writer.WriteI32(record.m_ChallengeBonusMultiplier);
    writer.WriteI32(record.m_ChallengePackPrice);
    WriteEnum(writer, record.m_ChallengeTaskType);
    writer.WriteString(record.m_NetworkUniqueIDOfPairedPlayer);
    writer.WriteBool(record.m_NetworkWeAreTheHostFlag);
    WriteEnum(writer, record.m_LastMatch_GameType);
    writer.WriteI32(record.m_OnlineCompetition_CostInCoins);
    WriteEnum(writer, record.m_Online_Leag_Comp_ReturnState);
    WriteEnum(writer, record.m_OnlineCompetitionSelected_GameType);
    // Nine floats end the record: the popup colour as r, g, b, a, then the tint in the same order,
    // then the brighten fraction.
    for (float value : {record.m_PopupBGColour_Store_r, record.m_PopupBGColour_Store_g, record.m_PopupBGColour_Store_b,
                        record.m_PopupBGColour_Store_a, record.m_BGTintColour_r, record.m_BGTintColour_g,
                        record.m_BGTintColour_b, record.m_BGTintColour_a, record.m_BGBrightenFrac}) {
        writer.WriteF32(value);
    }
}

// Mirrors WriteRecord field by field. The version is ignored, so bytes of any version are read
// with this one layout; a layout that differs by version would have to branch on it here.
void ReadRecord(ByteReader& reader, uint32_t /*version*/, GUIController::PersistentData& record) {
    using Modes = GUIController::EFrontEndGameModes;
    using Tasks = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
    using States = GUIController::EStates;
    ReadEnum(reader, Modes::eStandAlone, Modes::eOnlineBuddy, record.m_FrontEndModeCurrent);
    record.m_ChallengePackTitle = reader.ReadString();
    record.m_ChallengePackDataName = reader.ReadString();
    record.m_ChallengeDescription = reader.ReadString();
    record.m_ChallengeGameTypeStr = reader.ReadString();
    record.m_ChallengePackStadiumTemplateName = reader.ReadString();
    ReadGameType(reader, record.m_ChallengePackGameType);
    record.m_ChallengePackGameTypeLineIndexPressed = reader.ReadI32();
    record.m_ChallengePackNumRounds = reader.ReadI32();
    record.m_ChallengeNumRoundsCompleted = reader.ReadI32();
    record.m_ChallengeOppRank = reader.ReadI32();
    record.m_ChallengeBonusMultiplier = reader.ReadI32();
    record.m_ChallengePackPrice = reader.ReadI32();
    ReadEnum(reader, Tasks::eSimplePractice, Tasks::eCPUChampionshipOpponent, record.m_ChallengeTaskType);
    record.m_NetworkUniqueIDOfPairedPlayer = reader.ReadString();
    record.m_NetworkWeAreTheHostFlag = reader.ReadBool();
    ReadGameType(reader, record.m_LastMatch_GameType);
    record.m_OnlineCompetition_CostInCoins = reader.ReadI32();
    ReadEnum(reader, States::eStartingUp, States::eNumStandardGameStates, record.m_Online_Leag_Comp_ReturnState);
    ReadGameType(reader, record.m_OnlineCompetitionSelected_GameType);
    // The list holds pointers because a list of floats would hold copies, and the values read
    // would never reach the record. Its order must match the float list in WriteRecord.
    for (float* value : {&record.m_PopupBGColour_Store_r, &record.m_PopupBGColour_Store_g,
                         &record.m_PopupBGColour_Store_b, &record.m_PopupBGColour_Store_a, &record.m_BGTintColour_r,
                         &record.m_BGTintColour_g, &record.m_BGTintColour_b, &record.m_BGTintColour_a,
                         &record.m_BGBrightenFrac}) {
        *value = reader.ReadF32();
    }
}

// Copies the live colours into m_PersistentData, encodes the whole record and parks the bytes in
// Engine's static member. The other fields, m_BGBrightenFrac among them, are saved as the record
// already holds them.
bool GUIController::GUIController_PersistentData_Save() {
    m_PersistentData.m_PopupBGColour_Store_r = m_PopupBGColour.r;
    m_PersistentData.m_PopupBGColour_Store_g = m_PopupBGColour.g;
    m_PersistentData.m_PopupBGColour_Store_b = m_PopupBGColour.b;
    m_PersistentData.m_PopupBGColour_Store_a = m_PopupBGColour.a;
    m_PersistentData.m_BGTintColour_r = m_BGTintColour.r;
    m_PersistentData.m_BGTintColour_g = m_BGTintColour.g;
    m_PersistentData.m_BGTintColour_b = m_BGTintColour.b;
    m_PersistentData.m_BGTintColour_a = m_BGTintColour.a;
    // Encoding goes into a local first, so a failure returns false with any previously parked
    // bytes untouched, though the colour fields above have already been updated.
    std::optional<std::vector<std::uint8_t>> bytes = EncodeRecord(m_PersistentData);
    if (!bytes) {
        Log::Error("frontend: the front end's context could not be encoded");
        return false;
    }
    Engine::ms_GUIControllerPersistentData = std::move(bytes);
    return true;
}

// Leaves the controller with a complete context in every case: the decoded record, or a default
// one if nothing is parked or decoding fails. The parked bytes are not cleared, so a second call
// before another save decodes the same context again.
bool GUIController::GUIController_PersistentData_Restore() {
    std::optional<PersistentData> restored;
    if (Engine::ms_GUIControllerPersistentData) {
        // Filled in through the pointer by the decode; its number is used only in the warning.
        ERecordStatus status = ERecordStatus::eOk;
        restored = DecodeRecord<PersistentData>(*Engine::ms_GUIControllerPersistentData, &status);
        if (!restored) {
            Log::Warning("frontend: the parked context could not be read back (status " +
                         std::to_string(static_cast<int>(status)) + "): a fresh context");
        }
    } else {
        Log::Warning("frontend: no parked context: a fresh context");
    }
    // Replaces the whole record, so no field keeps its value from before the call, even on
    // failure.
    m_PersistentData = restored.value_or(PersistentData());
    // The live colours are rebuilt from the record just assigned, so this must follow that
    // assignment. After a failed restore they take the default record's values.
    m_PopupBGColour = Color(m_PersistentData.m_PopupBGColour_Store_r, m_PersistentData.m_PopupBGColour_Store_g,
                            m_PersistentData.m_PopupBGColour_Store_b, m_PersistentData.m_PopupBGColour_Store_a);
    m_BGTintColour = Color(m_PersistentData.m_BGTintColour_r, m_PersistentData.m_BGTintColour_g,
                           m_PersistentData.m_BGTintColour_b, m_PersistentData.m_BGTintColour_a);
    // False means that defaults are in use, not that the controller was left unset.
    return restored.has_value();
}

}  // namespace zp
