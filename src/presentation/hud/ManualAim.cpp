/*
 * Runs a small state machine that brings two side panels and their four buttons onto the screen
 * and takes them off again. Trigger and Stop change m_State at once and start a routine that does
 * the slower part: ComingOn switches the parts on and settles in eOn, GoingOff waits for the slide
 * out, switches them off and settles in eOff. The two routines can overlap, so both compare their
 * own number with m_RequestNumber before the final step, and the latest request wins. The four
 * request methods only poll the buttons, without looking at m_State.
 */
#include "presentation/hud/ManualAim.h"

#include "app/root/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"


namespace zp {

void ManualAim::RemapReferences(const CloneMap& map) {
    m_LeftSideAnimatorController = map.Map(m_LeftSideAnimatorController);
    m_RightSideAnimatorController = map.Map(m_RightSideAnimatorController);
    m_LeftSideBG = map.Map(m_LeftSideBG);
    m_RightSideBG = map.Map(m_RightSideBG);
    m_ButtonLeftSlow = map.Map(m_ButtonLeftSlow);
    m_ButtonLeftFast = map.Map(m_ButtonLeftFast);
    m_ButtonRightSlow = map.Map(m_ButtonRightSlow);
    m_ButtonRightFast = map.Map(m_ButtonRightFast);
}

void ManualAim::Awake() {
    float notchXSizeFrac = 0.0f;
    // Only the returned bool chooses the layout; the fraction passed by reference is not used
    // afterwards.
    if (Engine::GetNotchedDetect_NotchOnLeft(notchXSizeFrac)) {
        ApplyNotchOnLeftLayout();
    }
    // The defaulted copy constructor copies these members too, so resetting them here lets a copy
    // of an aimer that was on or paused start as off and unpaused.
    m_PauseController = PauseController();
    m_VisibleFlag = false;
    m_State = EMyStates::eOff;
    // No per-frame step of its own; it stays enabled so that its routines run.
}

// Writes a fixed y and keeps x and z, so a second call changes nothing more. A button at (1.5,
// 0.4, 0) ends at (1.5, 0.23, 0).
void ManualAim::ApplyNotchOnLeftLayout() {
    for (MenuButtonMesh* button :
         {m_ButtonLeftSlow.Get(), m_ButtonLeftFast.Get(), m_ButtonRightSlow.Get(), m_ButtonRightFast.Get()}) {
        if (button != nullptr) {
            Transform& transform = button->GetTransform();
            const Vector3 p = transform.GetLocalPosition();
            transform.SetLocalPosition({p.x, d_NotchButtonLocalY, p.z});
        }
    }
    for (TextureText2D3D* background : {m_LeftSideBG.Get(), m_RightSideBG.Get()}) {
        if (background != nullptr) {
            Transform& transform = background->GetTransform();
            const Vector3 s = transform.GetLocalScale();
            transform.SetLocalScale({s.x, d_NotchBGLocalScaleY, s.z});
        }
    }
}

void ManualAim::Trigger(float delayToStartInSeconds) {
    if (m_State == EMyStates::eComingOn || m_State == EMyStates::eOn) {
        return;
    }
    // The state changes before the routine starts, so a second Trigger within the start delay is
    // ignored, and a GoingOff still running sees eComingOn and holds back.
    m_State = EMyStates::eComingOn;
    // Each accepted request takes the next number. If this Trigger gets 1 and a Stop then gets 2,
    // ComingOn holds 1 against an m_RequestNumber of 2 and gives up.
    StartRoutine(ComingOn(delayToStartInSeconds, ++m_RequestNumber));
}

void ManualAim::Stop() {
    if (m_State == EMyStates::eOff || m_State == EMyStates::eGoingOff) {
        return;
    }
    m_State = EMyStates::eGoingOff;
    // Both panels get the trigger before the routine starts, since GoingOff begins by asking
    // whether the right one is playing.
    for (AnimatorControllerSimple* animator : {m_LeftSideAnimatorController.Get(), m_RightSideAnimatorController.Get()}) {
        if (animator != nullptr) {
            animator->Trigger(d_GoOffTrigger);
        }
    }
    StartRoutine(GoingOff(++m_RequestNumber));
}

// Switches the backgrounds and buttons together. m_VisibleFlag is a separate matter and is not
// touched here.
void ManualAim::TurnPartsOnOff(bool bOn) {
    for (TextureText2D3D* background : {m_LeftSideBG.Get(), m_RightSideBG.Get()}) {
        if (background != nullptr) {
            background->TurnOnOffManually(bOn);
        }
    }
    for (MenuButtonMesh* button :
         {m_ButtonLeftSlow.Get(), m_ButtonLeftFast.Get(), m_ButtonRightSlow.Get(), m_ButtonRightFast.Get()}) {
        if (button != nullptr) {
            button->TurnOnOffManually(bOn, {});
        }
    }
}

Routine ManualAim::ComingOn(float delayToStartInSeconds, std::uint32_t requestNumber) {
    co_await WaitForSeconds(delayToStartInSeconds);
    // Trigger itself set eComingOn, so eGoingOff can be seen here only through a later Stop. The
    // number check below then ends this routine once the state has moved on.
    while (m_State == EMyStates::eGoingOff) {
        co_await WaitForFrame{};
    }
    // A Stop since this Trigger has the last word: the aimer must not come on (or report on)
    // after it, which a Stop within the start delay would otherwise leave behind.
    if (requestNumber != m_RequestNumber) {
        co_return;
    }
    // The parts are on and visible before the animators get their trigger, so that the slide in
    // can be seen from its beginning.
    TurnPartsOnOff(true);
    SetVisible(true);
    for (AnimatorControllerSimple* animator : {m_LeftSideAnimatorController.Get(), m_RightSideAnimatorController.Get()}) {
        if (animator != nullptr) {
            animator->Trigger(d_ComeOnTrigger);
        }
    }
    // The name is hashed once, as the loop compares hashes on each frame.
    const std::int32_t onHash = AnimatorController::StringToHash(d_OnStateName);
    // Only the left animator decides when eOn is reached. The number is tested first in each pass,
    // so a Stop made during the slide in ends this routine before it could overwrite eGoingOff
    // with eOn. The handle is read again after each wait instead of keeping a pointer across it.
    for (;;) {
        if (requestNumber != m_RequestNumber) {
            co_return;
        }
        const AnimatorControllerSimple* left = m_LeftSideAnimatorController.Get();
        if (left != nullptr && left->GetCurrentStatesShortNameHash(0) == onHash) {
            m_State = EMyStates::eOn;
            co_return;
        }
        co_await WaitForFrame{};
    }
}

Routine ManualAim::GoingOff(std::uint32_t requestNumber) {
    // Only the right animator is watched here, and a missing one counts as finished. The parts
    // stay on until it stops playing, so that the slide out is not cut short.
    for (;;) {
        const AnimatorControllerSimple* right = m_RightSideAnimatorController.Get();
        if (right == nullptr || !right->IsPlaying()) {
            break;
        }
        co_await WaitForFrame{};
    }
    // A Trigger made during the slide out has set eComingOn. This waits until ComingOn reaches eOn
    // or another Stop changes the state; the number check then ends this older routine without
    // switching the parts off.
    while (m_State == EMyStates::eComingOn) {
        co_await WaitForFrame{};
    }
    // Likewise a Trigger since this Stop keeps the aimer on.
    if (requestNumber != m_RequestNumber) {
        co_return;
    }
    TurnPartsOnOff(false);
    m_State = EMyStates::eOff;
}

// Keeps the flag for GetVisible and passes it to the parts. m_State stays as it is, so hiding the
// aimer does not end a routine, and ComingOn sets the flag back to true.
void ManualAim::SetVisible(bool visibleFlag) {
    m_VisibleFlag = visibleFlag;
    for (TextureText2D3D* background : {m_LeftSideBG.Get(), m_RightSideBG.Get()}) {
        if (background != nullptr) {
            background->SetVisible(visibleFlag);
        }
    }
    for (MenuButtonMesh* button :
         {m_ButtonLeftSlow.Get(), m_ButtonLeftFast.Get(), m_ButtonRightSlow.Get(), m_ButtonRightFast.Get()}) {
        if (button != nullptr) {
            button->SetVisible(visibleFlag);
        }
    }
}

// Asking uses up the press, which is why this is not const like the held queries: two readers in
// one frame would not both see the same press.
bool ManualAim::FineControlLeftRequest() {
    MenuButtonMesh* button = m_ButtonLeftSlow.Get();
    return button != nullptr && button->HasButtonBeenPressed();
}

bool ManualAim::FineControlRightRequest() {
    MenuButtonMesh* button = m_ButtonRightSlow.Get();
    return button != nullptr && button->HasButtonBeenPressed();
}

bool ManualAim::SpinControlLeftRequest() const {
    const MenuButtonMesh* button = m_ButtonLeftFast.Get();
    return button != nullptr && button->IsButtonBeingHeld();
}

bool ManualAim::SpinControlRightRequest() const {
    const MenuButtonMesh* button = m_ButtonRightFast.Get();
    return button != nullptr && button->IsButtonBeingHeld();
}

// The aimer's own controller only feeds IsPaused; the routines here do not consult it. The buttons
// get the same request because presses and holds are read from them.
void ManualAim::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
    for (MenuButtonMesh* button :
         {m_ButtonLeftSlow.Get(), m_ButtonLeftFast.Get(), m_ButtonRightSlow.Get(), m_ButtonRightFast.Get()}) {
        if (button != nullptr) {
            button->Pause(requestersName, pauseFlag);
        }
    }
}

// Looks only at the first layer because ComingOn polls layer 0. The empty test comes first, as
// there is no front element to read without layers.
bool ManualAim::HasOnState(const AnimatorController& controller) {
    const auto& layers = controller.GetLayers();
    return !layers.empty() && layers.front().FindState(d_OnStateName) != nullptr;
}

void ManualAim::RegisterLoader(ComponentLoaderRegistry& registry) {
    // A panel's wrapper, checked once the whole tree exists: its object's animator must have the
    // state the aimer waits for.
    const auto panel = [](FieldTable<ManualAim>& table, const char* name,
                          Handle<AnimatorControllerSimple> ManualAim::*member) {
        // The member pointer is captured by value, since this reader is kept in the static table
        // after the panel lambda has gone.
        table.Custom(name, "string", true, [member](const ContentNode& node, ManualAim& aim) {
            node.ReadString();
            ComponentLoadContext* context = ComponentLoadContext::Current();
            if (context == nullptr) {
                node.Fail("a panel is named only inside a scene or template file");
            }
            // The callback can run after this reader has returned, so it holds copies of node and
            // member. The aimer is held by reference and must stay in place until the name is
            // resolved.
            context->ResolveComponent<AnimatorControllerSimple>(
                node, [node, member, &aim](AnimatorControllerSimple& found) {
                    const Animator* animator = found.GetSceneObject().GetComponent<Animator>();
                    if (animator == nullptr || !animator->GetController()) {
                        node.Fail("the panel has no animator beside its wrapper");
                    }
                    if (!HasOnState(*animator->GetController())) {
                        node.Fail("the panel's animator controller \"" + animator->GetController()->GetName() +
                                  "\" has no state \"" + std::string(d_OnStateName) +
                                  "\" on its first layer, so the aimer could never come on");
                    }
                    aim.*member = &found;
                });
        });
    };
    // Built on the first call and reused by later ones. Capturing panel by reference works because
    // this lambda is run on the spot.
    static const FieldTable<ManualAim> table = [&panel] {
        using R = ManualAim;
        FieldTable<R> t;
        panel(t, "m_LeftSideAnimatorController", &R::m_LeftSideAnimatorController);
        panel(t, "m_RightSideAnimatorController", &R::m_RightSideAnimatorController);
        SceneReferenceFields::Component(t, "m_LeftSideBG", &R::m_LeftSideBG, true);
        SceneReferenceFields::Component(t, "m_RightSideBG", &R::m_RightSideBG, true);
        SceneReferenceFields::Component(t, "m_ButtonLeftSlow", &R::m_ButtonLeftSlow, true);
        SceneReferenceFields::Component(t, "m_ButtonLeftFast", &R::m_ButtonLeftFast, true);
        SceneReferenceFields::Component(t, "m_ButtonRightSlow", &R::m_ButtonRightSlow, true);
        SceneReferenceFields::Component(t, "m_ButtonRightFast", &R::m_ButtonRightFast, true);
        return t;
    }();
    registry.Add<ManualAim>("ManualAim", table);
}

}  // namespace zp
