/*
 * Holds a device's top-level controls and gives them their paths. Controls added in a constructor
 * get provisional paths without a layout; SetIdentity later stores the layout and attaches the
 * whole tree again. Current-device tracking is passed on to InputSystem.
 */
#include "platform/input/InputDevice.h"

#include "platform/input/InputSystem.h"

namespace zp {

InputDevice::InputDevice(EKind kind) : m_Kind(kind) {}

InputDevice::~InputDevice() = default;

InputControl* InputDevice::TryGetChildControl(std::string_view path) const {
    // One leading slash is dropped, so "/leftStick/up" and "leftStick/up" find the same control.
    // The layout name is not part of this path.
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::string_view head = path;
    std::string_view rest;
    if (std::size_t slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (const auto& control : m_Controls) {
        if (control->GetName() == head) {
            return rest.empty() ? control.get() : control->TryGetChildControl(rest);
        }
    }
    return nullptr;
}

std::vector<InputControl*> InputDevice::GetAllControls() const {
    std::vector<InputControl*> all;
    std::vector<InputControl*> stack;
    // Pushed in reverse because the stack hands back the last entry first. Controls A (with
    // children A1, A2) and B come out as A, A1, A2, B.
    for (auto it = m_Controls.rbegin(); it != m_Controls.rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        InputControl* control = stack.back();
        stack.pop_back();
        all.push_back(control);
        const auto& children = control->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return all;
}

void InputDevice::MakeCurrent() {
    m_LastMadeCurrentUpdate = InputSystem::GetUpdateCount();
    InputSystem::SetCurrentOfKind(*this);
}

void InputDevice::OnRemoved() {
    InputSystem::ClearCurrentOfKind(*this);
}

void InputDevice::AdoptControl(std::unique_ptr<InputControl> control) {
    control->Attach(*this, m_Layout.empty() ? std::string() : "/" + m_Layout);
    m_Controls.push_back(std::move(control));
}

void InputDevice::SetIdentity(int deviceId, const InputDeviceDescription& description,
                              const std::string& layout) {
    static std::uint64_t s_LastSerial = 0;
    // Counted up before use, so serials start at 1 and 0 marks a device without an identity.
    m_Serial = ++s_LastSerial;
    m_DeviceId = deviceId;
    m_Description = description;
    m_Layout = layout;
    for (auto& control : m_Controls) {
        // Rewrites the provisional paths: with layout "Pad", "/start" becomes "/Pad/start", and
        // child controls follow.
        control->Attach(*this, "/" + m_Layout);
    }
}

}  // namespace zp
