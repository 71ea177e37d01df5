// The engine template's pop-up manager draws every kind of pop-up in its shipped box: each kind's
// template is a message box built from its file, and the manager carries the pop-up camera.
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "game/EngineServiceBindings.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/text/CameraOnOffController.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// Searches a transform and its descendants depth first for the pop-up manager, giving null when
// the branch has none. The test runs this over each root of the template scene, since the manager
// may sit at any depth, and then walks the numeric range of pop-up types, asking the manager for
// the box of each one that has a name. Static engine state is reset before the runtime is built
// and after it is destroyed.
const MessagePopUp* FindManager(const Transform& transform) {
    if (const auto* found = transform.GetSceneObject().GetComponent<MessagePopUp>()) {
        return found;
    }
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        if (const MessagePopUp* found = FindManager(*transform.GetChild(i))) {
            return found;
        }
    }
    return nullptr;
}

TEST(ShippedPopUpBoxesTemplateTest, EveryKindIsDrawnInItsShippedMessageBox) {
    Engine::ResetClassState();
    GlobalsGame::ResetClassState();
    {
        Runtime runtime(std::make_unique<FixedStepClock>(0.1));
        EngineServiceBindings::RegisterGameScenes(runtime.GetSceneManager());
        const MessagePopUp* manager = nullptr;
        for (SceneObject* root : runtime.GetWorld().GetTemplateScene().GetRootObjects()) {
            // A root without a manager gives null, and the check keeps it from wiping out one
            // found under an earlier root.
            if (const MessagePopUp* found = FindManager(root->GetTransform())) {
                manager = found;
            }
        }
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->m_CameraOnOffController, nullptr);
        EXPECT_EQ(manager->GetSceneObject().GetLayer(), MessagePopUp::d_PopUpLayer);
        int kinds = 0;
        for (int value = 0; value <= 39; ++value) {
            const auto type = static_cast<MessagePopUpForm::EPopUpTypes>(value);
            // The enum's numbers have gaps; an empty name marks a value that is no kind, so no box
            // is asked for.
            if (MessagePopUpForm::GetPopUpTypeName(type).empty()) {
                continue;
            }
            ++kinds;
            const MessagePopUp::BoxTemplate* boxTemplate = manager->GetTemplate(type);
            ASSERT_NE(boxTemplate, nullptr) << value;
            const SceneObject* scene = boxTemplate->m_SceneTemplate.Get();
            ASSERT_NE(scene, nullptr) << MessagePopUpForm::GetPopUpTypeName(type);
            EXPECT_NE(scene->GetComponent<MenuMessageBox>(), nullptr) << MessagePopUpForm::GetPopUpTypeName(type);
        }
        // Of the 40 values tried, 33 must have names, leaving 7 skipped. This also proves the loop
        // did not skip everything.
        EXPECT_EQ(kinds, 33);
    }
    GlobalsGame::ResetClassState();
    Engine::ResetClassState();
}

}  // namespace
}  // namespace zp
