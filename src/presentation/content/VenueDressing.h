// Dresses a loaded venue with what is made by code from the match's own numbers: the table (bed,
// cushions, rails and the six pockets) built from the Table's geometry, the ambient light, the balls
// (sphere meshes with their generated numbered textures), the ball shadows (soft dark discs) and
// the cue. The room itself (floor, walls, lamps, lights) comes with the venue's bundle. Every object it makes goes under the
// given parent; the materials are shared per kind. Used by the match view; main thread.
#pragma once

#include "platform/math/Color.h"

#include <memory>

namespace zp {

class Font;
class SceneObject;
class Stadium;
class Table;
class Transform;
class World;

class VenueDressing {
public:
    static constexpr Color d_BedColour{0.05f, 0.42f, 0.2f, 1.0f};
    static constexpr Color d_CushionColour{0.04f, 0.36f, 0.17f, 1.0f};
    static constexpr Color d_RailColour{0.36f, 0.2f, 0.09f, 1.0f};
    static constexpr Color d_PocketColour{0.02f, 0.02f, 0.02f, 1.0f};
    static constexpr Color d_CueColour{0.75f, 0.6f, 0.38f, 1.0f};
    static constexpr const char* d_TableObjectName = "TableContent";
    static constexpr const char* d_CueObjectName = "Cue";

    // The table's objects under a new "TableContent" object; returns it.
    static SceneObject& BuildTable(World& world, Transform* parent, const Table& table);
    // Sphere meshes and numbered textures on the venue's balls, dark discs on every ball shadow
    // (in the pool too), the table, the ambient light, and the cue laid beside the table.
    // Nothing happens when no venue is loaded.
    static void Dress(Stadium& stadium, const Font& font);
};

}  // namespace zp
