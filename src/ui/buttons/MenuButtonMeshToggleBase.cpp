/*
 * Keeps an on/off state on top of the mesh button, optionally backed by persistent data and
 * optionally exclusive within a radio group. Init resolves the group and registers the stored
 * default, and each switch request then reloads a stored state. Press and UnPress change
 * m_ButtonOnFlag and pass the result to SetOnOffInternalVirtual, which saves it and turns the
 * other group members off.
 */
#include "ui/buttons/MenuButtonMeshToggleBase.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/audio/MusicAnd2DSFX.h"

namespace zp {

// Neither the resolved m_RadioButtonList nor the current on state is taken over; Init builds the
// copy's own list from m_RadioGroupButtons.
MenuButtonMeshToggleBase::MenuButtonMeshToggleBase(const MenuButtonMeshToggleBase& other)
    : CloneableComponent<MenuButtonMeshToggleBase, MenuButtonMesh>(other),
      m_PersistentDataThread(other.m_PersistentDataThread),
      m_PersistentDataName(other.m_PersistentDataName),
      m_PersistentDataPlayerNum(other.m_PersistentDataPlayerNum),
      m_RadioGroupButtons(other.m_RadioGroupButtons),
      m_ButtonStartsOn(other.m_ButtonStartsOn),
      m_SFXToggledToOffName(other.m_SFXToggledToOffName) {}

void MenuButtonMeshToggleBase::RemapReferences(const CloneMap& map) {
    MenuButtonMesh::RemapReferences(map);
    // The copied pointers still name the template's group, so they are mapped before Init resolves
    // them into toggles.
    for (SceneObject*& object : m_RadioGroupButtons) {
        object = map.Map(object);
    }
}

std::optional<std::string> MenuButtonMeshToggleBase::GetText(int textIndex) const {
    (void)textIndex;
    // Reports the toggle state for every index, not the text shown on the button.
    return std::string(m_ButtonOnFlag ? d_TextOn : d_TextOff);
}

void MenuButtonMeshToggleBase::Init() {
    m_RadioButtonList.clear();
    for (SceneObject* object : m_RadioGroupButtons) {
        // A group list may include the button itself; keeping it would make switching on call its
        // own UnPress and end up off.
        if (object == nullptr || object == &GetSceneObject()) {
            continue;
        }
        // The content loader refuses a group member that is not a toggle; one made by code is
        // skipped here rather than failing at the first press.
        if (auto* toggle = object->GetComponent<MenuButtonMeshToggleBase>()) {
            m_RadioButtonList.push_back(toggle);
        } else {
            Log::Warning("Toggle " + GetSceneObject().GetName() + ": radio-group member " + object->GetName() +
                         " is not a toggle");
        }
    }
    if (IsStored()) {
        if (PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get()) {
            const PersistentDataCheckSumEntry entry(m_PersistentDataThread, m_PersistentDataName,
                                                    std::string(PersistentDataCheckSumEntry::d_TypeBool),
                                                    m_ButtonStartsOn ? "True" : "False", false);
            // The default is registered through a different call once the store has been
            // initialised, as for a button created later.
            if (store->GetIsInitialised()) {
                store->SetPersistentDataFieldPostInit(entry);
            } else {
                store->SetPersistentDataField(entry);
            }
        }
    } else {
        m_ButtonOnFlag = m_ButtonStartsOn;
    }
}

void MenuButtonMeshToggleBase::TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    // Reloaded on requests in both directions, so a value changed elsewhere is picked up; without
    // a store the toggle reads as off.
    if (IsStored()) {
        const PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
        m_ButtonOnFlag = store != nullptr &&
                         store->GetBool(m_PersistentDataThread, m_PersistentDataName, m_PersistentDataPlayerNum);
    }
    if (bOn) {
        // Passes false for saving because the value was just loaded, but a toggle that is on still
        // unpresses its group, and those members do save.
        SetOnOffInternalVirtual(m_ButtonOnFlag, true, false);
    }
}

void MenuButtonMeshToggleBase::Press(float pressPosXFrac, float pressPosYFrac) {
    (void)pressPosXFrac;
    (void)pressPosYFrac;
    // A button still fading on can already be pressed; one fading off cannot.
    if (!IsEnabled() || m_FadeState == EFadeStates::eOff || m_FadeState == EFadeStates::eGoingOff) {
        return;
    }
    bool newState = !m_ButtonOnFlag;
    if (!m_RadioButtonList.empty()) {
        if (m_ButtonOnFlag) {
            return;  // the member that is on stays on
        }
        newState = true;
    }
    m_ButtonPressed = true;
    m_ButtonOnFlag = newState;
    const float now = Engine::ms_TimeUpdateStartTime;
    // With a delay of 0.2 at time 10 the press time is 10.2; the default delay of -1 leaves it at
    // 10.
    m_ButtonPressedTime = m_PressedDelayInSeconds > 0.0f ? now + m_PressedDelayInSeconds : now;
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(newState ? m_SFXPressedName : m_SFXToggledToOffName, 1.0f, -1,
                                                 false, 1.0f);
    }
    SetOnOffInternalVirtual(newState, false, true);
    PlayClip(m_PressedAnimation);
    if (!m_PressedTriggerName.empty()) {
        CameoTrigger(m_PressedTriggerName, false, -1, {}, {}, 0.0f);
    }
}

void MenuButtonMeshToggleBase::SetOnOff(bool bOn) {
    // A differing state on a switched-on button goes through Press, so sound, animation and press
    // report follow as for a tap.
    if (m_OnFlag && bOn != m_ButtonOnFlag) {
        Press(0.5f, 0.5f);
    }
    SetOnOffInternalVirtual(bOn, true, true);
}

// Clears the flag directly, since Press refuses to turn off a group member that is on; no sound or
// press report results.
void MenuButtonMeshToggleBase::UnPress() {
    m_ButtonOnFlag = false;
    SetOnOffInternalVirtual(false, false, true);
}

// Does not set m_ButtonOnFlag; callers handle that themselves.
void MenuButtonMeshToggleBase::SetOnOffInternalVirtual(bool onFlag, bool snapStraightThere,
                                                       bool saveInPersistentData) {
    (void)snapStraightThere;
    if (saveInPersistentData && !m_PersistentDataThread.empty()) {
        if (PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get()) {
            if (!store->SetBool(m_PersistentDataThread, m_PersistentDataName, m_PersistentDataPlayerNum, onFlag,
                                false)) {
                Log::Warning("Toggle " + GetSceneObject().GetName() + ": the state could not be stored");
            }
        }
    }
    // Only switching on reaches the group. If A is on and B is pressed, B calls A's UnPress, which
    // comes back here with false and stops, so the calls cannot circle.
    if (onFlag) {
        for (const Handle<MenuButtonMeshToggleBase>& member : m_RadioButtonList) {
            if (MenuButtonMeshToggleBase* other = member.Get()) {
                other->UnPress();
            }
        }
    }
}

}  // namespace zp
