// A particle system on a scene object: bursts and a steady rate of particles, each with a life
// drawn from a range, aged once per frame by the particle step. It can be restarted at time 0,
// played, paused and stopped (with the systems under it), reports whether it is alive and lists its
// live particles with their remaining life; a fade value goes to its material's "_Fade". The draws
// come from its own seeded generator, so a run repeats exactly. Owned by its scene object.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/BillboardSource.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zp {

class Material;
class Runtime;
class World;

class ParticleSystem : public CloneableComponent<ParticleSystem>,
                       public BuiltInComponent,
                       public BillboardSource {
public:
    struct Burst {
        float m_Time = 0.0f;
        int m_Count = 0;
    };
    struct Particle {
        float m_StartLifetime = 0.0f;
        float m_RemainingLifetime = 0.0f;
        // In the system's own space: where it is, where it goes per second, and its size.
        Vector3 m_Position;
        Vector3 m_Velocity;
        float m_Size = 0.1f;
    };

    static constexpr const char* d_FadeProperty = "_Fade";

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    // Editor data.
    float m_Duration = 1.0f;
    bool m_Looping = false;
    std::vector<Burst> m_Bursts;
    float m_RateOverTime = 0.0f;  // particles per second while emitting
    float m_LifetimeMin = 1.0f;
    float m_LifetimeMax = 1.0f;
    int m_MaxParticles = 1000;
    std::uint32_t m_Seed = 1;
    std::shared_ptr<Material> m_Material;
    // How particles look: each leaves the object's origin in a direction of its own at a speed
    // drawn from the range, with a size drawn from its range; its colour goes from the start colour
    // to the end colour over its life, and gravity pulls it down (its own -y) at that many units
    // per second squared.
    float m_StartSpeedMin = 0.5f;
    float m_StartSpeedMax = 1.0f;
    float m_StartSizeMin = 0.05f;
    float m_StartSizeMax = 0.1f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    float m_Gravity = 0.0f;
    // Plays as soon as it is awake (a system placed in a scene rather than started by a handler).
    bool m_PlayOnAwake = false;

    // The colour of a particle at its age.
    Color GetParticleColor(const Particle& particle) const;

    // Back to time 0 with no particles and the generator reseeded; stopped.
    void Restart(bool withChildren = true);
    void Play(bool withChildren = true);
    // No new particles; the live ones run out their life.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void SetEmissionEnabled(bool enabled) { m_EmissionEnabled = enabled; }
    bool GetEmissionEnabled() const { return m_EmissionEnabled; }

    bool IsPlaying() const { return m_Playing && !m_Paused; }
    bool IsPaused() const { return m_Paused; }
    // Particles live or still to come (emitting within its duration), here or, when asked, below.
    bool IsAlive(bool withChildren = true) const;
    const std::vector<Particle>& GetParticles() const { return m_Particles; }
    // Replaces the live particles (an effect steering them), at most m_MaxParticles of them.
    void SetParticles(std::vector<Particle> particles);
    int GetParticleCount() const { return static_cast<int>(m_Particles.size()); }
    float GetTime() const { return m_Time; }

    void SetFade(float fade);
    // Whether its particles are drawn; they live and move either way (an engine's particle
    // renderer switched off on its own).
    void SetRendererEnabled(bool enabled) { m_RendererEnabled = enabled; }
    bool IsRendererEnabled() const { return m_RendererEnabled; }
    float GetFade() const { return m_Fade; }

    // Drawing: each live particle a quad of its size and colour, at its place in the world.
    bool IsBillboardDrawn() const override;
    int GetBillboardLayer() const override;
    void GetBillboards(std::vector<Billboard>& out) const override;
    const Material* GetBillboardMaterial() const override { return m_Material.get(); }
    float GetBillboardFade() const override { return m_Fade; }

    // One step: ages and removes particles, then emits what the time passed brings.
    void Step(float deltaTime);

    // The frame's particle step over every active system of the world; Attach adds it to a
    // runtime's animation hooks.
    static void StepWorld(World& world, float deltaTime);
    static std::uint64_t Attach(Runtime& runtime);

protected:
    void Awake() override;

private:
    std::vector<ParticleSystem*> SelfAndChildren(bool withChildren) const;
    bool IsEmitting() const;
    void Emit(int count);
    float NextUniform();
    // The looks are drawn from a generator of their own, so the lives stay what they were.
    float NextLookUniform();

    bool m_Playing = false;
    bool m_Paused = false;
    bool m_EmissionEnabled = true;
    bool m_RendererEnabled = true;
    bool m_AtStart = true;  // the bursts at time 0 are still to come
    float m_Time = 0.0f;
    float m_RateCarry = 0.0f;
    float m_Fade = 1.0f;
    std::uint32_t m_RandomState = 1;
    std::uint32_t m_LookRandomState = 1;
    std::vector<Particle> m_Particles;
};

}  // namespace zp
