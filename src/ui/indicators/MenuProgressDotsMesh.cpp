/*
 * Shows progress as a row of dot widgets, the first of them filled, and copies a button's
 * brightness onto them. Awake gathers the dots and leaves the component disabled until TurnOnOff
 * enables it. SetProgress places the dots and picks their meshes from the stored step count, so
 * SetNumSteps has to come first. Which dots show is decided separately, when SetVisible or
 * SetNumSteps runs, from the progress stored at that moment.
 */
#include "ui/indicators/MenuProgressDotsMesh.h"

#include "platform/scene/SceneObject.h"
#include "ui/buttons/MenuButtonMeshScrollable.h"
#include "ui/text/EButtonBrightnessChannels.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

MenuProgressDotsMesh::MenuProgressDotsMesh(const MenuProgressDotsMesh& other)
    : CloneableComponent(other),
      m_ButtonObjectToTrackBrightnessOf(other.m_ButtonObjectToTrackBrightnessOf),
      m_DotXSpacingFrac(other.m_DotXSpacingFrac),
      m_HideProgressBarWithNoProgress(other.m_HideProgressBarWithNoProgress) {}

void MenuProgressDotsMesh::RemapReferences(const CloneMap& map) {
    // Passing the handle through the clone map lets a copied row follow the button cloned along
    // with it.
    m_ButtonObjectToTrackBrightnessOf = map.Map(m_ButtonObjectToTrackBrightnessOf);
}

void MenuProgressDotsMesh::Awake() {
    m_DotTTs.clear();
    for (TextureText2D3D* dot : GetSceneObject().GetComponentsInChildren<TextureText2D3D>(true)) {
        m_DotTTs.emplace_back(dot);
    }
    m_NumSteps = 0;
    SetEnabled(false);
}

void MenuProgressDotsMesh::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    for (const Handle<TextureText2D3D>& dot : m_DotTTs) {
        if (TextureText2D3D* live = dot.Get()) {
            live->TurnOnOffManually(bOn);
        }
    }
    if (bOn) {
        // Applied here as well as in Update, so the dots take the button's brightness at the
        // moment they turn on.
        SetBrightnessToButtonBrightness();
    }
    SetEnabled(bOn);
}

void MenuProgressDotsMesh::SetNumSteps(int numSteps) {
    m_NumSteps = numSteps;
    if (m_VisibleFlag) {
        SetVisibleInternal(true);
    }
}

void MenuProgressDotsMesh::SetProgress(float progressFrac) {
    m_ProgressFrac = progressFrac;
    SetDotPositions();
}

void MenuProgressDotsMesh::SetVisible(bool visibleFlag) {
    m_VisibleFlag = visibleFlag;
    SetVisibleInternal(visibleFlag);
}

void MenuProgressDotsMesh::SetDotPositions() {
    const int n = m_NumSteps;
    if (n <= 0) {
        return;
    }
    // Adding 0.5 before the cast rounds to the nearest dot: progress 0.3 of 4 steps gives 1.7, so
    // 1 dot is filled.
    m_FilledCount = static_cast<int>(0.5f + m_ProgressFrac * static_cast<float>(n));
    const float spacing = m_DotXSpacingFrac;
    // Centres the row on x = 0. With spacing 0.1, 4 steps start at 0.05 - 0.2 = -0.15 and end at
    // 0.15; 5 steps run from -0.2 to 0.2.
    const float firstX = (n % 2 == 0 ? spacing / 2.0f : 0.0f) - spacing * static_cast<float>(n / 2);
    const int count = static_cast<int>(m_DotTTs.size());
    for (int i = 0; i < count; ++i) {
        TextureText2D3D* dot = m_DotTTs[static_cast<std::size_t>(i)].Get();
        if (dot == nullptr) {
            continue;
        }
        dot->SetPositionLocal(Vector3(firstX + static_cast<float>(i) * spacing, 0.0f, 0.0f));
        dot->SetMesh(i < m_FilledCount ? d_FilledDotMesh : d_EmptyDotMesh);
    }
}

void MenuProgressDotsMesh::SetVisibleInternal(bool visibleFlag) {
    const bool hideAll =
        !visibleFlag || (m_HideProgressBarWithNoProgress && m_ProgressFrac < d_NoProgressBelow);
    const int count = static_cast<int>(m_DotTTs.size());
    for (int i = 0; i < count; ++i) {
        if (TextureText2D3D* dot = m_DotTTs[static_cast<std::size_t>(i)].Get()) {
            // Child dots beyond the step count stay hidden, so one object can serve rows of
            // different lengths.
            dot->SetVisible(!hideAll && i < m_NumSteps);
        }
    }
}

void MenuProgressDotsMesh::SetBrightnessToButtonBrightness() {
    const MenuButtonMeshScrollable* button = m_ButtonObjectToTrackBrightnessOf.Get();
    if (button == nullptr) {
        return;
    }
    const float brightness = button->GetBrightnessFrac(-1);
    for (const Handle<TextureText2D3D>& dot : m_DotTTs) {
        TextureText2D3D* live = dot.Get();
        if (live != nullptr && live->m_VisibleIfTurnedOnFlag) {
            live->SetBrightness(brightness, static_cast<int>(EButtonBrightnessChannels::eSemiPress));
        }
    }
}

void MenuProgressDotsMesh::Update() { SetBrightnessToButtonBrightness(); }

}  // namespace zp
