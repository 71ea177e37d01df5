/*
 * Turns a disc by finger drag and switches itself on and off. In eOff, Update waits for a click on
 * one of the child colliders and starts the come-on; in eOn it hands each frame to ProcessOn,
 * which either adds the finger's movement to the angle or lets the angle decay and counts down to
 * going off. SwitchRoutine plays the change and settles the state after a fixed time. Until then
 * Update does nothing, so touches in between are ignored.
 */
#include "presentation/hud/ManualAimOld.h"

#include "app/root/Engine.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationContent.h"
#include "platform/math/Vector2.h"
#include "platform/render/Collider.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zp {

// m_Colliders is not mapped here, because Awake rebuilds it from this object's own children.
void ManualAimOld::RemapReferences(const CloneMap& map) {
    m_Dial = map.Map(m_Dial);
    m_Disc = map.Map(m_Disc);
    m_DiscThumbPad = map.Map(m_DiscThumbPad);
}

void ManualAimOld::Awake() {
    m_State = EMyStates::eOff;
    // The dial is left out: SwitchRoutine turns it on and off, while the disc stays on and is
    // grown and shrunk by its clips.
    for (TextureText2D3D* part : {m_Disc.Get(), m_DiscThumbPad.Get()}) {
        if (part != nullptr) {
            part->TurnOnOffManually(true);
        }
    }
    // Cleared first, so that colliders copied along from another dial do not stay in the list.
    m_Colliders.clear();
    for (Collider* collider : GetComponentsInChildren<Collider>()) {
        m_Colliders.emplace_back(collider);
    }
}

float ManualAimOld::GetTouchAngleInDegrees(const TouchScreen::TouchClickInfo& touchClickInfo) {
    // Maps the fractions from 0..1 to -1..1 around the centre; the y of the unit vector is then
    // the cosine of the angle from up. A touch at (0.75, 0.75) becomes (0.5, 0.5), then about
    // (0.71, 0.71), which gives 45 degrees. (0.25, 0.75) gives 45 as well, as the sign of x is
    // lost.
    const Vector2 v = Vector2((touchClickInfo.xFrac - 0.5f) * 2.0f, (touchClickInfo.yFrac - 0.5f) * 2.0f).Normalized();
    // Rounding can leave y just beyond 1 or -1, where acos gives NaN, so it is kept inside.
    // Straight up thus gives about 0.08 degrees instead of 0.
    float c = v.y;
    if (c > 0.99999f) {
        c = 0.999999f;
    }
    if (c < -0.999999f) {
        c = -0.999999f;
    }
    const float degrees = std::acos(c) * 180.0f / std::numbers::pi_v<float>;
    return std::clamp(degrees, 0.0f, 90.0f);
}

void ManualAimOld::Update() {
    if (m_State == EMyStates::eOn) {
        ProcessOn();
        return;
    }
    if (m_State == EMyStates::eOff && Engine::ms_TouchScreen) {
        std::vector<const Collider*> colliders;
        // Handles whose collider has gone are skipped, so the touch test gets only live pointers.
        for (const Handle<Collider>& collider : m_Colliders) {
            if (const Collider* live = collider.Get()) {
                colliders.push_back(live);
            }
        }
        if (!Engine::ms_TouchScreen->MouseButtonClicked(colliders, 0, false, true, false).empty()) {
            // Reset before the come-on, because TriggerComeOnAnimation leaves these values alone
            // and ProcessOn reads them once the state is eOn.
            m_AngleInDegreesCurr = 0.0f;
            m_AngleInDegreesTouchStarted = false;
            m_GoOffTimer = d_GoOffAfterSeconds;
            TriggerComeOnAnimation();
        }
    }
}

void ManualAimOld::ProcessOn() {
    std::vector<TouchScreen::TouchClickInfo> clicks;
    if (Engine::ms_TouchScreen) {
        std::vector<const Collider*> colliders;
        for (const Handle<Collider>& collider : m_Colliders) {
            if (const Collider* live = collider.Get()) {
                colliders.push_back(live);
            }
        }
        clicks = Engine::ms_TouchScreen->MouseButtonClicked(colliders, 0, false, true, false);
    }
    if (!clicks.empty()) {
        // Ranges from about 45 for a touch straight up to -45 for one sideways or below the
        // centre.
        const float a = 45.0f - GetTouchAngleInDegrees(clicks.front());
        // Only the change since the last frame turns the disc, so it does not jump to the finger.
        // With the disc at 0, a first touch at 45 degrees just stores 0; moving to 30 degrees
        // gives 15 and turns the disc to 15.
        if (m_AngleInDegreesTouchStarted) {
            float angle = m_AngleInDegreesCurr + (a - m_AngleInDegreesTouch);
            if (angle > 180.0f) {
                angle -= 360.0f;
            } else if (angle < -180.0f) {
                angle += 360.0f;
            }
            // The limited angle is what gets stored, so pushing past the end does not add up: at
            // 45 a further 10 stays 45, and 5 back gives 40 at once.
            m_AngleInDegreesCurr = std::clamp(angle, -d_MaxAngleInDegrees, d_MaxAngleInDegrees);
            m_AngleInDegreesTouch = a;
            m_GoOffTimer = d_GoOffAfterSeconds;
        } else {
            m_AngleInDegreesTouch = a;
            m_AngleInDegreesTouchStarted = true;
        }
    } else {
        // Dropping the flag makes the next touch start from a new reference. Let go at 45, the
        // disc goes to 39.6 and then to about 34.8 in the next two frames.
        m_AngleInDegreesTouchStarted = false;
        m_AngleInDegreesCurr *= d_DriftBackFrac;
        m_GoOffTimer -= Engine::ms_TimeUpdateDeltaTime;
        if (m_GoOffTimer < 0.0f) {
            TriggerGoOffAnimation();
        }
    }
    if (TextureText2D3D* disc = m_Disc.Get()) {
        disc->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, m_AngleInDegreesCurr});
    }
    if (TextureText2D3D* pad = m_DiscThumbPad.Get()) {
        pad->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -m_AngleInDegreesCurr});
    }
}

void ManualAimOld::TriggerComeOnAnimation() {
    // Accepting only eOff here, and only eOn in TriggerGoOffAnimation, keeps two SwitchRoutines
    // from running at once.
    if (m_State != EMyStates::eOff) {
        return;
    }
    m_State = EMyStates::eComingOn;
    StartRoutine(SwitchRoutine(true));
}

void ManualAimOld::TriggerGoOffAnimation() {
    if (m_State != EMyStates::eOn) {
        return;
    }
    m_State = EMyStates::eGoingOff;
    StartRoutine(SwitchRoutine(false));
}

Routine ManualAimOld::SwitchRoutine(bool bOn) {
    if (TextureText2D3D* dial = m_Dial.Get()) {
        dial->TurnOnOffManually(bOn);
    }
    if (TextureText2D3D* disc = m_Disc.Get()) {
        disc->StartAnimationClip(bOn ? m_DiscGrowAnimation : m_DiscShrinkAnimation);
    }
    // A fixed time, not tied to the clip: a longer clip would still be playing when the state
    // settles.
    co_await WaitForSeconds(d_SwitchTimeInSeconds);
    m_State = bOn ? EMyStates::eOn : EMyStates::eOff;
}

void ManualAimOld::RegisterLoader(ComponentLoaderRegistry& registry) {
    const auto clip = [](FieldTable<ManualAimOld>& table, const char* name,
                         std::shared_ptr<AnimationClip> ManualAimOld::*member) {
        table.Custom(name, "string", false, [member](const ContentNode& node, ManualAimOld& dial) {
            ComponentLoadContext* context = ComponentLoadContext::Current();
            if (context == nullptr) {
                node.Fail("a clip is named only inside a scene or template file");
            }
            // FindClip takes the bare name, so the data path is cut down to its stem first. A name
            // without a clip is a content error.
            const std::string clipName =
                AnimationContent::StemOf(context->DataFile(node), AnimationContent::d_ClipSuffix);
            dial.*member = context->GetContent<AnimationContent>().FindClip(clipName);
            if (!(dial.*member)) {
                node.Fail("no clip \"" + clipName + "\" in the data");
            }
        });
    };
    static const FieldTable<ManualAimOld> table = [&clip] {
        using R = ManualAimOld;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Dial", &R::m_Dial, true);
        SceneReferenceFields::Component(t, "m_Disc", &R::m_Disc, true);
        SceneReferenceFields::Component(t, "m_DiscThumbPad", &R::m_DiscThumbPad, true);
        clip(t, "m_DiscGrowAnimation", &R::m_DiscGrowAnimation);
        clip(t, "m_DiscShrinkAnimation", &R::m_DiscShrinkAnimation);
        return t;
    }();
    registry.Add<ManualAimOld>("ManualAimOld", table);
}

}  // namespace zp
