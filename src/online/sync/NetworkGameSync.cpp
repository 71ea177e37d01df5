/*
 * Writes the referee's record and each ball's state as one flat list of text fields, and takes
 * such a list back in two steps. Storing checks the whole message against the current ball
 * container and table and sets it aside; applying later hands it to the referee and the balls,
 * then empties the store. An accepted message replaces one that was not yet applied. Writer and
 * reader share only the length constants and texts, so a change of field order must be made in
 * both.
 */
#include "online/sync/NetworkGameSync.h"

#include <array>
#include <cmath>
#include <optional>

#include "app/root/Engine.h"
#include "online/link/NetworkBase.h"
#include "platform/codec/NumberText.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/Table.h"
#include "simulation/rules/Referee.h"

namespace zp {

namespace {

constexpr std::size_t d_NumFloatsPerBall = 7;
constexpr const char* d_TrueText = "True";
constexpr const char* d_FalseText = "False";

// The float the peer reads from the text this device writes.
float ThroughText(float value) {
    // Nine significant digits are enough to bring a 32-bit float back unchanged, but the value
    // actually read is used rather than assumed. If the text does not read back, the original
    // value stands.
    const std::optional<float> parsed = NumberText::ParseFloat(NumberText::FormatG9(value));
    return parsed ? *parsed : value;
}

// One type field, 16 referee fields and 8 per ball: with 10 balls, 1 + 16 + 80 = 97.
std::size_t ExpectedFieldCount(int numBalls) {
    return static_cast<std::size_t>(NetworkGameSync::d_HeaderLength + NetworkGameSync::d_RefereeDataLength +
                                    NetworkGameSync::d_FieldsPerBall * numBalls);
}

}  // namespace

NetworkGameSync::NetworkGameSync(BallContainer& ballContainer, Referee& referee)
    : m_BallContainer(ballContainer), m_Referee(referee) {
    m_NetworkGameSyncRefereeData.reserve(static_cast<std::size_t>(Referee::GetSizeOfNetworkSyncData()));
}

std::vector<std::string> NetworkGameSync::BuildSyncData(std::string& formatString) {
    std::string refereeFormat;
    // The peer takes exactly d_RefereeDataLength fields here, so a referee record of another
    // length would make its StoreDataWithResult refuse the message.
    std::vector<std::string> refereeFields = m_Referee.GetSyncDataToSendToPairedPlayer(refereeFormat);

    const int numBalls = m_BallContainer.GetNumBallsInContainer();
    std::vector<std::string> fields;
    fields.reserve(ExpectedFieldCount(numBalls));
    fields.emplace_back(d_MessageType);
    fields.insert(fields.end(), refereeFields.begin(), refereeFields.end());
    formatString.clear();
    formatString.reserve(ExpectedFieldCount(numBalls));
    formatString.push_back('t');
    formatString.append(refereeFormat);

    for (int handle = 0; handle < numBalls; ++handle) {
        const IBallView* ball = m_BallContainer.GetBall(handle);
        const BallPhysics* physics = ball->GetBallPhysics();
        const Vector3 position = physics->vPos;
        const Quaternion rotation = physics->GetRotationMatrix().Rotation();
        const std::array<float, d_NumFloatsPerBall> values{position.x, position.y, position.z, rotation.x,
                                                           rotation.y, rotation.z, rotation.w};
        std::array<float, d_NumFloatsPerBall> sent{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            fields.push_back(NumberText::FormatG9(values[i]));
            sent[i] = ThroughText(values[i]);
        }
        // This moves the local ball even if the link later refuses the message, so building is not
        // a read-only step.
        m_BallContainer.SnapBallToPosition(handle, Vector3(sent[0], sent[1], sent[2]),
                                           Quaternion(sent[3], sent[4], sent[5], sent[6]));
        fields.emplace_back(m_BallContainer.IsBallInPlay(handle) ? d_TrueText : d_FalseText);
        formatString.append(d_BallFormatString);
    }
    return fields;
}

bool NetworkGameSync::SendSyncDataToPairedPlayer() {
    NetworkBase* link = Engine::GetChainServer();
    // The link is tested first, so without one nothing is built and no local ball is snapped.
    return link != nullptr && SendSyncDataToPairedPlayer(*link);
}

bool NetworkGameSync::SendSyncDataToPairedPlayer(NetworkBase& link) {
    std::string formatString;
    const std::vector<std::string> fields = BuildSyncData(formatString);
    return link.SendToPairedPlayerFormattedWithErrorReturn(fields, formatString);
}

bool NetworkGameSync::StoreData(const std::vector<std::string>& messageFields) {
    return StoreDataWithResult(messageFields) == EStoreResult::eStored;
}

NetworkGameSync::EStoreResult NetworkGameSync::StoreDataWithResult(
    const std::vector<std::string>& messageFields) {
    const int numBalls = m_BallContainer.GetNumBallsInContainer();
    if (messageFields.empty() || messageFields[0] != d_MessageType) {
        return EStoreResult::eNotBallStates;
    }
    // An exact count keeps the indexing below in range: with 10 balls the last one starts at 17 +
    // 72 = 89 and its flag is field 96, the final one.
    if (messageFields.size() != ExpectedFieldCount(numBalls)) {
        return EStoreResult::eWrongFieldCount;
    }

    const auto refereeBegin = messageFields.begin() + d_HeaderLength;
    std::vector<std::string> refereeData(refereeBegin, refereeBegin + d_RefereeDataLength);
    // Read into a scratch record: the referee's own reading decides what it would accept.
    Referee::NetworkSyncedData probe;
    if (probe.DeSerialize(refereeData) != Referee::ESyncResult::eApplied) {
        return EStoreResult::eBadRefereeData;
    }

    std::vector<NetworkGameSyncBallInfo> ballData;
    ballData.reserve(static_cast<std::size_t>(numBalls));
    for (int k = 0; k < numBalls; ++k) {
        const std::size_t first =
            static_cast<std::size_t>(d_HeaderLength + d_RefereeDataLength + d_FieldsPerBall * k);
        std::array<float, d_NumFloatsPerBall> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::optional<float> value = NumberText::ParseFloat(messageFields[first + i]);
            if (!value) {
                return EStoreResult::eBadBallData;
            }
            if (!std::isfinite(*value)) {
                return EStoreResult::eNonFiniteBallData;
            }
            values[i] = *value;
        }
        const std::string& inPlayText = messageFields[first + d_NumFloatsPerBall];
        if (inPlayText != d_TrueText && inPlayText != d_FalseText) {
            return EStoreResult::eBadBallData;
        }
        const bool inPlay = inPlayText == d_TrueText;
        const Vector3 position(values[0], values[1], values[2]);
        const BallPhysics* physics = m_BallContainer.GetBall(k)->GetBallPhysics();
        // The limits come from the table this ball's physics refers to and depend on the in-play
        // flag, which is why the flag is read before the position is judged.
        if (physics == nullptr || !IsPositionAllowed(physics->GetTable(), position, inPlay)) {
            return EStoreResult::eBallOffTable;
        }
        const Quaternion rotation(values[3], values[4], values[5], values[6]);
        if (!IsRotationAllowed(rotation)) {
            return EStoreResult::eBadBallData;
        }
        ballData.emplace_back(position, rotation, inPlay);
    }

    // Reached only when every ball has passed, so both vectors change together and each early
    // return leaves the earlier data intact.
    m_NetworkGameSyncRefereeData = std::move(refereeData);
    m_NetworkGameSyncBallData = std::move(ballData);
    return EStoreResult::eStored;
}

bool NetworkGameSync::IsPositionAllowed(const Table& table, const Vector3& position, bool ballInPlay) {
    const Vector3& centre = table.centrePositionInFeetTH();
    if (!ballInPlay) {
        // Each axis is tested by itself, so the limit is a cube reaching 100 feet each way from
        // the table's centre, not a sphere.
        return std::fabs(position.x - centre.x) <= d_OutOfPlayMaxDistanceInFeet &&
               std::fabs(position.y - centre.y) <= d_OutOfPlayMaxDistanceInFeet &&
               std::fabs(position.z - centre.z) <= d_OutOfPlayMaxDistanceInFeet;
    }
    // x and z must lie within the outside edges, while y may differ from the centre's height by
    // one foot: a centre at 2.5 allows 1.5 to 3.5.
    return position.x >= table.outsideEdgeLeftX() && position.x <= table.outsideEdgeRightX() &&
           position.z >= table.outsideEdgeHeadZ() && position.z <= table.outsideEdgeFootZ() &&
           position.y >= centre.y - d_InPlayMaxDepthBelowBedInFeet &&
           position.y <= centre.y + d_InPlayMaxHeightAboveBedInFeet;
}

bool NetworkGameSync::IsRotationAllowed(const Quaternion& rotation) {
    const float lengthSquared = Quaternion::Dot(rotation, rotation);
    // Squared limits avoid a square root: 0.5 to 2.0 means a length of about 0.71 to 1.41. The
    // quaternion (0, 0, 0, 1) gives 1 and passes; all zeros give 0 and are refused.
    return lengthSquared >= d_MinRotationLengthSquared && lengthSquared <= d_MaxRotationLengthSquared;
}

bool NetworkGameSync::ApplyStoredData() {
    if (!HasStoredData()) {
        return false;
    }
    // Checked when stored, so the referee takes it whole.
    m_Referee.SyncRefereeFromNetworkData(m_NetworkGameSyncRefereeData);
    const int numBalls = m_BallContainer.GetNumBallsInContainer();
    // Both bounds matter if the container's ball count has changed since storing: only handles
    // present on both sides are written.
    for (int handle = 0; handle < numBalls && handle < static_cast<int>(m_NetworkGameSyncBallData.size());
         ++handle) {
        const NetworkGameSyncBallInfo& info = m_NetworkGameSyncBallData[static_cast<std::size_t>(handle)];
        m_BallContainer.SnapBallToPosition(handle, info.GetPosition(), info.GetRotation());
        m_BallContainer.SetBallInPlay(handle, info.GetBallInPlay(), true);
    }
    // Emptying the referee fields is what makes HasStoredData false, so a second call returns
    // before it touches the table.
    m_NetworkGameSyncBallData.clear();
    m_NetworkGameSyncRefereeData.clear();
    return true;
}

}  // namespace zp
