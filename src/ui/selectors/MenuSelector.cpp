/*
 * Keeps one integer, m_SelectorValue, in step with the profile, the value text, the pictures and
 * the position indicator. Turning on reads the value, clamps it, stores it back and draws it.
 * While on, Tick sets which arrows can be clicked and turns a press into an animator trigger. The
 * value itself steps later, when the press animation's event comes back through
 * CallAnimationOperation to ButtonPressed. Each change here goes through
 * ClampSelectorValueAndStore before it is drawn, and Init must have run first, so both Awake and
 * TurnOnOff see to that.
 */
#include "ui/selectors/MenuSelector.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/textures/TextureCache.h"
#include "ui/buttons/IButtonView.h"
#include "ui/common/CommonGUI.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/indicators/ITablePositionIndicator.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>

namespace zp {

namespace {

// The cache keeps loaded pictures; materials draw Texture2D, so a picture gets a copy of the pixels.
std::shared_ptr<Texture2D> CopyOrNull(const std::shared_ptr<Texture>& texture) {
    return texture ? Texture2D::CopyOf(*texture) : nullptr;
}

}  // namespace

// Copies the editor data only. The view pointers, callbacks, current value and m_InitDone keep
// their defaults, so the copy runs its own Init rather than using the source's buttons. The
// handles are copied as they stand and need RemapReferences before that Init resolves them.
MenuSelector::MenuSelector(const MenuSelector& other)
    : CloneableComponent<MenuSelector>(other),
      ISelectorView(other),
      AnimationTarget(other),
      m_ButtonUp(other.m_ButtonUp),
      m_ButtonDown(other.m_ButtonDown),
      m_NumberTextTT(other.m_NumberTextTT),
      m_ScrollBar(other.m_ScrollBar),
      m_PersistentDataThread(other.m_PersistentDataThread),
      m_PersistentDataName(other.m_PersistentDataName),
      m_PersistentDataPlayerNum(other.m_PersistentDataPlayerNum),
      m_NumberDefaultValue(other.m_NumberDefaultValue),
      m_MinValueIfNotSequenced(other.m_MinValueIfNotSequenced),
      m_MaxValueIfNotSequenced(other.m_MaxValueIfNotSequenced),
      m_SequenceList(other.m_SequenceList),
      m_DisplayPictureTTs(other.m_DisplayPictureTTs),
      m_DisplayPictureInfos(other.m_DisplayPictureInfos) {}

// A handle added to the class has to be mapped here as well, or a clone would keep the one it
// copied from its source.
void MenuSelector::RemapReferences(const CloneMap& map) {
    m_ButtonUp = map.Map(m_ButtonUp);
    m_ButtonDown = map.Map(m_ButtonDown);
    m_NumberTextTT = map.Map(m_NumberTextTT);
    m_ScrollBar = map.Map(m_ScrollBar);
    for (Handle<TextureText2D3D>& handle : m_DisplayPictureTTs) {
        handle = map.Map(handle);
    }
}

// TurnOnOff may have run Init already. A second run would drop callbacks set since then and
// disable a selector that is on.
void MenuSelector::Awake() {
    if (!m_InitDone) {
        Init();
    }
}

void MenuSelector::Init() {
    m_InitDone = true;
    m_ButtonUpView = CommonGUI::GetMenuButtonViewInterface(m_ButtonUp.Get());
    m_ButtonDownView = CommonGUI::GetMenuButtonViewInterface(m_ButtonDown.Get());
    if (m_ButtonUpView == nullptr || m_ButtonDownView == nullptr) {
        Log::Warning("MenuSelector " + GetSceneObject().GetName() +
                     ": an arrow has no button; it never steps");
    }
    const SceneObject* scrollBar = m_ScrollBar.Get();
    m_ScrollBarView = scrollBar != nullptr ? scrollBar->GetComponent<ITablePositionIndicator>() : nullptr;
    // Only a selector bound to a name registers a field. The default goes in as decimal text
    // beside the integer type, so 5 is passed as "5".
    if (!m_PersistentDataName.empty() && Engine::ms_PersistentDataContainer) {
        Engine::ms_PersistentDataContainer->SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            m_PersistentDataThread, m_PersistentDataName, std::string(PersistentDataCheckSumEntry::d_TypeInt),
            std::to_string(m_NumberDefaultValue), false));
    }
    // Both callbacks are cleared here, so a screen has to set them after Init has run.
    m_CalcNumberTextFunc = nullptr;
    m_SelectorValueChangedCallback = nullptr;
    m_AnimatorController = GetComponent<AnimatorControllerSimple>();
    // The component stays disabled until TurnOnOff enables it. The subclass hook comes last so
    // that it finds the views and the animator already resolved.
    SetEnabled(false);
    AwakeVirtual();
}

// An unbound selector goes back to its default each time it is turned on. Without a store the
// result is 0, which may lie outside the range; the caller's clamp turns it into 5 for a range of
// 5 to 20.
int MenuSelector::ReadValue() const {
    if (m_PersistentDataName.empty()) {
        return m_NumberDefaultValue;
    }
    if (!Engine::ms_PersistentDataContainer) {
        return 0;
    }
    return Engine::ms_PersistentDataContainer->GetInt(m_PersistentDataThread, m_PersistentDataName,
                                                      m_PersistentDataPlayerNum);
}

// The value is read, clamped and drawn before TurnOnOffVirtual, because a subclass may take its
// starting state from m_SelectorValue.
void MenuSelector::TurnOnOff(bool bOn, const std::string& parameterString) {
    if (!m_InitDone) {
        Init();
    }
    if (m_ScrollBarView != nullptr) {
        m_ScrollBarView->TurnOnOffManually(bOn);
    }
    if (bOn) {
        // The store does not check what it reads back: the value is clamped before any use.
        m_SelectorValue = ReadValue();
        // This also writes the corrected value back: a stored 12 with a list of five entries
        // becomes 4 in the profile too.
        ClampSelectorValueAndStore();
        if (m_ScrollBarView != nullptr) {
            m_ScrollBarView->SetSizeInPages(static_cast<float>(GetValueCount()));
        }
        WriteCurrentValueToDisplay(true);
    }
    for (const Handle<TextureText2D3D>& handle : m_DisplayPictureTTs) {
        if (TextureText2D3D* picture = handle.Get()) {
            picture->TurnOnOffManually(bOn);
        }
    }
    TurnOnOffVirtual(bOn, parameterString);
    SetEnabled(bOn);
}

std::string MenuSelector::GetCurrentValue() const {
    if (IsListMode()) {
        // The list is a public field and can shrink without the value being clamped, so the lookup
        // clamps a copy. List mode means at least one entry, which keeps the upper bound from
        // falling below 0.
        const int index = std::clamp(m_SelectorValue, 0, static_cast<int>(m_SequenceList.size()) - 1);
        return m_SequenceList[static_cast<std::size_t>(index)];
    }
    return std::to_string(m_SelectorValue);
}

// Does not call the value-changed callback, so that callback may set the value without calling
// itself again.
void MenuSelector::SetCurrentValueIndex(int value) {
    m_SelectorValue = value;
    ClampSelectorValueAndStore();
    WriteCurrentValueToDisplay(false);
}

std::optional<std::vector<std::string>> MenuSelector::GetSequenceListText() const {
    if (m_SequenceList.empty()) {
        return std::nullopt;
    }
    return m_SequenceList;
}

void MenuSelector::SetSequenceList(const std::vector<std::string>& sequenceList,
                                   const std::vector<MenuSelectorDisplayPictureInfo>& displayPictureInfos,
                                   int startingPosition) {
    // An empty list switches the selector to number mode, and the clamp below then uses the
    // minimum and maximum.
    m_SequenceList = sequenceList;
    m_DisplayPictureInfos = displayPictureInfos;
    ClampSelectorValueAndStore();
    WriteCurrentValueToDisplay(true);
    // The first pass has fitted the old value to the new list and snapped the indicator; this one
    // moves on from there without snapping. With a value of 7, a new list of four and a start of
    // 1, the value goes to 3 and then to 1, and a bound selector stores both.
    if (startingPosition >= 0) {
        m_SelectorValue = startingPosition;
        ClampSelectorValueAndStore();
        WriteCurrentValueToDisplay(false);
    }
}

void MenuSelector::SetSelectorValueChangedCallback(ValueChangedCallback callback) {
    m_SelectorValueChangedCallback = std::move(callback);
}

// An empty function brings back the text of GetCurrentValue.
void MenuSelector::SetCalcNumberTextFunc(CalcNumberTextFunc calcNumberTextFunc) {
    m_CalcNumberTextFunc = std::move(calcNumberTextFunc);
    WriteSelectorNumberTextToDisplay();
}

// Both ends of the number range are allowed values: with 0 to 99, 100 becomes 99. A bound value is
// stored on every call, even when the clamp changed nothing.
void MenuSelector::ClampSelectorValueAndStore() {
    if (IsListMode()) {
        m_SelectorValue = std::clamp(m_SelectorValue, 0, static_cast<int>(m_SequenceList.size()) - 1);
    } else if (m_SelectorValue < m_MinValueIfNotSequenced) {
        m_SelectorValue = m_MinValueIfNotSequenced;
    } else if (m_SelectorValue > m_MaxValueIfNotSequenced) {
        m_SelectorValue = m_MaxValueIfNotSequenced;
    }
    if (!m_PersistentDataName.empty() && Engine::ms_PersistentDataContainer) {
        // A failed store is only logged; the selector goes on with the value in memory.
        if (!Engine::ms_PersistentDataContainer->SetInt(m_PersistentDataThread, m_PersistentDataName,
                                                        m_PersistentDataPlayerNum, m_SelectorValue)) {
            Log::Warning("MenuSelector " + GetSceneObject().GetName() + ": the value could not be stored");
        }
    }
}

void MenuSelector::WriteSelectorNumberTextToDisplay() {
    TextureText2D3D* text = m_NumberTextTT.Get();
    if (text == nullptr) {
        return;
    }
    if (m_CalcNumberTextFunc) {
        // In list mode the function receives the index, not the entry's text.
        text->SetText(m_CalcNumberTextFunc(m_SelectorValue), true);
    } else {
        text->SetText(GetCurrentValue(), true);
    }
}

// For numbers this is the distance between the ends, so 0 to 99 gives 99, while a list of five
// gives 5. GetPositionIndicatorFrac relies on that difference and takes 1 off for lists only.
int MenuSelector::GetValueCount() const {
    return IsListMode() ? static_cast<int>(m_SequenceList.size())
                        : m_MaxValueIfNotSequenced - m_MinValueIfNotSequenced;
}

// Entry 2 of a five-entry list gives 2 / 4 = 0.5, and 15 in a range of 10 to 20 gives 5 / 10 =
// 0.5.
float MenuSelector::GetPositionIndicatorFrac() const {
    // Measured from the minimum, so that a range not starting at 0 stays within 0 to 1; a range of
    // one value has nowhere to move. The last value is the end of the range (1), as the tables pass
    // it: in list mode that is the last entry, n - 1, so that page dots light one dot per entry.
    const int span = IsListMode() ? GetValueCount() - 1 : GetValueCount();
    if (span <= 0) {
        return 0.0f;
    }
    const int fromMinimum = IsListMode() ? m_SelectorValue : m_SelectorValue - m_MinValueIfNotSequenced;
    return static_cast<float>(fromMinimum) / static_cast<float>(span);
}

void MenuSelector::WriteCurrentValueToDisplay(bool snapToPosition) {
    WriteSelectorNumberTextToDisplay();
    // The infos are indexed by the value itself, in number mode too, not by its distance from the
    // minimum. A value without an info leaves the pictures as they were last drawn.
    if (!m_DisplayPictureInfos.empty() && m_SelectorValue >= 0 &&
        static_cast<std::size_t>(m_SelectorValue) < m_DisplayPictureInfos.size()) {
        const MenuSelectorDisplayPictureInfo& info =
            m_DisplayPictureInfos[static_cast<std::size_t>(m_SelectorValue)];
        TextureText2D3D* picture = nullptr;
        // The info names the picture object to use, so several values can share one object and
        // differ only in mesh or texture.
        if (info.m_TextureIndex >= 0 &&
            static_cast<std::size_t>(info.m_TextureIndex) < m_DisplayPictureTTs.size()) {
            picture = m_DisplayPictureTTs[static_cast<std::size_t>(info.m_TextureIndex)].Get();
        }
        if (picture != nullptr) {
            // A mesh index below 0 or an empty texture name leaves that part of the picture
            // unchanged.
            if (info.m_MeshIndex >= 0) {
                picture->SetMesh(info.m_MeshIndex);
            }
            if (!info.m_TextureName.empty()) {
                TextureCache* cache = Engine::GetTextureCacheScene();
                // A picture not yet in the cache is set as none until the screen asks again.
                picture->SetTexture(
                    cache != nullptr ? CopyOrNull(cache->GetTexture(info.m_TextureName)) : nullptr, 0);
            }
        }
    }
    if (m_ScrollBarView != nullptr) {
        m_ScrollBarView->SetPosition(GetPositionIndicatorFrac(), snapToPosition);
        m_ScrollBarView->ScrollAreaBeingTouched(true);
    }
}

void MenuSelector::Update() {
    Tick();
}

// A press does not change the value here; it records the direction and triggers the animation. If
// both arrows report a press in one frame, the down press is handled last and decides the
// direction.
void MenuSelector::Tick() {
    UpdateVirtual();
    bool upClickable = false;
    bool downClickable = false;
    if (IsListMode()) {
        upClickable = m_SelectorValue < static_cast<int>(m_SequenceList.size()) - 1;
        downClickable = m_SelectorValue > 0;
    } else {
        // Testing for inequality is enough because the value is kept within the range. When
        // minimum and maximum are equal, both arrows are off.
        upClickable = m_SelectorValue != m_MaxValueIfNotSequenced;
        downClickable = m_SelectorValue != m_MinValueIfNotSequenced;
    }
    if (m_ButtonUpView != nullptr) {
        m_ButtonUpView->SetClickableState(upClickable, true);
    }
    if (m_ButtonDownView != nullptr) {
        m_ButtonDownView->SetClickableState(downClickable, true);
    }
    if (m_ButtonUpView != nullptr && m_ButtonUpView->HasButtonBeenPressed()) {
        m_ButtonUpPressedFlag = true;
        if (m_AnimatorController != nullptr) {
            m_AnimatorController->Trigger(d_TriggerPressedUp, false, -1);
        }
    }
    if (m_ButtonDownView != nullptr && m_ButtonDownView->HasButtonBeenPressed()) {
        m_ButtonUpPressedFlag = false;
        if (m_AnimatorController != nullptr) {
            m_AnimatorController->Trigger(d_TriggerPressedDown, false, -1);
        }
    }
}

// The direction is read when the animation's event arrives, so the latest press decides it.
void MenuSelector::ButtonPressedAnimCallback() {
    ButtonPressed(m_ButtonUpPressedFlag ? 1 : -1);
}

// Clamping comes before the callback, which therefore sees a value in range. A step up from the
// last of five entries goes 4, 5 and back to 4, and the callback still runs with 4. Drawing comes
// last, so it shows any value the callback has set.
void MenuSelector::ButtonPressed(int step) {
    m_SelectorValue += step;
    ClampSelectorValueAndStore();
    if (m_SelectorValueChangedCallback) {
        m_SelectorValueChangedCallback(m_SelectorValue);
    }
    WriteCurrentValueToDisplay(false);
}

bool MenuSelector::CallAnimationOperation(std::string_view operation, const std::string& argument) {
    (void)argument;
    if (operation == d_AnimCallbackName) {
        ButtonPressedAnimCallback();
        return true;
    }
    return false;
}

}  // namespace zp
