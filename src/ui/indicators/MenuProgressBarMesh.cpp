/*
 * Fades a progress bar by moving one fraction towards a target and writing it as alpha to the
 * materials of all its renderers. TurnOnOff sets target and speed, and Update advances the fade
 * and applies it. The component is enabled only from switching on until the fade-out ends. Whether
 * the renderers draw is a separate matter, kept in m_VisibleFlag, so a bar can be on yet hidden.
 */
#include "ui/indicators/MenuProgressBarMesh.h"

#include "app/root/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace zp {

void MenuProgressBarMesh::Awake() {
    m_MeshRenderers.clear();
    m_Materials.clear();
    m_MaterialsOriginalColours.clear();
    m_FillIndex = -1;
    for (MeshRenderer* renderer : GetSceneObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // The first match wins. The index is taken before the renderer is appended, so it is the
        // place it is about to get.
        if (m_FillIndex < 0 && renderer->GetSceneObject().GetName() == d_FillObjectName) {
            m_FillIndex = static_cast<int>(m_MeshRenderers.size());
            m_FillScale = renderer->GetTransform().GetLocalScale();
        }
        m_MeshRenderers.emplace_back(renderer);
        std::shared_ptr<Material> material = renderer->GetMaterial();
        // White stands in for a missing material so that colours, materials and renderers keep the
        // same indices.
        m_MaterialsOriginalColours.push_back(material ? material->m_Color : Color(1.0f, 1.0f, 1.0f, 1.0f));
        m_Materials.push_back(std::move(material));
    }
    m_FadeCurrFrac = 0.0f;
    m_FadeDestFrac = 0.0f;
    m_FadingFlag = false;
    // Forced, because the stored alpha is already 0 and an unforced call would return without
    // touching the materials.
    SetAlpha(0.0f, true);
    m_VisibleFlag = false;
    SetVisibleInternal(false);
    SetEnabled(false);
}

bool MenuProgressBarMesh::IsDrawing() const {
    for (const Handle<MeshRenderer>& renderer : m_MeshRenderers) {
        if (const MeshRenderer* live = renderer.Get(); live != nullptr && live->IsEnabled()) {
            return true;
        }
    }
    return false;
}

void MenuProgressBarMesh::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    m_OnFlag = bOn;
    m_FadingFlag = true;
    if (bOn) {
        // Update has to run for the fade to advance. When switching off, the component stays
        // enabled until ProcessFade ends it.
        SetEnabled(true);
        m_FadeStepPerSecond = d_FadeInStepPerSecond;
        m_FadeDestFrac = 1.0f;
        SetVisibleInternal(m_VisibleFlag);
    } else {
        m_FadeStepPerSecond = d_FadeOutStepPerSecond;
        m_FadeDestFrac = 0.0f;
    }
}

void MenuProgressBarMesh::SetNumSteps(int numSteps) { (void)numSteps; }

void MenuProgressBarMesh::SetProgress(float progressFrac) {
    if (m_FillIndex < 0) {
        return;
    }
    if (MeshRenderer* fill = m_MeshRenderers[static_cast<std::size_t>(m_FillIndex)].Get()) {
        // Progress replaces the x scale outright and is not clamped: 0.25 gives an x scale of
        // 0.25, whatever the fill's original width.
        fill->GetTransform().SetLocalScale(Vector3(progressFrac, m_FillScale.y, m_FillScale.z));
    }
}

void MenuProgressBarMesh::SetVisible(bool visibleFlag) {
    m_VisibleFlag = visibleFlag;
    // Hiding applies at once; showing waits for the bar to be on.
    if (!visibleFlag || m_OnFlag) {
        SetVisibleInternal(visibleFlag);
    }
}

void MenuProgressBarMesh::SetVisibleInternal(bool visibleFlag) {
    for (const Handle<MeshRenderer>& renderer : m_MeshRenderers) {
        if (MeshRenderer* live = renderer.Get()) {
            live->SetEnabled(visibleFlag);
        }
    }
}

void MenuProgressBarMesh::SetAlpha(float alpha, bool force) {
    if (!force && alpha == m_AlphaCurrentFrac) {
        return;
    }
    m_AlphaCurrentFrac = alpha;
    for (std::size_t i = 0; i < m_Materials.size(); ++i) {
        if (m_Materials[i]) {
            const Color& original = m_MaterialsOriginalColours[i];
            m_Materials[i]->m_Color = Color(original.r, original.g, original.b, alpha);
        }
    }
}

void MenuProgressBarMesh::ProcessFade() {
    // Starts from the current fraction, so reversing halfway causes no jump. A full fade in takes
    // 0.4 s at 2.5 per second, a full fade out about 0.29 s at -3.5.
    m_FadeCurrFrac += m_FadeStepPerSecond * Engine::ms_TimeUpdateDeltaTime;
    if (m_FadeStepPerSecond >= 0.0f) {
        if (m_FadeCurrFrac >= m_FadeDestFrac) {
            // A long frame can overshoot the target, so the fraction is set to it exactly.
            m_FadeCurrFrac = m_FadeDestFrac;
            m_FadingFlag = false;
        }
        return;
    }
    if (m_FadeCurrFrac <= m_FadeDestFrac) {
        m_FadeCurrFrac = m_FadeDestFrac;
        m_FadingFlag = false;
        if (m_FadeDestFrac == 0.0f) {
            SetVisibleInternal(false);
            SetEnabled(false);
        }
    }
}

void MenuProgressBarMesh::Update() {
    if (m_FadingFlag) {
        ProcessFade();
    }
    // Runs after the fade step, so the final alpha of 0 is still written in the update that
    // disables the component.
    SetAlpha(m_FadeCurrFrac, false);
}

}  // namespace zp
