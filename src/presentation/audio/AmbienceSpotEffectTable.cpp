/*
 * Holds one constant array of rows per venue class and finds it by the class name. A draw takes
 * the first row it exceeds, so the bounds in an array must fall from top to bottom; a row placed
 * under a lower bound would not be reached. The chance of a row is the distance to the bound above
 * it. Volume base plus range stays at or below 1 in each row.
 */
#include "presentation/audio/AmbienceSpotEffectTable.h"

#include <array>

namespace zp {

namespace {

using Row = AmbienceSpotEffectTable::Row;

// A draw of 0.9 gives BirdChirp, 0.7 gives WindChime and 0.5 gives nothing, so about three picks
// in five stay silent.
constexpr std::array d_China{Row{0.8f, "BirdChirp", 0.3f, 0.2f, 3.0f},
                             Row{0.6f, "WindChime", 0.2f, 0.2f, 8.0f}};
constexpr std::array d_GamesRoom{Row{0.95f, "SeaGulls", 0.4f, 0.5f, 10.0f},
                                 Row{0.7f, "GlassClink", 0.5f, 0.3f, 2.0f},
                                 Row{0.6f, "DogBark", 0.8f, 0.1f, 10.0f},
                                 Row{0.4f, "Birds", 0.7f, 0.1f, 3.0f}, Row{0.3f, "Wind", 0.7f, 0.3f, 8.0f}};
constexpr std::array d_Garage{
    Row{0.9f, "OwlHoot", 0.8f, 0.2f, 15.0f}, Row{0.8f, "DogBark", 0.4f, 0.2f, 10.0f},
    Row{0.6f, "CarPassing", 0.65f, 0.2f, 2.0f}, Row{0.55f, "LorryReversing", 0.7f, 0.2f, 30.0f},
    Row{0.4f, "GasBoiler", 0.8f, 0.0f, 20.0f}};
// The lowest bound is 0.05, so about 95% of the draws find a row here.
constexpr std::array d_GarageDay{
    Row{0.7f, "Sweeping", 0.7f, 0.2f, 20.0f},       Row{0.65f, "Drill", 0.8f, 0.2f, 22.0f},
    Row{0.6f, "DrillingWood", 0.8f, 0.2f, 22.0f},   Row{0.55f, "DrillingBrick", 0.8f, 0.2f, 30.0f},
    Row{0.4f, "HammeringNail", 0.8f, 0.2f, 20.0f},  Row{0.3f, "SocketRachet", 0.5f, 0.2f, 40.0f},
    Row{0.2f, "GasBoiler", 0.8f, 0.0f, 30.0f},      Row{0.1f, "CarPassing", 0.65f, 0.2f, 3.0f},
    Row{0.05f, "LorryReversing", 0.7f, 0.2f, 30.0f}};
constexpr std::array d_Germany{
    Row{0.7f, "PoolGameBG", 0.8f, 0.2f, 2.0f}, Row{0.6f, "GlassClink", 0.6f, 0.3f, 2.0f},
    Row{0.55f, "DoorClosing", 0.5f, 0.1f, 20.0f}, Row{0.45f, "CoffeeFroth", 0.5f, 0.1f, 10.0f},
    Row{0.35f, "CoffeeEspresso", 0.5f, 0.1f, 10.0f}};
// PenthouseBirds has the one gap range: its gap is 2 s plus up to 4 s more.
constexpr std::array d_Penthouse{
    Row{0.9f, "SuperCar", 0.2f, 0.3f, 20.0f}, Row{0.7f, "PenthouseBirds", 0.4f, 0.4f, 2.0f, 4.0f},
    Row{0.6f, "Helicopter", 0.3f, 0.4f, 35.0f}, Row{0.5f, "Airliner", 0.5f, 0.3f, 50.0f},
    Row{0.4f, "LightAircraft", 0.5f, 0.5f, 40.0f}};
constexpr std::array d_PoolClub{
    Row{0.9f, "CarHorn", 0.5f, 0.5f, 2.0f}, Row{0.75f, "CarPassing", 0.7f, 0.3f, 1.0f},
    Row{0.7f, "LorryReversing", 0.7f, 0.2f, 30.0f}, Row{0.5f, "GlassClink", 0.7f, 0.3f, 2.0f},
    Row{0.3f, "PoolGameBG", 0.8f, 0.2f, 8.0f}};
// CarHorn's gap of 0.3 s is shorter than the 1 to 2 s between picks, so it does not hold back a
// repeat.
constexpr std::array d_PoolHall{
    Row{0.8f, "CarHorn", 0.5f, 0.5f, 0.3f},          Row{0.65f, "PoliceSiren", 0.4f, 0.4f, 15.0f},
    Row{0.55f, "GasBoiler", 0.8f, 0.1f, 30.0f},      Row{0.4f, "GlassClink", 0.7f, 0.3f, 2.0f},
    Row{0.35f, "CoffeeEspresso", 0.8f, 0.1f, 20.0f}, Row{0.3f, "CoffeeFroth", 0.8f, 0.1f, 20.0f}};

}  // namespace

// The arrays have static storage, so the returned span stays valid for the whole run.
std::span<const AmbienceSpotEffectTable::Row> AmbienceSpotEffectTable::ForClass(
    std::string_view ambienceClassName) {
    if (ambienceClassName == "AmbienceController_China")
        return d_China;
    if (ambienceClassName == "AmbienceController_GamesRoom")
        return d_GamesRoom;
    if (ambienceClassName == "AmbienceController_Garage")
        return d_Garage;
    if (ambienceClassName == "AmbienceController_GarageDay")
        return d_GarageDay;
    if (ambienceClassName == "AmbienceController_Germany")
        return d_Germany;
    if (ambienceClassName == "AmbienceController_Penthouse")
        return d_Penthouse;
    if (ambienceClassName == "AmbienceController_PoolClub")
        return d_PoolClub;
    if (ambienceClassName == "AmbienceController_PoolHall")
        return d_PoolHall;
    // Names must match exactly. The stadium's class ends up here; it makes its own picks instead.
    return {};
}

}  // namespace zp
