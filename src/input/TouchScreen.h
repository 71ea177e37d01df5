// The one front end through which screens, widgets and controllers ask about pointing input.
// It owns the pointer slots and derives from them every frame: the touch state of registered
// screen rectangles, a queue of clicks (the one touch in contact ray-cast through every
// registered camera into clickable colliders), a one-finger drag and a two-finger drag-and-pinch
// gesture, and a lock, started by a click, that waits until every finger is lifted (at most
// 30 s) so one press does not act twice. Created once by the root object with the screen size
// and ticked once per frame after the joypad manager and the virtual mouse. Areas and cameras
// belong to whoever registered them. Main thread only.
#pragma once

#include "app/globals/TouchScreenMouseModes.h"
#include "input/MouseTouch.h"
#include "input/MouseTouches.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/RaycastHit.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace zp {

class Camera;
class Collider;
class InputHost;

class TouchScreen {
public:
    using EMouseModes = ETouchScreenMouseModes;

    enum class ESingleTouchModes : std::int32_t {
        eSingleTouch_Inactive = 0,
        eSingleTouch_Began = 1,
        eSingleTouch_Running = 2,
        eSingleTouch_Ended = 3,
    };
    enum class EMultiTouchModes : std::int32_t {
        eMultiTouch_Inactive = 0,
        eMultiTouch_Began = 1,
        eMultiTouch_Running = 2,
        eMultiTouch_Ended = 3,
    };

    static constexpr float d_TouchWaitingForNoTouchesTimeoutSeconds = 30.0f;
    // The position of an area nobody touches: the most negative float on both axes.
    static constexpr float d_UntouchedCoordinate = -std::numeric_limits<float>::max();
    // The hit fraction on an axis along which the collider has no thickness.
    static constexpr float d_FlatAxisHitFraction = 0.5f;

    class TouchScreenInfo {
    public:
        MouseTouch::EMouseTouchPhase phase = MouseTouch::EMouseTouchPhase::eMouseTouch_InActive;
        Vector2 deltaThisFrameAsScreenFrac;
        Vector2 position{d_UntouchedCoordinate, d_UntouchedCoordinate};

        bool IsUntouched() const {
            return position.x == d_UntouchedCoordinate && position.y == d_UntouchedCoordinate;
        }
    };

    class TouchScreenArea {
    public:
        Rect m_TouchScreenRectInPixels;
        TouchScreenInfo m_TouchScreenInfo;
    };

    class TouchClickInfo {
    public:
        float xFrac = 0.0f;
        float yFrac = 0.0f;
        float zFrac = 0.0f;
        // The clickable collider hit; empty once it has been destroyed.
        Handle<Collider> collider;
        // The slot of the touch, read live (slots live as long as the touch screen).
        const MouseTouch* touch = nullptr;
        std::int32_t layerMask = 0;
    };

    struct TouchCamera {
        Handle<Camera> TheCamera;
        std::vector<std::int32_t> LayerMasks;
    };

    struct SingleTouchInfo {
        Vector2 Position;
        Vector2 SingleFingerDragDelta;
    };

    struct MultiTouchInfo {
        Vector2 Position1;
        Vector2 Position2;
        Vector2 TwoFingerDragDelta;
        float Gap = 0.0f;
        float GapDelta = 0.0f;
        Vector2 m_CentrePos;
    };

    // On the root object's host (EngineInputHost).
    TouchScreen(float screenWidthInPixels, float screenHeightInPixels);
    TouchScreen(float screenWidthInPixels, float screenHeightInPixels, InputHost& host);

    // The frame time is not used; the slots take theirs from the host.
    void Tick(float frameTime);

    void SetMouseMode(EMouseModes mode) { m_MouseTouches.SetMouseMode(mode); }
    EMouseModes GetMouseMode() const { return m_MouseTouches.GetMouseMode(); }
    int GetNumberOfInContactTouches() const { return m_MouseTouches.GetNumberOfInContactTouches(); }
    int GetNumberOfActiveOrEndedTouches() const { return m_MouseTouches.GetNumberOfActiveOrEndedTouches(); }
    MouseTouch* GetActiveMouseTouch(int touchIndex) { return m_MouseTouches.GetActiveMouseTouch(touchIndex); }

    // The handle is the area's index: the first empty entry, else a new one at the end.
    std::int32_t TouchScreenAreaAdd(const Rect& rectInPixels);
    // Unknown handles are ignored; when the last area goes the list starts again at 0.
    void TouchScreenAreaRemove(std::int32_t handle);
    // The area's info, valid until the area is removed. A handle that names no area gives an
    // info that reads inactive and untouched.
    const TouchScreenInfo& TouchScreenGetInfo(std::int32_t handle) const;

    void TouchCameraAdd(Camera* camera, std::int32_t layerMask);
    // A camera already registered keeps its first registration.
    void TouchCameraAdd(Camera* camera, std::vector<std::int32_t> layerMasks);
    void TouchCameraRemove(Camera* camera);
    void TouchCameraRemoveAll() { m_TouchCameras.clear(); }

    // This frame's clicks on the collider(s); empty when there is none. The button number is
    // not used.
    std::vector<TouchClickInfo> MouseButtonClicked(const Collider* collider, int buttonNumber,
                                                   bool onlyOnPressStart, bool clearPressesOnClick,
                                                   bool waitForNoTouchesAfterClick);
    std::vector<TouchClickInfo> MouseButtonClicked(std::span<const Collider* const> colliders,
                                                   int buttonNumber, bool onlyOnPressStart,
                                                   bool clearPressesOnClick, bool waitForNoTouchesAfterClick);

    void TouchWaitForNoTouches();

    bool IsSingleTouchActive() const { return m_SingleTouchMode == ESingleTouchModes::eSingleTouch_Running; }
    ESingleTouchModes SingleTouchGetCurrentMode(SingleTouchInfo& info) const;
    bool IsMultiTouchActive() const { return m_MultiTouchMode == EMultiTouchModes::eMultiTouch_Running; }
    EMultiTouchModes MultiTouchGetCurrentMode(MultiTouchInfo& info) const;
    void SingleTouchReset() { m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Inactive; }
    void MultiTouchReset() { m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Inactive; }

    // The ray from the camera through the screen point against the mask's colliders, as long as
    // the camera's clip range; no hit for a point outside the camera's viewport.
    bool ScreenRaycast(const Camera& camera, const Vector2& screenPositionInPixels, std::int32_t layerMask,
                       RaycastHit& hit) const;

    MouseTouches& GetMouseTouches() { return m_MouseTouches; }
    const MouseTouches& GetMouseTouches() const { return m_MouseTouches; }
    const std::vector<TouchClickInfo>& GetClickQueue() const { return m_TouchClickInfo; }
    std::int32_t GetWaitingForNoTouchesCount() const { return m_TouchWaitingForNoTouchesCnt; }
    float GetWaitingForNoTouchesTimeout() const { return m_TouchWaitingForNoTouchesTimeout; }
    std::size_t GetAreaListSize() const { return m_TouchScreenPixelAreaList.size(); }
    const std::vector<TouchCamera>& GetTouchCameras() const { return m_TouchCameras; }

    static const char* GetSingleTouchModeName(ESingleTouchModes mode);
    static const char* GetMultiTouchModeName(EMultiTouchModes mode);

private:
    void ProcessSingleTouch();
    void ProcessMultiTouch();
    void MarkAreasEnded();
    void UpdateAreas(const MouseTouch& touch);
    void QueueClicks(const MouseTouch& touch);
    Vector2 ToScreenFracs(const Vector2& pixels) const;
    static float HitFraction(float hit, float position, float extent);

    InputHost& m_Host;
    MouseTouches m_MouseTouches;
    ESingleTouchModes m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Inactive;
    SingleTouchInfo m_SingleTouchInfo;
    EMultiTouchModes m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Inactive;
    MultiTouchInfo m_MultiTouchInfo;
    // Empty entries are removed areas; the areas are held by pointer so infos stay in place.
    std::vector<std::unique_ptr<TouchScreenArea>> m_TouchScreenPixelAreaList;
    std::int32_t m_TouchWaitingForNoTouchesCnt = 0;
    float m_TouchWaitingForNoTouchesTimeout = 0.0f;
    std::vector<TouchCamera> m_TouchCameras;
    std::vector<TouchClickInfo> m_TouchClickInfo;
    TouchScreenInfo m_NoAreaInfo;
};

}  // namespace zp
