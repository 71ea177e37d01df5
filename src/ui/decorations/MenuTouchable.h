// An invisible touch area: a click on any collider of its tree while it is on (and not paused) is
// latched until a screen reads it once. Optionally keeps an extra touch camera registered with the
// touch screen while it is on. A component on its object; the colliders are of its own tree.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/decorations/ITouchableView.h"

#include <string>
#include <vector>

namespace zp {

class Camera;
class Collider;

class MenuTouchable : public CloneableComponent<MenuTouchable>, public ITouchableView {
public:
    MenuTouchable() = default;
    MenuTouchable(const MenuTouchable& other);
    void RemapReferences(const CloneMap& map) override;

    // --- ITouchableView ---
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    std::string GetName() const override;
    bool GetTouched() override;
    Vector3 GetPosition() const override;

    void TurnOnOffManually(bool bOn);
    // The per-frame step while on.
    void Tick();

    const std::vector<Collider*>& GetColliders() const { return m_Colliders; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    // Editor data (optional).
    Handle<Camera> m_ExtraTouchCamera;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void SetCollidersEnabled(bool on);
    void RemoveExtraTouchCamera();

    bool m_InitDone = false;
    std::vector<Collider*> m_Colliders;
    PauseController m_PauseController;
    bool m_Touched = false;
    bool m_ExtraTouchCameraAdded = false;
};

}  // namespace zp
