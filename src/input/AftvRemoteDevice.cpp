/*
 * Describes the remote to the input system and answers key tests for it. Initialize registers a
 * layout whose factory builds the device, the constructor adds one control per table row, and
 * FinishSetup looks those controls up by name. Two separate paths carry button state: ApplyState
 * writes the controls, while the static key tests search the native key lists and need a current
 * remote.
 */
#include "input/AftvRemoteDevice.h"

#include "app/root/Engine.h"
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <memory>

namespace zp {

// The first string of a row is the key by which FinishSetup and ApplyState find the control, so a
// renamed row must be renamed there too. The number is the bit read from the state record and has
// to stay below 128, or the button reads as up.
const AftvRemoteDevice::ButtonInfo AftvRemoteDevice::d_Buttons[AftvRemoteDevice::d_ButtonCount] = {
    {"dPadUpButton", "Dpad Up", 19},       {"dPadDownButton", "Dpad Down", 20},
    {"dPadLeftButton", "Dpad Left", 21},   {"dPadRightButton", "Dpad Right", 22},
    {"selectButton", "Select Button", 23}, {"backButton", "Back Button", 4},
    {"menuButton", "Menu Button", 82},     {"playPauseButton", "Play Pause Button", 85},
    {"rewindButton", "Rewind Button", 89}, {"fastForwardButton", "Fast Forward Button", 90},
};

AftvRemoteDevice* AftvRemoteDevice::ms_Current = nullptr;
// Only addresses are taken here, so the lists need not be constructed yet.
const std::vector<std::int32_t>* AftvRemoteDevice::ms_NativeKeysPressed = &Engine::ms_NativeKeys_KeysPressed;
const std::vector<std::int32_t>* AftvRemoteDevice::ms_NativeKeysPressedThisFrame =
    &Engine::ms_NativeKeys_KeysPressed_ThisFrame;

namespace {

bool Contains(const std::vector<std::int32_t>* list, std::int32_t code) {
    return list != nullptr && std::find(list->begin(), list->end(), code) != list->end();
}

}  // namespace

AftvRemoteDevice::AftvRemoteDevice() : InputDevice(EKind::eOther) {
    for (const ButtonInfo& info : d_Buttons) {
        AddControl(std::make_unique<ButtonControl>(info.m_Name, info.m_DisplayName));
    }
}

void AftvRemoteDevice::Initialize() {
    InputLayout layout;
    layout.m_Name = d_LayoutName;
    layout.m_Matcher = {d_InterfaceName, d_DeviceClass, d_Product};
    layout.m_StateFormat = AftvRemoteDeviceState::d_Format;
    layout.m_Factory = [](const InputDeviceDescription&) { return std::make_unique<AftvRemoteDevice>(); };
    InputSystem::RegisterLayout(std::move(layout));
}

void AftvRemoteDevice::RemoveDevice() {
    for (InputDevice* device : InputSystem::GetDevices()) {
        if (device->GetLayout() == d_LayoutName) {
            InputSystem::RemoveDevice(*device);
            // At most one device goes per call, and the loop does not continue over a list that
            // has just changed.
            return;
        }
    }
}

void AftvRemoteDevice::FinishSetup() {
    InputDevice::FinishSetup();
    auto find = [this](const char* name) { return TryGetChildControl<ButtonControl>(name); };
    m_DPadUpButton = find("dPadUpButton");
    m_DPadDownButton = find("dPadDownButton");
    m_DPadLeftButton = find("dPadLeftButton");
    m_DPadRightButton = find("dPadRightButton");
    m_SelectButton = find("selectButton");
    m_BackButton = find("backButton");
    m_MenuButton = find("menuButton");
    m_PlayPauseButton = find("playPauseButton");
    m_RewindButton = find("rewindButton");
    m_FastForwardButton = find("fastForwardButton");
}

void AftvRemoteDevice::MakeCurrent() {
    InputDevice::MakeCurrent();
    ms_Current = this;
}

void AftvRemoteDevice::OnRemoved() {
    InputDevice::OnRemoved();
    // Removing a remote that is not current leaves the current one in place; without the reset,
    // GetCurrent would keep pointing at a removed device.
    if (ms_Current == this) {
        ms_Current = nullptr;
    }
}

void AftvRemoteDevice::ApplyState(const AftvRemoteDeviceState& state) {
    // Every row is written, so a clear bit releases its button: with only bit 19 set, dPadUpButton
    // becomes 1 and the other nine become 0.
    for (const ButtonInfo& info : d_Buttons) {
        if (auto* button = TryGetChildControl<ButtonControl>(info.m_Name)) {
            button->SetValue(state.IsButtonDown(info.m_Bit) ? 1.0f : 0.0f);
        }
    }
}

void AftvRemoteDevice::SetNativeKeyLists(const std::vector<std::int32_t>* keysPressed,
                                         const std::vector<std::int32_t>* keysPressedThisFrame) {
    ms_NativeKeysPressed = keysPressed;
    ms_NativeKeysPressedThisFrame = keysPressedThisFrame;
}

void AftvRemoteDevice::UseEngineNativeKeyLists() {
    SetNativeKeyLists(&Engine::ms_NativeKeys_KeysPressed, &Engine::ms_NativeKeys_KeysPressed_ThisFrame);
}

// Does not look at the button controls, so values set by ApplyState have no effect on this test.
bool AftvRemoteDevice::GetKeyDown(std::int32_t keyCode) {
    return ms_Current != nullptr && Contains(ms_NativeKeysPressed, keyCode);
}

bool AftvRemoteDevice::GetKeyDown_ThisFrame(std::int32_t keyCode) {
    return ms_Current != nullptr && Contains(ms_NativeKeysPressedThisFrame, keyCode);
}

}  // namespace zp
