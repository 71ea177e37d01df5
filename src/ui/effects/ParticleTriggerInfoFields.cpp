/*
 * Builds, on first use, the one table that maps scene-file keys to the members of a particle
 * trigger record, with number, text and enum fields bound directly and the start object looked up
 * through the load context.
 */
#include "ui/effects/ParticleTriggerInfoFields.h"

#include "platform/scene/SceneObject.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/SceneValueFields.h"

namespace zp {

const FieldTable<ParticleTriggerInfo>& ParticleTriggerInfoFields::Get() {
    static const FieldTable<ParticleTriggerInfo> table = [] {
        using R = ParticleTriggerInfo;
        FieldTable<R> t;
        t.String("m_ParticleEffectName", &R::m_ParticleEffectName)
            .Float("m_ZOffset", &R::m_ZOffset)
            .Float("m_DelayToStartInSeconds", &R::m_DelayToStartInSeconds, false, 0.0f, 3600.0f)
            .Bool("m_StopOnTurnOff", &R::m_StopOnTurnOff)
            .Custom("m_PositionGO", "string", false, [](const ContentNode& node, R& record) {
                node.ReadString();
                ComponentLoadContext* context = ComponentLoadContext::Current();
                if (context == nullptr) {
                    node.Fail("a reference to a scene object is read only inside a scene or template file");
                }
                // The callback holds a reference to the record and stores the found object's
                // transform, not the object, so the record must not move before it has run.
                context->ResolveObject(
                    node, [&record](SceneObject& found) { record.m_PositionGO = &found.GetTransform(); });
            });
        SceneValueFields::Enum(t, "m_eParticleEffectHandlerToUse", &R::m_eParticleEffectHandlerToUse,
                               {{"eScene", EParticleEffectHandlerTypes::eScene},
                                {"eEngine", EParticleEffectHandlerTypes::eEngine}});
        return t;
    }();
    return table;
}

}  // namespace zp
