/*
 * Turns the contacts, cushions and pots of one shot into a single judgement, and carries groups
 * and foul runs from shot to shot. A rack begins with StartOfFrame; each shot then needs
 * PlayerToTheTable and SetupNextShot before its events arrive. Those events only fill the per-shot
 * record, which may then be replaced by the peer's values. GetDecisionInternal reads that record
 * through an ordered list of rules without changing it, and GetDecision applies the result to
 * groups and foul runs when the decision is final.
 */
#include "simulation/rules/Referee.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"

namespace zp {

namespace {

// The 8 divides the object balls: lower numbers are spots and higher ones stripes. The cue ball's
// number, 99, also lies above it, so the cue ball has to be tested before any comparison with
// these limits.
constexpr int d_EightBallNum = 8;
constexpr int d_LastSpotNum = 7;
constexpr int d_FirstStripeNum = 9;
constexpr int d_LastObjectBallNum = 15;
// The longest tracked list has 10 entries, so refilling it for a new rack needs no further
// allocation.
constexpr std::size_t d_ThreePointRuleInitialCapacity = 10;

// Writes the flag texts that ParseFlag reads back on the other device; the two must agree on the
// words.
std::string FlagText(bool flag) {
    return flag ? "True" : "False";
}

// A fixed ASCII set, so the result does not depend on the locale of the device.
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// "True" or "False" in any case, surrounding white space allowed.
std::optional<bool> ParseFlag(std::string_view text) {
    // The emptiness test must come first, because front() on an empty view is undefined. A text of
    // spaces alone shrinks to nothing and then matches neither word.
    while (!text.empty() && IsAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    // Folds only the received text, so the word passed in must be lower case. For example, " TRUE
    // " is trimmed, folded to "true" and accepted, while "1" fails on its length.
    auto equalsIgnoringCase = [text](std::string_view word) {
        if (text.size() != word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c != word[i]) {
                return false;
            }
        }
        return true;
    };
    if (equalsIgnoringCase("true")) {
        return true;
    }
    if (equalsIgnoringCase("false")) {
        return false;
    }
    return std::nullopt;
}

}  // namespace

// ---- NetworkSyncedData ----

void Referee::NetworkSyncedData::SetupNextShot() {
    // Keep the list's storage: tryouts set up a shot many times a second.
    std::vector<Vector3> positions = std::move(m_CueballHitCushionPositions);
    // A moved-from vector's storage now belongs to this local, and clear() empties it while
    // keeping the capacity. The list has to be taken out before the whole record is overwritten
    // with defaults, or its storage would be lost.
    positions.clear();
    *this = NetworkSyncedData();
    m_CueballHitCushionPositions = std::move(positions);
}

// The order here is a contract with DeSerialize, which reads by position, and it differs from the
// order of the member declarations. A value moved, added or removed here needs the same change
// there, in d_NumberOfFields and in d_FormatString.
std::vector<std::string> Referee::NetworkSyncedData::Serialize(std::string& formatString) const {
    formatString = d_FormatString;
    return {
        std::to_string(m_CueBallHitCount),
        std::to_string(m_NonCueBallHitCount),
        std::to_string(m_NumCushionsBeforeBallContactCount),
        std::to_string(m_NumBallsDrivenToTheRails),
        FlagText(m_BallHitFlag),
        FlagText(m_CushionAfterContactFlag),
        FlagText(m_BallOffTableFlag),
        FlagText(m_CueBallOffTableFlag),
        FlagText(m_HandicapMarkerHitFlag),
        FlagText(m_BallPottedThisVisitFlag),
        FlagText(m_SpotPottedFlag),
        FlagText(m_StripePottedFlag),
        FlagText(m_EightBallPottedFlag),
        FlagText(m_WinningBallPottedFlag),
        FlagText(m_CueBallPottedFlag),
        FlagText(m_LegalBallHitFlag),
    };
}

Referee::ESyncResult Referee::NetworkSyncedData::DeSerialize(const std::vector<std::string>& networkData) {
    if (networkData.size() != static_cast<std::size_t>(d_NumberOfFields)) {
        return ESyncResult::eWrongFieldCount;
    }
    // The first 4 texts are counts and the remaining 16 - 4 = 12 are flags, so flag i is read from
    // text 4 + i; flags[11] comes from the last text, index 15.
    constexpr std::size_t d_NumCounts = 4;
    std::array<int, d_NumCounts> counts{};
    for (std::size_t i = 0; i < d_NumCounts; ++i) {
        std::optional<std::int32_t> value = NumberText::ParseInt(networkData[i]);
        if (!value) {
            return ESyncResult::eBadValue;
        }
        counts[i] = *value;
    }
    std::array<bool, d_NumberOfFields - d_NumCounts> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        std::optional<bool> value = ParseFlag(networkData[d_NumCounts + i]);
        if (!value) {
            return ESyncResult::eBadValue;
        }
        flags[i] = *value;
    }
    // Runs after all texts have been parsed, so a list with both a negative count and an
    // unreadable flag is answered with eBadValue, not eNegativeCount.
    for (int count : counts) {
        if (count < 0) {
            return ESyncResult::eNegativeCount;
        }
    }

    // From here on nothing can fail. The indexes follow the order in Serialize, where cushions
    // before contact come ahead of the rail count.
    m_CueBallHitCount = counts[0];
    m_NonCueBallHitCount = counts[1];
    m_NumCushionsBeforeBallContactCount = counts[2];
    m_NumBallsDrivenToTheRails = counts[3];
    m_BallHitFlag = flags[0];
    m_CushionAfterContactFlag = flags[1];
    m_BallOffTableFlag = flags[2];
    m_CueBallOffTableFlag = flags[3];
    m_HandicapMarkerHitFlag = flags[4];
    m_BallPottedThisVisitFlag = flags[5];
    m_SpotPottedFlag = flags[6];
    m_StripePottedFlag = flags[7];
    m_EightBallPottedFlag = flags[8];
    m_WinningBallPottedFlag = flags[9];
    m_CueBallPottedFlag = flags[10];
    m_LegalBallHitFlag = flags[11];
    return ESyncResult::eApplied;
}

// ---- Set-up and lifecycle ----

Referee::Referee() = default;

// The pointer is kept for later calls, so the object must outlive its use here or be replaced by
// another call. Switching the three-point rule on only creates an empty list; StartOfFrame puts
// the balls in it.
void Referee::InitOnLevelLoad(const IRefereeBalls* balls, bool threePointRuleActive,
                              bool setBallGroupsOnBreakShot) {
    m_Balls = balls;
    m_SetBallGroupsOnBreakShot = setBallGroupsOnBreakShot;
    ThreePointRuleOnceOnlyInit(threePointRuleActive);
}

// The game type must be stored before the three-point rule restarts, as it sets how many balls are
// tracked. The resets happen for an unsupported type too. The per-shot record is left alone;
// SetupNextShot clears that.
bool Referee::StartOfFrame(GameAITypes::EGameTypes eGameTypeCurrent) {
    m_eGameTypeCurrent = eGameTypeCurrent;
    m_EBallGroupForPlayer = {EBallGroups::eOpenTable, EBallGroups::eOpenTable};
    m_ConsecutiveFoulsCount = {0, 0};
    ThreePointRuleStartOfFrame();
    if (!IsSupportedGameType(eGameTypeCurrent)) {
        ReportUnsupportedGameType();
        return false;
    }
    m_Status = EStatus::eOk;
    return true;
}

// Keeps m_PlayerIndex within 0 and 1, which GetDecision relies on when it indexes the two-player
// arrays without a check. A refused call leaves both the player and the break flag as they were.
void Referee::PlayerToTheTable(int playerIndex, bool breakShotFlag) {
    if (!IsValidPlayerIndex(playerIndex)) {
        Log::Error("Referee: player index " + std::to_string(playerIndex) + " is not 0 or 1");
        return;
    }
    m_PlayerIndex = playerIndex;
    m_BreakShotFlag = breakShotFlag;
}

// Must run before the first event of a shot, or counts and flags of the previous shot would be
// judged again. ballNum matters in 9-ball and 10-ball, where it is the one legal first contact.
void Referee::SetupNextShot(int ballNum, bool lagShotFlag, bool /*waitForNetworkSyncFlag*/) {
    m_NextBallNum = ballNum;
    m_LagShotFlag = lagShotFlag;
    m_NetworkSyncDoneFlag = false;
    m_NetworkSyncedData.SetupNextShot();
}

void Referee::Process() {
    ThreePointRuleProcess();
}

// Saves what a final decision changes, so that a trial shot can be judged and then undone with
// ResetPointRestore. The per-shot record, the player and the break flag are not part of it. There
// is one slot, and a second call overwrites the first.
void Referee::ResetPointSet() {
    m_ResetPoint_BallGroups = m_EBallGroupForPlayer;
    m_ResetPoint_ConsecutiveFoulsCounts = m_ConsecutiveFoulsCount;
}

void Referee::ResetPointRestore() {
    m_EBallGroupForPlayer = m_ResetPoint_BallGroups;
    m_ConsecutiveFoulsCount = m_ResetPoint_ConsecutiveFoulsCounts;
}

void Referee::SetBallGroups(EBallGroups ballGroupPlayer1, EBallGroups ballGroupPlayer2) {
    m_EBallGroupForPlayer = {ballGroupPlayer1, ballGroupPlayer2};
}

// ---- Events ----

void Referee::CueBallHitBall(int ballNum) {
    NetworkSyncedData& d = m_NetworkSyncedData;
    // Only the first contact decides legality, using the groups and balls in play at that moment.
    // If the cue ball meets the 3 and then the 12, the 3 is judged and the count becomes 2.
    if (!d.m_BallHitFlag) {
        d.m_BallHitFlag = true;
        d.m_LegalBallHitFlag = CheckIfLegalBallToHitFirst(ballNum, m_PlayerIndex);
    }
    ++d.m_CueBallHitCount;
}

void Referee::BallHitBall(int /*ballNum1*/, int /*ballNum2*/) {
    ++m_NetworkSyncedData.m_NonCueBallHitCount;
}

void Referee::BallPotted(int ballNum) {
    NetworkSyncedData& d = m_NetworkSyncedData;
    // A pot stands in for the cushion, so a ball that drops without touching a rail does not lead
    // to eNoCushionAfterContact.
    d.m_CushionAfterContactFlag = true;
    ThreePointRuleBallPotted(ballNum);
    d.m_BallPottedThisVisitFlag = true;
    // Tested first because 99 would otherwise reach the last branch and count as a stripe. In
    // 9-ball the 9 sets the stripe flag here and the winning flag below.
    if (ballNum == d_CueBallNum) {
        d.m_CueBallPottedFlag = true;
    } else if (ballNum < d_EightBallNum) {
        d.m_SpotPottedFlag = true;
    } else if (ballNum == d_EightBallNum) {
        d.m_EightBallPottedFlag = true;
    } else {
        d.m_StripePottedFlag = true;
    }
    if (IsThisTheWinningBall(ballNum)) {
        d.m_WinningBallPottedFlag = true;
    }
}

void Referee::BallOffTable() {
    m_NetworkSyncedData.m_BallOffTableFlag = true;
}

void Referee::CueBallOffTable() {
    m_NetworkSyncedData.m_CueBallOffTableFlag = true;
}

void Referee::HandicapBallHit() {
    m_NetworkSyncedData.m_HandicapMarkerHitFlag = true;
}

void Referee::CushionHit(bool cueballFlag, const Vector3& ballPosition) {
    NetworkSyncedData& d = m_NetworkSyncedData;
    // The cue ball's own cushions count here as well, provided a ball was hit before. A cue ball
    // that touches two cushions, hits a ball and touches a third leaves three positions, a
    // before-contact count of 2 and this flag set.
    if (d.m_BallHitFlag) {
        d.m_CushionAfterContactFlag = true;
    }
    if (cueballFlag) {
        d.m_CueballHitCushionPositions.push_back(ballPosition);
        if (!d.m_BallHitFlag) {
            ++d.m_NumCushionsBeforeBallContactCount;
        }
    } else {
        ++d.m_NumBallsDrivenToTheRails;
    }
}

// ---- Queries ----

Referee::EBallGroups Referee::GetBallGroupForCurrentPlayer() const {
    return GetBallGroupForPlayer(m_PlayerIndex);
}

Referee::EBallGroups Referee::GetBallGroupForPlayer(int playerIndex) const {
    if (!IsValidPlayerIndex(playerIndex)) {
        return EBallGroups::eOpenTable;
    }
    return m_EBallGroupForPlayer[static_cast<std::size_t>(playerIndex)];
}

Referee::BallNumberRange Referee::Get8BallLegalBallNumberRange() const {
    return Get8BallLegalBallNumberRange(m_PlayerIndex);
}

// An open table gives 1 to 15, a group gives its seven numbers, and a group with no ball left
// gives 8 to 8. The answer follows the balls in play at the time of the call, so it can change
// during a shot.
Referee::BallNumberRange Referee::Get8BallLegalBallNumberRange(int playerIndex) const {
    BallNumberRange candidate(1, d_LastObjectBallNum);
    switch (GetBallGroupForPlayer(playerIndex)) {
        case EBallGroups::eOpenTable:
            break;
        case EBallGroups::eSpots:
            candidate = BallNumberRange(1, d_LastSpotNum);
            break;
        case EBallGroups::eStripes:
            candidate = BallNumberRange(d_FirstStripeNum, d_LastObjectBallNum);
            break;
    }
    // With nothing to count (no table bound yet) the group is taken to have balls left.
    if (m_Balls != nullptr && m_Balls->NumBallsInNumberRange(candidate.First(), candidate.Second()) == 0) {
        // First() equal to 8 is how callers recognise a player who is on the 8; no other range
        // starts there.
        return BallNumberRange(d_EightBallNum, d_EightBallNum);
    }
    return candidate;
}

bool Referee::CheckIfLegalBallToHitFirst(int ballNum, int playerIndex) {
    if (Is8BallType(m_eGameTypeCurrent)) {
        const BallNumberRange range = Get8BallLegalBallNumberRange(playerIndex);
        // The open-table range 1 to 15 contains the 8, so the range test alone would accept it as
        // first contact.
        if (ballNum == d_EightBallNum && range.First() != d_EightBallNum) {
            return false;
        }
        return range.First() <= ballNum && ballNum <= range.Second();
    }
    if (m_eGameTypeCurrent == GameAITypes::EGameTypes::e9Ball ||
        m_eGameTypeCurrent == GameAITypes::EGameTypes::e10Ball) {
        return ballNum == m_NextBallNum;
    }
    ReportUnsupportedGameType();
    return false;
}

bool Referee::GetWrongBallHitFirst() const {
    return m_NetworkSyncedData.m_BallHitFlag && !m_NetworkSyncedData.m_LegalBallHitFlag;
}

bool Referee::GetLegalBallHitFirstFlag() const {
    return m_NetworkSyncedData.m_BallHitFlag && m_NetworkSyncedData.m_LegalBallHitFlag;
}

int Referee::GetNumCueBallToOtherBallContacts() const {
    return m_NetworkSyncedData.m_CueBallHitCount;
}

int Referee::GetNumNonCueBallToOtherBallContacts() const {
    return m_NetworkSyncedData.m_NonCueBallHitCount;
}

int Referee::GetNumCushionsCueballHitBeforeContact() const {
    return m_NetworkSyncedData.m_NumCushionsBeforeBallContactCount;
}

int Referee::GetCueballHitCushionCount() const {
    return static_cast<int>(m_NetworkSyncedData.m_CueballHitCushionPositions.size());
}

// A reference into the live record: the next shot's set-up empties the list, so a caller that
// needs the positions longer must copy them.
const std::vector<Vector3>& Referee::GetCueballHitCushionThisGoPositionsList() const {
    return m_NetworkSyncedData.m_CueballHitCushionPositions;
}

int Referee::GetWinningBallNumber() const {
    return GetWinningBallNumber(m_eGameTypeCurrent);
}

bool Referee::IsThisTheWinningBall(int ballNum) const {
    return ballNum == GetWinningBallNumber();
}

std::string Referee::GetWinningBallName() const {
    switch (GetWinningBallNumber()) {
        case d_EightBallNum:
            return "EightBall";
        case 10:
            return "TenBall";
        default:
            return "NineBall";
    }
}

int Referee::GetConsecutiveFoulsCount(int playerIndex) const {
    if (!IsValidPlayerIndex(playerIndex)) {
        return 0;
    }
    return m_ConsecutiveFoulsCount[static_cast<std::size_t>(playerIndex)];
}

// The pointer leads into the optional itself, so it must not be kept across InitOnLevelLoad, which
// destroys or replaces the list.
const std::vector<Referee::ThreePointRuleBallInfo>* Referee::GetThreePointRuleBallInfos() const {
    return m_ThreePointRuleBallInfos ? &*m_ThreePointRuleBallInfos : nullptr;
}

bool Referee::Is8BallType(GameAITypes::EGameTypes eGameType) {
    return eGameType == GameAITypes::EGameTypes::e8Ball || eGameType == GameAITypes::EGameTypes::e8Ball_UPA ||
           eGameType == GameAITypes::EGameTypes::e8BallBattle;
}

bool Referee::IsSupportedGameType(GameAITypes::EGameTypes eGameType) {
    return Is8BallType(eGameType) || eGameType == GameAITypes::EGameTypes::e9Ball ||
           eGameType == GameAITypes::EGameTypes::e10Ball;
}

// Any type that is neither 8-ball nor 10-ball gets 9, including the initial eNone.
int Referee::GetWinningBallNumber(GameAITypes::EGameTypes eGameType) {
    if (Is8BallType(eGameType)) {
        return d_EightBallNum;
    }
    if (eGameType == GameAITypes::EGameTypes::e10Ball) {
        return 10;
    }
    return 9;
}

// ---- Decisions ----

Referee::EJudgments Referee::GetDecision(bool& cueballNeedsSpotting, bool& winningBallNeedsRespotting,
                                         int& consecutiveFoulsCount, EDecisionTypes eDecisionType,
                                         bool pushShotActiveFlag) {
    EJudgments judgement = GetDecisionInternal(cueballNeedsSpotting, winningBallNeedsRespotting);

    // A push-out is never a foul unless the cue ball is lost; a winning ball potted on it goes back.
    if (pushShotActiveFlag && judgement != EJudgments::eCueBallPotted &&
        judgement != EJudgments::eCueBallOffTable) {
        // eNoBallPotted gives no ball in hand, so a final push-out also ends the player's foul
        // run. The flag below has to be set again because the rules clear it when they judge the
        // pot as a win.
        judgement = EJudgments::eNoBallPotted;
        if (m_NetworkSyncedData.m_WinningBallPottedFlag) {
            winningBallNeedsRespotting = true;
        }
    }

    const auto player = static_cast<std::size_t>(m_PlayerIndex);
    // Each final call counts, so asking twice for the same foul would raise the run by 2. Ask for
    // previews with eBallsRolling and for the final decision once per shot.
    if (eDecisionType != EDecisionTypes::eBallsRolling) {
        const std::size_t other = 1 - player;
        if (judgement == EJudgments::eBallGroupsAllocated_StripesInPlay) {
            m_EBallGroupForPlayer[player] = EBallGroups::eStripes;
            m_EBallGroupForPlayer[other] = EBallGroups::eSpots;
        } else if (judgement == EJudgments::eBallGroupsAllocated_SpotsInPlay) {
            m_EBallGroupForPlayer[player] = EBallGroups::eSpots;
            m_EBallGroupForPlayer[other] = EBallGroups::eStripes;
        }
        std::string reason;
        // Eight judgements lengthen the run; any other sets it to 0. A player on 2 fouls who hits
        // no ball goes to 3, and a following shot judged eNoBallPotted brings the run back to 0.
        if (IsThisABallInHandJudgement(judgement, reason)) {
            ++m_ConsecutiveFoulsCount[player];
        } else {
            m_ConsecutiveFoulsCount[player] = 0;
        }
    }
    // In a preview this is the run before the current shot, since the shot has not been added.
    consecutiveFoulsCount = m_ConsecutiveFoulsCount[player];
    return judgement;
}

// The first rule that matches gives the answer, so the order of the steps is the order of
// precedence. The two output flags are filled before the first rule returns and therefore hold
// whichever judgement wins.
Referee::EJudgments Referee::GetDecisionInternal(bool& cueballNeedsSpotting,
                                                 bool& winningBallNeedsRespotting) const {
    cueballNeedsSpotting = false;
    winningBallNeedsRespotting = false;
    // A lag shot is not judged: both outputs stay false whatever was potted.
    if (m_LagShotFlag) {
        return EJudgments::eNothing;
    }
    const NetworkSyncedData& d = m_NetworkSyncedData;
    const bool is8Ball = Is8BallType(m_eGameTypeCurrent);
    const EBallGroups group = GetBallGroupForCurrentPlayer();

    // 1. The fouls seen.
    const bool cueBallPotted = d.m_CueBallPottedFlag;
    const bool ballOffTable = d.m_BallOffTableFlag;
    const bool cueBallOffTable = d.m_CueBallOffTableFlag;
    const bool handicapHit = d.m_HandicapMarkerHitFlag;
    const bool noBallHit = !d.m_BallHitFlag;
    const bool wrongBallHit = d.m_BallHitFlag && !d.m_LegalBallHitFlag;
    const bool noCushionAfterContact = !m_BreakShotFlag && !d.m_CushionAfterContactFlag;
    if (cueBallPotted || cueBallOffTable) {
        cueballNeedsSpotting = true;
    }
    // Assumed for now; step 9 withdraws it once the pot is found to win, so a foul returned in
    // between leaves the ball to be respotted.
    if (d.m_WinningBallPottedFlag) {
        winningBallNeedsRespotting = true;
    }

    // 2. A break that missed the pack, before anything else.
    if (m_BreakShotFlag && d.m_CueBallHitCount == 0) {
        // Outranks a lost cue ball, but cueballNeedsSpotting is already set, so the caller still
        // learns that the cue ball must be placed.
        return EJudgments::eMissedPackOnBreak;
    }

    // 3. The 8 potted after the break must be the last ball of a clean shot.
    if (is8Ball && d.m_EightBallPottedFlag && !m_BreakShotFlag) {
        // Read after the pots, so a last group ball that fell with the 8 may already be gone from
        // the count. If the 7 and the 8 drop together and no spots remain, the range is 8 to 8,
        // and the spot flag is what makes the pot illegal.
        const BallNumberRange range = Get8BallLegalBallNumberRange();
        const bool onTheEight = range.First() == d_EightBallNum && range.Second() == d_EightBallNum;
        if (!onTheEight || cueBallPotted || ballOffTable || cueBallOffTable || handicapHit || wrongBallHit ||
            d.m_SpotPottedFlag || d.m_StripePottedFlag) {
            return EJudgments::eEightBallPottedIllegally;
        }
    }

    // 4.
    if (cueBallPotted) {
        return EJudgments::eCueBallPotted;
    }

    // 5. US rules let a wrong-group pot pass without a foul (step 11).
    if (m_eGameTypeCurrent == GameAITypes::EGameTypes::e8Ball ||
        m_eGameTypeCurrent == GameAITypes::EGameTypes::e8BallBattle) {
        // A player on an open table matches neither side, so there a pot of either kind passes
        // this step.
        if ((d.m_SpotPottedFlag && group == EBallGroups::eStripes) ||
            (d.m_StripePottedFlag && group == EBallGroups::eSpots)) {
            return EJudgments::ePottedBallFromWrongGroup;
        }
    }

    // 6.
    if (ballOffTable) {
        return EJudgments::eBallOffTable;
    }
    if (cueBallOffTable) {
        return EJudgments::eCueBallOffTable;
    }
    if (handicapHit) {
        return EJudgments::eHandicapBallHit;
    }
    if (wrongBallHit) {
        return EJudgments::eHitWrongBall;
    }
    // Has to precede the cushion test: without a contact or a pot the cushion flag stays false as
    // well, and the shot would be reported as lacking a cushion.
    if (noBallHit) {
        return EJudgments::eNoBallHit;
    }
    if (noCushionAfterContact) {
        return EJudgments::eNoCushionAfterContact;
    }

    // 7. The 8 on the break wins the rack.
    if (is8Ball && d.m_EightBallPottedFlag && m_BreakShotFlag) {
        // Returned before the break tests below, so the 8 wins even when fewer than 4 rail
        // contacts were made.
        return EJudgments::eFrameWon;
    }

    // 8.
    if (m_BreakShotFlag) {
        if (ThreePointRuleBroken()) {
            return EJudgments::eIllegalBreakControlPasses;
        }
        // The value counts contacts, not different balls: 3 are too few and 4 are enough.
        if (d.m_NumBallsDrivenToTheRails < d_BreakRailCountNeeded) {
            return EJudgments::eNotEnoughBallsDrivenToTheRails;
        }
    }

    // 9.
    if (d.m_WinningBallPottedFlag) {
        // Reached only with the fouls above ruled out, so a 9 potted by way of a legally hit lower
        // ball wins, on the break too.
        winningBallNeedsRespotting = false;
        return EJudgments::eFrameWon;
    }

    // 10.
    if (!d.m_BallPottedThisVisitFlag) {
        return EJudgments::eNoBallPotted;
    }

    // 11. US rules: potting only the opponent's balls passes the turn.
    const bool groupsDecided = m_EBallGroupForPlayer[0] != EBallGroups::eOpenTable;
    // groupsDecided looks at player 0 alone, which is enough for groups given by GetDecision
    // because it fills both entries together.
    if (m_eGameTypeCurrent == GameAITypes::EGameTypes::e8Ball_UPA && groupsDecided) {
        if ((group == EBallGroups::eStripes && !d.m_StripePottedFlag) ||
            (group == EBallGroups::eSpots && !d.m_SpotPottedFlag)) {
            return EJudgments::eNoBallPotted;
        }
    }

    // 12 to 14.
    if (!is8Ball || !SetBallGroupsThisShot() || groupsDecided) {
        // Groups can still be given only in an 8-ball type, on an open table, and on a break only
        // if the set-up allows it.
        return EJudgments::eNothing;
    }

    // 15. An open table is decided by a pot of one kind only.
    if (d.m_SpotPottedFlag && !d.m_StripePottedFlag) {
        // Only reports the allocation; GetDecision writes it, and only when final. Potting the 3
        // gives spots to the player, while the 3 and the 12 together leave the table open.
        return EJudgments::eBallGroupsAllocated_SpotsInPlay;
    }
    if (d.m_StripePottedFlag && !d.m_SpotPottedFlag) {
        return EJudgments::eBallGroupsAllocated_StripesInPlay;
    }
    return EJudgments::eNothing;
}

// This list also decides which judgements lengthen a foul run in GetDecision, so a case added or
// removed here changes both. The reason is overwritten on every path.
bool Referee::IsThisABallInHandJudgement(EJudgments judgement, std::string& reason) {
    switch (judgement) {
        case EJudgments::eNoBallHit:
            reason = "Failed to hit ball";
            return true;
        case EJudgments::eCueBallPotted:
            reason = "Cue ball Scratched";
            return true;
        case EJudgments::eCueBallOffTable:
            reason = "Cueball off table";
            return true;
        case EJudgments::eBallOffTable:
            reason = "Ball off table";
            return true;
        case EJudgments::eHitWrongBall:
            reason = "Hit wrong ball first";
            return true;
        case EJudgments::ePottedBallFromWrongGroup:
            reason = "Potted other players ball";
            return true;
        case EJudgments::eNoCushionAfterContact:
            reason = "No cushion after contact";
            return true;
        case EJudgments::eHandicapBallHit:
            reason = "Hit handicap ball";
            return true;
        default:
            reason.clear();
            return false;
    }
}

bool Referee::SetBallGroupsThisShot() const {
    return !m_BreakShotFlag || m_SetBallGroupsOnBreakShot;
}

// ---- Exchange with the peer ----

std::vector<std::string> Referee::GetSyncDataToSendToPairedPlayer(std::string& formatString) const {
    return m_NetworkSyncedData.Serialize(formatString);
}

// Overwrites the locally observed values, so it belongs after the shot's events and before the
// final GetDecision. A refusal leaves m_NetworkSyncDoneFlag as it was.
Referee::ESyncResult Referee::SyncRefereeFromNetworkData(const std::vector<std::string>& networkData) {
    const ESyncResult result = m_NetworkSyncedData.DeSerialize(networkData);
    if (result == ESyncResult::eApplied) {
        m_NetworkSyncDoneFlag = true;
    } else {
        Log::Warning("Referee: the peer's shot values were refused (" + std::to_string(networkData.size()) +
                     " texts, result " + std::to_string(static_cast<int>(result)) + ")");
    }
    return result;
}

// ---- Three-point rule ----

void Referee::ReportUnsupportedGameType() {
    // Logs only when the status changes, since this can be reached again at the first contact of
    // every shot. StartOfFrame with a supported type resets the status, after which a new error is
    // logged again.
    if (m_Status != EStatus::eUnsupportedGameType) {
        Log::Error(std::string("Referee: ") + d_UnsupportedGameTypeError + " (" +
                   std::to_string(static_cast<int>(m_eGameTypeCurrent)) + ")");
    }
    m_Status = EStatus::eUnsupportedGameType;
}

void Referee::ThreePointRuleOnceOnlyInit(bool threePointRuleActive) {
    if (threePointRuleActive) {
        m_ThreePointRuleBallInfos.emplace();
        m_ThreePointRuleBallInfos->reserve(d_ThreePointRuleInitialCapacity);
    } else {
        m_ThreePointRuleBallInfos.reset();
    }
}

void Referee::ThreePointRuleStartOfFrame() {
    if (!m_ThreePointRuleBallInfos) {
        return;
    }
    m_ThreePointRuleBallInfos->clear();
    // The list starts at ball 1 and ends at 9 in 9-ball, otherwise at 10. Clearing and rebuilding
    // it also drops the potted and crossed marks of the last rack.
    const int lastTracked = m_eGameTypeCurrent == GameAITypes::EGameTypes::e9Ball ? 9 : 10;
    for (int ballNum = 1; ballNum <= lastTracked; ++ballNum) {
        m_ThreePointRuleBallInfos->emplace_back(ballNum);
    }
}

void Referee::ThreePointRuleProcess() {
    if (!m_ThreePointRuleBallInfos || m_Balls == nullptr) {
        return;
    }
    const float headStringZ = m_Balls->GetHeadStringZ();
    for (ThreePointRuleBallInfo& info : *m_ThreePointRuleBallInfos) {
        std::optional<Vector3> position = m_Balls->GetBallPositionFromNumber(info.m_BallNum);
        // The mark is never taken back during the rack, so a ball that crosses and rolls back
        // still counts. A ball exactly on the line does not, as the comparison is strict. Calling
        // this only after the balls stop would miss such crossings.
        if (position && position->z < headStringZ) {
            info.m_CrossedHeadString = true;
        }
    }
}

void Referee::ThreePointRuleBallPotted(int ballNum) {
    if (!m_ThreePointRuleBallInfos) {
        return;
    }
    // A number outside the tracked list, such as the cue ball's 99, matches no entry and changes
    // nothing.
    for (ThreePointRuleBallInfo& info : *m_ThreePointRuleBallInfos) {
        if (info.m_BallNum == ballNum) {
            info.m_Potted = true;
        }
    }
}

// Each ball counts once even if it both crossed and was potted. With the 2 crossed and potted and
// the 5 crossed, the count is 2, below the 3 needed, so the rule is broken.
bool Referee::ThreePointRuleBroken() const {
    if (!m_ThreePointRuleBallInfos) {
        return false;
    }
    int counted = 0;
    for (const ThreePointRuleBallInfo& info : *m_ThreePointRuleBallInfos) {
        if (info.m_Potted || info.m_CrossedHeadString) {
            ++counted;
        }
    }
    return counted < d_ThreePointRuleBallsNeeded;
}

}  // namespace zp
