// The full-screen wipe between screens (Engine::ms_ScreenTransitioner, on the engine template's
// object "ScreenTransition"): the material value "_FadeFrac" goes from 0 to full cover in 0.5 s,
// the callback runs at full cover, and the screen clears again 0.5 s later, with a whoosh each
// way. The engine object owns it for the whole run.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <functional>
#include <string>

namespace zp {

class Camera;
class MeshRenderer;

class ScreenTransition1 : public CloneableComponent<ScreenTransition1> {
public:
    enum class ETransitionStates { eWipingToBlack = 0, eWipingBackToScreen = 1 };

    static constexpr float d_WipeSpeedPerSecond = 2.0f;
    static constexpr float d_WhooshVolumeScalerFrac = 0.5f;
    static constexpr const char* d_WhooshPlayName = "ScreenFadeWhoosh";
    static constexpr const char* d_FadeFracName = "_FadeFrac";

    ScreenTransition1() = default;
    ScreenTransition1(const ScreenTransition1& other);
    void RemapReferences(const CloneMap& map) override;

    // Editor data: the camera that draws the wipe (optional).
    Camera* m_Camera = nullptr;

    // Starts the wipe (again from no cover when one is running).
    void Trigger(std::function<void(const std::string&)> midTransitionCallback,
                 std::string midTransitionParm1);
    // Forgets the callback: a wipe reaching full cover afterwards calls nothing.
    void Release();

    bool IsTransitionActive() const { return IsEnabled() && m_Active; }
    ETransitionStates GetTransitionState() const { return m_TransitionState; }
    float GetTransitionFrac() const { return m_TransitionFrac; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetOn(bool on);
    void ApplyFrac();
    static void PlayWhoosh();

    ETransitionStates m_TransitionState = ETransitionStates::eWipingToBlack;
    Handle<MeshRenderer> m_MeshRenderer;
    float m_TransitionFrac = 0.0f;
    std::function<void(const std::string&)> m_MidTransitionCallback;
    std::string m_MidTransitionParm1;
    bool m_Active = false;
};

}  // namespace zp
