// The after-shot table exchange of an online match, "BallStates": the shooter's device sends the
// referee's per-shot record and every ball's position, rotation and in-play flag; the other device
// checks and stores the message and, once its own balls rest, overwrites its table with it. Made by
// the match controller at level load with the match's ball container and referee, which it owns
// and which outlive this object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace zp {

class BallContainer;
class NetworkBase;
class Referee;
class Table;

class NetworkGameSync {
public:
    static constexpr int d_HeaderLength = 1;
    static constexpr int d_RefereeDataLength = 16;
    static constexpr int d_FieldsPerBall = 8;
    static constexpr const char* d_MessageType = "BallStates";
    static constexpr const char* d_BallFormatString = "fffffffb";

    // How far a ball's centre may lie from the table. A ball in play rests on the bed or the rail
    // tops, within the table's outside edge; one out of play keeps wherever it ended (the floor, a
    // pocket), but never outside the venue.
    static constexpr float d_InPlayMaxHeightAboveBedInFeet = 1.0f;
    static constexpr float d_InPlayMaxDepthBelowBedInFeet = 1.0f;
    static constexpr float d_OutOfPlayMaxDistanceInFeet = 100.0f;
    // A rotation is a unit quaternion written to nine digits; one far from unit length (zero
    // above all) would give the ball an orientation that is not a rotation, or not finite.
    static constexpr float d_MinRotationLengthSquared = 0.5f;
    static constexpr float d_MaxRotationLengthSquared = 2.0f;

    // Why a received message was, or was not, stored.
    enum class EStoreResult {
        eStored = 0,
        // Field 0 is not "BallStates".
        eNotBallStates = 1,
        // Not exactly the referee's fields and one set per ball of the container: a ball the
        // container does not have, or one missing.
        eWrongFieldCount = 2,
        // The referee's fields do not read as its counts and flags.
        eBadRefereeData = 3,
        // A coordinate that is not a number, a rotation far from unit length, or a flag other
        // than "True" or "False".
        eBadBallData = 4,
        eNonFiniteBallData = 5,
        eBallOffTable = 6,
    };

    // One ball as received.
    class NetworkGameSyncBallInfo {
    public:
        NetworkGameSyncBallInfo(const Vector3& position, const Quaternion& rotation, bool ballInPlay)
            : pPosition(position), pRotation(rotation), pBallInPlay(ballInPlay) {}

        const Vector3& GetPosition() const { return pPosition; }
        void SetPosition(const Vector3& position) { pPosition = position; }
        const Quaternion& GetRotation() const { return pRotation; }
        void SetRotation(const Quaternion& rotation) { pRotation = rotation; }
        bool GetBallInPlay() const { return pBallInPlay; }
        void SetBallInPlay(bool ballInPlay) { pBallInPlay = ballInPlay; }

    private:
        Vector3 pPosition;
        Quaternion pRotation;
        bool pBallInPlay;
    };

    NetworkGameSync(BallContainer& ballContainer, Referee& referee);

    // The "BallStates" fields and their format. Each ball's coordinates are written as "G9" texts
    // and the local ball is snapped to the values read back from them, so this device continues
    // from exactly what the peer will apply.
    std::vector<std::string> BuildSyncData(std::string& formatString);
    // Builds and sends "BallStates" over the pairing link (Engine::GetChainServer). False when
    // there is no link or it refused the message.
    bool SendSyncDataToPairedPlayer();
    bool SendSyncDataToPairedPlayer(NetworkBase& link);

    // Checks a received message whole and stores it; true when stored. A refused message changes
    // nothing (what was stored before stays).
    bool StoreData(const std::vector<std::string>& messageFields);
    EStoreResult StoreDataWithResult(const std::vector<std::string>& messageFields);
    bool HasStoredData() const { return !m_NetworkGameSyncRefereeData.empty(); }

    // Gives the stored referee fields to the referee and snaps every ball to its stored position
    // and rotation, in or out of play with its view following. Stored data is applied once: false,
    // with nothing changed, when nothing has been stored since the last apply, so a refused
    // message can never bring back an earlier shot's table.
    bool ApplyStoredData();

    const std::vector<NetworkGameSyncBallInfo>& GetStoredBallData() const {
        return m_NetworkGameSyncBallData;
    }
    const std::vector<std::string>& GetStoredRefereeData() const { return m_NetworkGameSyncRefereeData; }

private:
    static bool IsPositionAllowed(const Table& table, const Vector3& position, bool ballInPlay);
    static bool IsRotationAllowed(const Quaternion& rotation);

    BallContainer& m_BallContainer;
    Referee& m_Referee;
    std::vector<NetworkGameSyncBallInfo> m_NetworkGameSyncBallData;
    std::vector<std::string> m_NetworkGameSyncRefereeData;
};

}  // namespace zp
