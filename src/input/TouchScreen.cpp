/*
 * Turns the pointer slots into area states, clicks and two gesture state machines, one step per
 * Tick. The slots tick first because all the rest reads them; the gestures advance next, and then
 * the number of touches decides whether areas and clicks are refreshed. Between ticks
 * MouseButtonClicked searches the click queue and may start the lock, which empties the queue,
 * stops both gestures and holds them off until it is released. Gestures work in fractions of the
 * screen, areas and ray casts in pixels.
 */
#include "input/TouchScreen.h"

#include "input/EngineInputHost.h"
#include "input/InputHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/Physics.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

using EPhase = MouseTouch::EMouseTouchPhase;

// Leaves out the Began phase, so a two-finger gesture cannot start while either finger is still in
// it.
bool MovedOrStationary(const MouseTouch& touch) {
    return touch.phase == EPhase::eMouseTouch_Moved || touch.phase == EPhase::eMouseTouch_Stationary;
}

}  // namespace

TouchScreen::TouchScreen(float screenWidthInPixels, float screenHeightInPixels)
    : TouchScreen(screenWidthInPixels, screenHeightInPixels, EngineInputHost::Instance()) {}

// The host is kept by reference, here and for later calls, so it must outlive the touch screen.
TouchScreen::TouchScreen(float screenWidthInPixels, float screenHeightInPixels, InputHost& host)
    : m_Host(host), m_MouseTouches(screenWidthInPixels, screenHeightInPixels, host) {
    m_TouchCameras.reserve(4);
    m_TouchClickInfo.reserve(4);
}

// An axis whose screen size is not positive gives 0 instead of a division by zero. On a 1920 pixel
// wide screen x = 480 becomes 0.25.
Vector2 TouchScreen::ToScreenFracs(const Vector2& pixels) const {
    float width = m_Host.GetScreenWidth();
    float height = m_Host.GetScreenHeight();
    return {width > 0.0f ? pixels.x / width : 0.0f, height > 0.0f ? pixels.y / height : 0.0f};
}

void TouchScreen::Tick(float frameTime) {
    (void)frameTime;
    m_MouseTouches.Tick();
    int touches = m_MouseTouches.GetNumberOfActiveOrEndedTouches();
    if (m_TouchWaitingForNoTouchesCnt > 0) {
        if (touches == 0) {
            --m_TouchWaitingForNoTouchesCnt;
        }
        // The lock is released before the gestures run below. On a timeout with a finger still
        // down, a drag can therefore begin in this same tick, while clicks have to wait for the
        // next one.
        if (m_Host.GetFrameStartTime() > m_TouchWaitingForNoTouchesTimeout) {
            m_TouchWaitingForNoTouchesCnt = 0;
        }
        m_TouchClickInfo.clear();
        ProcessSingleTouch();
        ProcessMultiTouch();
        MarkAreasEnded();
        return;
    }
    ProcessSingleTouch();
    ProcessMultiTouch();
    if (touches == 1) {
        const MouseTouch* touch = m_MouseTouches.GetActiveMouseTouch(0);
        UpdateAreas(*touch);
        // Cleared before the contact test, so a touch that is still counted but no longer in
        // contact leaves an empty queue.
        m_TouchClickInfo.clear();
        if (touch->IsInContact()) {
            QueueClicks(*touch);
        }
    } else if (touches == 0) {
        MarkAreasEnded();
    }
}

// Keeps each area's last position, so an area that was being touched does not read as untouched
// afterwards. UpdateAreas, in contrast, resets the position when the touch is outside.
void TouchScreen::MarkAreasEnded() {
    for (auto& area : m_TouchScreenPixelAreaList) {
        if (area) {
            area->m_TouchScreenInfo.phase = EPhase::eMouseTouch_Ended;
            area->m_TouchScreenInfo.deltaThisFrameAsScreenFrac = Vector2::Zero();
        }
    }
}

// Each rectangle is tested on its own and its edges count as inside, so overlapping or adjoining
// areas can be touched together. With x = 100 and width = 50, a touch at 150 is still inside.
void TouchScreen::UpdateAreas(const MouseTouch& touch) {
    for (auto& area : m_TouchScreenPixelAreaList) {
        if (!area) {
            continue;
        }
        const Rect& rect = area->m_TouchScreenRectInPixels;
        TouchScreenInfo& info = area->m_TouchScreenInfo;
        bool inside = touch.position.x >= rect.x && touch.position.x <= rect.x + rect.width &&
                      touch.position.y >= rect.y && touch.position.y <= rect.y + rect.height;
        if (inside) {
            info.phase = touch.phase;
            info.deltaThisFrameAsScreenFrac = touch.deltaThisFrameAsScreenFrac;
            info.position = touch.position;
        } else {
            // A fresh info puts the position back to the untouched coordinate; the phase must be
            // set after it, as the default is inactive and not ended.
            info = TouchScreenInfo();
            info.phase = EPhase::eMouseTouch_Ended;
        }
    }
}

// Maps the span from position - extent to position + extent onto 0 to 1. A hit at 3 with position
// 2 and extent 2 gives (3 - 0) / 4 = 0.75.
float TouchScreen::HitFraction(float hit, float position, float extent) {
    // A collider without thickness on an axis has no span to measure the hit against.
    if (!(extent > 0.0f)) {
        return d_FlatAxisHitFraction;
    }
    return (hit - (position - extent)) / (2.0f * extent);
}

// Each pair of camera and mask is cast separately and can add one click, so a collider reached
// through two cameras or two masks is queued twice. The order is that of registration, then of the
// masks.
void TouchScreen::QueueClicks(const MouseTouch& touch) {
    for (const TouchCamera& touchCamera : m_TouchCameras) {
        const Camera* camera = touchCamera.TheCamera.Get();
        if (camera == nullptr) {
            continue;
        }
        for (std::int32_t mask : touchCamera.LayerMasks) {
            RaycastHit hit;
            if (!ScreenRaycast(*camera, touch.position, mask, hit) || hit.collider == nullptr) {
                continue;
            }
            Bounds bounds = hit.collider->GetBounds();
            // The transform's position is taken as the middle of the span, so the fractions stay
            // within 0 to 1 only while the bounds are centred on it.
            Vector3 position = hit.collider->GetTransform().GetPosition();
            TouchClickInfo click;
            click.xFrac = HitFraction(hit.point.x, position.x, bounds.extents.x);
            click.yFrac = HitFraction(hit.point.y, position.y, bounds.extents.y);
            click.zFrac = HitFraction(hit.point.z, position.z, bounds.extents.z);
            click.collider = Handle<Collider>(hit.collider);
            click.touch = &touch;
            click.layerMask = mask;
            m_TouchClickInfo.push_back(click);
        }
    }
}

bool TouchScreen::ScreenRaycast(const Camera& camera, const Vector2& screenPositionInPixels,
                                std::int32_t layerMask, RaycastHit& hit) const {
    Vector3 screen{screenPositionInPixels.x, screenPositionInPixels.y, 0.0f};
    // The viewport test comes before the ray because a ray could also be built for a point the
    // camera does not cover. For a camera filling the left half of the screen, a point at three
    // quarters of the width has viewport x = 1.5 and is refused.
    Vector3 viewport = camera.ScreenToViewportPoint(screen);
    // Written so that a coordinate that is not a number also counts as outside.
    if (!(viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f)) {
        return false;
    }
    Ray ray = camera.ScreenPointToRay(screen);
    return Physics::Raycast(ray, hit, camera.GetFarClipPlane() - camera.GetNearClipPlane(), layerMask);
}

// Steps the one-finger drag by at most one mode per tick: Inactive, Began, Running, Ended, and
// back. It follows the first active slot whether or not a second finger is down, so it can run
// beside the two-finger gesture.
void TouchScreen::ProcessSingleTouch() {
    const MouseTouch* finger = m_MouseTouches.GetActiveMouseTouch(0);
    bool counts = finger != nullptr && finger->IsInContact() && m_TouchWaitingForNoTouchesCnt == 0;
    auto begin = [&] {
        m_SingleTouchInfo.Position = ToScreenFracs(finger->position);
        m_SingleTouchInfo.SingleFingerDragDelta = Vector2::Zero();
        m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Began;
    };
    switch (m_SingleTouchMode) {
        case ESingleTouchModes::eSingleTouch_Inactive:
            if (counts) {
                begin();
            }
            break;
        case ESingleTouchModes::eSingleTouch_Began:
        case ESingleTouchModes::eSingleTouch_Running:
            if (counts) {
                Vector2 position = ToScreenFracs(finger->position);
                // The delta must be taken before the stored position is overwritten: moving from x
                // = 0.40 to 0.43 gives 0.03 for this tick only, not the distance since the start.
                m_SingleTouchInfo.SingleFingerDragDelta = position - m_SingleTouchInfo.Position;
                m_SingleTouchInfo.Position = position;
                m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Running;
            } else {
                // Position and delta keep the values of the last counted tick, so a reader can
                // still see where the drag stopped.
                m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Ended;
            }
            break;
        case ESingleTouchModes::eSingleTouch_Ended:
            // Ended lasts one tick; a finger already down again starts a new drag without passing
            // through Inactive.
            if (counts) {
                begin();
            } else {
                m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Inactive;
            }
            break;
    }
}

// Tracks the centre of two fingers for dragging and their distance for pinching. Fingers going
// from x = 0.25 and 0.75 to 0.2 and 0.8 at equal height give a GapDelta of about 0.1 and no drag,
// as the centre stays at 0.5.
void TouchScreen::ProcessMultiTouch() {
    const MouseTouch* first = m_MouseTouches.GetActiveMouseTouch(0);
    const MouseTouch* second = m_MouseTouches.GetActiveMouseTouch(1);
    bool counts = first != nullptr && second != nullptr && MovedOrStationary(*first) &&
                  MovedOrStationary(*second) && m_TouchWaitingForNoTouchesCnt == 0;
    Vector2 position1;
    Vector2 position2;
    Vector2 centre;
    float gap = 0.0f;
    if (counts) {
        position1 = ToScreenFracs(first->position);
        position2 = ToScreenFracs(second->position);
        centre = (position1 + position2) * 0.5f;
        // Each axis is a fraction of its own screen side, so on a screen that is not square the
        // same pixel distance gives a different gap across than upwards.
        gap = (position2 - position1).Magnitude();
    }
    switch (m_MultiTouchMode) {
        case EMultiTouchModes::eMultiTouch_Inactive:
            if (counts) {
                m_MultiTouchInfo.Position1 = position1;
                m_MultiTouchInfo.Position2 = position2;
                m_MultiTouchInfo.m_CentrePos = centre;
                m_MultiTouchInfo.TwoFingerDragDelta = Vector2::Zero();
                m_MultiTouchInfo.Gap = gap;
                m_MultiTouchInfo.GapDelta = 0.0f;
                m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Began;
            }
            break;
        case EMultiTouchModes::eMultiTouch_Began:
        case EMultiTouchModes::eMultiTouch_Running:
            if (counts) {
                m_MultiTouchInfo.Position1 = position1;
                m_MultiTouchInfo.Position2 = position2;
                m_MultiTouchInfo.TwoFingerDragDelta = centre - m_MultiTouchInfo.m_CentrePos;
                m_MultiTouchInfo.m_CentrePos = centre;
                m_MultiTouchInfo.GapDelta = gap - m_MultiTouchInfo.Gap;
                m_MultiTouchInfo.Gap = gap;
                m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Running;
            } else {
                m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Ended;
            }
            break;
        case EMultiTouchModes::eMultiTouch_Ended:
            // Goes to Inactive even when two fingers count, so unlike the one-finger drag a new
            // gesture needs a further tick to begin.
            m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Inactive;
            break;
    }
}

// Handles are reused: after adding 0, 1 and 2 and removing 1, the next area gets 1. A caller must
// drop its handle on removal, or it may later read or remove someone else's area.
std::int32_t TouchScreen::TouchScreenAreaAdd(const Rect& rectInPixels) {
    auto area = std::make_unique<TouchScreenArea>();
    area->m_TouchScreenRectInPixels = rectInPixels;
    for (std::size_t i = 0; i < m_TouchScreenPixelAreaList.size(); ++i) {
        if (!m_TouchScreenPixelAreaList[i]) {
            m_TouchScreenPixelAreaList[i] = std::move(area);
            return static_cast<std::int32_t>(i);
        }
    }
    m_TouchScreenPixelAreaList.push_back(std::move(area));
    return static_cast<std::int32_t>(m_TouchScreenPixelAreaList.size() - 1);
}

void TouchScreen::TouchScreenAreaRemove(std::int32_t handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= m_TouchScreenPixelAreaList.size()) {
        return;
    }
    // The entry is emptied and not erased, since erasing would shift the later areas and change
    // their handles.
    m_TouchScreenPixelAreaList[static_cast<std::size_t>(handle)].reset();
    bool allEmpty = std::all_of(m_TouchScreenPixelAreaList.begin(), m_TouchScreenPixelAreaList.end(),
                                [](const std::unique_ptr<TouchScreenArea>& entry) { return !entry; });
    if (allEmpty) {
        m_TouchScreenPixelAreaList.clear();
    }
}

const TouchScreen::TouchScreenInfo& TouchScreen::TouchScreenGetInfo(std::int32_t handle) const {
    if (handle < 0 || static_cast<std::size_t>(handle) >= m_TouchScreenPixelAreaList.size() ||
        !m_TouchScreenPixelAreaList[static_cast<std::size_t>(handle)]) {
        return m_NoAreaInfo;
    }
    return m_TouchScreenPixelAreaList[static_cast<std::size_t>(handle)]->m_TouchScreenInfo;
}

void TouchScreen::TouchCameraAdd(Camera* camera, std::int32_t layerMask) {
    TouchCameraAdd(camera, std::vector<std::int32_t>{layerMask});
}

void TouchScreen::TouchCameraAdd(Camera* camera, std::vector<std::int32_t> layerMasks) {
    if (camera == nullptr) {
        return;
    }
    for (const TouchCamera& existing : m_TouchCameras) {
        // The new masks are not merged into the old entry; to change them, remove the camera and
        // add it again.
        if (existing.TheCamera.Get() == camera) {
            return;
        }
    }
    m_TouchCameras.push_back({Handle<Camera>(camera), std::move(layerMasks)});
}

void TouchScreen::TouchCameraRemove(Camera* camera) {
    for (auto it = m_TouchCameras.begin(); it != m_TouchCameras.end(); ++it) {
        if (it->TheCamera.Get() == camera) {
            // Erasing invalidates the iterator, so the loop must stop here. One match is enough,
            // as TouchCameraAdd refuses a live camera that is already listed.
            m_TouchCameras.erase(it);
            return;
        }
    }
}

std::vector<TouchScreen::TouchClickInfo> TouchScreen::MouseButtonClicked(const Collider* collider,
                                                                         int buttonNumber,
                                                                         bool onlyOnPressStart,
                                                                         bool clearPressesOnClick,
                                                                         bool waitForNoTouchesAfterClick) {
    const Collider* one[] = {collider};
    return MouseButtonClicked(std::span<const Collider* const>(one), buttonNumber, onlyOnPressStart,
                              clearPressesOnClick, waitForNoTouchesAfterClick);
}

// Returns copies of the queued clicks that hit one of the colliders. Unless a flag asks for
// clearing, the queue stays as it is and a second query finds the same clicks. A collider listed
// twice yields its click twice.
std::vector<TouchScreen::TouchClickInfo> TouchScreen::MouseButtonClicked(
    std::span<const Collider* const> colliders, int buttonNumber, bool onlyOnPressStart,
    bool clearPressesOnClick, bool waitForNoTouchesAfterClick) {
    (void)buttonNumber;
    std::vector<TouchClickInfo> result;
    for (const TouchClickInfo& click : m_TouchClickInfo) {
        // The phase is that of the slot now, not a value saved when the click was queued.
        if (onlyOnPressStart && (click.touch == nullptr || click.touch->phase != EPhase::eMouseTouch_Began)) {
            continue;
        }
        const Collider* hit = click.collider.Get();
        if (hit == nullptr) {
            continue;
        }
        for (const Collider* wanted : colliders) {
            if (wanted == hit) {
                result.push_back(click);
            }
        }
    }
    // A query without a match changes nothing, so the clicks remain for the next caller that asks.
    // Starting the lock already empties the queue and resets both gestures, so it includes what
    // the clear flag does.
    if (!result.empty()) {
        if (waitForNoTouchesAfterClick) {
            TouchWaitForNoTouches();
        }
        if (clearPressesOnClick) {
            m_TouchClickInfo.clear();
            m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Inactive;
            m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Inactive;
        }
    }
    return result;
}

// Sets the count to 1 rather than adding to it, so a repeated call only moves the timeout on.
// Called in a frame that starts at 12 s, the lock gives up in the first frame starting after 42 s.
// The gestures go straight to Inactive, so their readers see no Ended tick.
void TouchScreen::TouchWaitForNoTouches() {
    m_TouchWaitingForNoTouchesCnt = 1;
    m_TouchWaitingForNoTouchesTimeout = m_Host.GetFrameStartTime() + d_TouchWaitingForNoTouchesTimeoutSeconds;
    m_TouchClickInfo.clear();
    m_SingleTouchMode = ESingleTouchModes::eSingleTouch_Inactive;
    m_MultiTouchMode = EMultiTouchModes::eMultiTouch_Inactive;
}

// The info is filled in every mode and holds old values while Inactive, so callers should look at
// the returned mode first.
TouchScreen::ESingleTouchModes TouchScreen::SingleTouchGetCurrentMode(SingleTouchInfo& info) const {
    info = m_SingleTouchInfo;
    return m_SingleTouchMode;
}

// As with the single touch, Gap and the deltas are left from the last counted tick once the
// gesture has ended.
TouchScreen::EMultiTouchModes TouchScreen::MultiTouchGetCurrentMode(MultiTouchInfo& info) const {
    info = m_MultiTouchInfo;
    return m_MultiTouchMode;
}

// The names are string literals: they stay valid for the whole run and must not be freed.
const char* TouchScreen::GetSingleTouchModeName(ESingleTouchModes mode) {
    switch (mode) {
        case ESingleTouchModes::eSingleTouch_Inactive:
            return "Inactive";
        case ESingleTouchModes::eSingleTouch_Began:
            return "Began";
        case ESingleTouchModes::eSingleTouch_Running:
            return "Running";
        case ESingleTouchModes::eSingleTouch_Ended:
            return "Ended";
    }
    return "?";
}

const char* TouchScreen::GetMultiTouchModeName(EMultiTouchModes mode) {
    switch (mode) {
        case EMultiTouchModes::eMultiTouch_Inactive:
            return "Inactive";
        case EMultiTouchModes::eMultiTouch_Began:
            return "Began";
        case EMultiTouchModes::eMultiTouch_Running:
            return "Running";
        case EMultiTouchModes::eMultiTouch_Ended:
            return "Ended";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "?";
}

}  // namespace zp
