// A progress bar: the child named "Fill" is stretched along x to the progress, and the whole bar
// fades in and out with its switch. Table lines and the front-end controller drive it as an
// IProgressBarView. A component on the bar's object; the renderers are those of its children.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/indicators/IProgressBarView.h"
#include "ui/text/ISwitchable.h"

#include <memory>
#include <string>
#include <vector>

namespace zp {

class Material;
class MeshRenderer;

class MenuProgressBarMesh : public CloneableComponent<MenuProgressBarMesh>,
                            public IProgressBarView,
                            public ISwitchable {
public:
    static constexpr const char* d_FillObjectName = "Fill";
    static constexpr float d_FadeInStepPerSecond = 2.5f;
    static constexpr float d_FadeOutStepPerSecond = -3.5f;

    MenuProgressBarMesh() = default;
    // A copy carries no run-time state: it finds its own renderers when it wakes.
    MenuProgressBarMesh(const MenuProgressBarMesh& other) : CloneableComponent(other) {}

    // --- IProgressBarView ---
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void SetNumSteps(int numSteps) override;
    void SetProgress(float progressFrac) override;
    void SetVisible(bool visibleFlag) override;

    // Each material takes its creation colour with this alpha (replaced, not multiplied); only
    // when forced or when the alpha differs from the one last applied.
    void SetAlpha(float alpha, bool force);
    void ProcessFade();
    void SetVisibleInternal(bool visibleFlag);

    bool IsOn() const { return m_OnFlag; }
    bool IsFading() const { return m_FadingFlag; }
    float GetAlphaCurrentFrac() const { return m_AlphaCurrentFrac; }
    int GetFillIndex() const { return m_FillIndex; }
    // Whether the renderers draw (all of them are switched together).
    bool IsDrawing() const;
    const std::vector<std::shared_ptr<Material>>& GetMaterials() const { return m_Materials; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool m_OnFlag = false;
    std::vector<Handle<MeshRenderer>> m_MeshRenderers;
    int m_FillIndex = -1;
    Vector3 m_FillScale{1.0f, 1.0f, 1.0f};
    std::vector<std::shared_ptr<Material>> m_Materials;
    std::vector<Color> m_MaterialsOriginalColours;
    bool m_VisibleFlag = false;
    float m_AlphaCurrentFrac = 0.0f;
    bool m_FadingFlag = false;
    float m_FadeStepPerSecond = 0.0f;
    float m_FadeCurrFrac = 0.0f;
    float m_FadeDestFrac = 0.0f;
};

}  // namespace zp
