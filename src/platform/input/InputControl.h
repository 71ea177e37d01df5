// One named control of an input device (a key, a button, an axis, a stick or a group of them),
// with its current value and the frame update in which it last went down or up. Controls form a
// tree under their device and are owned by their parent; the tree is built once when the device
// is created and never changes, so a control pointer stays valid while its device exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class InputDevice;

class InputControl {
public:
    explicit InputControl(std::string name, std::string displayName = {});
    virtual ~InputControl();
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    const std::string& GetName() const { return m_Name; }
    // The name for people; the control name when none was given.
    const std::string& GetDisplayName() const { return m_DisplayName.empty() ? m_Name : m_DisplayName; }
    // "/<device layout>/<parent>/<name>", fixed when the control joins its device.
    const std::string& GetPath() const { return m_Path; }
    InputDevice* GetDevice() const { return m_Device; }
    InputControl* GetParent() const { return m_Parent; }
    const std::vector<std::unique_ptr<InputControl>>& GetChildren() const { return m_Children; }

    float ReadValue() const { return m_Value; }
    // Stores a new value; called while the input system applies an event of the current update.
    virtual void SetValue(float value);

    // The child at a relative path such as "up" or "stick/up", or nullptr.
    InputControl* TryGetChildControl(std::string_view relativePath) const;

    // Adds a child while the device is being built; returns it.
    template <class T>
    T* AddChild(std::unique_ptr<T> child) {
        T* raw = child.get();
        AdoptChild(std::move(child));
        return raw;
    }

    virtual bool IsButton() const { return false; }

private:
    friend class InputDevice;
    void AdoptChild(std::unique_ptr<InputControl> child);
    // Fixes device and path for this control and its subtree.
    void Attach(InputDevice& device, const std::string& parentPath);

    std::string m_Name;
    std::string m_DisplayName;
    std::string m_Path;
    InputDevice* m_Device = nullptr;
    InputControl* m_Parent = nullptr;
    std::vector<std::unique_ptr<InputControl>> m_Children;

protected:
    float m_Value = 0.0f;
};

}  // namespace zp
