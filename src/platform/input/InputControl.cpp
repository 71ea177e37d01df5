/*
 * Keeps a tree of named controls, found by walking a path one segment at a time. Device and path
 * flow down from the parent through Attach.
 */
#include "platform/input/InputControl.h"

namespace zp {

InputControl::InputControl(std::string name, std::string displayName)
    : m_Name(std::move(name)), m_DisplayName(std::move(displayName)) {}

InputControl::~InputControl() = default;

void InputControl::SetValue(float value) {
    m_Value = value;
}

InputControl* InputControl::TryGetChildControl(std::string_view relativePath) const {
    std::string_view head = relativePath;
    std::string_view rest;
    if (std::size_t slash = relativePath.find('/'); slash != std::string_view::npos) {
        head = relativePath.substr(0, slash);
        rest = relativePath.substr(slash + 1);
    }
    for (const auto& child : m_Children) {
        if (child->m_Name == head) {
            // For "stick/up" the head "stick" is matched here and "up" is passed on to that child.
            // With nothing after the slash, the child itself is returned.
            return rest.empty() ? child.get() : child->TryGetChildControl(rest);
        }
    }
    return nullptr;
}

void InputControl::AdoptChild(std::unique_ptr<InputControl> child) {
    child->m_Parent = this;
    // Without a device yet, the child gets its path later, when Attach runs on this control and
    // descends to its children.
    if (m_Device != nullptr) {
        child->Attach(*m_Device, m_Path);
    }
    m_Children.push_back(std::move(child));
}

void InputControl::Attach(InputDevice& device, const std::string& parentPath) {
    m_Device = &device;
    m_Path = parentPath + "/" + m_Name;
    for (auto& child : m_Children) {
        child->Attach(device, m_Path);
    }
}

}  // namespace zp
