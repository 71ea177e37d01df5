// The TV remote's device layout: registration for its product, its ten buttons found by name,
// `current` through make-current and removal, and a state record wide enough for key code 90.
#include "input/AftvRemoteDevice.h"
#include "input/AftvRemoteDeviceState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// Each test starts from an emptied input system with the remote's layout registered, adds devices
// by description and checks what was built from them. State reaches the remote in two separate
// ways: a state record applied to the device drives its button controls, while the static key
// tests read lists of key codes supplied by pointer. The current remote and the list pointers are
// static, so TearDown restores the lists and empties the input system.
class AftvRemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputSystem::Reset();
        AftvRemoteDevice::Initialize();
    }
    void TearDown() override {
        AftvRemoteDevice::UseEngineNativeKeyLists();
        InputSystem::Reset();
    }
    static AftvRemoteDevice* AddRemote() {
        return dynamic_cast<AftvRemoteDevice*>(
            InputSystem::AddDevice({"Android", "Keyboard", "Amazon Fire TV Remote", {}}));
    }
};

TEST_F(AftvRemoteTest, LayoutIsChosenOnlyForTheRemoteProduct) {
    const InputLayout* layout = InputSystem::FindLayout("AftvRemoteDevice");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->m_StateFormat, 0x41474320u);
    EXPECT_EQ(AftvRemoteDeviceState::d_Format, 0x41474320u);

    AftvRemoteDevice* remote = AddRemote();
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(InputSystem::GetCurrentKeyboard(), nullptr) << "the remote is not a keyboard";
    // The same interface with another product, then the same product under another interface:
    // either difference alone is enough to get an ordinary keyboard.
    EXPECT_NE(dynamic_cast<Keyboard*>(InputSystem::AddDevice({"Android", "Keyboard", "Other", {}})), nullptr);
    EXPECT_NE(
        dynamic_cast<Keyboard*>(InputSystem::AddDevice({"HID", "Keyboard", "Amazon Fire TV Remote", {}})),
        nullptr);
}

TEST_F(AftvRemoteTest, FinishSetupFindsTheTenButtons) {
    AftvRemoteDevice* remote = AddRemote();
    ASSERT_NE(remote, nullptr);
    // The getters follow the order of d_Buttons, because the loop pairs them with that table by
    // index; a reordered entry would compare one button with another's name.
    ButtonControl* buttons[] = {remote->dPadUpButton(),   remote->dPadDownButton(),
                                remote->dPadLeftButton(), remote->dPadRightButton(),
                                remote->selectButton(),   remote->backButton(),
                                remote->menuButton(),     remote->playPauseButton(),
                                remote->rewindButton(),   remote->fastForwardButton()};
    for (int i = 0; i < AftvRemoteDevice::d_ButtonCount; ++i) {
        ASSERT_NE(buttons[i], nullptr);
        EXPECT_EQ(buttons[i]->GetName(), AftvRemoteDevice::d_Buttons[i].m_Name);
        EXPECT_EQ(buttons[i]->GetDisplayName(), AftvRemoteDevice::d_Buttons[i].m_DisplayName);
    }
    EXPECT_EQ(remote->fastForwardButton()->GetDisplayName(), "Fast Forward Button");
}

TEST_F(AftvRemoteTest, CurrentFollowsMakeCurrentAndRemoval) {
    AftvRemoteDevice* first = AddRemote();
    AftvRemoteDevice* second = AddRemote();
    EXPECT_EQ(AftvRemoteDevice::GetCurrent(), second);
    first->MakeCurrent();
    EXPECT_EQ(AftvRemoteDevice::GetCurrent(), first);
    InputSystem::RemoveDevice(*second);
    EXPECT_EQ(AftvRemoteDevice::GetCurrent(), first) << "removing another remote keeps current";
    AftvRemoteDevice::RemoveDevice();
    EXPECT_EQ(AftvRemoteDevice::GetCurrent(), nullptr);
    EXPECT_TRUE(InputSystem::GetDevices().empty());
    AftvRemoteDevice::RemoveDevice();  // none left: nothing happens
}

TEST_F(AftvRemoteTest, StateRecordHoldsEveryKeyCodeBit) {
    AftvRemoteDevice* remote = AddRemote();
    AftvRemoteDeviceState state;
    for (const auto& info : AftvRemoteDevice::d_Buttons) {
        // Each button's bit must be accepted, but only codes from 82 up are set down; 19 and 4 are
        // written as up.
        EXPECT_TRUE(state.SetButton(info.m_Bit, info.m_Bit >= 82));
    }
    // Bits outside the record are refused with false, and reading one gives false instead of
    // failing.
    EXPECT_FALSE(state.SetButton(-1, true));
    EXPECT_FALSE(state.SetButton(128, true));
    EXPECT_FALSE(state.IsButtonDown(1000));
    remote->ApplyState(state);
    EXPECT_TRUE(remote->fastForwardButton()->IsPressed()) << "bit 90";
    EXPECT_TRUE(remote->rewindButton()->IsPressed()) << "bit 89";
    EXPECT_TRUE(remote->menuButton()->IsPressed()) << "bit 82";
    EXPECT_FALSE(remote->dPadUpButton()->IsPressed()) << "bit 19";
    EXPECT_FALSE(remote->backButton()->IsPressed()) << "bit 4";
    // Bit 90 does not alias a low bit, as a 32-bit shift would.
    EXPECT_FALSE(state.IsButtonDown(90 - 64));
    // Both expressions give 26, which nothing has set, since only bits from 82 up were raised.
    EXPECT_FALSE(state.IsButtonDown(90 % 32));
}

TEST_F(AftvRemoteTest, KeyTestsReadTheNativeListsOnlyWhileARemoteIsCurrent) {
    std::vector<std::int32_t> held = {19, 90};
    std::vector<std::int32_t> thisFrame = {90};
    AftvRemoteDevice::SetNativeKeyLists(&held, &thisFrame);
    // Code 19 is already in the held list, so only the absence of a remote makes this false.
    EXPECT_FALSE(AftvRemoteDevice::GetKeyDown(19));
    AddRemote();
    EXPECT_TRUE(AftvRemoteDevice::GetKeyDown(19));
    EXPECT_FALSE(AftvRemoteDevice::GetKeyDown(20));
    EXPECT_TRUE(AftvRemoteDevice::GetKeyDown_ThisFrame(90));
    EXPECT_FALSE(AftvRemoteDevice::GetKeyDown_ThisFrame(19));
    // Null lists read as no keys held; this also drops the pointers to the two local vectors
    // before they go out of scope.
    AftvRemoteDevice::SetNativeKeyLists(nullptr, nullptr);
    EXPECT_FALSE(AftvRemoteDevice::GetKeyDown(19));
}

}  // namespace
}  // namespace zp
