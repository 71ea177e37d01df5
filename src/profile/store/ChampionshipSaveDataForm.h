// The record of a championship save point: the balls of the frame as text, which balls are in play, frames
// won, whose turn it is, chalks and lives. Written and read only by SavePointManager, in the fixed-schema
// record format (never a generic object format), since the stored copy can be edited by the user.
// A value type; whoever loads a save point owns the copy it gets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/codec/Record.h"

namespace zp {

class ChampionshipSaveDataForm {
public:
    // A player's group, with the referee's values (the match converts between the two; its tests
    // hold the values equal, since the profile is below the referee and cannot name its enum).
    enum class EBallGroups : int32_t { eOpenTable = 0, eSpots = 1, eStripes = 2 };

    // One ball of the position text: its name and its position in diamonds (x across, z along the table).
    struct BallPosition {
        std::string m_Name;
        float m_X = 0.0f;
        float m_Z = 0.0f;

        bool operator==(const BallPosition&) const = default;
    };

    // The in-play mask holds one bit per ball.
    static constexpr std::size_t d_MaxBalls = 32;
    static constexpr char d_BallFieldSeparator = ':';

    // Every ball as name ":" x ":" z, joined by ":" (no final ":").
    std::string m_BallPositionDataStr;
    // Bit i set when the i-th ball of the position text is in play.
    int32_t m_BallActiveFlags = 0;
    std::vector<int32_t> m_RacksForEachPlayer;
    int32_t m_PlayerAtTheTableIndex = 0;
    int32_t m_PlayerWhoBrokeOffThisFrame = 0;
    int32_t m_NumChalksRemaining = 0;
    EBallGroups m_BallGroupForPlayer = EBallGroups::eOpenTable;
    int32_t m_FirstToFrames = 0;
    int32_t m_OppRank = 0;
    bool m_BreakFlag = false;
    int32_t m_NumExtraLivesPerFrame = 0;
    int32_t m_NumExtraLivesCurrent = 0;

    bool operator==(const ChampionshipSaveDataForm&) const = default;

    // The position text of the balls: positions in diamonds, each number in the en-US shortest float form.
    // Nothing when there are more than d_MaxBalls balls or a name is empty or holds ":".
    [[nodiscard]] static std::optional<std::string> FormatBallPositions(
        const std::vector<BallPosition>& balls);
    // The balls of a position text; nothing unless it is name:x:z groups with non-empty names and finite
    // numbers, at most d_MaxBalls of them. The empty text holds no balls.
    [[nodiscard]] static std::optional<std::vector<BallPosition>> ParseBallPositions(std::string_view text);

    // True when the parts of the record agree: the position text parses, no in-play bit lies beyond the
    // last ball, and both player indexes name an entry of m_RacksForEachPlayer.
    bool IsConsistent() const;
};

// The record format: tag "CSSP". Version 1 is the layout above, in field order.
constexpr RecordFormat RecordFormatOf(std::type_identity<ChampionshipSaveDataForm>) {
    return RecordFormat{RecordTag("CSSP"), 1, 1};
}
void WriteRecord(ByteWriter& writer, const ChampionshipSaveDataForm& record);
void ReadRecord(ByteReader& reader, uint32_t version, ChampionshipSaveDataForm& record);

}  // namespace zp
