/*
 * Turns touches on a box into a knob position and keeps the profile in step with it. Init gathers
 * the box and labels once, from Awake or the first TurnOnOff. Touches in Tick, SetSliderPosition
 * and turning on all end in SetSliderPositionFromColliderFrac, which moves the knob, derives
 * m_PositionFrac and stores the percentage. Two scales are in play: a fraction of the box width,
 * held between the two collider limits, and the fraction of the travel between those limits, which
 * callers read along with the grab state.
 */
#include "ui/buttons/MenuSlider.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Collider.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zp {

namespace {

// "Text" and two digits at character positions 4 and 5 ("Text00").
bool IsLabelName(const std::string& name) {
    // The length test comes first so that both digit positions exist: "Text7" fails, while a
    // longer name such as "Text00b" passes.
    return name.size() >= 6 && name.compare(0, 4, "Text") == 0 &&
           std::isdigit(static_cast<unsigned char>(name[4])) != 0 &&
           std::isdigit(static_cast<unsigned char>(name[5])) != 0;
}

}  // namespace

// Only editor data is copied. m_InitDone stays false in the clone, so it runs its own Init and
// collects the colliders and labels of its own tree instead of pointing at the original's.
MenuSlider::MenuSlider(const MenuSlider& other)
    : CloneableComponent<MenuSlider>(other),
      m_PersistentDataThread(other.m_PersistentDataThread),
      m_PersistentDataName(other.m_PersistentDataName),
      m_PersistentDataPlayerNum(other.m_PersistentDataPlayerNum),
      m_PersistentDataDefaultPercentage(other.m_PersistentDataDefaultPercentage),
      m_BackgroundTT(other.m_BackgroundTT),
      m_SliderTT(other.m_SliderTT),
      m_SliderCrossTT(other.m_SliderCrossTT),
      m_SliderColliderFracMin(other.m_SliderColliderFracMin),
      m_SliderColliderFracMax(other.m_SliderColliderFracMax) {}

void MenuSlider::RemapReferences(const CloneMap& map) {
    m_BackgroundTT = map.Map(m_BackgroundTT);
    m_SliderTT = map.Map(m_SliderTT);
    m_SliderCrossTT = map.Map(m_SliderCrossTT);
}

void MenuSlider::Awake() {
    // A TurnOnOff that came earlier has already run Init; running it again would disable the
    // slider that call had just enabled.
    if (!m_InitDone) {
        Init();
    }
}

void MenuSlider::Init() {
    m_InitDone = true;
    m_Colliders.clear();
    m_SliderColliderSizeInLocalWorldUnits = 0.0f;
    if (Collider* collider = GetComponentInChildren<Collider>(true)) {
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            m_Colliders.push_back(collider);
            m_SliderColliderSizeInLocalWorldUnits = box->GetSize().x;
        } else {
            // The knob's travel is measured along a box; any other shape leaves the slider deaf.
            Log::Warning("MenuSlider " + GetName() + ": the touch area is not a box collider");
        }
    }
    m_PauseController = PauseController();
    m_TextTTs.clear();
    for (TextureText2D3D* text : GetComponentsInChildren<TextureText2D3D>(true)) {
        if (IsLabelName(text->GetName())) {
            m_TextTTs.push_back(text);
        }
    }
    // SetText addresses labels by their place in this order, not by the number in the name: with
    // only "Text00" and "Text05", index 1 is "Text05". Two digits keep "Text02" ahead of "Text10"
    // in a plain string comparison.
    std::stable_sort(m_TextTTs.begin(), m_TextTTs.end(), &MenuSlider::CompareText);
    if (!m_PersistentDataName.empty() && Engine::ms_PersistentDataContainer) {
        Engine::ms_PersistentDataContainer->SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            m_PersistentDataThread, m_PersistentDataName, std::string(PersistentDataCheckSumEntry::d_TypeInt),
            std::to_string(m_PersistentDataDefaultPercentage), false));
    }
    m_SliderStatus = ESliderGrabStatus::eNone;
    SetEnabled(false);
}

bool MenuSlider::CompareText(const TextureText2D3D* a, const TextureText2D3D* b) {
    return a->GetName() < b->GetName();
}

std::string MenuSlider::GetName() const {
    return GetSceneObject().GetName();
}

Vector3 MenuSlider::GetPositionLocal() const {
    return GetTransform().GetLocalPosition();
}

void MenuSlider::SetPositionLocal(const Vector3& position) {
    GetTransform().SetLocalPosition(position);
}

void MenuSlider::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (!m_InitDone) {
        Init();
    }
    if (bOn) {
        const float percentage = static_cast<float>(ReadStoredPercentage());
        // A stored 25 with limits 0.1 and 0.9 gives 0.1 + 0.25 * 0.8 = 0.3 of the box width. An
        // unbound slider reads 0 and so returns to its low end at every turn-on.
        SetSliderPositionFromColliderFrac(m_SliderColliderFracMin +
                                          percentage / 100.0f * (m_SliderColliderFracMax - m_SliderColliderFracMin));
        m_SliderStatus = ESliderGrabStatus::eNone;
    } else {
        SetCrossVisible(false);
    }
    SetCollidersEnabled(bOn);
    SetEnabled(bOn);
}

void MenuSlider::TurnOnOffManually(bool bOn) {
    if (TextureText2D3D* track = m_BackgroundTT.Get()) {
        track->TurnOnOffManually(bOn);
    }
    if (TextureText2D3D* knob = m_SliderTT.Get()) {
        knob->TurnOnOffManually(bOn);
    }
    TurnOnOff(bOn, {});
}

float MenuSlider::GetPositionFrac(ESliderGrabStatus& grabStatus) const {
    grabStatus = m_SliderStatus;
    return m_PositionFrac;
}

void MenuSlider::SetPersistentDataBinding(const std::string& threadName, const std::string& name, int playerNum) {
    // Only the fields change here; the value under the new binding is read at the next turn-on,
    // and any position set before that is written to it.
    m_PersistentDataThread = threadName;
    m_PersistentDataName = name;
    m_PersistentDataPlayerNum = playerNum;
}

void MenuSlider::SetSliderMeshIndex(int meshIndex) {
    if (TextureText2D3D* knob = m_SliderTT.Get()) {
        knob->SetMesh(meshIndex);
    }
}

void MenuSlider::SetText(const std::string& text, int labelIndex) {
    if (labelIndex < 0 || static_cast<std::size_t>(labelIndex) >= m_TextTTs.size()) {
        return;
    }
    m_TextTTs[static_cast<std::size_t>(labelIndex)]->SetText(text, true);
}

void MenuSlider::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

void MenuSlider::SetSliderPosition(float positionFrac) {
    // An out-of-range fraction is caught by the clamp in the called method: 1.5 with limits 0.1
    // and 0.9 gives 1.3, which becomes 0.9.
    SetSliderPositionFromColliderFrac(m_SliderColliderFracMin +
                                      (m_SliderColliderFracMax - m_SliderColliderFracMin) * positionFrac);
}

void MenuSlider::SetSliderPositionFromColliderFrac(float positionOnColliderFrac) {
    // std::clamp requires the minimum not to exceed the maximum, so the editor limits must keep
    // that order.
    const float c = std::clamp(positionOnColliderFrac, m_SliderColliderFracMin, m_SliderColliderFracMax);
    if (TextureText2D3D* knobTT = m_SliderTT.Get()) {
        Transform& knob = knobTT->GetTransform();
        Vector3 position = knob.GetLocalPosition();
        // Maps the width fraction to an offset from the centre: 0.5 gives 0, and 0.3 on a box 2
        // units wide gives 2 * 0.5 * (0.6 - 1) = -0.4.
        position.x = m_SliderColliderSizeInLocalWorldUnits * 0.5f * (2.0f * c - 1.0f);
        knob.SetLocalPosition(position);
    }
    const float travel = m_SliderColliderFracMax - m_SliderColliderFracMin;
    // Limits set equal would divide by zero: such a slider always reads 0.
    m_PositionFrac = travel > 0.0f ? (c - m_SliderColliderFracMin) / travel : 0.0f;
    // Positions in the lowest hundredth of the travel read as exactly 0 and show the cross; the
    // knob itself stays where it was placed.
    if (m_PositionFrac < d_ZeroBelowFrac) {
        m_PositionFrac = 0.0f;
        SetCrossVisible(true);
    } else {
        SetCrossVisible(false);
    }
    if (!m_PersistentDataThread.empty() && Engine::ms_PersistentDataContainer) {
        // Rounds to the nearest whole percent: 0.376 becomes floor(0.5 + 37.6) = 38. During a drag
        // this write happens in each Tick that sees a touch.
        const int percentage = static_cast<int>(std::floor(0.5f + m_PositionFrac * 100.0f));
        if (!Engine::ms_PersistentDataContainer->SetInt(m_PersistentDataThread, m_PersistentDataName,
                                                        m_PersistentDataPlayerNum, percentage)) {
            Log::Warning("MenuSlider " + GetName() + ": the percentage could not be stored");
        }
    }
}

void MenuSlider::Update() {
    Tick();
}

void MenuSlider::Tick() {
    // A pause freezes the grab state as well, so a grab in progress still reads as held until
    // ticks resume.
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    std::vector<TouchScreen::TouchClickInfo> clicks;
    if (touchScreen != nullptr && !m_Colliders.empty()) {
        std::vector<const Collider*> colliders(m_Colliders.begin(), m_Colliders.end());
        clicks = touchScreen->MouseButtonClicked(colliders, 0, false, true, false);
    }
    if (!clicks.empty()) {
        // Only the first reported touch moves the knob.
        SetSliderPositionFromColliderFrac(clicks.front().xFrac);
        // eGrab_Start lasts a single tick: a touch on the next one makes it eGrab_Held. A touch
        // arriving right after a release begins a new grab.
        switch (m_SliderStatus) {
            case ESliderGrabStatus::eNone:
            case ESliderGrabStatus::eGrab_Released:
                m_SliderStatus = ESliderGrabStatus::eGrab_Start;
                break;
            case ESliderGrabStatus::eGrab_Start:
            case ESliderGrabStatus::eGrab_Held:
                m_SliderStatus = ESliderGrabStatus::eGrab_Held;
                break;
        }
    } else {
        // eGrab_Released also lasts one tick before eNone, so a caller that acts on the release
        // must poll GetPositionFrac every frame.
        switch (m_SliderStatus) {
            case ESliderGrabStatus::eGrab_Start:
            case ESliderGrabStatus::eGrab_Held:
                m_SliderStatus = ESliderGrabStatus::eGrab_Released;
                break;
            case ESliderGrabStatus::eGrab_Released:
            case ESliderGrabStatus::eNone:
                m_SliderStatus = ESliderGrabStatus::eNone;
                break;
        }
    }
}

void MenuSlider::SetCrossVisible(bool on) {
    if (TextureText2D3D* cross = m_SliderCrossTT.Get()) {
        cross->TurnOnOffManually(on);
    }
}

void MenuSlider::SetCollidersEnabled(bool on) {
    for (Collider* collider : m_Colliders) {
        collider->SetEnabled(on);
    }
}

int MenuSlider::ReadStoredPercentage() const {
    if (m_PersistentDataThread.empty() || !Engine::ms_PersistentDataContainer) {
        return 0;
    }
    const int stored = Engine::ms_PersistentDataContainer->GetInt(m_PersistentDataThread, m_PersistentDataName,
                                                                   m_PersistentDataPlayerNum);
    // A stored 140 is read as 100 and a negative value as 0, which keeps the turn-on position
    // between the limits.
    return std::clamp(stored, 0, d_PercentageMax);
}

}  // namespace zp
