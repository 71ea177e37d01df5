// The experience bar: the player's current, required and total experience points, which it keeps
// in the profile store, shown as a filled bar and a number; an award counts up (after an optional
// delay, then 1.2 s) over 2.5 s or 1.5 s with a flash, rings and sounds, calling back each time the
// bar fills; a double-experience mark shows while the player owns that item. A component on the
// bar's object (the front end's main panel holds it).
#pragma once

#include "platform/anim/AnimationTarget.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/ISwitchable.h"

#include <array>
#include <functional>
#include <string>

namespace zp {

class AnimatorControllerSimple;
class PersistentDataContainer;
class TextureText2D3D;

class HudXP : public CloneableComponent<HudXP>, public ISwitchable, public AnimationTarget {
public:
    using ReachedDestinationCallback = std::function<void()>;

    static constexpr const char* d_TypeName = "HudXP";
    static constexpr const char* d_FillFracName = "_FillFrac";
    static constexpr const char* d_XPMultiplierItemID = "kelvara.xpmultx2";
    static constexpr const char* d_PointsCurrentDefault = "0";
    static constexpr const char* d_PointsTotalDefault = "0";
    static constexpr const char* d_PointsRequiredDefault = "500";
    static constexpr float d_CountStartDelayInSeconds = 1.2f;
    // Points per second, as a share of the award: the whole award in 2.5 s, or 1.5 s when short.
    static constexpr float d_StepFracNormal = 0.4f;
    static constexpr float d_StepFracShort = 0.6666667f;
    static constexpr float d_ParticleZOffset = -1.5f;
    static constexpr const char* d_TriggerFlash = "Flash";
    static constexpr const char* d_TriggerShortFlash = "ShortFlash";
    static constexpr const char* d_TriggerMultiplierBought = "XPMultiplierBought";
    static constexpr const char* d_TriggerMultiplierEnd = "XPMultiplierEnd";
    static constexpr const char* d_SoundAddPart1 = "Hud_XPAddPart1";
    static constexpr const char* d_SoundAddLoop = "Hud_XPAddLoop";
    static constexpr float d_SoundLoopFadeInSeconds = 0.5f;
    static constexpr int d_SoundLoopMusicChannel = 2;
    static constexpr float d_SoundLoopStopAfterShortInSeconds = 1.0f;
    static constexpr float d_SoundLoopStopAfterNormalInSeconds = 2.5f;
    static constexpr float d_SoundLoopStopFadeInSeconds = 0.7f;

    HudXP() = default;
    HudXP(const HudXP& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    // Profile-store thread and value names of the three stored numbers.
    std::string m_PersistentDataThread;
    std::string m_PersistentDataName_PointsCurrent;
    std::string m_PersistentDataName_PointsRequired;
    std::string m_PersistentDataName_PointsTotal;
    Handle<TextureText2D3D> m_BarTT;
    // Its material has the float "_FillFrac".
    Handle<TextureText2D3D> m_BarFillTT;
    Handle<TextureText2D3D> m_TextXP;
    Handle<TextureText2D3D> m_TextXPNumber;
    Handle<TextureText2D3D> m_XPHighlightRing;
    Handle<TextureText2D3D> m_XPHighlightBar;
    std::string m_XPAddParticleEffectName;
    std::string m_XPAddShortParticleEffectName;
    // The double-experience mark's picture and text.
    Handle<TextureText2D3D> m_XPTextureTT;
    Handle<TextureText2D3D> m_XPTextTT;

    // The profile store the points are kept in; none (the default) uses the root object's.
    void SetPersistentDataContainer(PersistentDataContainer* container) { m_PersistentDataGiven = container; }

    void TurnOnOffManually(bool bOn);
    // From the bar's screen; the parameter string is not read.
    void TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;
    void SetEnable(bool bOn) { m_Enabled = bOn; }
    bool IsEnabled() const { return m_Enabled; }
    // The four bar elements.
    void SetVisible(bool visibleFlag);

    // Target and shown points at once, and stored; no redraw.
    void SetPointsCurrent(int points);
    // The points the next rank needs, stored; no redraw.
    void SetPointsRequired(int points);
    // The target points (the bar's value).
    int GetPointsCurrent() const { return m_XPPointsDest; }
    int GetPointsRequired() const { return m_XPPointsRequired; }
    int GetPointsTotal() const { return m_XPPointsTotal; }
    Vector3 GetPosition() const;

    // An award. Its points go to the profile at once (a bar left mid-count, hidden or disabled
    // loses none); the bar counts them only while it is on, enabled and active, after the delay
    // and 1.2 s more, calling back each time the shown points pass the required points. Off (or
    // gone off by the end of the delay), the points are applied at once, calling back for each
    // full bar.
    void AddXPPoints(int pointsToAdd, ReachedDestinationCallback reachedDestinationCallback,
                     bool useShortVersion, float delayTillStartInSeconds);

    void XPMultiplierSetActive(bool bOnOff);
    // The end of the "XPMultiplierEnd" animation.
    void XPMultiplierEndedCallback();

    // Animation-event targets of the award, and the award animation's end.
    void XPAddPulseStartAnimCallout();
    void XPAddBigRingEndCallout();
    void XPAddEndedAnimCallback(int layer, const std::string& dataStr);
    // Clip events: the two award callouts and the double-experience mark's end, by name.
    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override;

    // ---- State, as the bar holds it ----
    bool IsOn() const { return m_OnOffCurrent; }
    bool IsXPChangeActive() const { return m_XPChangeActive; }
    float GetPointsShown() const { return m_XPPointsCurrent; }
    float GetXPAddStartTime() const { return m_XPAddStartTime; }
    bool IsXPMultiplierActive() const { return m_XPMultiplierActive; }
    // Awarded (stored) but not yet counted by the bar.
    int GetPointsPending() const { return m_XPPointsPending; }
    bool IsAwardDelayPending() const { return m_AddRoutine.IsValid() && IsRoutineRunning(m_AddRoutine); }
    AnimatorControllerSimple* GetAnimatorController() const { return m_AnimatorController; }

protected:
    void Awake() override;
    void Update() override;

private:
    PersistentDataContainer* Store() const;
    void RegisterStoredValues();
    void ReadStoredValues();
    int ReadValue(const std::string& name, int fallback) const;
    void StoreValue(const std::string& name, int value);
    // The stored current points: what the bar moves to plus what is still to be counted.
    void StoreCurrent();
    bool IsShown() const;
    void Redraw();
    void SwitchMark(bool bOn);
    Routine AddXPRoutine(int pointsToAdd, float delayTillStartInSeconds);
    void TriggerAward(int pointsToAdd);
    // An award nobody sees: the bar's value takes it at once, each full bar calling back.
    // alreadyStored: the points are in the stored value (an award whose delay has run out).
    void ApplyAtOnce(int pointsToAdd, bool alreadyStored);

    AnimatorControllerSimple* m_AnimatorController = nullptr;
    bool m_OnOffCurrent = false;
    bool m_Enabled = true;
    std::array<TextureText2D3D*, 4> m_TextureTextsXP{};
    int m_XPPointsRequired = 500;
    int m_XPPointsTotal = 0;
    bool m_XPChangeActive = false;
    float m_XPAddStartTime = 0.0f;
    float m_XPPointsCurrent = 0.0f;
    int m_XPPointsDest = 0;
    float m_XPPointsStep = 0.0f;
    ReachedDestinationCallback m_ReachedDestinationCallback;
    bool m_ShortVersionFlag = false;
    bool m_XPMultiplierActive = false;

    PersistentDataContainer* m_PersistentDataGiven = nullptr;
    int m_XPPointsPending = 0;
    RoutineHandle m_AddRoutine;
};

}  // namespace zp
