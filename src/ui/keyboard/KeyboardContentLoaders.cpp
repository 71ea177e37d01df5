/*
 * Describes how a scene file fills a keyboard and registers that description as "Keyboard".
 * KeyboardFields builds one table that ties each field name to a keyboard member; plain values and
 * references go through the shared helpers, while limits, text fields and row spacings have
 * readers of their own. Register hands the table to the registry.
 */
#include "ui/keyboard/KeyboardContentLoaders.h"

#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/text/TextureText2D3D.h"

#include <vector>

namespace zp {

namespace {

using K = ui::Keyboard;

// Relies on Fail not returning, since the context is dereferenced right after the check.
ComponentLoadContext& Context(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr) {
        node.Fail("object references are read only while a scene file is built");
    }
    return *context;
}

// A list of non-negative limits, one per field.
void Limits(FieldTable<K>& table, const char* name, std::vector<int> K::*member) {
    // The list is built aside and moved in at the end, so a bad element leaves the limits as they
    // were. Its length is not compared with the number of fields; Keyboard reads a missing entry
    // as 0.
    table.Custom(name, "array", false, [member](const ContentNode& node, K& keyboard) {
        std::vector<int> values;
        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
            const ContentNode element = node.Element(i);
            const int value = element.ReadInt();
            if (value < 0) {
                element.Fail("must be 0 or more");
            }
            values.push_back(value);
        }
        (keyboard.*member) = std::move(values);
    });
}

const FieldTable<K>& KeyboardFields() {
    // Being static, the table is built on the first call and the returned reference stays valid
    // afterwards.
    static const FieldTable<K> table = [] {
        FieldTable<K> t;
        t.Bool("m_Numeric", &K::m_Numeric);
        Limits(t, "m_MaxNumberOfCharacters", &K::m_MaxNumberOfCharacters);
        Limits(t, "m_MinNumberOfCharacters", &K::m_MinNumberOfCharacters);
        Limits(t, "m_MaxCharactersPerWord", &K::m_MaxCharactersPerWord);
        SceneReferenceFields::Object(t, "m_PreKeyLetter", &K::m_PreKeyLetter, true);
        SceneReferenceFields::Object(t, "m_PreKeyEnter", &K::m_PreKeyEnter);
        SceneReferenceFields::Object(t, "m_PreKeySpace", &K::m_PreKeySpace);
        SceneReferenceFields::Object(t, "m_PreKeyShift", &K::m_PreKeyShift);
        SceneReferenceFields::Object(t, "m_PreKeyDelete", &K::m_PreKeyDelete, true);
        t.Custom("m_TextBeingEnteredTT", "array", true, [](const ContentNode& node, K& keyboard) {
            // The slots are made first so that each reference can be written by index whenever it
            // is resolved, keeping the fields in file order. The callback refers to the keyboard
            // itself, which must not move before then.
            keyboard.m_TextBeingEnteredTT.assign(node.ReadArray().size(), Handle<TextureText2D3D>());
            for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                const ContentNode element = node.Element(i);
                element.ReadString();
                Context(element).ResolveComponent<TextureText2D3D>(
                    element, [&keyboard, i](TextureText2D3D& found) { keyboard.m_TextBeingEnteredTT[i] = &found; });
            }
        });
        SceneReferenceFields::ObjectList(t, "m_TouchAreas", &K::m_TouchAreas);
        SceneReferenceFields::Component(t, "m_CursorTT", &K::m_CursorTT);
        SceneValueFields::Vector(t, "m_PositionOfKeysTopCenter", &K::m_PositionOfKeysTopCenter);
        t.Float("m_KeyWidthInScreenFracs", &K::m_KeyWidthInScreenFracs, false, 0.0f);
        t.Custom("m_RowSpacingsInScreenFracs", "array", false, [](const ContentNode& node, K& keyboard) {
            // Three gaps separate the four key rows; the member is a fixed array, so another count
            // is refused rather than partly applied.
            if (node.ReadArray().size() != keyboard.m_RowSpacingsInScreenFracs.size()) {
                node.Fail("needs 3 numbers");
            }
            for (std::size_t i = 0; i < keyboard.m_RowSpacingsInScreenFracs.size(); ++i) {
                keyboard.m_RowSpacingsInScreenFracs[i] = node.Element(i).ReadFloat();
            }
        });
        return t;
    }();
    return table;
}

}  // namespace

void KeyboardContentLoaders::Register(ComponentLoaderRegistry& registry) {
    registry.Add<K>("Keyboard", KeyboardFields());
}

}  // namespace zp
