/*
 * Simulates particles on the CPU and hands them out as billboards. Attach hooks StepWorld into the
 * animation phase, where each active system ages and moves its particles in Step and then emits
 * new ones through Emit. Play, Stop, Pause and Restart create no particles; they set the flags and
 * clock that the next Step acts on. Two random streams grow from one seed, one for lifetimes and
 * one for direction, speed and size, so a change to the looks leaves lifetimes as they were.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/render/Material.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {
// A xorshift state of zero stays zero for good, so zero is replaced by 1. The multiplication,
// modulo 2^32, starts this stream away from the lifetime one: seed 1 gives 2654435761.
std::uint32_t LookSeed(std::uint32_t seed) {
    const std::uint32_t mixed = (seed == 0 ? 1u : seed) * 2654435761u;
    return mixed == 0 ? 1u : mixed;
}
}  // namespace

// Carries over settings but not live particles, the clock or the play and pause flags, so a copy
// does not start in the middle of a run. A new setting has to be added to this list by hand or
// copies will lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : CloneableComponent<ParticleSystem>(other),
      m_Duration(other.m_Duration),
      m_Looping(other.m_Looping),
      m_Bursts(other.m_Bursts),
      m_RateOverTime(other.m_RateOverTime),
      m_LifetimeMin(other.m_LifetimeMin),
      m_LifetimeMax(other.m_LifetimeMax),
      m_MaxParticles(other.m_MaxParticles),
      m_Seed(other.m_Seed),
      // Each copy fades on its own.
      m_Material(other.m_Material ? std::make_shared<Material>(*other.m_Material) : nullptr),
      m_StartSpeedMin(other.m_StartSpeedMin),
      m_StartSpeedMax(other.m_StartSpeedMax),
      m_StartSizeMin(other.m_StartSizeMin),
      m_StartSizeMax(other.m_StartSizeMax),
      m_StartColor(other.m_StartColor),
      m_EndColor(other.m_EndColor),
      m_Gravity(other.m_Gravity),
      m_PlayOnAwake(other.m_PlayOnAwake),
      m_EmissionEnabled(other.m_EmissionEnabled),
      m_RendererEnabled(other.m_RendererEnabled),
      m_RandomState(other.m_Seed),
      m_LookRandomState(LookSeed(other.m_Seed)) {}

void ParticleSystem::Awake() {
    if (m_PlayOnAwake) {
        // Restart leaves the system stopped, hence the Play after it. Both pass false because each
        // child system has its own Awake and its own flag.
        Restart(false);
        Play(false);
    }
}

Color ParticleSystem::GetParticleColor(const Particle& particle) const {
    // Runs from 0 at birth to 1 at death: a lifetime of 2 with 0.5 left gives 0.75. A zero
    // lifetime counts as fully aged, which avoids dividing by zero, and the clamp covers odd
    // values brought in by SetParticles.
    const float age =
        particle.m_StartLifetime > 0.0f
            ? std::clamp(1.0f - particle.m_RemainingLifetime / particle.m_StartLifetime, 0.0f, 1.0f)
            : 1.0f;
    return Color::Lerp(m_StartColor, m_EndColor, age);
}

std::vector<ParticleSystem*> ParticleSystem::SelfAndChildren(bool withChildren) const {
    if (withChildren) {
        return GetComponentsInChildren<ParticleSystem>(true);
    }
    // The const_cast lets the const IsAlive share this helper with the methods that change
    // systems; IsAlive itself only reads.
    return {const_cast<ParticleSystem*>(this)};
}

void ParticleSystem::Restart(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildren(withChildren)) {
        system->m_Playing = false;
        system->m_Paused = false;
        system->m_AtStart = true;
        system->m_Time = 0.0f;
        system->m_RateCarry = 0.0f;
        // Reseeding makes a run repeat itself, given the same settings and the same step times.
        system->m_RandomState = system->m_Seed == 0 ? 1u : system->m_Seed;
        system->m_LookRandomState = LookSeed(system->m_Seed);
        system->m_Particles.clear();
    }
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildren(withChildren)) {
        // m_Playing stays set when the duration runs out, so only a system halted by Stop or
        // Restart can be rewound here. One stopped halfway goes on from its old time. A new cycle
        // keeps the live particles and continues the random streams.
        if (!system->m_Playing) {
            // A stopped system that finished starts a new cycle.
            if (!system->m_AtStart && system->m_Time >= system->m_Duration && !system->m_Looping) {
                system->m_Time = 0.0f;
                system->m_AtStart = true;
            }
        }
        system->m_Playing = true;
        system->m_Paused = false;
    }
}

// Ends emission but keeps the live particles, which Step still ages and moves. Clearing the pause
// matters, or they would hang frozen.
void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildren(withChildren)) {
        system->m_Playing = false;
        system->m_Paused = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildren(withChildren)) {
        system->m_Paused = true;
    }
}

bool ParticleSystem::IsEmitting() const {
    // m_AtStart lets a system of zero duration take its first step, so that its burst at time 0
    // still fires.
    return m_Playing && m_EmissionEnabled && (m_Looping || m_Time < m_Duration || m_AtStart);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* system : SelfAndChildren(withChildren)) {
        if (!system->m_Particles.empty() || system->IsEmitting()) {
            return true;
        }
    }
    return false;
}

bool ParticleSystem::IsBillboardDrawn() const {
    return m_RendererEnabled && IsActiveAndEnabled() && !m_Particles.empty();
}

int ParticleSystem::GetBillboardLayer() const {
    return GetSceneObject().GetLayer();
}

// Appends to out without clearing it. Particle positions are local, so moving the object carries
// its live particles along.
void ParticleSystem::GetBillboards(std::vector<Billboard>& out) const {
    const Transform& transform = GetTransform();
    const Matrix4x4& localToWorld = transform.GetLocalToWorldMatrix();
    const Vector3 scale = transform.GetLossyScale();
    // A billboard has a single size, so the axis with the largest absolute scale decides: (1, -3,
    // 2) gives 3.
    const float sizeScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    for (const Particle& particle : m_Particles) {
        out.push_back({localToWorld.MultiplyPoint3x4(particle.m_Position), particle.m_Size * sizeScale,
                       GetParticleColor(particle)});
    }
}

void ParticleSystem::SetFade(float fade) {
    m_Fade = fade;
    if (m_Material) {
        m_Material->SetFloat(d_FadeProperty, fade);
    }
}

float ParticleSystem::NextLookUniform() {
    m_LookRandomState ^= m_LookRandomState << 13;
    m_LookRandomState ^= m_LookRandomState >> 17;
    m_LookRandomState ^= m_LookRandomState << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1; converting all 32 bits
    // could round up to 1.
    return static_cast<float>(m_LookRandomState >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::NextUniform() {
    // xorshift32: small, and the same on every machine.
    m_RandomState ^= m_RandomState << 13;
    m_RandomState ^= m_RandomState >> 17;
    m_RandomState ^= m_RandomState << 5;
    return static_cast<float>(m_RandomState >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not postponed: with 95 alive and a limit of 100, a
    // call for 20 makes 5.
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < m_MaxParticles; ++i) {
        const float life = m_LifetimeMin + (m_LifetimeMax - m_LifetimeMin) * NextUniform();
        // A direction evenly over the sphere: z in [-1, 1] and an angle around it.
        const float z = 2.0f * NextLookUniform() - 1.0f;
        const float angle = 2.0f * 3.14159265f * NextLookUniform();
        // The radius of the sphere's cross-section at height z, which gives the direction length
        // 1: z = 0.6 gives 0.8.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float speed = m_StartSpeedMin + (m_StartSpeedMax - m_StartSpeedMin) * NextLookUniform();
        const float size = m_StartSizeMin + (m_StartSizeMax - m_StartSizeMin) * NextLookUniform();
        const Vector3 direction(ring * std::cos(angle), ring * std::sin(angle), z);
        m_Particles.push_back({life, life, Vector3::Zero(), direction * speed, size});
    }
}

void ParticleSystem::Step(float deltaTime) {
    if (m_Paused || deltaTime < 0.0f) {
        return;
    }
    for (Particle& particle : m_Particles) {
        particle.m_RemainingLifetime -= deltaTime;
        // Velocity changes before position, so this step already moves at the new speed. Positive
        // gravity pulls down along local y.
        particle.m_Velocity.y -= m_Gravity * deltaTime;
        particle.m_Position += particle.m_Velocity * deltaTime;
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.m_RemainingLifetime <= 0.0f; });
    // Tested after the ageing above, so a stopped or finished system still lets its particles die
    // out. New ones are emitted below and first move in the next step.
    if (!IsEmitting()) {
        return;
    }
    const float from = m_Time;
    const float to = m_Time + deltaTime;
    // The lower bound prevents a division by zero and keeps the cycle loop advancing.
    const float duration = std::max(m_Duration, 1e-3f);
    // Bursts whose time falls in (from, to], and at time 0 on the first step; a looping system
    // repeats them every cycle.
    const float cycleStart = m_Looping ? std::floor(from / duration) * duration : 0.0f;
    // With looping, duration 2 and a burst at 0.5, a step from 1.9 to 2.6 starts at cycle 0, where
    // 0.5 is past, then finds 2.5 in cycle 2 and emits. A long step covers several cycles.
    for (float cycle = cycleStart; cycle <= to; cycle += duration) {
        for (const Burst& burst : m_Bursts) {
            const float at = cycle + burst.m_Time;
            const bool first = m_AtStart && at <= 0.0f;
            // Leaving out from itself keeps a burst on the border of two steps from firing twice.
            if ((first || at > from) && at <= to && (m_Looping || at <= m_Duration)) {
                Emit(burst.m_Count);
            }
        }
        if (!m_Looping) {
            break;
        }
    }
    if (m_RateOverTime > 0.0f) {
        const float end = m_Looping ? to : std::min(to, m_Duration);
        // The fraction is carried to the next step: at a rate of 10 and steps of 0.25, the first
        // yields 2.5 and emits 2, the second reaches 3.0 and emits 3.
        m_RateCarry += std::max(0.0f, end - from) * m_RateOverTime;
        const int whole = static_cast<int>(m_RateCarry);
        m_RateCarry -= static_cast<float>(whole);
        Emit(whole);
    }
    m_AtStart = false;
    m_Time = to;
}

void ParticleSystem::StepWorld(World& world, float deltaTime) {
    for (ParticleSystem* system : world.FindComponents<ParticleSystem>()) {
        if (system->IsActiveAndEnabled()) {
            system->Step(deltaTime);
        }
    }
}

std::uint64_t ParticleSystem::Attach(Runtime& runtime) {
    World& world = runtime.GetWorld();
    // The hook holds a reference to the world, so the world must outlive it.
    return runtime.AddHook(Runtime::EHook::eAnimation, [&world] { StepWorld(world, Time::GetDeltaTime()); });
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    if (static_cast<int>(particles.size()) > m_MaxParticles) {
        // Keeps the first particles up to the limit; the max stops a negative limit from turning
        // into a huge size.
        particles.resize(static_cast<std::size_t>(std::max(m_MaxParticles, 0)));
    }
    m_Particles = std::move(particles);
}

}  // namespace zp
