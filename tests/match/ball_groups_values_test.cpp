// The match is the first layer that sees both the referee and the save point: a player's group
// crosses between them by value, so the two enums must keep the same values. Checked when this
// file compiles.
#include "profile/store/ChampionshipSaveDataForm.h"
#include "simulation/rules/Referee.h"

namespace zp {
namespace {

using RefereeGroup = Referee::EBallGroups;
using SavedGroup = ChampionshipSaveDataForm::EBallGroups;

static_assert(static_cast<int32_t>(SavedGroup::eOpenTable) == static_cast<int32_t>(RefereeGroup::eOpenTable));
static_assert(static_cast<int32_t>(SavedGroup::eSpots) == static_cast<int32_t>(RefereeGroup::eSpots));
static_assert(static_cast<int32_t>(SavedGroup::eStripes) == static_cast<int32_t>(RefereeGroup::eStripes));

}  // namespace
}  // namespace zp
