// The computer opponent's shot search: the tryout lists, the state machine that posts one candidate
// after another to the match controller through the one-shot command table, the safety contacts
// and the escape sweep, and the progress it reports.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/random/GlobalRandom.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/Table.h"
#include "simulation/physics/Vector3Extensions.h"
#include "simulation/rules/Referee.h"

namespace zp {

namespace {

using Mode = GameAI::EShotSelectAITypes;
using Pos = GameAI::ShotSelectAI_CueBallHitPositions;
using Pow = GameAI::ShotSelectAI_CueBallHitPowers;
using Contact = GameAI::ShotSelectAI_ObjectBallHitPositions;

// Stands for "no legal ball measured yet", so that the first real distance replaces it.
constexpr float d_FloatMax = std::numeric_limits<float>::max();
// Multiplied by to get radians, and divided by in GetStartingHitAngleForSnookerEscape to get back
// to degrees.
constexpr float d_DegreesToRadians = 3.14159265358979f / 180.0f;

bool IsSafetyMode(Mode mode) {
    return mode == Mode::eSafety || mode == Mode::eSafetyRestarted;
}

// The search steps through contacts by adding one and compares them by index, so the order of the
// enumerators is part of the algorithm.
int ContactIndex(Contact contact) {
    return static_cast<int>(contact);
}

// Does no range check: an index past the current maximum is a normal result and marks the end of
// the contacts.
Contact ContactFromIndex(int index) {
    return static_cast<Contact>(index);
}

}  // namespace

// Must run before the first search, since it fills the lists that ShotSelectAI_Initialise chooses
// from. The order inside a list matters: on equal scores the earlier entry is kept.
void GameAI::BuildTryoutLists() {
    m_ShotSelectAI_TryoutEntryList_PotAndPosition_Poor = {
        {Pos::eMiddleCentre, Pow::eLow}, {Pos::eMiddleCentre, Pow::eMedium}, {Pos::eMiddleCentre, Pow::eHigh},
        {Pos::eLowCentre, Pow::eMedium}, {Pos::eHighCentre, Pow::eMedium},
    };
    // A copy, so the two side-spin entries added next do not reach the poor list.
    m_ShotSelectAI_TryoutEntryList_PotAndPosition_Medium = m_ShotSelectAI_TryoutEntryList_PotAndPosition_Poor;
    m_ShotSelectAI_TryoutEntryList_PotAndPosition_Medium.insert(
        m_ShotSelectAI_TryoutEntryList_PotAndPosition_Medium.end(),
        {{Pos::eLowLeft, Pow::eMedium}, {Pos::eLowRight, Pow::eMedium}});
    m_ShotSelectAI_TryoutEntryList_PotAndPosition_Good = {
        {Pos::eMiddleCentre, Pow::eLow},    {Pos::eMiddleCentre, Pow::eLowMed},
        {Pos::eMiddleCentre, Pow::eMedium}, {Pos::eMiddleCentre, Pow::eHighMed},
        {Pos::eMiddleCentre, Pow::eHigh},   {Pos::eLowCentre, Pow::eMedium},
        {Pos::eLowCentre, Pow::eHighMed},   {Pos::eHighCentre, Pow::eMedium},
        {Pos::eLowLeft, Pow::eMedium},      {Pos::eLowLeft, Pow::eHigh},
        {Pos::eLowRight, Pow::eMedium},     {Pos::eLowRight, Pow::eHigh},
    };
    m_ShotSelectAI_TryoutEntryList_Safety_Poor = {{Pos::eMiddleCentre, Pow::eMedium}};
    m_ShotSelectAI_TryoutEntryList_Safety_Medium = {{Pos::eMiddleCentre, Pow::eLow},
                                                    {Pos::eMiddleCentre, Pow::eMedium}};
    m_ShotSelectAI_TryoutEntryList_Safety_Good = {{Pos::eMiddleCentre, Pow::eLow},
                                                  {Pos::eMiddleCentre, Pow::eLowMed},
                                                  {Pos::eMiddleCentre, Pow::eMedium}};
    // Each escape entry is tried over a full turn of directions, so one more entry here costs a
    // whole extra sweep rather than one tryout.
    m_ShotSelectAI_TryoutEntryList_SnookerEscape_Poor = {{Pos::eMiddleCentre, Pow::eHigh}};
    m_ShotSelectAI_TryoutEntryList_SnookerEscape_Medium = {{Pos::eMiddleCentre, Pow::eHigh}};
    m_ShotSelectAI_TryoutEntryList_SnookerEscape_Good = {{Pos::eMiddleCentre, Pow::eMedium}};
    m_ShotSelectAI_TryoutEntryList_SnookerEscape_GoldChalk = {
        {Pos::eMiddleCentre, Pow::eLow},   {Pos::eMiddleCentre, Pow::eMedium},
        {Pos::eMiddleCentre, Pow::eHigh},  {Pos::eMiddleLeft, Pow::eLow},
        {Pos::eMiddleLeft, Pow::eMedium},  {Pos::eMiddleRight, Pow::eLow},
        {Pos::eMiddleRight, Pow::eMedium},
    };
    // Gives the pointer a valid target before any search has chosen a list. It points into this
    // object, so a memberwise copy would still refer to the source object's list.
    m_ShotSelectAI_TryoutEntryList = &m_ShotSelectAI_TryoutEntryList_PotAndPosition_Poor;
    m_RandomDraw = [] { return GlobalRandom::Value(); };
}

// An empty function falls back to the global source, so m_RandomDraw can be called without a test.
// The formulas that use it subtract 0.5, which centres the error only for draws spread evenly
// between 0 and 1.
void GameAI::SetRandomDraw(RandomDraw randomDraw) {
    m_RandomDraw = randomDraw ? std::move(randomDraw) : RandomDraw([] { return GlobalRandom::Value(); });
}

// The five powers run 0.3, 0.4, 0.5, 0.6 and 0.8 from low to high. A value outside the enum gives
// -1, which ShotSelectAI_Process takes as a sign to end the search.
float GameAI::GetHitPowerFrac(ShotSelectAI_CueBallHitPowers power) {
    switch (power) {
        case Pow::eLow:
            return 0.3f;
        case Pow::eMedium:
            return 0.5f;
        case Pow::eHigh:
            return 0.8f;
        case Pow::eHighMed:
            return 0.6f;
        case Pow::eLowMed:
            return 0.4f;
    }
    return -1.0f;
}

// Both fractions have 0.5 at the centre of the ball. On an unknown position the function returns
// false and leaves the two outputs as the caller set them.
bool GameAI::GetHitPositionFracs(ShotSelectAI_CueBallHitPositions position, float& xfrac, float& yfrac) {
    constexpr float d_Left = 0.25f;
    constexpr float d_Centre = 0.5f;
    constexpr float d_Right = 0.75f;
    switch (position) {
        case Pos::eMiddleCentre:
            xfrac = d_Centre, yfrac = d_Centre;
            return true;
        case Pos::eMiddleLeft:
            xfrac = d_Left, yfrac = d_Centre;
            return true;
        case Pos::eMiddleRight:
            xfrac = d_Right, yfrac = d_Centre;
            return true;
        case Pos::eHighCentre:
            // The left and right constants serve the vertical axis too: 0.75 is high and 0.25 is
            // low.
            xfrac = d_Centre, yfrac = d_Right;
            return true;
        case Pos::eLowCentre:
            xfrac = d_Centre, yfrac = d_Left;
            return true;
        case Pos::eHighLeft:
            xfrac = d_Left, yfrac = d_Right;
            return true;
        case Pos::eHighRight:
            xfrac = d_Right, yfrac = d_Right;
            return true;
        case Pos::eLowLeft:
            xfrac = d_Left, yfrac = d_Left;
            return true;
        case Pos::eLowRight:
            xfrac = d_Right, yfrac = d_Left;
            return true;
    }
    return false;
}

void GameAI::SetCommand(const char* key, std::string value) {
    m_CommunicationDataTable.Set(key, std::move(value));
}

std::optional<std::string> GameAI::GetCommunicationDataOneShot(const std::string& dataName) {
    return m_CommunicationDataTable.GetOneShot(dataName);
}

// The value is the prefix, x and z joined by colons. The height is left out, so whoever reads the
// command has to supply it.
void GameAI::PostAimPoint(const char* prefix, const Vector3& point) {
    SetCommand("SetAimPoint", std::string(prefix) + ":" + NumberText::FormatGeneral(point.x) + ":" +
                                  NumberText::FormatGeneral(point.z));
}

// Before every search, so that a search that keeps no candidate never plays an earlier visit's
// aim: a medium centre-ball strike, straight at the object ball or at the foot cushion's centre.
void GameAI::ResetBest() {
    m_ShotSelectAI_BestPower = GetHitPowerFrac(Pow::eMedium);
    m_ShotSelectAI_BestCueBallHitXFrac = 0.5f;
    m_ShotSelectAI_BestCueBallHitYFrac = 0.5f;
    // Uses the stored object ball position, so ShotSelectAI_Initialise must set that before it
    // calls this.
    m_ShotSelectAI_BestSafetyAimPoint = m_ShotSelectAI_ObjectBallPosition;
    m_ShotSelectAI_BestCushionAimPoint =
        Vector3(0.0f, m_Table->centrePositionInFeetBH().y, m_Table->footCushionZ());
    // Inactive here means that no candidate has been kept; FinishSearch then falls back to the
    // mode of the search itself.
    m_ShotSelectAI_BestMode = EShotSelectAITypes::eInactive;
}

// An ability equal to a threshold belongs to the higher band. The result is a reference to one of
// the arguments and callers keep its address, so pass lists that outlive the search, not
// temporaries.
const GameAI::TryoutEntryList& GameAI::ListForBand(float abilityFrac, const TryoutEntryList& poor,
                                                   const TryoutEntryList& medium,
                                                   const TryoutEntryList& good) const {
    if (abilityFrac < d_ShotSelectAI_PlayerAbilityThreshold_Medium) {
        return poor;
    }
    return abilityFrac < d_ShotSelectAI_PlayerAbilityThreshold_Good ? medium : good;
}

// Sets up a whole search in a fixed order: positions, reset points, abilities and fallback shot
// first, then either a ready-made shot without tryouts, or the list, steps and counters for the
// first candidate. ShotSelectAI_Process and ShotSelectAI_TryoutStartNext carry on from this state.
void GameAI::ShotSelectAI_Initialise(EShotSelectAITypes eAIShotSelectType, int cueBallHandle,
                                     int objectBallHandle, const PoolPlayer::PlayerInfo& playerInfo,
                                     bool quickSpinSnookerEscapeFlag, bool goldChalkSnookerEscape,
                                     bool giveItBackAvailable) {
    m_ShotSelectAI_SnookerQuickSpinActiveFlag = quickSpinSnookerEscapeFlag;
    m_ShotSelectAI_AbortFlag = false;
    m_ShotSelectAI_CueballHandle = cueBallHandle;
    m_ShotSelectAI_ObjectBallHandle = objectBallHandle;
    m_ShotSelectAI_CueballPosition =
        IsValidHandle(cueBallHandle) ? m_BallContainer->GetBallPosition(cueBallHandle) : Vector3();
    m_ShotSelectAI_ObjectBallPosition =
        IsValidHandle(objectBallHandle) ? m_BallContainer->GetBallPosition(objectBallHandle) : Vector3();
    m_ShotSelectAI_Mode = eAIShotSelectType;
    m_ShotSelectAI_Mode_LastShot = eAIShotSelectType;
    // Kept squared because the spin limits it is compared with are squared as well. It is measured
    // once, so it describes the table before any tryout has moved a ball.
    m_ShotSelectAI_CueBallToObjectBallDistanceInFeetSqr =
        (m_ShotSelectAI_ObjectBallPosition - m_ShotSelectAI_CueballPosition).SqrMagnitude();
    // The point that ShotSelectAI_TryoutStartNext restores after each tryout, for the balls here
    // and for the referee below. Both have to be set before the first candidate is struck.
    if (m_TryoutBallContainer != nullptr) {
        m_TryoutBallContainer->BallReset_Create();
    }
    m_Referee->ResetPointSet();
    // Empties the table before anything is posted for this search; a command set earlier in this
    // method would be lost.
    m_CommunicationDataTable.Clear();
    m_ShotSelectAI_PottingFrac = playerInfo.GetPlayerAbilityPottingFrac();
    m_ShotSelectAI_PositionalFrac = playerInfo.GetPlayerAbilityPositionalFrac();
    m_ShotSelectAI_SafetyFrac = playerInfo.GetPlayerAbilitySafetyFrac();
    m_ShotSelectAI_SnookersFrac = playerInfo.GetPlayerAbilitySnookersFrac();
    ResetBest();

    // These shots are not searched for: their values go straight into the fields that otherwise
    // hold the best candidate.
    const bool noTryouts = eAIShotSelectType == Mode::eBreak || eAIShotSelectType == Mode::eLag ||
                           (eAIShotSelectType == Mode::eEscapeFromSnooker && giveItBackAvailable);
    if (noTryouts) {
        if (eAIShotSelectType == Mode::eBreak) {
            // Gives 0.8 to 1.0 for draws from 0 to 1; a draw of 0.25 gives 0.85.
            m_ShotSelectAI_BestPower = std::min(1.0f, 0.9f + (m_RandomDraw() - 0.5f) * 2.0f * 0.1f);
            // The full width of the tip error. A positional ability of 0.8 gives 0.12, so the tip
            // lands within 0.06 of its target, and an ability of 1 removes the error.
            const float spread = (1.0f - m_ShotSelectAI_PositionalFrac) * 2.0f * 0.3f;
            // Other games keep the centre-ball strike that ResetBest has set.
            if (Is8BallType(m_GameType) || m_GameType == EGameTypes::e10Ball ||
                m_GameType == EGameTypes::e9Ball) {
                const float yCentre = m_GameType == EGameTypes::e9Ball ? 0.32f : 0.5f;
                m_ShotSelectAI_BestCueBallHitXFrac = 0.5f + spread * (m_RandomDraw() - 0.5f);
                m_ShotSelectAI_BestCueBallHitYFrac = yCentre + spread * (m_RandomDraw() - 0.5f);
            }
        } else if (eAIShotSelectType == Mode::eLag) {
            // Draws below 0.25 or above 0.75 reach the limits of the clamp, so the extreme errors
            // are common rather than rare. With a safety ability of 0.25 the power runs from 0.55
            // to 0.75, and with 1 from 0.625 to 0.675.
            const float e = std::clamp((m_RandomDraw() - 0.5f) * 0.4f, -0.1f, 0.1f);
            m_ShotSelectAI_BestPower = 0.65f + e * (1.25f - m_ShotSelectAI_SafetyFrac);
        } else {
            SetCommand("PushShotStatus", "GiveItBack");
            m_ShotSelectAI_BestPower = 0.2f;
        }
        // An inactive mode makes ShotSelectAI_Process return at once, so no tryout starts. The
        // kind of shot can still be read from m_ShotSelectAI_Mode_LastShot.
        m_ShotSelectAI_Mode = Mode::eInactive;
        m_ShotSelectAI_BestSafetyAimPoint = Vector3();
        m_ShotSelectAI_BestCushionAimPoint = Vector3();
        m_ShotSelectAI_Stage = ShotSelectAI_Stages::eReadyToHitCueball;
        return;
    }

    m_ShotSelectAI_DoAllObjectBallHitPostitions = false;
    m_ShotSelectAI_NumTryoutsCount = 0;
    m_ShotSelectAI_MinDistanceToNearestBallInFeet_NumCushionsHitFirst = 0;
    m_ShotSelectAI_TryoutEntryListIndex = 0;
    m_ShotSelectAI_ObjectBallHitPosition = Contact::eFullBall;
    m_ShotSelectAI_HitAngleInDegrees = 0;
    m_ShotSelectAI_MinDistanceToNearestBallInFeet = d_FloatMax;
    m_ShotSelectAI_ObjectBallHitPositionsMax = Contact::eFullBall;

    switch (eAIShotSelectType) {
        case Mode::ePotAndPosition:
        case Mode::eBattlePotToSafety: {
            // A pot played with safety in mind is banded on the mean of both abilities: 0.8 for
            // potting and 0.4 for safety give 0.6.
            const float ability = eAIShotSelectType == Mode::ePotAndPosition
                                      ? m_ShotSelectAI_PottingFrac
                                      : (m_ShotSelectAI_PottingFrac + m_ShotSelectAI_SafetyFrac) * 0.5f;
            m_ShotSelectAI_TryoutEntryList =
                &ListForBand(ability, m_ShotSelectAI_TryoutEntryList_PotAndPosition_Poor,
                             m_ShotSelectAI_TryoutEntryList_PotAndPosition_Medium,
                             m_ShotSelectAI_TryoutEntryList_PotAndPosition_Good);
            m_ShotSelectAI_HitAngleInDegreesStep = 40;
            m_ShotSelectAI_NumTryoutsTotal = static_cast<int>(m_ShotSelectAI_TryoutEntryList->size());
            break;
        }
        case Mode::eSafety:
        case Mode::eSafetyRestarted: {
            const float ability = m_ShotSelectAI_SafetyFrac;
            m_ShotSelectAI_TryoutEntryList = &ListForBand(ability, m_ShotSelectAI_TryoutEntryList_Safety_Poor,
                                                          m_ShotSelectAI_TryoutEntryList_Safety_Medium,
                                                          m_ShotSelectAI_TryoutEntryList_Safety_Good);
            // The safety ability sets both how many strikes are tried on a contact and how far the
            // contacts go.
            m_ShotSelectAI_ObjectBallHitPositionsMax =
                ability < d_ShotSelectAI_PlayerAbilityThreshold_Medium ? Contact::eThinSnickLeft
                : ability < d_ShotSelectAI_PlayerAbilityThreshold_Good ? Contact::eQuarterBallLeft
                                                                       : Contact::eThreeQuartersBallLeft;
            // Counts the contacts as the last index plus one, which relies on the enumerators
            // being numbered from zero without gaps.
            m_ShotSelectAI_NumTryoutsTotal = static_cast<int>(m_ShotSelectAI_TryoutEntryList->size()) *
                                             (ContactIndex(m_ShotSelectAI_ObjectBallHitPositionsMax) + 1);
            // Needs the list, the last contact and the total to be set already: it tests contacts
            // up to that limit and reports the skipped ones as progress.
            FindFirstOpenContact();
            m_ShotSelectAI_HitAngleInDegreesStep = 20;
            break;
        }
        case Mode::eEscapeFromSnooker: {
            m_ShotSelectAI_HitAngleInDegreesStart = GetStartingHitAngleForSnookerEscape();
            m_ShotSelectAI_HitAngleInDegrees = m_ShotSelectAI_HitAngleInDegreesStart;
            if (goldChalkSnookerEscape) {
                m_ShotSelectAI_TryoutEntryList = &m_ShotSelectAI_TryoutEntryList_SnookerEscape_GoldChalk;
                m_ShotSelectAI_HitAngleInDegreesStep = 4;
            } else {
                m_ShotSelectAI_TryoutEntryList = &ListForBand(
                    m_ShotSelectAI_SnookersFrac, m_ShotSelectAI_TryoutEntryList_SnookerEscape_Poor,
                    m_ShotSelectAI_TryoutEntryList_SnookerEscape_Medium,
                    m_ShotSelectAI_TryoutEntryList_SnookerEscape_Good);
                // A step of 15 degrees tries 24 directions for each entry and a step of 6 tries
                // 60. The gold chalk step of 4 gives 90 directions for each of seven entries, 630
                // in all.
                m_ShotSelectAI_HitAngleInDegreesStep =
                    m_ShotSelectAI_SnookersFrac < d_ShotSelectAI_PlayerAbilityThreshold_Good ? 15 : 6;
            }
            m_ShotSelectAI_NumTryoutsTotal = (360 / m_ShotSelectAI_HitAngleInDegreesStep) *
                                             static_cast<int>(m_ShotSelectAI_TryoutEntryList->size());
            // Adds one coarse sweep in front of the normal ones. The total above is worked out
            // with the fine step, so it must come before the step is widened.
            if (m_ShotSelectAI_SnookerQuickSpinActiveFlag) {
                m_ShotSelectAI_HitAngleInDegreesStep *= d_ShotSelectAI_QuickSpinStepMultiplier;
                m_ShotSelectAI_NumTryoutsTotal += 360 / m_ShotSelectAI_HitAngleInDegreesStep;
            }
            break;
        }
        default:
            m_ShotSelectAI_TryoutEntryList = &m_ShotSelectAI_TryoutEntryList_PotAndPosition_Poor;
            m_ShotSelectAI_HitAngleInDegreesStep = 40;
            m_ShotSelectAI_NumTryoutsTotal = static_cast<int>(m_ShotSelectAI_TryoutEntryList->size());
            break;
    }

    // Relies on the chosen list and on the distance between the balls, both set above.
    SkipEntriesNotWorthTrying();
    m_ShotSelectAI_Stage = ShotSelectAI_Stages::eReadyToHitCueball;
    if (m_ShotSelectAI_Mode == Mode::eEscapeFromSnooker) {
        // StepToNextValidCushionAimPoint adds a step before it tests a direction, so starting one
        // step back makes the start direction itself the first one tested.
        m_ShotSelectAI_HitAngleInDegrees -= m_ShotSelectAI_HitAngleInDegreesStep;
        // The result can be ignored: if every direction is blocked, the aim point is set to the
        // centre of the foot cushion, and that is tried instead.
        StepToNextValidCushionAimPoint(m_ShotSelectAI_CueballPosition, m_ShotSelectAI_ObjectBallPosition,
                                       m_ShotSelectAI_CushionAimPoint);
        PostAimPoint("TryOut", m_ShotSelectAI_CushionAimPoint);
    }
}

// Moves to the first contact that no other ball blocks. Also relies on the contact being at its
// starting value, since the scan only goes forward.
void GameAI::FindFirstOpenContact() {
    int numSkipped = 0;
    if (SkipToNextValidObjectBallHitPosition(m_ShotSelectAI_CueballHandle, m_ShotSelectAI_ObjectBallHandle,
                                             true, numSkipped)) {
        // Each skipped contact would have been tried with every entry, so two contacts skipped
        // with a list of three count as six tryouts.
        ProgressBarAdd(numSkipped * static_cast<int>(m_ShotSelectAI_TryoutEntryList->size()));
    } else {
        // With every contact blocked, the search goes back to the full ball and tries them all.
        // The flag stops ShotSelectAI_TryoutStartNext from skipping blocked contacts, which would
        // otherwise end the search after the first one.
        m_ShotSelectAI_DoAllObjectBallHitPostitions = true;
        m_ShotSelectAI_ObjectBallHitPosition = Contact::eFullBall;
    }
}

// Tests the size before the entry, because ShotSelectAI_IsShotWorthTrying reads the list at the
// current index.
void GameAI::SkipEntriesNotWorthTrying() {
    const int size = static_cast<int>(m_ShotSelectAI_TryoutEntryList->size());
    while (m_ShotSelectAI_TryoutEntryListIndex < size &&
           !ShotSelectAI_IsShotWorthTrying(m_ShotSelectAI_Mode)) {
        ++m_ShotSelectAI_TryoutEntryListIndex;
        ProgressBarInc();
    }
    // Returns to the first entry when none is worth trying, so ShotSelectAI_Process has a valid
    // index and at least one candidate is struck.
    if (m_ShotSelectAI_TryoutEntryListIndex >= size) {
        m_ShotSelectAI_TryoutEntryListIndex = 0;
    }
}

// Can be called over and over: it posts one candidate and then waits, because the stage stays at
// running until ShotSelectAI_TryoutStartNext makes it ready again.
void GameAI::ShotSelectAI_Process() {
    if (m_ShotSelectAI_Mode == Mode::eInactive ||
        m_ShotSelectAI_Stage != ShotSelectAI_Stages::eReadyToHitCueball) {
        return;
    }
    const ShotSelectAI_TryoutEntry& entry =
        (*m_ShotSelectAI_TryoutEntryList)[static_cast<std::size_t>(m_ShotSelectAI_TryoutEntryListIndex)];
    float xfrac = 0.5f;
    float yfrac = 0.5f;
    const float power = GetHitPowerFrac(entry.cueBallHitPower);
    // Tests the power first; a negative one is the sign of an unknown enum value.
    if (power < 0.0f || !GetHitPositionFracs(entry.cueBallHitPosition, xfrac, yfrac)) {
        // The built-in lists hold none: a search that meets one ends rather than strike nonsense.
        Log::Error("GameAI: a tryout entry outside the power or tip tables");
        FinishSearch();
        return;
    }
    // Only escapes and safeties post an aim point of their own here; a pot candidate sends just
    // its strike.
    if (m_ShotSelectAI_Mode == Mode::eEscapeFromSnooker) {
        PostAimPoint("TryOut", m_ShotSelectAI_CushionAimPoint);
    } else if (IsSafetyMode(m_ShotSelectAI_Mode)) {
        const Vector3 cue = m_BallContainer->GetBallPosition(m_ShotSelectAI_CueballHandle);
        const Vector3 object = IsValidHandle(m_ShotSelectAI_ObjectBallHandle)
                                   ? m_BallContainer->GetBallPosition(m_ShotSelectAI_ObjectBallHandle)
                                   : m_ShotSelectAI_ObjectBallPosition;
        // A contact for which no aim point can be worked out is aimed at the object ball's own
        // position.
        m_ShotSelectAI_SafetyAimPoint =
            ShotSelectAI_ConvertOffsetTypeToAimPoint(cue, object, m_ShotSelectAI_ObjectBallHitPosition)
                .value_or(object);
        PostAimPoint("TryOut", m_ShotSelectAI_SafetyAimPoint);
    }
    // Remembers what is about to be struck, so that ShotSelectAI_SetLastShotAsBestSoFar can copy
    // it once the tryout has been scored.
    m_ShotSelectAI_ShotMode = m_ShotSelectAI_Mode;
    m_ShotSelectAI_ShotPowerFrac = power;
    m_ShotSelectAI_ShotCueballXFrac = xfrac;
    m_ShotSelectAI_ShotCueballYFrac = yfrac;
    // The order of the fields is power, then sideways tip position, then height.
    SetCommand("CueBallHit", "True:" + NumberText::FormatGeneral(power) + ":" +
                                 NumberText::FormatGeneral(xfrac) + ":" + NumberText::FormatGeneral(yfrac));
    m_ShotSelectAI_Stage = ShotSelectAI_Stages::eShotTryoutRunning;
}

// Posts the final aim and ends the search. The result is true in every case, so
// ShotSelectAI_TryoutStartNext can return it directly as "search over".
bool GameAI::FinishSearch() {
    // The kept candidate is played as it was tried: a pot kept through a restarted safety search
    // is still a pot.
    const Mode played =
        m_ShotSelectAI_BestMode != Mode::eInactive ? m_ShotSelectAI_BestMode : m_ShotSelectAI_Mode;
    if (IsSafetyMode(played)) {
        PostAimPoint("PlayItSafety", m_ShotSelectAI_BestSafetyAimPoint);
    } else if (played == Mode::eEscapeFromSnooker) {
        PostAimPoint("PlayItEscapeFromSnooker", m_ShotSelectAI_BestCushionAimPoint);
    } else {
        // A pot is sent without coordinates, unlike the other two kinds.
        SetCommand("SetAimPoint", "PlayItPot");
    }
    // Stops ShotSelectAI_Process from striking again. The best values are left alone, since they
    // describe the shot now to be played.
    m_ShotSelectAI_Mode = Mode::eInactive;
    m_ShotSelectAI_ObjectBallHitPosition = Contact::eFullBall;
    m_ShotSelectAI_TryoutEntryListIndex = 0;
    return true;
}

// Puts the table back and moves on to the next candidate. False means that one is ready for
// ShotSelectAI_Process, true that the search has ended and its aim is posted.
bool GameAI::ShotSelectAI_TryoutStartNext() {
    ProgressBarInc();
    // Comes before the abort test and before any contact is checked: the final shot has to start
    // from the original table, and the search for open contacts reads ball positions.
    if (m_TryoutBallContainer != nullptr) {
        m_TryoutBallContainer->BallReset_Restore();
    }
    m_Referee->ResetPointRestore();
    // The shot clock may ask any search to stop; the best so far is played.
    if (m_ShotSelectAI_AbortFlag) {
        return FinishSearch();
    }
    const int size = static_cast<int>(m_ShotSelectAI_TryoutEntryList->size());
    if (IsSafetyMode(m_ShotSelectAI_Mode)) {
        for (;;) {
            // The entries form the inner loop and the contacts the outer one, so every strike is
            // tried on one contact before the next contact is taken.
            ++m_ShotSelectAI_TryoutEntryListIndex;
            if (m_ShotSelectAI_TryoutEntryListIndex >= size) {
                m_ShotSelectAI_TryoutEntryListIndex = 0;
                m_ShotSelectAI_ObjectBallHitPosition =
                    ContactFromIndex(ContactIndex(m_ShotSelectAI_ObjectBallHitPosition) + 1);
                if (!m_ShotSelectAI_DoAllObjectBallHitPostitions) {
                    int numSkipped = 0;
                    // The result is not needed: when no open contact is left, the position stands
                    // past the maximum and the test below ends the search. Passing false keeps
                    // this scan from widening the range.
                    SkipToNextValidObjectBallHitPosition(m_ShotSelectAI_CueballHandle,
                                                         m_ShotSelectAI_ObjectBallHandle, false, numSkipped);
                    ProgressBarAdd(numSkipped * size);
                }
                if (ContactIndex(m_ShotSelectAI_ObjectBallHitPosition) >
                    ContactIndex(m_ShotSelectAI_ObjectBallHitPositionsMax)) {
                    return FinishSearch();
                }
            }
            if (ShotSelectAI_IsShotWorthTrying(m_ShotSelectAI_Mode)) {
                break;
            }
            ProgressBarInc();
        }
    } else if (m_ShotSelectAI_Mode == Mode::eEscapeFromSnooker) {
        // Escapes turn the loops round: one entry goes through all the directions before the next
        // entry is taken.
        if (!StepToNextValidCushionAimPoint(m_ShotSelectAI_CueballPosition, m_ShotSelectAI_ObjectBallPosition,
                                            m_ShotSelectAI_CushionAimPoint)) {
            m_ShotSelectAI_HitAngleInDegrees = m_ShotSelectAI_HitAngleInDegreesStart;
            if (m_ShotSelectAI_SnookerQuickSpinActiveFlag) {
                // The coarse sweep is over, so the step returns to its fine value. The list entry
                // does not move on, which gives the same strike a full fine sweep as well.
                m_ShotSelectAI_SnookerQuickSpinActiveFlag = false;
                m_ShotSelectAI_HitAngleInDegreesStep /= d_ShotSelectAI_QuickSpinStepMultiplier;
            } else if (++m_ShotSelectAI_TryoutEntryListIndex >= size) {
                return FinishSearch();
            }
        }
    } else {
        for (;;) {
            ++m_ShotSelectAI_TryoutEntryListIndex;
            if (m_ShotSelectAI_TryoutEntryListIndex >= size) {
                return FinishSearch();
            }
            if (ShotSelectAI_IsShotWorthTrying(m_ShotSelectAI_Mode)) {
                break;
            }
            // Entries passed over count as done, otherwise the progress would fall short of the
            // total.
            ProgressBarInc();
        }
    }
    // The nearest approach belongs to one tryout. Left as it was, a near miss would also be
    // credited to the next candidate.
    m_ShotSelectAI_MinDistanceToNearestBallInFeet = d_FloatMax;
    m_ShotSelectAI_MinDistanceToNearestBallInFeet_NumCushionsHitFirst = 0;
    m_ShotSelectAI_Stage = ShotSelectAI_Stages::eReadyToHitCueball;
    return false;
}

// Starts a second search on the same table after the first has finished. The best candidate so far
// is kept, which is why FinishSearch may still play a pot afterwards.
void GameAI::ShotSelectAI_RestartInNewMode(EShotSelectAITypes eAIShotSelectType) {
    m_ShotSelectAI_Stage = ShotSelectAI_Stages::eReadyToHitCueball;
    m_ShotSelectAI_Mode = eAIShotSelectType;
    // The pot search's final aim is not to be played.
    m_CommunicationDataTable.Erase("SetAimPoint");
    if (m_ShotSelectAI_Mode == Mode::eEscapeFromSnooker) {
        m_ShotSelectAI_HitAngleInDegrees -= m_ShotSelectAI_HitAngleInDegreesStep;
        StepToNextValidCushionAimPoint(m_ShotSelectAI_CueballPosition, m_ShotSelectAI_ObjectBallPosition,
                                       m_ShotSelectAI_CushionAimPoint);
    }
    SetCommand("CPUProgressFrac", "0");
    // The restarted search uses the shortest safety list whatever the seat's ability, which keeps
    // the extra time small.
    m_ShotSelectAI_TryoutEntryList = &m_ShotSelectAI_TryoutEntryList_Safety_Poor;
    m_ShotSelectAI_MinDistanceToNearestBallInFeet = d_FloatMax;
    m_ShotSelectAI_NumTryoutsCount = 0;
    m_ShotSelectAI_MinDistanceToNearestBallInFeet_NumCushionsHitFirst = 0;
    m_ShotSelectAI_TryoutEntryListIndex = 0;
    m_ShotSelectAI_ObjectBallHitPosition = Contact::eFullBall;
    m_ShotSelectAI_ObjectBallHitPositionsMax = Contact::eThinSnickLeft;
    m_ShotSelectAI_DoAllObjectBallHitPostitions = false;
    // Five contacts with one strike each, so at most five tryouts with the list as it is built.
    m_ShotSelectAI_NumTryoutsTotal = 5 * static_cast<int>(m_ShotSelectAI_TryoutEntryList->size());
    // Comes after the list, the limit and the total have been replaced, because it reads all
    // three.
    FindFirstOpenContact();
    m_ShotSelectAI_HitAngleInDegreesStep = 20;
}

// Has to run before ShotSelectAI_TryoutStartNext, which overwrites the cushion aim point with the
// next direction. The mode is copied too, so the shot is later played in the way it was tried.
void GameAI::ShotSelectAI_SetLastShotAsBestSoFar() {
    m_ShotSelectAI_BestPower = m_ShotSelectAI_ShotPowerFrac;
    m_ShotSelectAI_BestCueBallHitXFrac = m_ShotSelectAI_ShotCueballXFrac;
    m_ShotSelectAI_BestCueBallHitYFrac = m_ShotSelectAI_ShotCueballYFrac;
    m_ShotSelectAI_BestSafetyAimPoint = m_ShotSelectAI_SafetyAimPoint;
    m_ShotSelectAI_BestCushionAimPoint = m_ShotSelectAI_CushionAimPoint;
    m_ShotSelectAI_BestMode = m_ShotSelectAI_ShotMode;
}

void GameAI::ShotSelectAI_GetBestCueBallHitPos(float& xfrac, float& yfrac) const {
    xfrac = m_ShotSelectAI_BestCueBallHitXFrac;
    yfrac = m_ShotSelectAI_BestCueBallHitYFrac;
}

// Maps the nearest approach to a fraction: 0 feet gives 1, 2 feet gives 0.6, and 5 feet or more
// gives 0. A distance that was not measured is the largest float and is clamped to 0 as well. The
// mode must still be the escape mode, so score a candidate before moving on.
float GameAI::ShotSelectAI_GetClosenessFrac(int& numCushionsHitBeforeCloseness) const {
    if (m_ShotSelectAI_Mode != Mode::eEscapeFromSnooker) {
        numCushionsHitBeforeCloseness = 0;
        return 0.0f;
    }
    numCushionsHitBeforeCloseness = m_ShotSelectAI_MinDistanceToNearestBallInFeet_NumCushionsHitFirst;
    return std::max(0.0f, (5.0f - m_ShotSelectAI_MinDistanceToNearestBallInFeet) * 0.2f);
}

// Keeps a running minimum while the balls roll, so it has to be called often enough to catch the
// moment of the nearest approach.
void GameAI::ProcessBallsInMotion() {
    if (m_ShotSelectAI_Mode != Mode::eEscapeFromSnooker) {
        return;
    }
    const float d = GetDistanceToNearestLegalBallToHit();
    if (d < m_ShotSelectAI_MinDistanceToNearestBallInFeet) {
        m_ShotSelectAI_MinDistanceToNearestBallInFeet = d;
        // Taken at the same moment as the distance, so cushions hit after the nearest approach are
        // not counted.
        m_ShotSelectAI_MinDistanceToNearestBallInFeet_NumCushionsHitFirst =
            m_Referee->GetCueballHitCushionCount();
    }
}

float GameAI::GetDistanceToNearestLegalBallToHit() const {
    // Without a cue ball the distance is the largest float, which leaves the minimum found so far
    // untouched.
    if (!IsValidHandle(m_ShotSelectAI_CueballHandle)) {
        return d_FloatMax;
    }
    const Vector3 cue = m_BallContainer->GetBallPosition(m_ShotSelectAI_CueballHandle);
    if (!Is8BallType(m_GameType)) {
        const int lowest = m_BallContainer->GetHandleOfLowestBallOnTable();
        // A cue ball returned as the lowest ball means there is no target; measuring to it would
        // give a distance of 0 and a perfect near miss.
        if (lowest < 0 || lowest == m_ShotSelectAI_CueballHandle) {
            return d_FloatMax;
        }
        return (m_BallContainer->GetBallPosition(lowest) - cue).Magnitude();
    }
    const Referee::BallNumberRange range = m_Referee->Get8BallLegalBallNumberRange();
    float best = d_FloatMax;
    ForEachBallInLegalRange(range.First(), range.Second(), [&](int handle) {
        best = std::min(best, (m_BallContainer->GetBallPosition(handle) - cue).Magnitude());
    });
    // Stays at the largest float when the range holds no ball.
    return best;
}

// The limits are squared feet: 2.25, 4, 12.25, 16 and 36 stand for 1.5, 2, 3.5, 4 and 6 feet.
float GameAI::ShotSelectAI_GetMaxDistanceTopOrBackSpinWillLastInFeetSqr(
    ShotSelectAI_CueBallHitPowers hitPower, ETopBackSpinTypes eTopBackSpinType) {
    float backSpin = 10.0f;
    switch (hitPower) {
        case Pow::eLow:
            backSpin = 2.25f;
            break;
        case Pow::eMedium:
            backSpin = 12.25f;
            break;
        case Pow::eHigh:
            backSpin = 36.0f;
            break;
        case Pow::eHighMed:
            backSpin = 16.0f;
            break;
        case Pow::eLowMed:
            backSpin = 4.0f;
            break;
        default:
            return 10.0f;
    }
    // The factor works on the square, so top spin reaches about 0.89 of the back spin distance:
    // 9.8 for a medium strike, or roughly 3.1 feet.
    return eTopBackSpinType == ETopBackSpinTypes::eTopSpin ? backSpin * 0.8f : backSpin;
}

// Rejects strikes whose top or back spin would be gone before the object ball is reached. Battle
// pots and escapes are not filtered, and neither are strikes at middle height.
bool GameAI::ShotSelectAI_IsShotWorthTrying(EShotSelectAITypes eShotSelectAIType) const {
    if (eShotSelectAIType != Mode::ePotAndPosition && !IsSafetyMode(eShotSelectAIType)) {
        return true;
    }
    const ShotSelectAI_TryoutEntry& entry =
        (*m_ShotSelectAI_TryoutEntryList)[static_cast<std::size_t>(m_ShotSelectAI_TryoutEntryListIndex)];
    ETopBackSpinTypes spin = ETopBackSpinTypes::eTopSpin;
    switch (entry.cueBallHitPosition) {
        case Pos::eHighCentre:
        case Pos::eHighLeft:
        case Pos::eHighRight:
            spin = ETopBackSpinTypes::eTopSpin;
            break;
        case Pos::eLowCentre:
        case Pos::eLowLeft:
        case Pos::eLowRight:
            spin = ETopBackSpinTypes::eBackSpin;
            break;
        default:
            return true;
    }
    // At 4 feet the squared distance is 16, so a low medium strike with its limit of 12.25 is
    // skipped while a low high-power one with 36 is tried.
    return m_ShotSelectAI_CueBallToObjectBallDistanceInFeetSqr <=
           ShotSelectAI_GetMaxDistanceTopOrBackSpinWillLastInFeetSqr(entry.cueBallHitPower, spin);
}

// Tests the current contact first, so it may return true without moving and with numSkipped at 0.
// When it fails after a scan, the contact is left past the maximum; with an invalid handle nothing
// moves.
bool GameAI::SkipToNextValidObjectBallHitPosition(int cueBallHandle, int objectBallHandle,
                                                  bool findingInitialHitPosition, int& numSkipped) {
    numSkipped = 0;
    if (ContactIndex(m_ShotSelectAI_ObjectBallHitPosition) >
            ContactIndex(m_ShotSelectAI_ObjectBallHitPositionsMax) ||
        !IsValidHandle(cueBallHandle) || !IsValidHandle(objectBallHandle)) {
        return false;
    }
    const Vector3 cue = m_BallContainer->GetBallPosition(cueBallHandle);
    const Vector3 object = m_BallContainer->GetBallPosition(objectBallHandle);
    for (;;) {
        m_WorkSnookerBalls.clear();
        // False means that no ball stands in the way, so this contact can be used.
        if (!CalcBallsCollidedWithToGetToObjectBallHitPosition(
                cue, objectBallHandle, object, m_WorkSnookerBalls, m_ShotSelectAI_ObjectBallHitPosition)) {
            return true;
        }
        m_ShotSelectAI_ObjectBallHitPosition =
            ContactFromIndex(ContactIndex(m_ShotSelectAI_ObjectBallHitPosition) + 1);
        ++numSkipped;
        if (ContactIndex(m_ShotSelectAI_ObjectBallHitPosition) >
            ContactIndex(m_ShotSelectAI_ObjectBallHitPositionsMax)) {
            // A first scan may widen a medium or good seat's contacts to the thinnest ones.
            if (findingInitialHitPosition &&
                m_ShotSelectAI_ObjectBallHitPositionsMax != Contact::eThinSnickLeft &&
                m_ShotSelectAI_ObjectBallHitPositionsMax != Contact::eVeryThinSnickLeft) {
                // Can happen once in a scan, because the new limit is one of the two that the
                // condition excludes. The loop then goes on from the contact it had reached.
                m_ShotSelectAI_ObjectBallHitPositionsMax = Contact::eVeryThinSnickLeft;
            } else {
                return false;
            }
        }
    }
}

// Goes on from the stored angle, so each call returns the next open direction and the caller need
// only keep the state between calls.
bool GameAI::StepToNextValidCushionAimPoint(const Vector3& cueballPositionBH,
                                            const Vector3& /*objectballPositionBH*/,
                                            Vector3& cushionAimPoint) {
    // Directions in [start, start + 360): the full turn would come back to the start direction.
    while (m_ShotSelectAI_HitAngleInDegrees + m_ShotSelectAI_HitAngleInDegreesStep <
           m_ShotSelectAI_HitAngleInDegreesStart + 360) {
        m_ShotSelectAI_HitAngleInDegrees += m_ShotSelectAI_HitAngleInDegreesStep;
        const float radians = static_cast<float>(m_ShotSelectAI_HitAngleInDegrees) * d_DegreesToRadians;
        // Angle 0 points along positive z and 90 along positive x, matching the atan2(x, z) that
        // gives the start angle.
        const Vector3 direction(std::sin(radians), 0.0f, std::cos(radians));
        const Vector3 point = CalcBallHitPositionOnCushion(cueballPositionBH, direction);
        Vector3 closest;
        int closestHandle = -1;
        if (!CalcCueballToPointCollisionWithOtherBalls(cueballPositionBH, point, closest, closestHandle,
                                                       m_WorkCuePath)) {
            cushionAimPoint = point;
            return true;
        }
        // A blocked direction counts as a finished tryout, since the total includes every
        // direction.
        ProgressBarInc();
    }
    // Gives the caller a usable aim point even on failure.
    cushionAimPoint = Vector3(0.0f, m_Table->centrePositionInFeetBH().y, m_Table->footCushionZ());
    return false;
}

// Starts 45 degrees before the direct line to the object ball. A ball straight along positive x
// lies at 90 degrees, so the sweep starts at 45; the cast cuts off any fraction towards zero.
int GameAI::GetStartingHitAngleForSnookerEscape() const {
    const Vector3 d = m_ShotSelectAI_ObjectBallPosition - m_ShotSelectAI_CueballPosition;
    return static_cast<int>(std::atan2(d.x, d.z) / d_DegreesToRadians - 45.0f);
}

// Turns the line of aim by a small angle and then shifts it sideways. Draws of 0.5 give no error,
// and draws of 0 and 1 give the largest error to either side.
Vector3 GameAI::CalcAimPointWithPotError(const Vector3& cueBallPosition, const Vector3& aimPointBH,
                                         float playerAbilityFrac, float q1, float q2) {
    // The largest turn is 0.13 degrees at ability 0 and 0.03 at ability 1, so even a perfect seat
    // keeps a little error.
    const float degrees = (0.02f + (1.1f - playerAbilityFrac) * 0.1f) * 2.0f * (q1 - 0.5f);
    const Vector3 w =
        Vector3Extensions::RotateAroundY(aimPointBH - cueBallPosition, degrees * d_DegreesToRadians);
    // The largest shift goes from 0.0165 at ability 0 down to 0.0045 at ability 1.
    const float side = (1.1f - 0.8f * playerAbilityFrac) * 2.0f * (q2 - 0.5f) * 0.015f;
    const Vector3 across(w.z, 0.0f, -w.x);
    // When the aim point lies on the cue ball there is no sideways direction, so the shift is
    // dropped instead of normalising a vector of almost no length.
    const Vector3 n = across.Magnitude() < 0.00001f ? Vector3() : across.Normalized();
    return cueBallPosition + w + n * side;
}

void GameAI::ProgressBarInc() {
    ProgressBarAdd(1);
}

// Tryouts made and tryouts skipped both come through here, so the count can be set against the
// planned total. A total of 0 reports 0 and avoids the division.
void GameAI::ProgressBarAdd(int numberToAdd) {
    m_ShotSelectAI_NumTryoutsCount += numberToAdd;
    const float frac = m_ShotSelectAI_NumTryoutsTotal > 0
                           ? static_cast<float>(m_ShotSelectAI_NumTryoutsCount) /
                                 static_cast<float>(m_ShotSelectAI_NumTryoutsTotal)
                           : 0.0f;
    SetCommand("CPUProgressFrac", NumberText::FormatGeneral(frac));
}

}  // namespace zp
