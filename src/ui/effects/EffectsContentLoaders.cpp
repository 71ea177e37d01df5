/*
 * Teaches the scene file loader to build the components of this folder, plus the audio clip list.
 * Each component has a table that names its fields and their ranges. Plain components are
 * registered with their table alone, while the animator wrapper, the particle effect handler and
 * the clip list have loaders of their own: these read the fields into a record, add the component
 * and fill it from the record. References to other objects are handed to the context with a
 * callback that stores the object once it is found.
 */
#include "ui/effects/EffectsContentLoaders.h"

#include "app/pools/ObjectPool.h"
#include "platform/audio/AudioContent.h"
#include "platform/particles/ParticleContent.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/audio/AudioClipsToLoad.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/AnimatorTriggerOnStart.h"
#include "ui/effects/ApplyAnimatorMovementToTransform.h"
#include "ui/effects/DestroyOnAnimationEnd.h"
#include "ui/effects/FireworksSFX.h"
#include "ui/effects/ParticleEffectHandler.h"

#include <map>
#include <memory>

namespace zp {

namespace {

// Built once, on the first call, and shared from then on. Pitches are given the range 0 to 10 and
// volumes 0 to 1; the sound lists are plain lists of names.
const FieldTable<FireworksSFX>& FireworksFields() {
    static const FieldTable<FireworksSFX> table = [] {
        using R = FireworksSFX;
        FieldTable<R> t;
        t.StringList("m_ShootSounds", &R::m_ShootSounds)
            .Float("m_ShootPitchMax", &R::m_ShootPitchMax, false, 0.0f, 10.0f)
            .Float("m_ShootPitchMin", &R::m_ShootPitchMin, false, 0.0f, 10.0f)
            .Float("m_ShootVolumeMax", &R::m_ShootVolumeMax, false, 0.0f, 1.0f)
            .Float("m_ShootVolumeMin", &R::m_ShootVolumeMin, false, 0.0f, 1.0f)
            .StringList("m_ExplosionSounds", &R::m_ExplosionSounds)
            .Float("m_ExplosionPitchMax", &R::m_ExplosionPitchMax, false, 0.0f, 10.0f)
            .Float("m_ExplosionPitchMin", &R::m_ExplosionPitchMin, false, 0.0f, 10.0f)
            .Float("m_ExplosionVolumeMax", &R::m_ExplosionVolumeMax, false, 0.0f, 1.0f)
            .Float("m_ExplosionVolumeMin", &R::m_ExplosionVolumeMin, false, 0.0f, 1.0f)
            .StringList("m_CrackleSounds", &R::m_CrackleSounds)
            .Float("m_CrackleDelay", &R::m_CrackleDelay, false, 0.0f, 60.0f)
            .Int("m_CrackleMultiplier", &R::m_CrackleMultiplier, false, 0, 100)
            .Float("m_CracklePitchMax", &R::m_CracklePitchMax, false, 0.0f, 10.0f)
            .Float("m_CracklePitchMin", &R::m_CracklePitchMin, false, 0.0f, 10.0f)
            .Float("m_CrackleVolumeMax", &R::m_CrackleVolumeMax, false, 0.0f, 1.0f)
            .Float("m_CrackleVolumeMin", &R::m_CrackleVolumeMin, false, 0.0f, 1.0f);
        return t;
    }();
    return table;
}

// Describes one entry of the wrapper's particle list. It is used twice, to go through the entries
// while the fields are read and to produce the records the wrapper keeps.
const FieldTable<ParticleTriggerInfo>& TriggerInfoFields() {
    static const FieldTable<ParticleTriggerInfo> table = [] {
        using R = ParticleTriggerInfo;
        FieldTable<R> t;
        t.String("m_ParticleEffectName", &R::m_ParticleEffectName)
            .Custom("m_PositionGO", "string", false,
                    [](const ContentNode& node, R& record) {
                        node.ReadString();
                        // The record sits in a list that may still grow: the reference is set on
                        // the component once the tree exists (see the wrapper's loader).
                        (void)record;
                    })
            .Float("m_ZOffset", &R::m_ZOffset)
            .Float("m_DelayToStartInSeconds", &R::m_DelayToStartInSeconds, false, 0.0f, 3600.0f)
            .Bool("m_StopOnTurnOff", &R::m_StopOnTurnOff);
        // The file names the handler by text, and these two pairs are the accepted spellings. A
        // new enumerator needs a pair here before a scene file can use it.
        SceneValueFields::Enum(t, "m_eParticleEffectHandlerToUse", &R::m_eParticleEffectHandlerToUse,
                               {{"eScene", EParticleEffectHandlerTypes::eScene},
                                {"eEngine", EParticleEffectHandlerTypes::eEngine}});
        return t;
    }();
    return table;
}

// Holds only the two switches. The wrapper's lists are not kept here, since they contain
// references that need the finished component.
struct WrapperRecord {
    bool m_TurnComponentsOnOff = false;
    bool m_TurnTTsOnOff = false;
};

// Reads the wrapper in two passes: the table goes over all the fields but keeps only the switches,
// then the loader goes through the lists again and fills the component.
void RegisterAnimatorWrapper(ComponentLoaderRegistry& registry) {
    static const FieldTable<WrapperRecord> table = [] {
        FieldTable<WrapperRecord> t;
        t.Bool("m_TurnComponentsOnOff", &WrapperRecord::m_TurnComponentsOnOff)
            .Bool("m_TurnTTsOnOff", &WrapperRecord::m_TurnTTsOnOff)
            .Custom("m_SceneObjectSelectionSet", "array", false, [](const ContentNode& node, WrapperRecord&) {
                // Reads each entry as a string and stores nothing; the objects behind the names
                // are resolved by the loader below.
                for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                    node.Element(i).ReadString();
                }
            })
            .Custom("m_ParticleTriggerInfos", "array", false, [](const ContentNode& node, WrapperRecord&) {
                for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                    // The record read here is thrown away. The pass makes each entry go through
                    // its own field table along with the other fields.
                    TriggerInfoFields().Read(node.Element(i));
                }
            });
        return t;
    }();
    std::vector<ComponentLoaderRegistry::FieldInfo> fields = ComponentLoaderRegistry::FieldsOf(table);
    registry.Add(
        "AnimatorControllerSimple",
        [](ComponentLoadContext& context) {
            WrapperRecord record;
            context.ReadFields(table, record);
            AnimatorControllerSimple& wrapper = context.GetObject().AddComponent<AnimatorControllerSimple>();
            wrapper.m_TurnComponentsOnOff = record.m_TurnComponentsOnOff;
            wrapper.m_TurnTTsOnOff = record.m_TurnTTsOnOff;
            const ContentNode& node = context.GetNode();
            const auto& members = node.ReadObject();
            // Both lists may be absent from the file; the component then keeps its empty ones.
            if (members.contains("m_ParticleTriggerInfos")) {
                const ContentNode list = node.Member("m_ParticleTriggerInfos");
                for (std::size_t i = 0; i < list.ReadArray().size(); ++i) {
                    wrapper.m_ParticleTriggerInfos.push_back(TriggerInfoFields().Read(list.Element(i)));
                }
                // Set by index once the whole list is there, so the records no longer move.
                for (std::size_t i = 0; i < list.ReadArray().size(); ++i) {
                    const ContentNode entry = list.Element(i);
                    // An entry that names no object keeps its position reference unset.
                    if (entry.ReadObject().contains("m_PositionGO")) {
                        // The callback holds the wrapper by reference and the entry by index, so
                        // the wrapper must stay in place and the list must keep its order until
                        // the references are resolved.
                        context.ResolveObject(entry.Member("m_PositionGO"), [&wrapper, i](SceneObject& found) {
                            wrapper.m_ParticleTriggerInfos[i].m_PositionGO = &found.GetTransform();
                        });
                    }
                }
            }
            if (members.contains("m_SceneObjectSelectionSet")) {
                const ContentNode list = node.Member("m_SceneObjectSelectionSet");
                // One null slot for each name, made beforehand, so that each callback can write to
                // its own index whatever the order in which objects are found. Three names give
                // three slots. A slot still null is skipped by the wrapper's Init.
                wrapper.m_SceneObjectSelectionSet.assign(list.ReadArray().size(), nullptr);
                for (std::size_t i = 0; i < list.ReadArray().size(); ++i) {
                    context.ResolveObject(list.Element(i), [&wrapper, i](SceneObject& found) {
                        wrapper.m_SceneObjectSelectionSet[i] = &found;
                    });
                }
            }
        },
        std::move(fields));
}

struct HandlerRecord {
    std::vector<std::string> m_Effects;
};

// Turns each effect name into a switched-off template object and a matching entry in the handler's
// list, in the order of the file.
void RegisterParticleEffectHandler(ComponentLoaderRegistry& registry) {
    static const FieldTable<HandlerRecord> table = [] {
        FieldTable<HandlerRecord> t;
        t.StringList("m_ParticleEffectsToPremake", &HandlerRecord::m_Effects)
            .Custom("m_ObjectPoolToUse", "string", false, [](const ContentNode& node, HandlerRecord&) { node.ReadString(); });
        return t;
    }();
    registry.Add(
        "ParticleEffectHandler",
        [](ComponentLoadContext& context) {
            HandlerRecord record;
            context.ReadFields(table, record);
            SceneObject& object = context.GetObject();
            ParticleEffectHandler& handler = object.AddComponent<ParticleEffectHandler>();
            const ParticleContent* content = &context.GetContent<ParticleContent>();
            const ContentNode& node = context.GetNode();
            for (std::size_t i = 0; i < record.m_Effects.size(); ++i) {
                const std::string& name = record.m_Effects[i];
                const auto effect = content->GetEffects().find(name);
                // The code below uses the effect without another test, so it relies on Fail not
                // returning. The failure is raised on the list element itself, which ties it to
                // the wrong name.
                if (effect == content->GetEffects().end()) {
                    node.Member("m_ParticleEffectsToPremake").Element(i).Fail("no effect \"" + name + "\" in the data");
                }
                // The effect's template lives switched off under the handler, so it comes and goes
                // with the scene (and with a failed file).
                SceneObject& effectTemplate = object.GetWorld().CreateTemplate("Pre" + name);
                effectTemplate.GetTransform().SetParent(&object.GetTransform(), false);
                // Switched off before the particle systems and sounds are added, so that they join
                // an inactive object.
                effectTemplate.SetActive(false);
                ParticleContent::AddSystems(object.GetWorld(), effectTemplate, effect->second);
                if (effect->second.m_HasFireworks) {
                    // Only the three sound lists come from the effect's data; pitches, volumes and
                    // the crackle settings stay at the component's defaults.
                    FireworksSFX& sounds = effectTemplate.AddComponent<FireworksSFX>();
                    sounds.m_ShootSounds = effect->second.m_Fireworks.m_ShootSounds;
                    sounds.m_ExplosionSounds = effect->second.m_Fireworks.m_ExplosionSounds;
                    sounds.m_CrackleSounds = effect->second.m_Fireworks.m_CrackleSounds;
                }
                // The entry refers to the template through a handle and takes the number of copies
                // to make and the sound from the effect's data, not from the scene file.
                handler.m_ParticleEffectsToPremake.push_back({name, Handle<SceneObject>(&effectTemplate),
                                                              effect->second.m_NumParticleTemplatesToMake,
                                                              effect->second.m_SFXName, effect->second.m_SFXVolume});
            }
            // Without this field the handler's pool stays as the component sets it by default.
            if (node.ReadObject().contains("m_ObjectPoolToUse")) {
                context.ResolveComponent<ObjectPool>(node.Member("m_ObjectPoolToUse"),
                                                     [&handler](ObjectPool& pool) { handler.m_ObjectPoolToUse = &pool; });
            }
        },
        ComponentLoaderRegistry::FieldsOf(table));
}

// The clips written out one by one and the names of whole sets, kept apart until the loader joins
// them.
struct ClipsRecord {
    std::vector<AudioClipInfo> m_AudioClips;
    std::vector<std::string> m_Sets;
};

// Joins both sources into one list: first the single records, then the sets in the order they are
// named. Two records and a set of three clips give five entries. Nothing is filtered, so a clip
// named twice appears twice.
void RegisterAudioClipsToLoad(ComponentLoaderRegistry& registry) {
    static const FieldTable<ClipsRecord> table = [] {
        FieldTable<ClipsRecord> t;
        t.RecordList("m_AudioClips", &ClipsRecord::m_AudioClips, AudioContent::ClipInfoFields())
            // Whole clip sets of data/audio/sets by name, after the records given one by one.
            .StringList("sets", &ClipsRecord::m_Sets);
        return t;
    }();
    registry.Add(
        "AudioClipsToLoad",
        [](ComponentLoadContext& context) {
            ClipsRecord record;
            context.ReadFields(table, record);
            AudioClipsToLoad& clips = context.GetObject().AddComponent<AudioClipsToLoad>();
            clips.m_AudioClips = record.m_AudioClips;
            // The audio content is asked for only when a set is named, so a component with single
            // records alone does not need it.
            if (!record.m_Sets.empty()) {
                const AudioContent* content = &context.GetContent<AudioContent>();
                for (std::size_t i = 0; i < record.m_Sets.size(); ++i) {
                    // Tested before the set is fetched, so that an unknown name fails at its own
                    // place in the file.
                    if (!content->GetClipSets().contains(record.m_Sets[i])) {
                        context.GetNode().Member("sets").Element(i).Fail("no clip set \"" + record.m_Sets[i] + "\" in the data");
                    }
                    const std::vector<AudioClipInfo> set = content->GetClipSet(record.m_Sets[i]);
                    clips.m_AudioClips.insert(clips.m_AudioClips.end(), set.begin(), set.end());
                }
            }
        },
        ComponentLoaderRegistry::FieldsOf(table));
}

}  // namespace

// Each name given here is the one a scene file uses for the component, so changing it breaks the
// files that contain it. A new component of this kind needs its own entry.
void EffectsContentLoaders::Register(ComponentLoaderRegistry& registry) {
    registry.Add<FireworksSFX>("FireworksSFX", FireworksFields());
    // This component and the next one have nothing to set in a scene file, so their tables stay
    // empty.
    static const FieldTable<DestroyOnAnimationEnd> none;
    registry.Add<DestroyOnAnimationEnd>("DestroyOnAnimationEnd", none);
    static const FieldTable<ApplyAnimatorMovementToTransform> noMovementFields;
    registry.Add<ApplyAnimatorMovementToTransform>("ApplyAnimatorMovementToTransform", noMovementFields);
    RegisterAnimatorWrapper(registry);
    // The trigger name and the delay are written straight into the component, so no loader of its
    // own is needed. The delay has the range 0 to 3600 seconds; 0 makes the wrapper start at once.
    static const FieldTable<AnimatorTriggerOnStart> triggerOnStart = [] {
        FieldTable<AnimatorTriggerOnStart> t;
        t.String("m_TriggerName", &AnimatorTriggerOnStart::m_TriggerName, true)
            .Float("m_DelayTillStartInSeconds", &AnimatorTriggerOnStart::m_DelayTillStartInSeconds, false, 0.0f, 3600.0f);
        return t;
    }();
    registry.Add<AnimatorTriggerOnStart>("AnimatorTriggerOnStart", triggerOnStart);
    RegisterParticleEffectHandler(registry);
    RegisterAudioClipsToLoad(registry);
}

}  // namespace zp
