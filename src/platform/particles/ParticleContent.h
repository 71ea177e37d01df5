// The particle effects the game ships as editor data: one file an effect (data/fx/<EffectName>
// .fx.json) with its particle system and the systems under it, how many pooled copies to premake,
// the sound played with each start and, for fireworks, the launch, explosion and crackle sounds.
// Read through field tables; an unknown field, a wrong kind, a value out of range or a repeated
// name is a ContentError naming the file and the JSON path. Made once by the composition root (or a
// test), which builds each effect's template and registers it with the particle handlers.
#pragma once

#include "platform/content/ContentFile.h"
#include "platform/content/FieldTable.h"
#include "platform/particles/ParticleSystem.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zp {

class SceneObject;
class World;

class ParticleContent {
public:
    static constexpr const char* d_Format = "zp-fx/1";
    static constexpr const char* d_Suffix = ".fx.json";

    struct SystemRecord {
        std::string m_Name;  // the object it sits on (children only)
        float m_Duration = 1.0f;
        bool m_Looping = false;
        std::vector<ParticleSystem::Burst> m_Bursts;
        float m_Rate = 0.0f;
        std::vector<float> m_Lifetime{1.0f, 1.0f};
        int m_MaxParticles = 1000;
        int m_Seed = 1;
        std::vector<float> m_Speed{0.5f, 1.0f};
        std::vector<float> m_Size{0.05f, 0.1f};
        Color m_StartColor = Color::White();
        Color m_EndColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
        float m_Gravity = 0.0f;
    };
    struct FireworksRecord {
        std::vector<std::string> m_ShootSounds;
        std::vector<std::string> m_ExplosionSounds;
        std::vector<std::string> m_CrackleSounds;
    };
    struct EffectFile {
        SystemRecord m_System;
        std::vector<SystemRecord> m_Children;
        int m_NumParticleTemplatesToMake = 1;
        std::string m_SFXName;
        float m_SFXVolume = 1.0f;
        bool m_HasFireworks = false;
        FireworksRecord m_Fireworks;
    };

    static const FieldTable<SystemRecord>& SystemFields();
    static const FieldTable<SystemRecord>& ChildFields();
    static const FieldTable<FireworksRecord>& FireworksFields();
    static const FieldTable<EffectFile>& EffectFileFields();

    static ParticleContent Load(const std::filesystem::path& dataFolder);
    // Throws as Load does and then leaves the content as it was.
    void AddEffectFile(const ContentFile& file, const std::string& effectName);

    const std::map<std::string, EffectFile>& GetEffects() const { return m_Effects; }
    // Every sound an effect names (its start sound and its fireworks' lists), with where it is
    // named, for checking against the clip sets.
    struct SoundReference {
        std::string m_File;
        std::string m_JsonPath;
        std::string m_PlayName;
    };
    const std::vector<SoundReference>& GetSoundReferences() const { return m_SoundReferences; }

    // A template named after the effect with its systems as the file gives them.
    static SceneObject& BuildTemplate(World& world, const std::string& effectName, const EffectFile& effect);
    static void Apply(const SystemRecord& record, ParticleSystem& system);
    // The effect's systems on root (and its children, made under it); returns root's system.
    static ParticleSystem& AddSystems(World& world, SceneObject& root, const EffectFile& effect);

private:
    std::map<std::string, EffectFile> m_Effects;
    std::vector<SoundReference> m_SoundReferences;
};

}  // namespace zp
