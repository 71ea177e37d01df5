/*
 * Registers the slider's loader: a table maps scene-file fields to MenuSlider members with their
 * ranges, and further checks cover what one field cannot show alone. The table is built on the
 * first call and reused. References to other scene objects are not set while their field is read;
 * they go through the load context, which calls back with the component it found.
 */
#include "ui/buttons/ButtonsContentLoaders.h"

#include "platform/render/BoxCollider.h"
#include "platform/render/Collider.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

namespace {

void RegisterSlider(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuSlider> table = [] {
        using R = MenuSlider;
        FieldTable<R> t;
        t.String("m_PersistentDataThread", &R::m_PersistentDataThread)
            .String("m_PersistentDataName", &R::m_PersistentDataName)
            .Int("m_PersistentDataPlayerNum", &R::m_PersistentDataPlayerNum, false, -1, 15)
            .Int("m_PersistentDataDefaultPercentage", &R::m_PersistentDataDefaultPercentage, false, 0,
                 MenuSlider::d_PercentageMax)
            .Float("m_SliderColliderFracMin", &R::m_SliderColliderFracMin, false, 0.0f, 1.0f)
            .Float("m_SliderColliderFracMax", &R::m_SliderColliderFracMax, false, 0.0f, 1.0f);
        SceneReferenceFields::Component(t, "m_BackgroundTT", &R::m_BackgroundTT);
        // The knob; once the whole tree exists, its slider's touch area is checked too (it may sit on
        // a child listed after the slider).
        t.Custom("m_SliderTT", "string", true, [](const ContentNode& node, R& slider) {
            node.ReadString();
            ComponentLoadContext* context = ComponentLoadContext::Current();
            // Fail must not return here, because the lines below use context without another test.
            if (context == nullptr) {
                node.Fail("a reference to a scene object is read only inside a scene or template file");
            }
            // The node is copied into the callback, so that an error found there is reported
            // against the slider's component and not against the knob field.
            const ContentNode component = context->GetNode();
            context->ResolveComponent<TextureText2D3D>(node, [&slider, component](TextureText2D3D& knob) {
                slider.m_SliderTT = &knob;
                const Collider* area = slider.GetComponentInChildren<Collider>(true);
                if (area == nullptr || dynamic_cast<const BoxCollider*>(area) == nullptr) {
                    component.Fail("the slider's first collider (its touch area) must be a BoxCollider");
                }
            });
        });
        SceneReferenceFields::Component(t, "m_SliderCrossTT", &R::m_SliderCrossTT);
        return t;
    }();
    registry.Add<MenuSlider>("MenuSlider", table, [](ComponentLoadContext& context, MenuSlider& slider) {
        // The table keeps each limit within 0 to 1 but cannot compare the two. Equal limits, such
        // as 0.5 and 0.5, fail as well, since they leave no range between them.
        if (slider.m_SliderColliderFracMin >= slider.m_SliderColliderFracMax) {
            context.GetNode().Member("m_SliderColliderFracMax").Fail("must be above m_SliderColliderFracMin");
        }
    });
}

}  // namespace

void ButtonsContentLoaders::Register(ComponentLoaderRegistry& registry) {
    RegisterSlider(registry);
}

}  // namespace zp
