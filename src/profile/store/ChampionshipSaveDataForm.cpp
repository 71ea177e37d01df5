/*
 * Turns a list of ball positions into one flat text and back, checks a saved record's fields
 * against each other, and writes and reads the record as bytes. The text repeats name, x and z for
 * each ball, and the parser relies on exactly that grouping. ReadRecord checks little beyond the
 * ball group, so IsConsistent is the separate step that compares positions, flags and player
 * indices.
 */
#include "profile/store/ChampionshipSaveDataForm.h"

#include <cmath>

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"

namespace zp {

std::optional<std::string> ChampionshipSaveDataForm::FormatBallPositions(
    const std::vector<BallPosition>& balls) {
    if (balls.size() > d_MaxBalls) {
        return std::nullopt;
    }
    std::string text;
    for (const BallPosition& ball : balls) {
        // A separator inside a name would shift every field after it, and the parser refuses empty
        // names.
        if (ball.m_Name.empty() || ball.m_Name.find(d_BallFieldSeparator) != std::string::npos) {
            return std::nullopt;
        }
        // Separators go between balls only, so two balls give exactly six fields.
        if (!text.empty()) {
            text.push_back(d_BallFieldSeparator);
        }
        text += ball.m_Name;
        text.push_back(d_BallFieldSeparator);
        text += NumberText::FormatGeneral(ball.m_X);
        text.push_back(d_BallFieldSeparator);
        text += NumberText::FormatGeneral(ball.m_Z);
    }
    return text;
}

std::optional<std::vector<ChampionshipSaveDataForm::BallPosition>>
ChampionshipSaveDataForm::ParseBallPositions(std::string_view text) {
    std::vector<BallPosition> balls;
    // Empty text is a valid layout with no balls, not an error.
    if (text.empty()) {
        return balls;
    }
    const std::vector<std::string_view> fields = TextSplit::Split(text, d_BallFieldSeparator);
    // Whole groups of three also keep the i + 1 and i + 2 reads below in range; seven fields are
    // refused.
    if (fields.size() % 3 != 0 || fields.size() / 3 > d_MaxBalls) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < fields.size(); i += 3) {
        const std::optional<float> x = NumberText::ParseFloat(fields[i + 1]);
        const std::optional<float> z = NumberText::ParseFloat(fields[i + 2]);
        // One bad ball rejects the whole text, so a partial layout is never returned.
        if (fields[i].empty() || !x || !z || !std::isfinite(*x) || !std::isfinite(*z)) {
            return std::nullopt;
        }
        balls.push_back(BallPosition{std::string(fields[i]), *x, *z});
    }
    return balls;
}

bool ChampionshipSaveDataForm::IsConsistent() const {
    const auto balls = ParseBallPositions(m_BallPositionDataStr);
    if (!balls) {
        return false;
    }
    // Unsigned, so the shift brings in zeros. A bit at or above the ball count marks a ball that
    // is not there: with three balls, flags of 8 shifted by 3 leave 1 and fail. A full set skips
    // the shift.
    const auto flags = static_cast<uint32_t>(m_BallActiveFlags);
    if (balls->size() < d_MaxBalls && (flags >> balls->size()) != 0) {
        return false;
    }
    // With no players, no index can pass, so such a record is inconsistent.
    const auto players = static_cast<int64_t>(m_RacksForEachPlayer.size());
    return m_PlayerAtTheTableIndex >= 0 && m_PlayerAtTheTableIndex < players &&
           m_PlayerWhoBrokeOffThisFrame >= 0 && m_PlayerWhoBrokeOffThisFrame < players;
}

// The order and width of these writes are the format; ReadRecord must mirror any change.
void WriteRecord(ByteWriter& writer, const ChampionshipSaveDataForm& record) {
    writer.WriteString(record.m_BallPositionDataStr);
    writer.WriteI32(record.m_BallActiveFlags);
    WriteSequence(writer, record.m_RacksForEachPlayer,
                  [](ByteWriter& out, int32_t racks) { out.WriteI32(racks); });
    writer.WriteI32(record.m_PlayerAtTheTableIndex);
    writer.WriteI32(record.m_PlayerWhoBrokeOffThisFrame);
    writer.WriteI32(record.m_NumChalksRemaining);
    writer.WriteI32(static_cast<int32_t>(record.m_BallGroupForPlayer));
    writer.WriteI32(record.m_FirstToFrames);
    writer.WriteI32(record.m_OppRank);
    writer.WriteBool(record.m_BreakFlag);
    writer.WriteI32(record.m_NumExtraLivesPerFrame);
    writer.WriteI32(record.m_NumExtraLivesCurrent);
}

void ReadRecord(ByteReader& reader, uint32_t /*version*/, ChampionshipSaveDataForm& record) {
    record.m_BallPositionDataStr = reader.ReadString();
    record.m_BallActiveFlags = reader.ReadI32();
    record.m_RacksForEachPlayer =
        ReadSequence<int32_t>(reader, 4, [](ByteReader& in) { return in.ReadI32(); });
    record.m_PlayerAtTheTableIndex = reader.ReadI32();
    record.m_PlayerWhoBrokeOffThisFrame = reader.ReadI32();
    record.m_NumChalksRemaining = reader.ReadI32();
    const int32_t group = reader.ReadI32();
    if (group < 0 || group > static_cast<int32_t>(ChampionshipSaveDataForm::EBallGroups::eStripes)) {
        // Fail does not leave the function: the remaining fields are still read and the bad group
        // is still stored, so the caller has to check the reader before using the record.
        reader.Fail();
    }
    record.m_BallGroupForPlayer = static_cast<ChampionshipSaveDataForm::EBallGroups>(group);
    record.m_FirstToFrames = reader.ReadI32();
    record.m_OppRank = reader.ReadI32();
    record.m_BreakFlag = reader.ReadBool();
    record.m_NumExtraLivesPerFrame = reader.ReadI32();
    record.m_NumExtraLivesCurrent = reader.ReadI32();
}

}  // namespace zp
