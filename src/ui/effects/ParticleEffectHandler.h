// Starts particle effects by name: premakes pooled copies of each effect's template, hands out a
// handle per start (from 0, never reused), starts now or after a delay, plays the effect's sound
// and gives every copy back to its pool once its particles have died or it is stopped. One lives on
// the engine object (Engine::ms_ParticleEffectHandlerEngine) and one per scene on
// "SceneParticleEffectHandler"; main thread only.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/effects/ParticleEffectInfo.h"

#include <map>
#include <string>
#include <vector>

namespace zp {

class IParticleControl;
class ObjectPool;
class ParticleSystem;
class Transform;

class ParticleEffectHandler : public CloneableComponent<ParticleEffectHandler> {
public:
    struct ParticleInternalInfo {
        ParticleEffectInfo m_ParticleEffectInfo;
    };
    struct ParticleActiveInfo {
        int m_EffectHandle = -1;
        Handle<ParticleSystem> m_ParticleSystem;
        IParticleControl* m_ParticleControl = nullptr;
        Handle<Component> m_ParticleControlComponent;  // guards the control above
        int m_ObjectPoolHandle = -1;
    };
    struct ParticleDelayedStartInfo {
        int m_EffectHandle = -1;
        ParticleInternalInfo m_ParticleInternalInfo;
        int m_ObjectPoolHandle = -1;
        Handle<ParticleSystem> m_ParticleSystem;
        IParticleControl* m_ParticleControl = nullptr;
        Handle<Component> m_ParticleControlComponent;
        float m_TriggerTime = 0.0f;
    };

    ParticleEffectHandler() = default;
    ParticleEffectHandler(const ParticleEffectHandler& other);
    void RemapReferences(const CloneMap& map) override;

    // Editor data.
    std::vector<ParticleEffectInfo> m_ParticleEffectsToPremake;
    Handle<ObjectPool> m_ObjectPoolToUse;

    // The handle, or -1 when nothing was started (unknown name, no copy to be had). A delay other
    // than 0 (a negative one too) starts it at the first step once the time has come.
    int StartEffect(const std::string& effectName, Transform* parent, float zOffset,
                    float delayToStartInSeconds, bool showNotFoundWarning = false);
    void StopEffect(int effectHandle);
    // Stops what plays; delayed starts stay pending.
    void StopAll();
    // Drops delayed starts and stops everything, giving all copies back.
    void Release();
    bool Contains(const std::string& effectName);
    bool GetIsInitialized() const { return m_Initialized; }
    // A name registered already keeps its first registration (with a warning).
    void AddParticleEffect(const ParticleEffectInfo& particleEffectInfo);

    int GetNumEffectsPlaying() const { return static_cast<int>(m_ParticleSystemsActive.size()); }
    int GetNumEffectsDelayed() const { return static_cast<int>(m_ParticleDelayedStartInfo.size()); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void RegisterPremadeEffects();
    void TriggerEffectInternal(int effectHandle, const ParticleInternalInfo& info, int objectPoolHandle,
                               ParticleSystem* particleSystem, IParticleControl* control,
                               Component* controlComponent);
    void ReleaseParticleSystem(IParticleControl* control, const Handle<Component>& controlComponent,
                               int objectPoolHandle);

    bool m_Initialized = false;
    bool m_PremadeRegistered = false;
    int m_HandleCnt = 0;
    std::map<std::string, ParticleInternalInfo, std::less<>> m_ParticleNameToParticleInternalInfoTable;
    std::vector<ParticleActiveInfo> m_ParticleSystemsActive;
    std::vector<ParticleDelayedStartInfo> m_ParticleDelayedStartInfo;
};

}  // namespace zp
