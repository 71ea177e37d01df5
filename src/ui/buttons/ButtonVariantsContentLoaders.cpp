/*
 * Registers the scene loaders of the slider, the holdable and scrollable buttons and the toggles.
 * Except for the slider's, each table starts as a copy of the mesh button's fields, and the
 * toggles add their stored state, radio group and own extras on top. Plain values are read at
 * once, while references are resolved by callbacks that run when the whole tree exists, some of
 * which also check what was found. The tables are function-local statics, built on the first
 * registration and kept for the program's life.
 */
#include "ui/buttons/ButtonVariantsContentLoaders.h"

#include "platform/render/BoxCollider.h"
#include "platform/render/Collider.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/MenuButtonMeshHoldable.h"
#include "ui/buttons/MenuButtonMeshScrollable.h"
#include "ui/buttons/MenuButtonMeshToggleDefinition.h"
#include "ui/buttons/MenuButtonMeshToggleText.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/text/TextureText2D3D.h"

#include <string>
#include <utility>
#include <vector>

namespace zp {

namespace {

ComponentLoadContext& Context(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr) {
        node.Fail("a reference to a scene object is read only inside a scene or template file");
    }
    return *context;
}

// The mesh button's own fields, for a variant: each reads into the variant's button part.
template <class T>
FieldTable<T> ButtonFieldsFor() {
    // A reader made for MenuButtonMesh does not fit a table of T, so each is wrapped in a lambda
    // that passes the T on as its base. The lambda holds its own copy of the reader and does not
    // depend on the source table.
    FieldTable<T> table;
    for (const auto& field : ButtonContentLoaders::MenuButtonMeshFields().GetFields()) {
        table.Custom(field.m_Name, field.m_Kind, field.m_Required,
                     [read = field.m_Read](const ContentNode& node, T& button) { read(node, button); });
    }
    return table;
}

const FieldTable<ToggleTextInfo>& ToggleTextInfoFields() {
    static const FieldTable<ToggleTextInfo> table = [] {
        using R = ToggleTextInfo;
        FieldTable<R> t;
        // The delay is accepted from 0 to 3600 seconds, and each index from -1 upwards.
        t.Float("m_DelayInSeconds", &R::m_DelayInSeconds, false, 0.0f, 3600.0f)
            .String("m_Text", &R::m_Text)
            .Int("m_TextIndex", &R::m_TextIndex, false, -1)
            .Int("m_MeshTextureIndex", &R::m_MeshTextureIndex, false, -1)
            .Int("m_MeshIndexToSet", &R::m_MeshIndexToSet, false, -1)
            .Int("m_MaterialTextureIndex", &R::m_MaterialTextureIndex, false, -1)
            .Int("m_MaterialIndexToSet", &R::m_MaterialIndexToSet, false, -1)
            .Int("m_ColourTextureIndex", &R::m_ColourTextureIndex, false, -1)
            .Int("m_ColourIndexToSet", &R::m_ColourIndexToSet, false, -1);
        return t;
    }();
    return table;
}

// The stored state and the radio group of a toggle. Every group member must be a toggle: the
// group switches the others off through them, so a member that is not one is refused here, once
// the whole tree exists, instead of being found out at a press.
template <class T>
void AddToggleFields(FieldTable<T>& t) {
    t.String("m_PersistentDataThread", &T::m_PersistentDataThread)
        .String("m_PersistentDataName", &T::m_PersistentDataName)
        .Int("m_PersistentDataPlayerNum", &T::m_PersistentDataPlayerNum, false, -1, 15)
        .Bool("m_ButtonStartsOn", &T::m_ButtonStartsOn)
        .String("m_SFXToggledToOffName", &T::m_SFXToggledToOffName)
        .Custom("m_RadioGroupButtons", "array", false, [](const ContentNode& node, T& toggle) {
            // One null slot per member, filled by index, keeps the group in the content's order
            // whichever reference resolves first. The list must not shrink before then, since the
            // callbacks write to slots by number.
            toggle.m_RadioGroupButtons.assign(node.ReadArray().size(), nullptr);
            for (std::size_t i = 0; i < toggle.m_RadioGroupButtons.size(); ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                // The callback can outlast this loop, so the index and the element are captured by
                // value; the element puts an error on the entry that caused it.
                Context(element).ResolveObject(element, [&toggle, i, element](SceneObject& member) {
                    if (member.GetComponent<MenuButtonMeshToggleBase>() == nullptr) {
                        element.Fail(member.GetComponent<IButtonView>() == nullptr
                                         ? "a radio-group member must be a toggle; this object has no button"
                                         : "a radio-group member must be a toggle; this button is not one");
                    }
                    toggle.m_RadioGroupButtons[i] = &member;
                });
            }
        });
}

template <class T>
void RegisterPlainVariant(ComponentLoaderRegistry& registry, const char* typeName) {
    // Each T has its own static here, so the variants do not share a table.
    static const FieldTable<T> table = ButtonFieldsFor<T>();
    registry.Add<T>(typeName, table);
}

void RegisterSlider(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuSlider> table = [] {
        using R = MenuSlider;
        // Starts empty, not from ButtonFieldsFor: the slider's table takes none of the mesh
        // button's fields.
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
            ComponentLoadContext& context = Context(node);
            // Taken now, while this slider is the component being loaded, so that the callback can
            // report a bad touch area on the slider and not on its knob reference.
            const ContentNode component = context.GetNode();
            context.ResolveComponent<TextureText2D3D>(node, [&slider, component](TextureText2D3D& knob) {
                slider.m_SliderTT = &knob;
                // Only the first collider found counts: a BoxCollider behind one of another kind
                // does not help. Having none and having the wrong kind end in the same error.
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
        // Compares the members, not the content, so a file that sets just one bound is checked
        // against the value the other already has. Equal bounds are refused too: 0.2 and 0.8 pass,
        // 0.5 and 0.5 fail.
        if (slider.m_SliderColliderFracMin >= slider.m_SliderColliderFracMax) {
            context.GetNode().Member("m_SliderColliderFracMax").Fail("must be above m_SliderColliderFracMin");
        }
    });
}

void RegisterToggles(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuButtonMeshToggleBase> base = [] {
        FieldTable<MenuButtonMeshToggleBase> t = ButtonFieldsFor<MenuButtonMeshToggleBase>();
        AddToggleFields(t);
        return t;
    }();
    registry.Add<MenuButtonMeshToggleBase>("MenuButtonMeshToggleBase", base);

    static const FieldTable<MenuButtonMeshToggleText> text = [] {
        using R = MenuButtonMeshToggleText;
        FieldTable<R> t = ButtonFieldsFor<R>();
        AddToggleFields(t);
        // These records hold only numbers and text, with no reference to resolve later, so they
        // need no fixed address during loading.
        t.RecordList("m_TextToSetWhenOff", &R::m_TextToSetWhenOff, ToggleTextInfoFields())
            .RecordList("m_TextToSetWhenOn", &R::m_TextToSetWhenOn, ToggleTextInfoFields());
        return t;
    }();
    registry.Add<MenuButtonMeshToggleText>("MenuButtonMeshToggleText", text);

    // The two definitions are objects of the same file (usually inactive), which the button's pool
    // copies.
    static const FieldTable<MenuButtonMeshToggleDefinition> definition = [] {
        using R = MenuButtonMeshToggleDefinition;
        FieldTable<R> t = ButtonFieldsFor<R>();
        AddToggleFields(t);
        // Both fields are required and share one reader; they differ only in name and target
        // member.
        for (const auto& entry : {std::pair{"m_PressedDefinitionTemplate", &R::m_PressedDefinitionTemplate},
                                  std::pair{"m_ReleasedDefinitionTemplate", &R::m_ReleasedDefinitionTemplate}}) {
            // A copy, not a structured binding: lambdas may not capture those in every compiler.
            const auto member = entry.second;
            t.Custom(entry.first, "string", true, [member](const ContentNode& node, R& toggle) {
                node.ReadString();
                // The toggle gets the address of the object in the tree, not a copy, and only when
                // this callback runs.
                Context(node).ResolveObject(node, [&toggle, member](SceneObject& found) { toggle.*member = &found; });
            });
        }
        return t;
    }();
    registry.Add<MenuButtonMeshToggleDefinition>("MenuButtonMeshToggleDefinition", definition);
}

}  // namespace

void ButtonVariantsContentLoaders::Register(ComponentLoaderRegistry& registry) {
    RegisterSlider(registry);
    // These two load the mesh button's fields alone. A field that only one of them has needs a
    // table of its own, built the way the toggles build theirs.
    RegisterPlainVariant<MenuButtonMeshHoldable>(registry, "MenuButtonMeshHoldable");
    RegisterPlainVariant<MenuButtonMeshScrollable>(registry, "MenuButtonMeshScrollable");
    RegisterToggles(registry);
}

}  // namespace zp
