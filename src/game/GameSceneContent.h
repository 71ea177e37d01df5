// The game scene "Game" built in code until its scene data exists: the scene's pools, the venue
// with the shipped venue content and the table's touch areas, the match camera "CameraMain", the head-up display's camera
// "CameraHud" and the head-up display with its widgets copied from their templates, and the match
// controller. Used by the composition root's scene list; the objects belong to the scene and go
// with it. Headless runs build the same objects (nothing draws them there).
#pragma once

#include "platform/math/Vector3.h"

#include <filesystem>
#include <span>

namespace zp {

class SceneObject;
class Table;
class Transform;
class World;

class GameSceneContent {
public:
    // Where a widget of the head-up display comes from and where it goes: the template
    // data/templates/<m_Template>.tpl.json is copied below the display's object under the name
    // m_ObjectName (the name the display binds it by), at m_Position in display space at 16:9
    // (x from the centre, y up, the screen 2 units high), and fitted to the screen's shape.
    struct HudWidgetPlacement {
        const char* m_Template;
        const char* m_ObjectName;
        Vector3 m_Position;
    };

    static constexpr float d_HudCameraDepth = 10.0f;
    // The HUD camera looks along +z from in front of the display's plane.
    static constexpr float d_HudCameraZ = -10.0f;

    // The table's touch areas, found by the match controller as "Stadium/TableColliders".
    static constexpr const char* d_TableTouchCollidersObjectName = "TableColliders";
    static constexpr float d_TableTouchThicknessInFeet = 0.02f;
    // Each pocket's touch area is a square this wide round the pocket's centre.
    static constexpr float d_PocketTouchSizeInFeet = 0.7f;

    static void Build(World& world);
    // The table's touch areas below parent: the playing surface (a box collider on the object
    // itself, on the display's table layer) and the six pocket areas by name below its child
    // "PocketTouchColliders" (on the pocket layer), both layers seen by the match camera.
    static SceneObject& BuildTableTouchColliders(World& world, Transform* parent, const Table& table);
    // The head-up display's object "Hud" with every placed widget below it, bound; its camera
    // "CameraHud". A template that cannot be read is logged and its widget stays a stand-in.
    static SceneObject& BuildHud(World& world, const std::filesystem::path& dataFolder);
    static std::span<const HudWidgetPlacement> GetHudWidgetPlacements();
};

}  // namespace zp
