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
class Texture2D;
class Transform;
class World;

class VenueDressing {
public:
    static constexpr Color d_BedColour{0.05f, 0.42f, 0.2f, 1.0f};
    static constexpr Color d_CushionColour{0.04f, 0.36f, 0.17f, 1.0f};
    static constexpr Color d_RailColour{0.36f, 0.2f, 0.09f, 1.0f};
    static constexpr Color d_PocketColour{0.02f, 0.02f, 0.02f, 1.0f};
    // The shaft's colour on each of the cue's three textures (normal, break, extreme tip): the
    // length of the cue that shows from above.
    static constexpr Color d_CueShaftColours[3] = {
        {0.78f, 0.62f, 0.38f, 1.0f}, {0.2f, 0.35f, 0.75f, 1.0f}, {0.55f, 0.55f, 0.58f, 1.0f}};
    static constexpr Color d_CueButtColour{0.12f, 0.07f, 0.05f, 1.0f};
    static constexpr Color d_CueTipColours[3] = {
        {0.2f, 0.35f, 0.8f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, {0.85f, 0.1f, 0.1f, 1.0f}};
    static constexpr float d_CueLengthInFeet = 4.8f;
    static constexpr float d_CueTouchWidthInFeet = 0.15f;
    // Texture v along the cue, from the butt (0) to the tip (1): the butt's dark end, the tip.
    static constexpr float d_CueButtVMax = 0.3f;
    static constexpr float d_CueTipVMin = 0.985f;
    static constexpr const char* d_TableObjectName = "TableContent";
    static constexpr const char* d_CueObjectName = "Cue";
    static constexpr const char* d_CueMeshObjectName = "CueMesh";

    // The table's objects under a new "TableContent" object; returns it.
    static SceneObject& BuildTable(World& world, Transform* parent, const Table& table);
    // Sphere meshes and numbered textures on the venue's balls (their material showing the venue's
    // reflection map), dark discs on every ball shadow (in the pool too), the table, the ambient
    // light, and the cue ("Cue": its CueController at the tip, its mesh behind, off until a shot).
    // Nothing happens when no venue is loaded.
    static void Dress(Stadium& stadium, const Font& font);
    // One of the cue's three textures ("Cue_Normal", "Cue_Break", "Cue_ExtremeTip"), v along its length.
    static std::shared_ptr<Texture2D> MakeCueTexture(int entry);
};

}  // namespace zp
