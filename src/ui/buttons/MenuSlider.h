// A horizontal slider: the player drags its knob along one box-shaped touch area; the position is
// a fraction 0 to 1, stored as a whole percentage in the profile when the slider is bound to a
// value, so a slider bound to a setting restores itself at every turn-on. Callers poll the
// position with the grab state. A component on the slider's object; the track, knob, cross mark
// and labels are widgets of its own tree.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/buttons/ISliderView.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <vector>

namespace zp {

class Collider;
class TextureText2D3D;

class MenuSlider : public CloneableComponent<MenuSlider>, public ISliderView, public ISwitchable, public IPausable {
public:
    static constexpr float d_ZeroBelowFrac = 0.01f;
    static constexpr int d_PercentageMax = 100;

    MenuSlider() = default;
    MenuSlider(const MenuSlider& other);
    void RemapReferences(const CloneMap& map) override;

    // --- ISliderView ---
    std::string GetName() const override;
    Vector3 GetPositionLocal() const override;
    void SetPositionLocal(const Vector3& position) override;
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void TurnOnOffManually(bool bOn) override;
    float GetPositionFrac(ESliderGrabStatus& grabStatus) const override;
    void SetPersistentDataBinding(const std::string& threadName, const std::string& name, int playerNum) override;
    void SetSliderMeshIndex(int meshIndex) override;
    void SetText(const std::string& text, int labelIndex) override;

    void Pause(const std::string& requestersName, bool pauseFlag) override;
    // Places the knob at the fraction of its travel.
    void SetSliderPosition(float positionFrac);
    // Places the knob under a point of the touch area (a fraction of its width).
    void SetSliderPositionFromColliderFrac(float positionOnColliderFrac);
    // Labels are ordered by their object names.
    static bool CompareText(const TextureText2D3D* a, const TextureText2D3D* b);

    // The per-frame step while on and not paused.
    void Tick();

    ESliderGrabStatus GetGrabStatus() const { return m_SliderStatus; }
    float GetPositionFracValue() const { return m_PositionFrac; }
    const std::vector<TextureText2D3D*>& GetLabels() const { return m_TextTTs; }
    const std::vector<Collider*>& GetColliders() const { return m_Colliders; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    // Editor data.
    std::string m_PersistentDataThread;
    std::string m_PersistentDataName;
    int m_PersistentDataPlayerNum = -1;
    int m_PersistentDataDefaultPercentage = 0;
    Handle<TextureText2D3D> m_BackgroundTT;
    Handle<TextureText2D3D> m_SliderTT;
    Handle<TextureText2D3D> m_SliderCrossTT;  // optional
    float m_SliderColliderFracMin = 0.1f;
    float m_SliderColliderFracMax = 0.9f;

protected:
    void Awake() override;
    void Update() override;

private:
    void Init();
    void SetCrossVisible(bool on);
    void SetCollidersEnabled(bool on);
    // The stored percentage, kept within 0..100: the store does not check what it reads back.
    int ReadStoredPercentage() const;

    bool m_InitDone = false;
    ESliderGrabStatus m_SliderStatus = ESliderGrabStatus::eNone;
    std::vector<Collider*> m_Colliders;
    float m_SliderColliderSizeInLocalWorldUnits = 0.0f;
    float m_PositionFrac = 0.0f;
    PauseController m_PauseController;
    std::vector<TextureText2D3D*> m_TextTTs;
};

}  // namespace zp
