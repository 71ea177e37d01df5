/*
 * Runs each effect through two lists, pending and active. StartEffect looks the name up in the
 * table, takes a copy from the pool and either queues it with a trigger time or hands it to
 * TriggerEffectInternal, which plays it and lists it as active. Update moves due entries from the
 * first list to the second and retires those whose particles have died. Entries that end, whether
 * finished, stopped or dropped, go through ReleaseParticleSystem, which tells the control and
 * returns the copy. The table fills on first use, so the public calls that need it register the
 * premade effects first.
 */
#include "ui/effects/ParticleEffectHandler.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/effects/IParticleControl.h"

#include <limits>

namespace zp {

namespace {

// The copy's own system, else the one below it with the fewest ancestors (the first on a tie).
ParticleSystem* FindParticleSystem(SceneObject& copy) {
    if (auto* own = copy.GetComponent<ParticleSystem>()) {
        return own;
    }
    ParticleSystem* best = nullptr;
    int bestDepth = std::numeric_limits<int>::max();
    // Depth is counted up to the scene root, not to the copy. The ancestors above the copy add the
    // same amount to each candidate, so the comparison holds: under a copy with two ancestors, a
    // child has depth 3 and a grandchild 4, and the child wins.
    for (ParticleSystem* system : copy.GetComponentsInChildren<ParticleSystem>(true)) {
        int depth = 0;
        for (Transform* t = system->GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
            ++depth;
        }
        if (depth < bestDepth) {
            best = system;
            bestDepth = depth;
        }
    }
    return best;
}

// Returns the same object twice: the interface to call, and the component from which a handle can
// be made that notices its destruction. Only the first match is used; both are null when there is
// none.
std::pair<IParticleControl*, Component*> FindControl(SceneObject& copy) {
    for (Component* component : copy.GetComponentsInChildren<Component>(true)) {
        if (auto* control = dynamic_cast<IParticleControl*>(component)) {
            return {control, component};
        }
    }
    return {nullptr, nullptr};
}

}  // namespace

// Only the editor data is copied. The table, both lists and the flags start fresh, so a clone
// registers its effects itself and never holds pool handles that belong to the original.
ParticleEffectHandler::ParticleEffectHandler(const ParticleEffectHandler& other)
    : CloneableComponent<ParticleEffectHandler>(other),
      m_ParticleEffectsToPremake(other.m_ParticleEffectsToPremake),
      m_ObjectPoolToUse(other.m_ObjectPoolToUse) {}

// Points the copied pool and template references at their counterparts in the cloned hierarchy.
void ParticleEffectHandler::RemapReferences(const CloneMap& map) {
    m_ObjectPoolToUse = map.Map(m_ObjectPoolToUse);
    for (ParticleEffectInfo& info : m_ParticleEffectsToPremake) {
        info.m_ParticleTemplate = map.Map(info.m_ParticleTemplate);
    }
}

void ParticleEffectHandler::Awake() {
    // Says only that Awake has run; the premade effects may still be unregistered at this point.
    m_Initialized = true;
}

void ParticleEffectHandler::Start() {
    RegisterPremadeEffects();
}

void ParticleEffectHandler::RegisterPremadeEffects() {
    // At the first step rather than at creation: a pool that sits later in the hierarchy clears
    // itself when it is created, so copies made into it before then would be lost. A caller that
    // comes earlier still finds every effect.
    if (m_PremadeRegistered) {
        return;
    }
    // Set before the loop because AddParticleEffect calls back into this method; set afterwards,
    // the two would recurse without end.
    m_PremadeRegistered = true;
    for (const ParticleEffectInfo& info : m_ParticleEffectsToPremake) {
        AddParticleEffect(info);
    }
}

void ParticleEffectHandler::AddParticleEffect(const ParticleEffectInfo& particleEffectInfo) {
    // Editor effects go in first, so they win over an effect added at run time under the same
    // name.
    RegisterPremadeEffects();
    if (m_ParticleNameToParticleInternalInfoTable.contains(particleEffectInfo.m_EffectName)) {
        Log::Warning("particle effect \"" + particleEffectInfo.m_EffectName +
                     "\" is registered already; the first one stays");
        return;
    }
    ObjectPool* pool = m_ObjectPoolToUse.Get();
    SceneObject* particleTemplate = particleEffectInfo.m_ParticleTemplate.Get();
    // With no pool or template the name is registered all the same: Contains then reports true,
    // while StartEffect returns -1 as long as either is missing.
    if (pool != nullptr && particleTemplate != nullptr) {
        pool->AddToPoolIfLessThen(*particleTemplate, particleEffectInfo.m_NumParticleTemplatesToMake, false);
    }
    m_ParticleNameToParticleInternalInfoTable.emplace(particleEffectInfo.m_EffectName,
                                                      ParticleInternalInfo{particleEffectInfo});
}

bool ParticleEffectHandler::Contains(const std::string& effectName) {
    RegisterPremadeEffects();
    return m_ParticleNameToParticleInternalInfoTable.contains(effectName);
}

int ParticleEffectHandler::StartEffect(const std::string& effectName, Transform* parent, float zOffset,
                                       float delayToStartInSeconds, bool showNotFoundWarning) {
    (void)showNotFoundWarning;
    RegisterPremadeEffects();
    const auto found = m_ParticleNameToParticleInternalInfoTable.find(effectName);
    ObjectPool* pool = m_ObjectPoolToUse.Get();
    if (found == m_ParticleNameToParticleInternalInfoTable.end() || pool == nullptr) {
        return -1;
    }
    const ParticleInternalInfo& info = found->second;
    SceneObject* particleTemplate = info.m_ParticleEffectInfo.m_ParticleTemplate.Get();
    if (particleTemplate == nullptr) {
        return -1;
    }
    // The pool is asked by the template's object name, not by the effect name.
    const int poolHandle = pool->GetFromPool(particleTemplate->GetName(), parent, true);
    SceneObject* copy = pool->GetSceneObject(poolHandle);
    if (poolHandle < 0 || copy == nullptr) {
        return -1;
    }
    // Shifts the copy along the world z axis, whatever the parent's rotation, and does so now even
    // for a delayed start.
    copy->GetTransform().Translate(Vector3(0.0f, 0.0f, zOffset), Transform::ESpace::eWorld);
    ParticleSystem* particleSystem = FindParticleSystem(*copy);
    const auto [control, controlComponent] = FindControl(*copy);
    // Taken after the last failure exit, so a failed start uses up no number.
    const int handle = m_HandleCnt++;
    if (delayToStartInSeconds != 0.0f) {
        // A delayed start already holds its pooled copy while it waits. With a delay of -1 the
        // trigger time has passed, so the next Update starts it.
        m_ParticleDelayedStartInfo.push_back(
            {handle, info, poolHandle, Handle<ParticleSystem>(particleSystem), control,
             Handle<Component>(controlComponent), Time::GetTime() + delayToStartInSeconds});
    } else {
        TriggerEffectInternal(handle, info, poolHandle, particleSystem, control, controlComponent);
    }
    return handle;
}

void ParticleEffectHandler::TriggerEffectInternal(int effectHandle, const ParticleInternalInfo& info,
                                                  int objectPoolHandle, ParticleSystem* particleSystem,
                                                  IParticleControl* control, Component* controlComponent) {
    if (particleSystem != nullptr) {
        particleSystem->Restart(true);
        particleSystem->SetEmissionEnabled(true);
        particleSystem->Play(true);
    }
    if (control != nullptr) {
        control->Trigger();
    }
    // Listed even without a particle system; Update then finds a null handle and gives the copy
    // back.
    m_ParticleSystemsActive.push_back({effectHandle, Handle<ParticleSystem>(particleSystem), control,
                                       Handle<Component>(controlComponent), objectPoolHandle});
    const std::string& sfx = info.m_ParticleEffectInfo.m_SFXName;
    // Played here rather than in StartEffect, so a delayed effect is heard when it starts and not
    // when it is requested.
    if (!sfx.empty() && sfx != ParticleEffectInfo::d_NoSFXName && Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(sfx, info.m_ParticleEffectInfo.m_SFXVolume, -1, false, 1.0f);
    }
}

void ParticleEffectHandler::ReleaseParticleSystem(IParticleControl* control,
                                                  const Handle<Component>& controlComponent,
                                                  int objectPoolHandle) {
    // The raw control pointer may outlive its object, so it is called only while the component
    // handle still resolves. The control hears of the release before the copy goes back to the
    // pool.
    if (control != nullptr && controlComponent.Get() != nullptr) {
        control->Release();
    }
    if (ObjectPool* pool = m_ObjectPoolToUse.Get()) {
        pool->ReleaseBackToPool(objectPoolHandle);
    }
}

void ParticleEffectHandler::Update() {
    const float now = Time::GetTime();
    // Walks backwards so that an erase shifts only entries already visited. The test comes before
    // the decrement, which keeps the unsigned index from wrapping on an empty list.
    for (std::size_t i = m_ParticleDelayedStartInfo.size(); i-- > 0;) {
        if (m_ParticleDelayedStartInfo[i].m_TriggerTime <= now) {
            // A copy, since the erase below would invalidate a reference into the vector.
            const ParticleDelayedStartInfo delayed = m_ParticleDelayedStartInfo[i];
            m_ParticleDelayedStartInfo.erase(m_ParticleDelayedStartInfo.begin() +
                                             static_cast<std::ptrdiff_t>(i));
            TriggerEffectInternal(
                delayed.m_EffectHandle, delayed.m_ParticleInternalInfo, delayed.m_ObjectPoolHandle,
                delayed.m_ParticleSystem.Get(),
                delayed.m_ParticleControlComponent.Get() != nullptr ? delayed.m_ParticleControl : nullptr,
                delayed.m_ParticleControlComponent.Get());
        }
    }
    // Effects triggered just above are already in this list and are checked in the same pass.
    for (std::size_t i = m_ParticleSystemsActive.size(); i-- > 0;) {
        const ParticleActiveInfo active = m_ParticleSystemsActive[i];
        const ParticleSystem* system = active.m_ParticleSystem.Get();
        // A destroyed system counts as finished; otherwise its entry would stay in the list for
        // good.
        if (system == nullptr || !system->IsAlive(true)) {
            m_ParticleSystemsActive.erase(m_ParticleSystemsActive.begin() + static_cast<std::ptrdiff_t>(i));
            ReleaseParticleSystem(active.m_ParticleControl, active.m_ParticleControlComponent,
                                  active.m_ObjectPoolHandle);
        }
    }
}

void ParticleEffectHandler::StopEffect(int effectHandle) {
    for (std::size_t i = m_ParticleSystemsActive.size(); i-- > 0;) {
        const ParticleActiveInfo active = m_ParticleSystemsActive[i];
        const ParticleSystem* system = active.m_ParticleSystem.Get();
        // An effect whose particles have already died is left for Update to retire. A handle of -1
        // from a failed start matches nothing, as handed-out numbers begin at 0.
        if (active.m_EffectHandle == effectHandle && system != nullptr && system->IsAlive(true)) {
            m_ParticleSystemsActive.erase(m_ParticleSystemsActive.begin() + static_cast<std::ptrdiff_t>(i));
            ReleaseParticleSystem(active.m_ParticleControl, active.m_ParticleControlComponent,
                                  active.m_ObjectPoolHandle);
        }
    }
    for (std::size_t i = m_ParticleDelayedStartInfo.size(); i-- > 0;) {
        const ParticleDelayedStartInfo delayed = m_ParticleDelayedStartInfo[i];
        if (delayed.m_EffectHandle == effectHandle) {
            m_ParticleDelayedStartInfo.erase(m_ParticleDelayedStartInfo.begin() +
                                             static_cast<std::ptrdiff_t>(i));
            // This control was never triggered, so implementations of IParticleControl must accept
            // Release without a Trigger before it.
            ReleaseParticleSystem(delayed.m_ParticleControl, delayed.m_ParticleControlComponent,
                                  delayed.m_ObjectPoolHandle);
        }
    }
}

void ParticleEffectHandler::StopAll() {
    for (std::size_t i = m_ParticleSystemsActive.size(); i-- > 0;) {
        const ParticleActiveInfo active = m_ParticleSystemsActive[i];
        const ParticleSystem* system = active.m_ParticleSystem.Get();
        // Finished entries are skipped here too and stay listed until the next Update.
        if (system != nullptr && system->IsAlive(true)) {
            m_ParticleSystemsActive.erase(m_ParticleSystemsActive.begin() + static_cast<std::ptrdiff_t>(i));
            ReleaseParticleSystem(active.m_ParticleControl, active.m_ParticleControlComponent,
                                  active.m_ObjectPoolHandle);
        }
    }
}

void ParticleEffectHandler::Release() {
    // The entries leave the member list before any control is called, so a call back into the
    // handler cannot release the same copy twice.
    const std::vector<ParticleDelayedStartInfo> delayedStarts = std::move(m_ParticleDelayedStartInfo);
    m_ParticleDelayedStartInfo.clear();
    for (const ParticleDelayedStartInfo& delayed : delayedStarts) {
        ReleaseParticleSystem(delayed.m_ParticleControl, delayed.m_ParticleControlComponent,
                              delayed.m_ObjectPoolHandle);
    }
    const std::vector<ParticleActiveInfo> actives = std::move(m_ParticleSystemsActive);
    m_ParticleSystemsActive.clear();
    for (const ParticleActiveInfo& active : actives) {
        // No alive test here, unlike StopAll: finished effects are returned as well, and a
        // destroyed system only skips the Stop. The table and the handle counter are kept, so
        // effects can be started again afterwards with fresh numbers.
        if (ParticleSystem* system = active.m_ParticleSystem.Get()) {
            system->Stop(true);
        }
        ReleaseParticleSystem(active.m_ParticleControl, active.m_ParticleControlComponent,
                              active.m_ObjectPoolHandle);
    }
}

}  // namespace zp
