#include "match/MatchRack.h"

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/IBallView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zp {

const std::array<Vector2, 15> MatchRack::m_BallBreakPositionOffsets_8Ball = {{
    {0.0f, 0.0f},
    {-0.3945f, 0.3436875f},
    {0.3945f, 0.3436875f},
    {0.0f, -0.3436875f},
    {-0.1033125f, -0.1718437f},
    {0.1033125f, -0.1718437f},
    {-0.19725f, 0.0f},
    {0.19725f, 0.0f},
    {-0.3005625f, 0.1718437f},
    {-0.1033125f, 0.1718437f},
    {0.1033125f, 0.1718437f},
    {0.3005625f, 0.1718437f},
    {-0.19725f, 0.3436875f},
    {0.0f, 0.3436875f},
    {0.19725f, 0.3436875f},
}};

const std::array<Vector2, 9> MatchRack::m_BallBreakPositionOffsets_9Ball = {{
    {0.0f, -0.3436875f},
    {0.0f, 0.0f},
    {0.0f, 0.3436875f},
    {-0.1033125f, -0.1718437f},
    {0.1033125f, -0.1718437f},
    {-0.19725f, 0.0f},
    {0.19725f, 0.0f},
    {-0.1033125f, 0.1718437f},
    {0.1033125f, 0.1718437f},
}};

const std::array<Vector2, 10> MatchRack::m_BallBreakPositionOffsets_10Ball = {{
    {0.0f, 0.0f},
    {0.0f, 0.3436875f},
    {-0.1033125f, 0.1718437f},
    {0.1033125f, 0.1718437f},
    {-0.19725f, 0.3436875f},
    {0.19725f, 0.3436875f},
    {-0.3005625f, 0.5155312f},
    {-0.1033125f, 0.5155312f},
    {0.1033125f, 0.5155312f},
    {0.3005625f, 0.5155312f},
}};

const std::array<std::string, 15> MatchRack::m_BallNames = [] {
    std::array<std::string, 15> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = BallNames::ObjectBallName(static_cast<int>(i) + 1);
    }
    return names;
}();

namespace {

bool Is8BallFamily(GameAITypes::EGameTypes eGameType) {
    return eGameType == GameAITypes::EGameTypes::e8Ball || eGameType == GameAITypes::EGameTypes::e8Ball_UPA ||
           eGameType == GameAITypes::EGameTypes::e8BallBattle;
}

Vector3 AtOffset(const Table& table, const Vector2& offset) {
    const Vector3& foot = table.footSpotBH();
    return Vector3(foot.x + offset.x, foot.y, foot.z + offset.y);
}

// A plain decimal with '.' or ',' as its one separator; nothing else is read as a number.
std::optional<float> ParseLayoutNumber(std::string_view text) {
    if (text.empty() || text.size() > 32) {
        return std::nullopt;
    }
    std::string plain(text);
    int separators = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == ',' || c == '.') {
            plain[i] = '.';
            ++separators;
        } else if (!(c >= '0' && c <= '9') && !(i == 0 && c == '-')) {
            return std::nullopt;
        }
    }
    if (separators > 1) {
        return std::nullopt;
    }
    const std::optional<float> value = NumberText::ParseFloat(plain);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void MatchRack::Clear() {
    m_MatchBallNames.clear();
    m_MatchBallStartPositions.clear();
    m_MatchBallsActiveBitMask = -1;
    m_StandardRack = false;
}

void MatchRack::Add(const std::string& name, const Vector3& position) {
    m_MatchBallNames.push_back(name);
    m_MatchBallStartPositions.push_back(position);
}

Vector3 MatchRack::LagSecondBallPosition(const Table& table) {
    const Vector3& head = table.headSpotBH();
    return Vector3(head.x + 1.5f * table.widthDiamondDistanceInFeet(), head.y, head.z);
}

Vector3 MatchRack::LagCueBallPosition(const Table& table) {
    const Vector3& head = table.headSpotBH();
    return Vector3(head.x - 1.5f * table.widthDiamondDistanceInFeet(), head.y, head.z);
}

void MatchRack::BuildStandardRack(GameAITypes::EGameTypes eGameType, const Table& table,
                                  RandomSimple1& randomSynced, bool lagging,
                                  PoolPlayer::PlayerInfo::EBreakingSide eBreakingSide) {
    Clear();
    const float sideSign = eBreakingSide == PoolPlayer::PlayerInfo::EBreakingSide::Right ? 1.0f : -1.0f;
    const Vector3& head = table.headSpotBH();
    if (Is8BallFamily(eGameType)) {
        const auto& offsets = m_BallBreakPositionOffsets_8Ball;
        RandomBallOrderReset(15);
        RandomBallOrderForceTaken(7);
        Add("EightBall", AtOffset(table, offsets[0]));
        // One back corner holds a spot ball, the other a stripe.
        const int spot = randomSynced.GetNextIntInRange(1, 7);
        RandomBallOrderForceTaken(spot - 1);
        m_LaggingSecondBallName = m_BallNames[static_cast<std::size_t>(spot - 1)];
        Add(m_LaggingSecondBallName, lagging ? LagSecondBallPosition(table) : AtOffset(table, offsets[1]));
        const int stripe = randomSynced.GetNextIntInRange(9, 15);
        RandomBallOrderForceTaken(stripe - 1);
        Add(m_BallNames[static_cast<std::size_t>(stripe - 1)], AtOffset(table, offsets[2]));
        for (std::size_t slot = 3; slot < offsets.size(); ++slot) {
            Add(RandomBallOrderNext(randomSynced), AtOffset(table, offsets[slot]));
        }
        Add(d_CueBallName, lagging ? LagCueBallPosition(table) : head);
    } else if (eGameType == GameAITypes::EGameTypes::e10Ball) {
        const auto& offsets = m_BallBreakPositionOffsets_10Ball;
        RandomBallOrderReset(10);
        RandomBallOrderForceTaken(0);
        Add("OneBall", AtOffset(table, offsets[0]));
        RandomBallOrderForceTaken(9);
        m_LaggingSecondBallName = "TenBall";
        Add("TenBall", lagging ? LagSecondBallPosition(table) : AtOffset(table, offsets[1]));
        for (std::size_t slot = 2; slot < offsets.size(); ++slot) {
            Add(RandomBallOrderNext(randomSynced), AtOffset(table, offsets[slot]));
        }
        const float shift = 0.1f * table.widthInFeet();
        Add(d_CueBallName,
            lagging ? LagCueBallPosition(table) : Vector3(head.x + sideSign * shift, head.y, head.z));
    } else {
        const auto& offsets = m_BallBreakPositionOffsets_9Ball;
        RandomBallOrderReset(9);
        RandomBallOrderForceTaken(0);
        Add("OneBall", AtOffset(table, offsets[0]));
        RandomBallOrderForceTaken(8);
        Add("NineBall", AtOffset(table, offsets[1]));
        RandomBallOrderForceTaken(1);
        m_LaggingSecondBallName = "TwoBall";
        Add("TwoBall", lagging ? LagSecondBallPosition(table) : AtOffset(table, offsets[2]));
        for (std::size_t slot = 3; slot < offsets.size(); ++slot) {
            Add(RandomBallOrderNext(randomSynced), AtOffset(table, offsets[slot]));
        }
        const float shift = 0.4f * table.widthInFeet();
        Add(d_CueBallName,
            lagging ? LagCueBallPosition(table) : Vector3(head.x + sideSign * shift, head.y, head.z));
    }
    GenerateBreakVelocityRandoms(randomSynced);
    m_StandardRack = true;
}

bool MatchRack::BuildFromLayout(std::string_view layout, const Table& table, std::optional<int> inPlayMask,
                                std::string* problem) {
    Clear();
    if (inPlayMask) {
        m_MatchBallsActiveBitMask = *inPlayMask;
    }
    auto refuse = [this, problem](std::string why) {
        m_MatchBallNames.clear();
        m_MatchBallStartPositions.clear();
        if (problem != nullptr) {
            *problem = std::move(why);
        }
        return false;
    };
    const std::vector<std::string_view> fields = TextSplit::Split(layout, ':');
    if (fields.size() < 3) {
        return true;
    }
    const Vector3& centre = table.centrePositionInFeetBH();
    const float belowBedY = table.centrePositionInFeetTH().y - 0.1875f;
    for (std::size_t k = 0; k < fields.size() / 3; ++k) {
        const std::string name(fields[3 * k]);
        if (!BallNames::IsPoolBallName(name)) {
            return refuse("layout names an unknown ball \"" + name.substr(0, 32) + "\"");
        }
        if (std::find(m_MatchBallNames.begin(), m_MatchBallNames.end(), name) != m_MatchBallNames.end()) {
            return refuse("layout names " + name + " twice");
        }
        const std::optional<float> x = ParseLayoutNumber(fields[3 * k + 1]);
        const std::optional<float> z = ParseLayoutNumber(fields[3 * k + 2]);
        if (!x || !z) {
            return refuse("layout position of " + name + " is not a number");
        }
        const float xFeet = *x * table.widthDiamondDistanceInFeet();
        const float zFeet = *z * table.lengthDiamondDistanceInFeet();
        // Shipped layouts put balls against a cushion, a little past the reach of a free ball's
        // centre; the centre must still lie over the bed.
        if (!(std::fabs(xFeet - centre.x) <= table.halfWidthInFeet()) ||
            !(std::fabs(zFeet - centre.z) <= 0.5f * table.lengthInFeet())) {
            return refuse("layout puts " + name + " off the bed");
        }
        const bool inPlay = !inPlayMask || (*inPlayMask & (1 << k)) != 0;
        Add(name, Vector3(xFeet, inPlay ? centre.y : belowBedY, zFeet));
    }
    return true;
}

void MatchRack::SetBallsToRandomPositionsForBallEditor(BallContainer& container, const Table& table,
                                                       RandomSimple& random) {
    constexpr float d_Radius = 0.09375f;
    const float y = table.centrePositionInFeetBH().y;
    // Snapping keeps the in-play list as it is; a copy keeps the walk independent of it anyway.
    const std::vector<IBallView*> inPlay = container.GetBallsInPlay();
    for (const IBallView* ball : inPlay) {
        const int handle = container.GetBallHandleFromName(ball->GetName());
        if (handle < 0) {
            continue;
        }
        Vector3 candidate;
        for (int attempt = 0; attempt < d_BallEditorScatterAttempts; ++attempt) {
            const float r1 = random.GetNextFloat();
            const float r2 = random.GetNextFloat();
            candidate = Vector3((table.rightCushionX() - d_Radius) * (2.0f * r1 - 1.0f), y,
                                (table.footCushionZ() - d_Radius) * (2.0f * r2 - 1.0f));
            int nearest = -1;
            if (GetDistanceOfNearestBall(container, candidate, nearest) > 2.0f * d_Radius) {
                break;
            }
        }
        container.SnapBallToPosition(handle, candidate);
    }
}

float MatchRack::GetDistanceOfNearestBall(const BallContainer& container, const Vector3& positionToCheck,
                                          int& closestBallHandle) {
    float nearest = std::numeric_limits<float>::max();
    closestBallHandle = -1;
    for (int handle = 0; handle < container.GetNumBallsInContainer(); ++handle) {
        if (!container.IsBallInPlay(handle)) {
            continue;
        }
        const Vector3 p = container.GetBallPosition(handle);
        const float dx = p.x - positionToCheck.x;
        const float dz = p.z - positionToCheck.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance < nearest) {
            nearest = distance;
            closestBallHandle = handle;
        }
    }
    return nearest;
}

void MatchRack::RandomBallOrderReset(int numBalls) {
    m_RandomBallOrderTakenFlags.fill(false);
    m_RandomBallOrderNumBalls = std::clamp(numBalls, 0, d_RandomBallOrderMaxBalls);
}

void MatchRack::RandomBallOrderForceTaken(int index) {
    if (index >= 0 && index < d_RandomBallOrderMaxBalls) {
        m_RandomBallOrderTakenFlags[static_cast<std::size_t>(index)] = true;
    }
}

std::string MatchRack::RandomBallOrderNext(RandomSimple1& randomSynced) {
    const int numBalls = m_RandomBallOrderNumBalls;
    auto take = [this](int index) {
        m_RandomBallOrderTakenFlags[static_cast<std::size_t>(index)] = true;
        return index < static_cast<int>(m_BallNames.size()) ? m_BallNames[static_cast<std::size_t>(index)]
                                                            : std::string();
    };
    for (int draw = 0; draw < d_RandomBallOrderMaxDraws; ++draw) {
        const int index = randomSynced.GetNextIntInRange(0, numBalls - 1);
        if (!m_RandomBallOrderTakenFlags[static_cast<std::size_t>(index)]) {
            return take(index);
        }
    }
    // The drawn index itself first, then onwards, wrapping.
    const int start = randomSynced.GetNextIntInRange(0, numBalls - 1);
    for (int step = 0; step < numBalls; ++step) {
        const int index = (start + step) % numBalls;
        if (!m_RandomBallOrderTakenFlags[static_cast<std::size_t>(index)]) {
            return take(index);
        }
    }
    return {};
}

void MatchRack::GenerateBreakVelocityRandoms(RandomSimple1& randomSynced) {
    for (float& r : m_BreakVelocityRandoms) {
        r = randomSynced.GetNextFloat();
    }
}

ScriptedBreak::ERackTypes MatchRack::ScriptedBreakRackFor(GameAITypes::EGameTypes eGameType) {
    if (Is8BallFamily(eGameType)) {
        return ScriptedBreak::ERackTypes::e8Ball;
    }
    return eGameType == GameAITypes::EGameTypes::e10Ball ? ScriptedBreak::ERackTypes::e10Ball
                                                         : ScriptedBreak::ERackTypes::e9Ball;
}

std::vector<Vector3> MatchRack::BreakVelocitiesFor(GameAITypes::EGameTypes eGameType) {
    return ScriptedBreak::BreakVelocitiesFor(ScriptedBreakRackFor(eGameType));
}

}  // namespace zp
