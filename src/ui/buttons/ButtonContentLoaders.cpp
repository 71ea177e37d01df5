/*
 * Builds the table that reads a mesh button's fields from scene content and registers it under
 * "MenuButtonMesh". The table is made on first use and then shared; the button variants copy its
 * entries, so a field added here reaches them too. Plain values go into the button while its node
 * is read. References to scene objects and components are filled in later, once the tree exists,
 * so the button and the records they point into must keep their place in memory until then.
 */
#include "ui/buttons/ButtonContentLoaders.h"

#include "platform/scenefiles/BuiltInMeshes.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneMaterialFields.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "platform/render/MeshRenderer.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/buttons/MenuJoypadMarker.h"
#include "ui/effects/ParticleTriggerInfoFields.h"

#include <string>
#include <utility>
#include <vector>

namespace zp {

namespace {

using B = MenuButtonMesh;

// Current() is null when no scene file is being built. The node is asked to report that, so the
// error belongs to a spot in the content; the dereference at the end relies on Fail not returning.
ComponentLoadContext& Context(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr) {
        node.Fail("object references are read only while a scene file is built");
    }
    return *context;
}

// Pairs each joypad button's name with its value for the enum field below. The cast needs the
// enumerators to run from 0 to d_JoypadButtonCount - 1 without gaps.
std::vector<std::pair<std::string, JoypadManager::EJoypadButtons>> JoypadButtonNames() {
    std::vector<std::pair<std::string, JoypadManager::EJoypadButtons>> names;
    for (int i = 0; i < JoypadManager::d_JoypadButtonCount; ++i) {
        const auto button = static_cast<JoypadManager::EJoypadButtons>(i);
        names.emplace_back(JoypadManager::GetButtonName(button), button);
    }
    return names;
}

const FieldTable<TextMaxWidthInfo>& TextMaxWidthFields() {
    // Static because RecordListInPlace keeps a reference to this table, not a copy.
    static const FieldTable<TextMaxWidthInfo> table = [] {
        using R = TextMaxWidthInfo;
        FieldTable<R> t;
        // A record must give its text index and its renderer; the fraction may be left out. Both
        // numbers have a lower bound of 0, so a text index of -1 is refused.
        t.Int("m_TextIndex", &R::m_TextIndex, true, 0).Float("m_AdjustmentFrac", &R::m_AdjustmentFrac, false, 0.0f);
        SceneReferenceFields::Component(t, "m_RendererToWrapTextTo", &R::m_RendererToWrapTextTo, true);
        return t;
    }();
    return table;
}

// A list of records read in place in the button, so that references inside them, resolved once
// the whole tree exists, land in the list the button keeps.
template <class U>
void RecordListInPlace(FieldTable<B>& table, std::string name, std::vector<U> B::*member,
                       const FieldTable<U>& recordTable) {
    table.Custom(std::move(name), "array", false, [member, &recordTable](const ContentNode& node, B& button) {
        std::vector<U>& records = button.*member;
        // The list gets its full size before any record is read. Growing it record by record could
        // move the earlier ones and leave a pending reference writing to freed memory. For three
        // elements, three default records are made first and then filled by index.
        records.assign(node.ReadArray().size(), U{});
        for (std::size_t i = 0; i < records.size(); ++i) {
            recordTable.Read(node.Element(i), records[i]);
        }
    });
}

}  // namespace

const FieldTable<MenuButtonMesh>& ButtonContentLoaders::MenuButtonMeshFields() {
    static const FieldTable<B> table = [] {
        FieldTable<B> t;
        t.Bool("m_ManualTurnOnOff", &B::m_ManualTurnOnOff)
            .Float("m_PressedDelayInSeconds", &B::m_PressedDelayInSeconds)
            .String("m_SFXPressedName", &B::m_SFXPressedName)
            .Bool("m_CantBePausedFlag", &B::m_CantBePausedFlag)
            .Float("m_AutoUngreyDelayInSeconds", &B::m_AutoUngreyDelayInSeconds)
            .Bool("m_Hide", &B::m_Hide)
            .Float("m_GreyOutAlphaFrac", &B::m_GreyOutAlphaFrac, false, 0.0f, 1.0f)
            .Float("m_GreyOutColourFrac", &B::m_GreyOutColourFrac, false, 0.0f, 1.0f)
            .Bool("m_GreyOutOnPaused", &B::m_GreyOutOnPaused)
            .Custom("m_SetColourTable", "array", false,
                    [](const ContentNode& node, B& button) {
                        // Clearing first makes the content's array replace the list instead of
                        // adding to it; the array readers below do the same.
                        button.m_SetColourTable.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            button.m_SetColourTable.push_back(SceneValueFields::ReadColour(node.Element(i)));
                        }
                    })
            .Custom("m_SetMaterialTable", "array", false,
                    [](const ContentNode& node, B& button) {
                        button.m_SetMaterialTable.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            // The index keeps the material names apart: the first is
                            // m_SetMaterialTable0, the second m_SetMaterialTable1.
                            button.m_SetMaterialTable.push_back(SceneMaterialFields::Make(
                                SceneMaterialFields::Fields().Read(node.Element(i)),
                                "m_SetMaterialTable" + std::to_string(i)));
                        }
                    })
            .Float("m_AutoClickTime", &B::m_AutoClickTime)
            .Float("m_AutoClickTimeDebug", &B::m_AutoClickTimeDebug)
            .Bool("m_AutoClickTimeDebugEditorRandomise", &B::m_AutoClickTimeDebugEditorRandomise)
            .Bool("m_AutoFade", &B::m_AutoFade)
            .String("m_TurnOnTriggerName", &B::m_TurnOnTriggerName)
            .String("m_TurnOffTriggerName", &B::m_TurnOffTriggerName)
            .String("m_PressedTriggerName", &B::m_PressedTriggerName)
            .String("m_ReleasedTriggerName", &B::m_ReleasedTriggerName)
            .Custom("m_TurnOnParticleTriggerInfosIndexes", "array", false,
                    [](const ContentNode& node, B& button) {
                        button.m_TurnOnParticleTriggerInfosIndexes.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            button.m_TurnOnParticleTriggerInfosIndexes.push_back(node.Element(i).ReadInt());
                        }
                    })
            .Float("m_SlideOnFracFromAnimator", &B::m_SlideOnFracFromAnimator)
            .Bool("m_SlideOnFromTop", &B::m_SlideOnFromTop)
            .Float("m_SlideOnStartValue", &B::m_SlideOnStartValue)
            .Float("m_SlideOnEndValue", &B::m_SlideOnEndValue)
            .Custom("m_MeshesToSwapIn", "array", false,
                    [](const ContentNode& node, B& button) {
                        button.m_MeshesToSwapIn.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            const ContentNode element = node.Element(i);
                            std::shared_ptr<Mesh> mesh = BuiltInMeshes::Find(element.ReadString());
                            // An unknown name fails at its own element, so no null mesh enters the
                            // list and the later indexes do not shift.
                            if (!mesh) {
                                element.Fail("no built-in mesh of that name");
                            }
                            button.m_MeshesToSwapIn.push_back(std::move(mesh));
                        }
                    })
            .Bool("m_DevBuildsOnly", &B::m_DevBuildsOnly)
            .Custom("m_IgnoreList", "array", false, [](const ContentNode& node, B& button) {
                button.m_IgnoreList.clear();
                for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                    const ContentNode element = node.Element(i);
                    element.ReadString();
                    // The object may come later in the file, so a callback adds it once it is
                    // found. The list therefore follows the order in which references resolve, and
                    // stays empty until then.
                    Context(element).ResolveObject(
                        element, [&button](SceneObject& found) { button.m_IgnoreList.push_back(&found); });
                }
            });
        RecordListInPlace(t, "m_TextMaxWidthTable", &B::m_TextMaxWidthTable, TextMaxWidthFields());
        RecordListInPlace(t, "m_ParticleTriggerInfos", &B::m_ParticleTriggerInfos, ParticleTriggerInfoFields::Get());
        SceneValueFields::Enum(t, "m_JoypadButton", &B::m_JoypadButton, JoypadButtonNames());
        SceneReferenceFields::Component(t, "m_ButtonNewMarker", &B::m_ButtonNewMarker);
        SceneReferenceFields::Component(t, "m_JoypadMarker", &B::m_JoypadMarker);
        return t;
    }();
    return table;
}

void ButtonContentLoaders::Register(ComponentLoaderRegistry& registry) {
    registry.Add<MenuButtonMesh>("MenuButtonMesh", MenuButtonMeshFields());
}

}  // namespace zp
