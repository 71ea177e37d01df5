/*
 * Shows a background and a row of buttons step by step and takes them away together. TriggerStart
 * is accepted only in eOff and TriggerEnd only in eOn; each moves the state on and starts a
 * routine that ends in eOn or eOff, so the two routines do not overlap. The component is enabled
 * from TriggerStart until GoingOff has finished. GetNameOfButtonPressed polls the buttons for the
 * caller and does not depend on the state.
 */
#include "presentation/hud/MultiButtonSelector.h"

#include "platform/log/Log.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/time/Time.h"

namespace zp {

void MultiButtonSelector::RemapReferences(const CloneMap& map) {
    m_PowerUpsBG = map.Map(m_PowerUpsBG);
    for (Handle<MenuButtonMesh>& button : m_PowerUpItemButtons) {
        button = map.Map(button);
    }
}

void MultiButtonSelector::Awake() {
    m_State = EMyStates::eOff;
    HideFirstParts();
    // Nothing has to run while the fan-out is closed; TriggerStart enables the component again.
    SetEnabled(false);
}

void MultiButtonSelector::HideFirstParts() {
    for (const Handle<MenuButtonMesh>& handle : m_PowerUpItemButtons) {
        if (MenuButtonMesh* button = handle.Get()) {
            button->SetTextureVisible(0, ButtonVisibilityOverrides::eInvisibleWhenOn);
            button->SetTextVisible(0, ButtonVisibilityOverrides::eInvisibleWhenOn);
        }
    }
}

// An index out of range gives null, so the routines can count to d_NumButtonsShown even over a
// shorter list and skip what is not there.
MenuButtonMesh* MultiButtonSelector::ButtonAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_PowerUpItemButtons.size())) {
        return nullptr;
    }
    return m_PowerUpItemButtons[static_cast<std::size_t>(index)].Get();
}

bool MultiButtonSelector::TriggerStart(const std::optional<std::vector<int>>& quantitys) {
    if (m_State != EMyStates::eOff) {
        return false;
    }
    // Without a list the buttons keep the texts they have.
    if (quantitys) {
        // Checked before the first text is set, so a refusal leaves the buttons alone. For three
        // buttons a list of two is refused, while a list of four is accepted and its last entry
        // ignored.
        if (quantitys->size() < m_PowerUpItemButtons.size()) {
            Log::Error("MultiButtonSelector \"" + GetName() + "\": " + std::to_string(quantitys->size()) +
                       " quantities for " + std::to_string(m_PowerUpItemButtons.size()) + " buttons; not opened");
            return false;
        }
        for (std::size_t i = 0; i < m_PowerUpItemButtons.size(); ++i) {
            if (MenuButtonMesh* button = m_PowerUpItemButtons[i].Get()) {
                button->SetText(std::to_string((*quantitys)[i]), 0);
            }
        }
    }
    // Buttons below this object wake after it and find their parts only then.
    HideFirstParts();
    m_State = EMyStates::eComingOn;
    // Routines run only while the component is enabled.
    SetEnabled(true);
    StartRoutine(ComingOn());
    return true;
}

void MultiButtonSelector::TriggerEnd() {
    if (m_State != EMyStates::eOn) {
        return;
    }
    m_State = EMyStates::eGoingOff;
    StartRoutine(GoingOff());
}

Routine MultiButtonSelector::ComingOn() {
    if (TextureText2D3D* background = m_PowerUpsBG.Get()) {
        background->TurnOnOffManually(true);
    }
    // Each button is timed from the start, so that the frames the waits end in do not add up.
    const double start = Time::GetTimeAsDouble();
    for (int i = 0; i < d_NumButtonsShown; ++i) {
        // With a start at 10.0 the buttons are due at 10.35, 10.55 and 10.75. If the first wait
        // ends late at 10.37, the second lasts 0.18 s instead of 0.2 s.
        const double due = start + d_FirstButtonDelayInSeconds + i * static_cast<double>(d_NextButtonDelayInSeconds);
        co_await WaitForSeconds(due - Time::GetTimeAsDouble());
        if (MenuButtonMesh* button = ButtonAt(i)) {
            button->TurnOnOff(true, {});
        }
    }
    // Reached right after the last button is switched on, about 0.75 s after the start. Until then
    // TriggerEnd is ignored.
    m_State = EMyStates::eOn;
}

Routine MultiButtonSelector::GoingOff() {
    if (TextureText2D3D* background = m_PowerUpsBG.Get()) {
        background->TurnOnOffManually(false);
    }
    co_await WaitForSeconds(d_ButtonsOffDelayInSeconds);
    // There is no wait between the buttons, so they go off in one pass, last first. Only the first
    // d_NumButtonsShown are switched, matching ComingOn.
    for (int i = d_NumButtonsShown - 1; i >= 0; --i) {
        if (MenuButtonMesh* button = ButtonAt(i)) {
            button->TurnOnOff(false, {});
        }
    }
    // Disabling has to come last. Done before the wait, it would stop this routine with the state
    // still at eGoingOff, and TriggerStart would refuse from then on.
    m_State = EMyStates::eOff;
    SetEnabled(false);
}

std::optional<std::string> MultiButtonSelector::GetNameOfButtonPressed() {
    // The whole list is asked, including buttons past d_NumButtonsShown, which the routines do not
    // switch on.
    for (const Handle<MenuButtonMesh>& handle : m_PowerUpItemButtons) {
        MenuButtonMesh* button = handle.Get();
        if (button != nullptr && button->HasButtonBeenPressed()) {
            return button->GetName();
        }
    }
    return std::nullopt;
}

// Reaches only the buttons; the routines here have no pause check of their own.
void MultiButtonSelector::Pause(const std::string& requestersName, bool pauseFlag) {
    for (const Handle<MenuButtonMesh>& handle : m_PowerUpItemButtons) {
        if (MenuButtonMesh* button = handle.Get()) {
            button->Pause(requestersName, pauseFlag);
        }
    }
}

void MultiButtonSelector::SetBGColour(const Color& colour) {
    if (TextureText2D3D* background = m_PowerUpsBG.Get()) {
        background->SetColour(colour);
    }
}

void MultiButtonSelector::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<MultiButtonSelector> table = [] {
        using R = MultiButtonSelector;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_PowerUpsBG", &R::m_PowerUpsBG, true);
        t.Custom("m_PowerUpItemButtons", "array", true, [](const ContentNode& node, R& selector) {
            const std::size_t count = node.ReadArray().size();
            // The fan-out shows exactly its first three, and the match acts on three names.
            if (count < static_cast<std::size_t>(d_NumButtonsShown)) {
                node.Fail("the fan-out needs at least " + std::to_string(d_NumButtonsShown) + " buttons");
            }
            // Sized before the lookups, so that slot i exists whenever its callback runs. The
            // callback keeps the index and a reference to the selector, so the selector must stay
            // in place until the names are resolved.
            selector.m_PowerUpItemButtons.assign(count, {});
            ComponentLoadContext* context = ComponentLoadContext::Current();
            if (context == nullptr) {
                node.Fail("buttons are named only inside a scene or template file");
            }
            // The order in the file becomes the order of the list, which decides the order of
            // coming on, which quantity a button shows and whose press is reported first.
            for (std::size_t i = 0; i < count; ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                context->ResolveComponent<MenuButtonMesh>(
                    element, [&selector, i](MenuButtonMesh& found) { selector.m_PowerUpItemButtons[i] = &found; });
            }
        });
        return t;
    }();
    registry.Add<MultiButtonSelector>("MultiButtonSelector", table);
}

}  // namespace zp
