// A centred row of progress dots, of which the first ones (the progress rounded to whole dots) are
// filled; the dots dim and light with the table button they sit on. Table lines drive it as an
// IProgressBarView. A component on the row's object; the dots are the text widgets among its
// children (mesh 0 the filled dot, mesh 1 the empty one).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/indicators/IProgressBarView.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <vector>

namespace zp {

class MenuButtonMeshScrollable;
class TextureText2D3D;

class MenuProgressDotsMesh : public CloneableComponent<MenuProgressDotsMesh>,
                             public IProgressBarView,
                             public ISwitchable {
public:
    static constexpr int d_FilledDotMesh = 0;
    static constexpr int d_EmptyDotMesh = 1;
    // Below this a bar that hides with no progress stays hidden.
    static constexpr float d_NoProgressBelow = 0.001f;

    MenuProgressDotsMesh() = default;
    MenuProgressDotsMesh(const MenuProgressDotsMesh& other);
    void RemapReferences(const CloneMap& map) override;

    // --- IProgressBarView ---
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void SetNumSteps(int numSteps) override;
    void SetProgress(float progressFrac) override;
    void SetVisible(bool visibleFlag) override;

    void SetBrightnessToButtonBrightness();
    void SetDotPositions();
    void SetVisibleInternal(bool visibleFlag);

    int GetNumSteps() const { return m_NumSteps; }
    float GetProgressFrac() const { return m_ProgressFrac; }
    // The number of dots drawn filled by the last layout.
    int GetFilledCount() const { return m_FilledCount; }
    const std::vector<Handle<TextureText2D3D>>& GetDots() const { return m_DotTTs; }

    // Editor data.
    Handle<MenuButtonMeshScrollable> m_ButtonObjectToTrackBrightnessOf;
    float m_DotXSpacingFrac = 0.1f;
    bool m_HideProgressBarWithNoProgress = true;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Handle<TextureText2D3D>> m_DotTTs;
    int m_NumSteps = 0;
    float m_ProgressFrac = 0.0f;
    bool m_VisibleFlag = false;
    int m_FilledCount = 0;
};

}  // namespace zp
