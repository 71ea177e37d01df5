/*
 * Forwards a component's requests to the object it sits on and to that object's World, which
 * changes the enabled state, runs routines and carries out destruction. Calls that change state or
 * touch routines also cope with a component not yet attached; the plain getters dereference the
 * owner and need one.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace zp {

Component::Component() : m_LifeToken(std::make_shared<LifeToken>()) {}

// The copy gets its own token, so handles to the original do not follow it; owner, id and
// life-cycle flags start at their defaults.
Component::Component(const Component& other)
    : m_LifeToken(std::make_shared<LifeToken>()), m_Enabled(other.m_Enabled) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_Owner->GetTransform();
}

World& Component::GetWorld() const {
    return m_Owner->GetWorld();
}

const std::string& Component::GetName() const {
    return m_Owner->GetName();
}

void Component::SetEnabled(bool enabled) {
    // Unattached, there is no World to send life-cycle calls, so the flag is just stored.
    if (m_Owner == nullptr) {
        m_Enabled = enabled;
        return;
    }
    m_Owner->GetWorld().SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && m_Owner != nullptr && m_Owner->IsActiveInHierarchy() && !m_BeingDestroyed;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("routine not started: component on '" + (m_Owner ? m_Owner->GetName() : std::string()) +
                     "' is not active and enabled");
        return {};
    }
    return GetWorld().GetRoutines().Start(std::move(routine), this);
}

bool Component::StopRoutine(RoutineHandle handle) {
    return m_Owner != nullptr && GetWorld().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (m_Owner != nullptr) {
        GetWorld().GetRoutines().StopAllOwnedBy(this);
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return m_Owner != nullptr && GetWorld().GetRoutines().IsRunning(handle);
}

void Component::Destroy() {
    if (m_Owner != nullptr) {
        GetWorld().Destroy(*this);
    }
}

}  // namespace zp
