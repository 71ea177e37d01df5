// The headless input model: layouts, devices and their current, per-frame button edges, the
// touch list and the raw event stream, all driven through the event queue.
#include "platform/input/Gamepad.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Touchscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using ETouchPhase = Touchscreen::ETouchPhase;

// The input system is static state shared by all tests. Resetting it on both sides keeps devices,
// layouts and the rejected-event count from carrying over, and the exact counts checked below
// depend on that.
class InputSystemTest : public ::testing::Test {
protected:
    void SetUp() override { InputSystem::Reset(); }
    void TearDown() override { InputSystem::Reset(); }

    // Fills the description in the order interface, device class, product, controls. In the
    // control list a plain name adds a control, a leading "-" removes one, and a trailing "*"
    // matches every name that starts that way.
    static InputDevice* Add(const std::string& deviceClass, std::vector<std::string> controls = {}) {
        return InputSystem::AddDevice({"Headless", deviceClass, "Test " + deviceClass, std::move(controls)});
    }
    // Queues the events in order and then runs a single Update, so everything passed in one call
    // belongs to the same frame. An empty list is still a frame: it ends the per-frame edges of
    // the one before.
    static void Frame(std::vector<InputEvent> events) {
        for (auto& e : events) {
            InputSystem::QueueEvent(std::move(e));
        }
        InputSystem::Update();
    }
};

// Counts its FinishSetup calls, so a test can see that the system ran the step exactly once. Its
// kind is eOther, whatever class the description names.
class TaggedDevice : public InputDevice {
public:
    TaggedDevice() : InputDevice(EKind::eOther) {}
    void FinishSetup() override { ++m_Setups; }
    int m_Setups = 0;
};

TEST_F(InputSystemTest, ProductLayoutBeatsClassLayoutAndUnknownClassIsRefused) {
    InputSystem::RegisterLayout(
        {"Special", {"Android", "Keyboard", "Special Remote"}, 0, [](const InputDeviceDescription&) {
             return std::make_unique<TaggedDevice>();
         }});
    InputDevice* special = InputSystem::AddDevice({"Android", "Keyboard", "Special Remote", {}});
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->GetLayout(), "Special");
    // The cast is valid only because the layout was just seen to be "Special", whose factory
    // builds a TaggedDevice.
    EXPECT_EQ(static_cast<TaggedDevice*>(special)->m_Setups, 1);
    // The description says "Keyboard", but the device built is of kind eOther, so it does not
    // become the current keyboard.
    EXPECT_EQ(InputSystem::GetCurrentKeyboard(), nullptr);

    InputDevice* plain = InputSystem::AddDevice({"Android", "Keyboard", "Other Keyboard", {}});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetLayout(), "Keyboard");
    EXPECT_EQ(InputSystem::GetCurrentKeyboard(), plain);

    EXPECT_EQ(InputSystem::AddDevice({"HID", "Toaster", "", {}}), nullptr);
    EXPECT_TRUE(InputSystem::RemoveLayout("Special"));
    // With the product layout gone, the same description now falls back to the layout for its
    // class.
    EXPECT_EQ(InputSystem::AddDevice({"Android", "Keyboard", "Special Remote", {}})->GetLayout(), "Keyboard");
}

TEST_F(InputSystemTest, CurrentFollowsAddUseAndRemoval) {
    InputDevice* first = Add("Gamepad");
    InputDevice* second = Add("Gamepad");
    // The device added last is current until another one is used.
    EXPECT_EQ(InputSystem::GetCurrentGamepad(), second);
    Frame({InputEvent::Button(first->GetDeviceId(), "buttonSouth", true)});
    EXPECT_EQ(InputSystem::GetCurrentGamepad(), first);
    // Makes a device current without any change to its controls.
    Frame({InputEvent::MakeCurrent(second->GetDeviceId())});
    EXPECT_EQ(InputSystem::GetCurrentGamepad(), second);
    // The id is read before the removal because the pointer must not be used once the device is
    // gone.
    int secondId = second->GetDeviceId();
    Frame({InputEvent::DeviceRemoved(secondId)});
    // Removing the current gamepad leaves none current. The first one is still listed but does not
    // take over until it is used or chosen.
    EXPECT_EQ(InputSystem::GetCurrentGamepad(), nullptr);
    EXPECT_EQ(InputSystem::FindDevice(secondId), nullptr);
    EXPECT_EQ(InputSystem::GetDevices().size(), 1u);
}

TEST_F(InputSystemTest, ButtonEdgesBelongToTheUpdateTheyHappenIn) {
    auto* pad = static_cast<Gamepad*>(Add("Gamepad"));
    int id = pad->GetDeviceId();
    Frame({InputEvent::Button(id, "buttonNorth", true)});
    EXPECT_TRUE(pad->GetButtonNorth().IsPressed());
    EXPECT_TRUE(pad->GetButtonNorth().WasPressedThisFrame());
    // A frame without events keeps the button held but ends its press edge.
    Frame({});
    EXPECT_TRUE(pad->GetButtonNorth().IsPressed());
    EXPECT_FALSE(pad->GetButtonNorth().WasPressedThisFrame());
    // Down and up between two frames: not held, but the press is still seen once.
    Frame({InputEvent::Button(id, "buttonNorth", false), InputEvent::Button(id, "buttonEast", true),
           InputEvent::Button(id, "buttonEast", false)});
    EXPECT_TRUE(pad->GetButtonNorth().WasReleasedThisFrame());
    EXPECT_FALSE(pad->GetButtonEast().IsPressed());
    EXPECT_TRUE(pad->GetButtonEast().WasPressedThisFrame());
    // A trigger is held from the press point on.
    Frame({InputEvent::Control(id, "leftTrigger", 0.49f)});
    EXPECT_FALSE(pad->GetLeftTrigger().IsPressed());
    // The press point is 0.5 and counts as pressed, so 0.49 just misses it.
    Frame({InputEvent::Control(id, "leftTrigger", 0.5f)});
    EXPECT_TRUE(pad->GetLeftTrigger().IsPressed());
}

TEST_F(InputSystemTest, StickDirectionsFollowTheAxesAndTheOtherWayRound) {
    auto* pad = static_cast<Gamepad*>(Add("Gamepad"));
    // One stick event feeds four direction buttons. The x of -0.8 gives left a value of 0.8, with
    // the sign removed, and right is not pressed. The y of 0.3 goes towards up but is too small to
    // press it.
    Frame({InputEvent::Stick(pad->GetDeviceId(), "leftStick", {-0.8f, 0.3f})});
    StickControl& stick = pad->GetLeftStick();
    EXPECT_TRUE(stick.GetLeft().IsPressed());
    EXPECT_FALSE(stick.GetUp().IsPressed());
    EXPECT_FALSE(stick.GetRight().IsPressed());
    EXPECT_FLOAT_EQ(stick.GetLeft().ReadValue(), 0.8f);
    // The other way round: pressing a direction button sets the vector of its parent control.
    Frame({InputEvent::Button(pad->GetDeviceId(), "dpad/up", true)});
    EXPECT_EQ(pad->GetDpad().ReadVector(), Vector2(0.0f, 1.0f));
    // Looking up by path returns the very same object as the getter, so state read through either
    // agrees. The path given is relative to the device, while GetPath also includes the device.
    EXPECT_EQ(pad->TryGetChildControl("leftStick/left"), &stick.GetLeft());
    EXPECT_EQ(stick.GetLeft().GetPath(), "/Gamepad/leftStick/left");
}

TEST_F(InputSystemTest, KeyboardAndJoystickControlsFollowTheDescription) {
    auto* full = static_cast<Keyboard*>(Add("Keyboard"));
    // "-numpad*" takes away both numpad5 and numpadEnter but leaves the digit key "5", whose name
    // does not start with "numpad".
    auto* laptop = static_cast<Keyboard*>(Add("Keyboard", {"-numpad*", "mediaPlay"}));
    EXPECT_NE(full->GetKey("numpad5"), nullptr);
    EXPECT_EQ(laptop->GetKey("numpad5"), nullptr);
    EXPECT_EQ(laptop->GetKey("numpadEnter"), nullptr);
    EXPECT_NE(laptop->GetKey("5"), nullptr);
    EXPECT_NE(laptop->GetKey("mediaPlay"), nullptr);

    auto* tv = static_cast<Joystick*>(Add("Joystick", {"selectButton", "menuButton", "-trigger"}));
    EXPECT_NE(tv->TryGetChildControl<ButtonControl>("menuButton"), nullptr);
    // A removed trigger reads as null, so callers of GetTrigger have to check for it.
    EXPECT_EQ(tv->GetTrigger(), nullptr);
    EXPECT_EQ(tv->TryGetChildControl("numPad5"), nullptr);
}

TEST_F(InputSystemTest, TouchListPhasesOverFrames) {
    auto* screen = static_cast<Touchscreen*>(Add("Touchscreen"));
    int id = screen->GetDeviceId();
    // Reads the list anew on each call, so it reflects the latest Update.
    auto phases = [&] {
        std::vector<ETouchPhase> list;
        for (const auto& touch : screen->GetActiveTouches()) {
            list.push_back(touch.m_Phase);
        }
        return list;
    };
    Frame({InputEvent::Touch(id, 3, ETouchPhase::eBegan, {10, 20})});
    EXPECT_EQ(phases(), std::vector<ETouchPhase>{ETouchPhase::eBegan});
    Frame({InputEvent::Touch(id, 3, ETouchPhase::eMoved, {15, 20}),
           InputEvent::Touch(id, 4, ETouchPhase::eBegan, {1, 1})});
    // The extra parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    EXPECT_EQ(phases(), (std::vector<ETouchPhase>{ETouchPhase::eMoved, ETouchPhase::eBegan}));
    // Touch 3 went from (10, 20) to (15, 20), which gives a delta of (5, 0).
    EXPECT_EQ(screen->GetActiveTouches()[0].m_Delta, Vector2(5, 0));
    Frame({InputEvent::Touch(id, 4, ETouchPhase::eEnded, {1, 1})});
    // Touch 3 had no event in this frame and so turns stationary. Touch 4 stays in the list for
    // the frame in which it ended.
    EXPECT_EQ(phases(), (std::vector<ETouchPhase>{ETouchPhase::eStationary, ETouchPhase::eEnded}));
    Frame({InputEvent::Touch(id, 3, ETouchPhase::eCanceled, {99, 99})});
    EXPECT_EQ(phases(), std::vector<ETouchPhase>{ETouchPhase::eCanceled});
    // A cancel keeps the last known position, (15, 20), and ignores the (99, 99) that came with
    // it.
    EXPECT_EQ(screen->GetActiveTouches()[0].m_ScreenPosition, Vector2(15, 20));
    Frame({});
    EXPECT_TRUE(screen->GetActiveTouches().empty());
    // Landed and lifted between two frames: began, then ended.
    Frame({InputEvent::Touch(id, 7, ETouchPhase::eBegan, {5, 5}),
           InputEvent::Touch(id, 7, ETouchPhase::eEnded, {6, 5})});
    EXPECT_EQ(phases(), std::vector<ETouchPhase>{ETouchPhase::eBegan});
    // No event is queued here: a touch shows one phase per frame, so the end was held back by the
    // frame before and comes out now.
    Frame({});
    EXPECT_EQ(phases(), std::vector<ETouchPhase>{ETouchPhase::eEnded});
}

TEST_F(InputSystemTest, RawListenersSeeEachEventsValueAndBadEventsAreCounted) {
    auto* mouse = static_cast<Mouse*>(Add("Mouse"));
    int id = mouse->GetDeviceId();
    std::vector<float> seen;
    // The listener runs once per accepted event, after that event's value is applied and before
    // the next one. It holds a reference to the local vector, so it must not be called after this
    // test returns.
    int sub = InputSystem::SubscribeEvents([&](const InputEvent&, InputDevice& device) {
        for (InputControl* control : device.GetAllControls()) {
            if (control->GetPath().find("leftButton") != std::string::npos) {
                seen.push_back(control->ReadValue());
            }
        }
    });
    Frame({InputEvent::Button(id, "leftButton", true), InputEvent::Pointer(id, {3, 4}),
           InputEvent::Button(id, "leftButton", false), InputEvent::Scroll(id, {0, 120}),
           InputEvent::Scroll(id, {0, 120})});
    // Button down gives 1, the pointer move still sees 1, button up gives 0, and the two scrolls
    // see 0. Reading only after the whole frame would have given five zeros.
    EXPECT_EQ(seen, (std::vector<float>{1, 1, 0, 0, 0}));
    EXPECT_EQ(mouse->GetPosition(), Vector2(3, 4));
    // Scroll adds up within a frame, 120 + 120 = 240, and returns to zero in the next.
    EXPECT_EQ(mouse->GetScroll(), Vector2(0, 240));
    Frame({});
    EXPECT_EQ(mouse->GetScroll(), Vector2(0, 0));

    InputSystem::UnsubscribeEvents(sub);
    // Three ways to be refused: a control the device lacks, an id with no device, and a touch sent
    // to a mouse.
    Frame({InputEvent::Button(id, "noSuchButton", true), InputEvent::Button(99, "leftButton", true),
           InputEvent::Touch(id, 0, ETouchPhase::eBegan, {0, 0})});
    EXPECT_EQ(InputSystem::GetRejectedEventCount(), 3u);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(InputSystemTest, WantedIdsAreKeptAndDuplicatesRefused) {
    Frame({InputEvent::DeviceAdded({"Headless", "Mouse", "m", {}}, 7),
           InputEvent::DeviceAdded({"Headless", "Mouse", "m2", {}}, 7)});
    ASSERT_NE(InputSystem::FindDevice(7), nullptr);
    // The second request for id 7 is refused and counted, not given another id.
    EXPECT_EQ(InputSystem::GetDevices().size(), 1u);
    EXPECT_EQ(InputSystem::GetRejectedEventCount(), 1u);
}

}  // namespace
}  // namespace zp
