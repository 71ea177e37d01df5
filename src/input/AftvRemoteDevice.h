// The Fire TV remote as a device layout of its own: registered for the Android keyboard device
// whose product is "Amazon Fire TV Remote", with ten buttons addressed by their Android key
// codes. Its key tests read the root object's lists of native key codes (held, and went down
// this frame: Engine::ms_NativeKeys_KeysPressed and ms_NativeKeys_KeysPressed_ThisFrame, or
// lists handed over with SetNativeKeyLists); without lists, or while no remote is current,
// every key test is false. Devices are owned by the input system; `current` is the
// remote made current last.
#pragma once

#include "input/AftvRemoteDeviceState.h"
#include "platform/input/ButtonControl.h"
#include "platform/input/InputDevice.h"

#include <cstdint>
#include <vector>

namespace zp {

class AftvRemoteDevice : public InputDevice {
public:
    enum class ENativeKeyCodes : std::int32_t {
        eRemoteBack = 4,
        eRemoteUp = 19,
        eRemoteDown = 20,
        eRemoteLeft = 21,
        eRemoteRight = 22,
        eRemoteSelect = 23,
        eRemoteMenu = 82,
        eRemotePlayPause = 85,
        eRemoteRewind = 89,
        eRemoteFFwd = 90,
    };

    struct ButtonInfo {
        const char* m_Name;
        const char* m_DisplayName;
        int m_Bit;
    };

    static constexpr const char* d_LayoutName = "AftvRemoteDevice";
    static constexpr const char* d_InterfaceName = "Android";
    static constexpr const char* d_DeviceClass = "Keyboard";
    static constexpr const char* d_Product = "Amazon Fire TV Remote";
    static constexpr int d_ButtonCount = 10;
    static const ButtonInfo d_Buttons[d_ButtonCount];

    AftvRemoteDevice();

    // Registers the layout; once at application start, before input is read.
    static void Initialize();
    // Removes the first device of this layout from the input system, if there is one.
    static void RemoveDevice();
    static AftvRemoteDevice* GetCurrent() { return ms_Current; }

    void FinishSetup() override;
    void MakeCurrent() override;
    void OnRemoved() override;

    // Sets every button from the state record (the platform's way of reporting the remote).
    void ApplyState(const AftvRemoteDeviceState& state);

    // Lists in place of the root object's; nullptr leaves a list empty. They must outlive their use.
    static void SetNativeKeyLists(const std::vector<std::int32_t>* keysPressed,
                                  const std::vector<std::int32_t>* keysPressedThisFrame);
    // Back to the root object's lists.
    static void UseEngineNativeKeyLists();
    static bool GetKeyDown(std::int32_t keyCode);
    static bool GetKeyDown_ThisFrame(std::int32_t keyCode);

    ButtonControl* dPadUpButton() const { return m_DPadUpButton; }
    ButtonControl* dPadDownButton() const { return m_DPadDownButton; }
    ButtonControl* dPadLeftButton() const { return m_DPadLeftButton; }
    ButtonControl* dPadRightButton() const { return m_DPadRightButton; }
    ButtonControl* selectButton() const { return m_SelectButton; }
    ButtonControl* backButton() const { return m_BackButton; }
    ButtonControl* menuButton() const { return m_MenuButton; }
    ButtonControl* playPauseButton() const { return m_PlayPauseButton; }
    ButtonControl* rewindButton() const { return m_RewindButton; }
    ButtonControl* fastForwardButton() const { return m_FastForwardButton; }

private:
    static AftvRemoteDevice* ms_Current;
    static const std::vector<std::int32_t>* ms_NativeKeysPressed;
    static const std::vector<std::int32_t>* ms_NativeKeysPressedThisFrame;

    ButtonControl* m_DPadUpButton = nullptr;
    ButtonControl* m_DPadDownButton = nullptr;
    ButtonControl* m_DPadLeftButton = nullptr;
    ButtonControl* m_DPadRightButton = nullptr;
    ButtonControl* m_SelectButton = nullptr;
    ButtonControl* m_BackButton = nullptr;
    ButtonControl* m_MenuButton = nullptr;
    ButtonControl* m_PlayPauseButton = nullptr;
    ButtonControl* m_RewindButton = nullptr;
    ButtonControl* m_FastForwardButton = nullptr;
};

}  // namespace zp
