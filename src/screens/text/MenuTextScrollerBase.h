// What both kinds of scrolling text page share: the up and down buttons, the automatic scroll with
// its start and end delays, the per-frame scroll towards a target page and the move of the whole
// object by 2 local units (a screen's height) per page, pausing by requester and the ended flag a
// screen reads. MenuTextScroller and MenuTextScrollerTemplates derive from it and decide what a
// button step targets and what a turn-on builds. A component on the scroller's object; the buttons
// are scene objects it only reads.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "screens/text/IMenuTextScroller.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <string>

namespace zp {

class IButtonView;
class SceneObject;

class MenuTextScrollerBase : public Component, public IMenuTextScroller, public ISwitchable, public IPausable {
public:
    enum class EDirection { eUp = 0, eDown = 1 };

    // A page is the screen's height in menu units.
    static constexpr float d_PageHeightInLocalUnits = 2.0f;
    static constexpr float d_ButtonScrollStepInPagesPerSecondDefault = 3.0f;

    // ---- IMenuTextScroller ----
    bool HasAutoScrollEnded() const override { return m_bAutoQuitScrollEndedFlag; }

    // ---- Driven by the screen ----
    void Pause(const std::string& requestersName, bool pauseFlag) override;

    // ---- Steps the per-frame code and bindings use ----
    virtual void ScrollDown() = 0;
    virtual void ScrollUp() = 0;
    virtual void PressedEvent(EDirection direction) = 0;
    virtual bool IsAtLimit(EDirection direction) const = 0;
    virtual void ScrollDownAuto(float fScrollSpeedInPagesPerSecond, float distanceToScrollInPages,
                                float delayToScrollStartInSeconds, bool bAutoQuitAtScrollEnd) = 0;
    // Puts the object at its page-0 place raised by 2 units a page.
    void SetScrollPosition(float scrollPositionInPages);

    // ---- Scene data ----
    Handle<SceneObject> m_ButtonUpSceneObject;    // optional
    Handle<SceneObject> m_ButtonDownSceneObject;  // optional
    float m_ButtonScrollStepInPagesPerSecond = d_ButtonScrollStepInPagesPerSecondDefault;
    bool m_AutoScrollFlag = false;
    float m_AutoScrollSpeedInPagesPerSecond = 0.0f;
    float m_AutoScrollDelayToScrollStartInSeconds = 0.0f;
    float m_AutoScrollDelayAtEndInSeconds = 0.0f;

    // ---- State, read by tests and tools ----
    float GetScrollPositionInPages() const { return m_ScrollPositionInPagesCurr; }
    float GetScrollDestinationInPages() const { return m_ScrollPositionInPagesDest; }
    bool IsScrolling() const { return m_bScrollText; }
    bool IsWaitingAtEnd() const { return m_bWaitingAtEndFlag; }
    bool GetAutoQuitAtScrollEnd() const { return m_bAutoQuitAtScrollEnd; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    const Vector3& GetPositionOriginal() const { return m_PosititonOriginal; }
    IButtonView* GetButtonUpView() const { return m_ButtonUpView; }
    IButtonView* GetButtonDownView() const { return m_ButtonDownView; }

protected:
    MenuTextScrollerBase() = default;
    // The scene data only; a copy finds its own buttons when it wakes.
    MenuTextScrollerBase(const MenuTextScrollerBase& other);
    void RemapReferences(const CloneMap& map) override;

    void Awake() override;
    void Update() override;

    // What each kind adds at creation, after the buttons are found.
    virtual void AwakeVirtual() {}
    // The kind's button handling, each frame before the scroll step.
    virtual void ProcessButtons() = 0;

    // Starts a scroll towards the target at the signed speed, from startTime on.
    void StartScroll(float stepInPagesPerSecond, float destinationInPages, float startTime);
    // Back to page 0 at rest: ended, scrolling and waiting flags cleared.
    void ResetScroll();
    // One frame of the scroll: the end wait, the move, the arrival and the object's place.
    void ProcessScroll();
    static float Now();

    Vector3 m_PosititonOriginal;
    bool m_bScrollText = false;
    float m_fScrollTextStep = 0.0f;
    float m_fScrollStartTime = 0.0f;
    float m_ScrollPositionInPagesCurr = 0.0f;
    float m_ScrollPositionInPagesDest = 0.0f;
    bool m_bWaitingAtEndFlag = false;
    float m_fAutoScrollWaitingAtEndEndTime = 0.0f;
    bool m_bAutoQuitAtScrollEnd = false;
    bool m_bAutoQuitScrollEndedFlag = false;
    IButtonView* m_ButtonUpView = nullptr;
    IButtonView* m_ButtonDownView = nullptr;
    PauseController m_PauseController;
};

}  // namespace zp
