/*
 * Describes how the scene fields of spotlights and venue ambience hosts map onto their components,
 * and registers each description under the component's type name. The ambience table also checks
 * its class name while the content is being read.
 */
#include "presentation/fx/PresentationContentLoaders.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "presentation/audio/AmbienceControllerHost.h"
#include "presentation/audio/AmbienceSpotEffectTable.h"
#include "presentation/fx/SpotLight.h"

namespace zp {

void PresentationContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // A function-local static is built on the first call and lives until the program ends, so the
    // registry can refer to it after Register returns.
    static const FieldTable<SpotLight> spotLight = [] {
        using R = SpotLight;
        FieldTable<R> t;
        SceneValueFields::Colour(t, "m_Colour1", &R::m_Colour1);
        SceneValueFields::Colour(t, "m_Colour2", &R::m_Colour2);
        SceneValueFields::Colour(t, "m_Colour3", &R::m_Colour3);
        SceneValueFields::Colour(t, "m_Colour4", &R::m_Colour4);
        t.Float("m_fSpeed", &R::m_fSpeed, false, 0.0f, 1000.0f)
            .String("m_FlareSlow", &R::m_FlareSlow)
            .String("m_FlareFast", &R::m_FlareFast);
        return t;
    }();
    registry.Add<SpotLight>("SpotLight", spotLight);

    static const FieldTable<AmbienceControllerHost> ambience = [] {
        using R = AmbienceControllerHost;
        FieldTable<R> t;
        t.Custom("m_AmbienceClassName", "string", true,
                 [](const ContentNode& node, R& record) {
                     // Stored first, since the check below reads it back from the record. The
                     // stadium class passes without a table; another name needs a non-empty one,
                     // or the node fails with a message that names it.
                     record.m_AmbienceClassName = node.ReadString();
                     // A class without a table would play its loop alone, which no venue does.
                     if (record.m_AmbienceClassName != "AmbienceController_Stadium" &&
                         AmbienceSpotEffectTable::ForClass(record.m_AmbienceClassName).empty()) {
                         node.Fail("no venue ambience \"" + record.m_AmbienceClassName + "\"");
                     }
                 })
            .String("m_AmbienceLoopName", &R::m_AmbienceLoopName, true)
            .Float("m_VolumeModifierFrac", &R::m_VolumeModifierFrac, false, 0.0f, 1.0f);
        return t;
    }();
    registry.Add<AmbienceControllerHost>("AmbienceControllerHost", ambience);
}

}  // namespace zp
