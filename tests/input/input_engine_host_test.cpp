// The input services as the root object builds them, with no host of their own: they take the
// frame clock, screen and service slots from the root object.
#include "app/root/Engine.h"
#include "input/JoypadManager.h"
#include "input/TouchScreen.h"
#include "input/VirtualMouseComponent.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp {
namespace {

// Puts a virtual mouse and a touch screen into the root object's static slots and checks that they
// work from its screen size and frame times. The input system is updated first, then the joypad,
// the mouse and the touch screen are ticked, so that one key press wakes the mouse and begins a
// touch in the same frame. The static state is reset before and after the test.
class EngineInputHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        InputSystem::Reset();
    }
    void TearDown() override {
        Engine::ResetClassState();
        InputSystem::Reset();
    }
};

TEST_F(EngineInputHostTest, VirtualMouseAndTouchScreenUseTheRootObjectsSlots) {
    Engine::SetScreenSize(1000, 500);
    int keyboard = InputSystem::AddDevice({"Headless", "Keyboard", "Keys", {}})->GetDeviceId();
    Engine::ms_JoypadManager = std::make_shared<JoypadManager>();
    World world;
    SceneObject& object = world.CreateObject("VirtualMouse");
    VirtualMouseComponent& mouse = object.AddComponent<VirtualMouseComponent>();
    Engine::ms_VirtualMouse = &mouse;
    Engine::ms_TouchScreen = std::make_shared<TouchScreen>(1000.0f, 500.0f);
    EXPECT_EQ(Engine::ms_TouchScreen->GetMouseTouches().GetSlots().size(), 1u) << "no touch off Android";

    Engine::ms_TimeUpdateStartTime = 5.0f;
    Engine::ms_TimeUpdateDeltaTime = 0.5f;
    InputSystem::QueueEvent(InputEvent::Button(keyboard, "enter", true));
    InputSystem::Update();
    Engine::ms_JoypadManager->Tick();
    mouse.Tick();
    ASSERT_EQ(mouse.GetState(), VirtualMouseComponent::EStates::eFullyAwake);
    EXPECT_EQ(mouse.GetStateStartedTime(), 5.0f);
    Engine::ms_TouchScreen->Tick(0.5f);
    const MouseTouch& slot = Engine::ms_TouchScreen->GetMouseTouches().GetSlots()[0];
    EXPECT_EQ(slot.phase, MouseTouch::EMouseTouchPhase::eMouseTouch_Began);
    EXPECT_EQ(slot.position, Vector2(500.0f, 250.0f)) << "the pointer's centre in the root object's screen";
    // The touch carries a delta of 0.016 even though the tick was handed 0.5.
    EXPECT_FLOAT_EQ(slot.deltaTime, 0.016f);
    // The slot points at a component of the local world, which is destroyed before TearDown runs.
    Engine::ms_VirtualMouse = nullptr;
}

}  // namespace
}  // namespace zp
