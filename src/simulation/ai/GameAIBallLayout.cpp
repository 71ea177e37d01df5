// The layouts the computer opponent's geometry reads: a fixed set of balls at rest (tests, benchmarks,
// `zanthpool sim aim`) and the match's ball container. Handles in order of adding in both.
#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/IBallView.h"
#include "simulation/physics/Table.h"

namespace zp {

// Takes two values from the table once: the height at which balls rest, used for balls added by x
// and z alone, and the z of the head string. Later changes to the table do not reach this layout.
GameAI::StaticBallLayout::StaticBallLayout(const Table& table)
    : m_BallHeight(table.centrePositionInFeetBH().y), m_HeadStringZ(table.headSpot().z) {
    // Both lists get their full room here. AddBall refuses a ball beyond d_MaxBalls, so adding
    // balls does not reallocate them.
    m_Balls.reserve(d_MaxBalls);
    m_InPlayList.reserve(d_MaxBalls);
}

int GameAI::StaticBallLayout::AddBall(int ballNumber, float x, float z) {
    return AddBall(ballNumber, Vector3(x, m_BallHeight, z));
}

// Returns the new ball's handle, which is its index in m_Balls. Returns -1 and changes nothing
// when the layout is full, the number has no ball name, or the number is already present. The
// duplicate test also counts balls that are out of play, so a potted ball has to come back through
// SetBallInPlay.
int GameAI::StaticBallLayout::AddBall(int ballNumber, const Vector3& position) {
    if (static_cast<int>(m_Balls.size()) >= d_MaxBalls || BallNames::NameFromNumber(ballNumber).empty()) {
        return -1;
    }
    for (const Entry& entry : m_Balls) {
        if (entry.m_Number == ballNumber) {
            return -1;
        }
    }
    // The handle is taken before the push, while the size still equals the index the new entry
    // will get. No method here removes an entry, so handles stay valid when balls leave play.
    const int handle = static_cast<int>(m_Balls.size());
    m_Balls.push_back({ballNumber, position, true});
    m_InPlayList.push_back(handle);
    return handle;
}

// Keeps two records in step: the flag in the ball's entry and the presence of its handle in
// m_InPlayList. Setting a state the ball already has leaves the list as it was, so a handle cannot
// be listed twice.
void GameAI::StaticBallLayout::SetBallInPlay(int handle, bool inPlayFlag) {
    if (!IsValidHandle(handle)) {
        return;
    }
    m_Balls[static_cast<std::size_t>(handle)].m_InPlay = inPlayFlag;
    for (auto it = m_InPlayList.begin(); it != m_InPlayList.end(); ++it) {
        if (*it == handle) {
            if (!inPlayFlag) {
                // Erasing invalidates the iterator, so the loop must be left right after it, which
                // the return below does.
                m_InPlayList.erase(it);
            }
            return;
        }
    }
    if (inPlayFlag) {
        // A returning ball goes to the back of the list, not to its old place. With handles 0, 1,
        // 2, taking 1 out and putting it back gives 0, 2, 1, so list order can differ from handle
        // order.
        m_InPlayList.push_back(handle);
    }
}

void GameAI::StaticBallLayout::SetBallPosition(int handle, const Vector3& position) {
    if (IsValidHandle(handle)) {
        m_Balls[static_cast<std::size_t>(handle)].m_Position = position;
    }
}

bool GameAI::StaticBallLayout::IsValidHandle(int handle) const {
    return handle >= 0 && handle < static_cast<int>(m_Balls.size());
}

int GameAI::StaticBallLayout::GetNumBallsInContainer() const {
    return static_cast<int>(m_Balls.size());
}

int GameAI::StaticBallLayout::GetNumInPlayListEntries() const {
    return static_cast<int>(m_InPlayList.size());
}

int GameAI::StaticBallLayout::GetInPlayListHandle(int index) const {
    if (index < 0 || index >= static_cast<int>(m_InPlayList.size())) {
        return -1;
    }
    return m_InPlayList[static_cast<std::size_t>(index)];
}

bool GameAI::StaticBallLayout::IsBallInPlay(int handle) const {
    return IsValidHandle(handle) && m_Balls[static_cast<std::size_t>(handle)].m_InPlay;
}

// An unknown handle gives the zero vector, which could also be a real position, so a caller that
// has to tell them apart must check the handle first.
Vector3 GameAI::StaticBallLayout::GetBallPosition(int handle) const {
    return IsValidHandle(handle) ? m_Balls[static_cast<std::size_t>(handle)].m_Position : Vector3::Zero();
}

int GameAI::StaticBallLayout::GetBallNumAsInt(int handle) const {
    return IsValidHandle(handle) ? m_Balls[static_cast<std::size_t>(handle)].m_Number : -1;
}

// Finds the ball whether or not it is in play. Number 0 is answered with -1 before the search, so
// it cannot match an entry.
int GameAI::StaticBallLayout::GetBallHandleFromNumber(int ballNumber) const {
    if (ballNumber == 0) {
        return -1;
    }
    for (std::size_t i = 0; i < m_Balls.size(); ++i) {
        if (m_Balls[i].m_Number == ballNumber) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Goes through the balls in play and keeps the smallest number so far; the test lowest < 0 lets
// the first one in whatever its number is. Returns a handle, not a ball number, and -1 when
// nothing is in play.
int GameAI::StaticBallLayout::GetHandleOfLowestBallOnTable() const {
    int lowest = -1;
    int lowestNumber = 0;
    for (std::size_t i = 0; i < m_Balls.size(); ++i) {
        const Entry& entry = m_Balls[i];
        if (entry.m_InPlay && (lowest < 0 || entry.m_Number < lowestNumber)) {
            lowest = static_cast<int>(i);
            lowestNumber = entry.m_Number;
        }
    }
    return lowest;
}

// Both ends of the range count, and balls out of play are skipped. With 1, 3 and 7 in play, the
// range 1 to 3 gives 2.
int GameAI::StaticBallLayout::NumBallsInNumberRange(int minBallNum, int maxBallNum) const {
    int count = 0;
    for (const Entry& entry : m_Balls) {
        if (entry.m_InPlay && entry.m_Number >= minBallNum && entry.m_Number <= maxBallNum) {
            ++count;
        }
    }
    return count;
}

// Gives the stored position even for a ball out of play; it is empty only when the number is not
// found.
std::optional<Vector3> GameAI::StaticBallLayout::GetBallPositionFromNumber(int ballNum) const {
    const int handle = GetBallHandleFromNumber(ballNum);
    if (handle < 0) {
        return std::nullopt;
    }
    return m_Balls[static_cast<std::size_t>(handle)].m_Position;
}

float GameAI::StaticBallLayout::GetHeadStringZ() const {
    return m_HeadStringZ;
}

// ---- The ball container as a layout -------------------------------------------------------------

GameAI::BallContainerLayout::BallContainerLayout(const BallContainer& ballContainer)
    : m_BallContainer(&ballContainer) {}

int GameAI::BallContainerLayout::GetNumBallsInContainer() const {
    return m_BallContainer->GetNumBallsInContainer();
}

int GameAI::BallContainerLayout::GetNumInPlayListEntries() const {
    return static_cast<int>(m_BallContainer->GetBallsInPlay().size());
}

// The container lists its balls in play as views, while the geometry works with handles, so the
// view at this index is turned back into a handle by HandleOf.
int GameAI::BallContainerLayout::GetInPlayListHandle(int index) const {
    const std::vector<IBallView*>& inPlay = m_BallContainer->GetBallsInPlay();
    if (index < 0 || index >= static_cast<int>(inPlay.size())) {
        return -1;
    }
    return HandleOf(inPlay[static_cast<std::size_t>(index)]);
}

// Looks a view up in a cached table of views by handle. The first attempt uses the cache as it
// stands; if that fails, the cache is read again from the container and the second attempt
// searches the fresh copy. A ball the container does not hold ends with -1 after both.
int GameAI::BallContainerLayout::HandleOf(const IBallView* ball) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (int handle = 0; handle < m_NumViewsCached; ++handle) {
            if (m_ViewsByHandle[static_cast<std::size_t>(handle)] == ball) {
                // A cached pointer may date from before a refill, so a match counts only if the
                // container still has that view under the same handle.
                if (m_BallContainer->GetBall(handle) == ball) {
                    return handle;
                }
                break;
            }
        }
        // Not cached, or the container was refilled: read the views again.
        m_NumViewsCached = 0;
        const int count = m_BallContainer->GetNumBallsInContainer();
        // Stops at the size of the cache array, so a ball with a handle beyond it is not found by
        // HandleOf.
        for (int handle = 0; handle < count && handle < static_cast<int>(m_ViewsByHandle.size()); ++handle) {
            m_ViewsByHandle[static_cast<std::size_t>(handle)] = m_BallContainer->GetBall(handle);
            m_NumViewsCached = handle + 1;
        }
    }
    return -1;
}

bool GameAI::BallContainerLayout::IsBallInPlay(int handle) const {
    return m_BallContainer->IsBallInPlay(handle);
}

Vector3 GameAI::BallContainerLayout::GetBallPosition(int handle) const {
    return m_BallContainer->GetBallPosition(handle);
}

int GameAI::BallContainerLayout::GetBallNumAsInt(int handle) const {
    // The number the view was given from its name when it was added (0 for a name without one),
    // read without the container's name look-up: the rating asks this for every ball on every path.
    const IBallView* ball = m_BallContainer->GetBall(handle);
    // A missing ball and a ball without a number both come out as -1, so callers never see 0 from
    // here.
    if (ball == nullptr || ball->GetBallNumber() == 0) {
        return -1;
    }
    return ball->GetBallNumber();
}

int GameAI::BallContainerLayout::GetBallHandleFromNumber(int ballNumber) const {
    return m_BallContainer->GetBallHandleFromNumber(ballNumber);
}

int GameAI::BallContainerLayout::GetHandleOfLowestBallOnTable() const {
    return m_BallContainer->GetHandleOfLowestBallOnTable();
}

}  // namespace zp
