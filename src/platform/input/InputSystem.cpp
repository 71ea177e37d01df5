/*
 * Keeps the connected devices, the registered layouts, the listeners and the event queue in one
 * static State reached through S(). Events wait in the queue until Update ages the devices and
 * hands the events one by one to Apply, which finds the target device, writes the value and calls
 * the listeners. A new device goes from MatchLayout through the layout's factory into the device
 * list. A removed one moves to m_Removed, which the next Update or a Reset empties. The layout
 * functions build the built-in layouts on first use, so Reset need not be called first.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Gamepad.h"
#include "platform/input/Joystick.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/StickControl.h"
#include "platform/input/Touchscreen.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace zp {

namespace {

// Size of the table of current devices. EKind values index it directly, eOther included (see
// ClearCurrentOfKind), so a new kind needs a larger count.
constexpr std::size_t d_KindCount = 6;

struct Subscription {
    int m_Id;
    InputSystem::EventListener m_Listener;
};

// m_Devices and m_Removed own the devices; m_Current holds plain pointers into them, null where a
// kind has no current device.
struct State {
    std::uint64_t m_UpdateCount = 0;
    InputEventQueue m_Queue;
    std::vector<InputLayout> m_Layouts;
    std::vector<std::unique_ptr<InputDevice>> m_Devices;
    std::vector<std::unique_ptr<InputDevice>> m_Removed;
    std::array<InputDevice*, d_KindCount> m_Current{};
    std::vector<Subscription> m_Subscriptions;
    // Reset leaves this counter alone, so an id handed out before a Reset cannot unsubscribe a
    // listener added after it.
    int m_NextSubscriptionId = 1;
    int m_NextDeviceId = 1;
    std::uint64_t m_Rejected = 0;
    std::string m_LastRejection;
    bool m_LayoutsBuilt = false;
};

// Built on the first call, so other static objects may use the input system during their own
// construction.
State& S() {
    static State state;
    return state;
}

std::size_t KindIndex(InputDevice::EKind kind) {
    return static_cast<std::size_t>(kind);
}

// Factory for devices whose constructor takes no description; control names listed in the
// description have no effect on them.
template <class T>
InputLayout::Factory PlainFactory() {
    return [](const InputDeviceDescription&) { return std::make_unique<T>(); };
}

template <class T>
InputLayout::Factory DescribedFactory() {
    return [](const InputDeviceDescription& description) { return std::make_unique<T>(description); };
}

// Each entry names just the device class, so it scores 1. A registered layout naming class and
// product scores 2 and wins for that product.
std::vector<InputLayout> BuiltInLayouts() {
    std::vector<InputLayout> layouts;
    layouts.push_back({"Keyboard",
                       {"", "Keyboard", ""},
                       InputLayout::FourCC('K', 'E', 'Y', 'S'),
                       DescribedFactory<Keyboard>()});
    layouts.push_back(
        {"Mouse", {"", "Mouse", ""}, InputLayout::FourCC('M', 'O', 'U', 'S'), PlainFactory<Mouse>()});
    layouts.push_back(
        {"Gamepad", {"", "Gamepad", ""}, InputLayout::FourCC('G', 'P', 'A', 'D'), PlainFactory<Gamepad>()});
    // The code needs four characters, hence the trailing space.
    layouts.push_back({"Joystick",
                       {"", "Joystick", ""},
                       InputLayout::FourCC('J', 'O', 'Y', ' '),
                       DescribedFactory<Joystick>()});
    layouts.push_back({"Touchscreen",
                       {"", "Touchscreen", ""},
                       InputLayout::FourCC('T', 'S', 'C', 'R'),
                       PlainFactory<Touchscreen>()});
    return layouts;
}

// Tests a flag and not an empty list, so built-in layouts taken out with RemoveLayout do not come
// back.
void EnsureLayouts() {
    State& s = S();
    if (!s.m_LayoutsBuilt) {
        s.m_Layouts = BuiltInLayouts();
        s.m_LayoutsBuilt = true;
    }
}

// The cast is unchecked: a factory that builds a device of a given kind must return the matching
// class, such as a Mouse or a subclass of it for eMouse.
template <class T>
T* CurrentAs(InputDevice::EKind kind) {
    return static_cast<T*>(S().m_Current[KindIndex(kind)]);
}

}  // namespace

void InputSystem::Reset() {
    State& s = S();
    // Removal notifications first, while every device still exists.
    while (!s.m_Devices.empty()) {
        // RemoveDevice moves the device from m_Devices to m_Removed, so the loop ends and the
        // reference stays valid during the call.
        RemoveDevice(*s.m_Devices.back());
    }
    s.m_Removed.clear();
    s.m_Queue.Clear();
    s.m_Subscriptions.clear();
    s.m_Current.fill(nullptr);
    s.m_Layouts = BuiltInLayouts();
    s.m_LayoutsBuilt = true;
    s.m_UpdateCount = 0;
    s.m_NextDeviceId = 1;
    s.m_Rejected = 0;
    s.m_LastRejection.clear();
}

void InputSystem::Update() {
    State& s = S();
    // Destroys the devices removed since the last Update began; pointers to them end here.
    s.m_Removed.clear();
    ++s.m_UpdateCount;
    // Ageing comes before the queue is drained. The other way round, a mouse would lose the scroll
    // that this update had just added.
    for (auto& device : s.m_Devices) {
        device->OnBeginUpdate();
    }
    // The event is moved out of the queue before it is applied, so a listener may queue more.
    // Those are applied in this same update, since the loop runs until the queue is empty.
    while (std::optional<InputEvent> event = s.m_Queue.Pop()) {
        Apply(*event);
    }
}

std::uint64_t InputSystem::GetUpdateCount() {
    return S().m_UpdateCount;
}

InputEventQueue& InputSystem::GetEventQueue() {
    return S().m_Queue;
}

void InputSystem::QueueEvent(InputEvent event) {
    S().m_Queue.Push(std::move(event));
}

void InputSystem::RegisterLayout(InputLayout layout) {
    EnsureLayouts();
    auto& layouts = S().m_Layouts;
    // Replacing in place keeps the layout's position, and with it its rank among layouts of equal
    // score. Appending may move the whole vector, so pointers from FindLayout or MatchLayout
    // should not be kept across a registration.
    for (InputLayout& existing : layouts) {
        if (existing.m_Name == layout.m_Name) {
            existing = std::move(layout);
            return;
        }
    }
    layouts.push_back(std::move(layout));
}

bool InputSystem::RemoveLayout(std::string_view name) {
    EnsureLayouts();
    return std::erase_if(S().m_Layouts, [&](const InputLayout& layout) { return layout.m_Name == name; }) > 0;
}

const InputLayout* InputSystem::FindLayout(std::string_view name) {
    EnsureLayouts();
    for (const InputLayout& layout : S().m_Layouts) {
        if (layout.m_Name == name) {
            return &layout;
        }
    }
    return nullptr;
}

const InputLayout* InputSystem::MatchLayout(const InputDeviceDescription& description) {
    EnsureLayouts();
    const InputLayout* best = nullptr;
    // Starting at -1 shuts out layouts that do not match, while one with three empty fields scores
    // 0 and still serves as a fallback.
    int bestScore = -1;
    for (const InputLayout& layout : S().m_Layouts) {
        int score = layout.m_Matcher.MatchScore(description);
        // Strictly better only: among equals the earlier registration wins.
        if (score > bestScore && layout.m_Factory) {
            best = &layout;
            bestScore = score;
        }
    }
    return best;
}

InputDevice* InputSystem::AddDevice(const InputDeviceDescription& description, int wantedId) {
    State& s = S();
    const InputLayout* layout = MatchLayout(description);
    if (layout == nullptr || wantedId < 0 || (wantedId != 0 && FindDevice(wantedId) != nullptr)) {
        return nullptr;
    }
    // layout points into m_Layouts and its name is read after this call, so a factory must not
    // register or remove layouts.
    std::unique_ptr<InputDevice> device = layout->m_Factory(description);
    if (!device) {
        return nullptr;
    }
    int id = wantedId;
    if (id == 0) {
        // Skips ids taken by explicit request: with the counter at 1 and ids 1 and 2 in use, the
        // device gets 3 and the counter moves to 4. Automatic ids are not handed out twice until
        // Reset.
        while (FindDevice(s.m_NextDeviceId) != nullptr) {
            ++s.m_NextDeviceId;
        }
        id = s.m_NextDeviceId++;
    }
    device->SetIdentity(id, description, layout->m_Name);
    InputDevice* raw = device.get();
    s.m_Devices.push_back(std::move(device));
    // Must be set before MakeCurrent, because SetCurrentOfKind ignores a device that is not added.
    raw->m_Added = true;
    raw->FinishSetup();
    raw->MakeCurrent();
    return raw;
}

bool InputSystem::RemoveDevice(InputDevice& device) {
    State& s = S();
    auto it = std::find_if(s.m_Devices.begin(), s.m_Devices.end(),
                           [&](const std::unique_ptr<InputDevice>& d) { return d.get() == &device; });
    if (it == s.m_Devices.end()) {
        return false;
    }
    // The device is still listed and marked as added while OnRemoved runs. The iterator is used
    // again afterwards, so OnRemoved must not add or remove devices.
    device.OnRemoved();
    device.m_Added = false;
    // Ownership passes on before the erase, which then drops an empty pointer and leaves the
    // device alive.
    s.m_Removed.push_back(std::move(*it));
    s.m_Devices.erase(it);
    // Clears the slot even if OnRemoved left it set. No other device of the kind takes over until
    // it is made current or reports input.
    for (InputDevice*& current : s.m_Current) {
        if (current == &device) {
            current = nullptr;
        }
    }
    return true;
}

// Searches connected devices only, so the id of a removed device counts as free at once.
InputDevice* InputSystem::FindDevice(int deviceId) {
    for (auto& device : S().m_Devices) {
        if (device->GetDeviceId() == deviceId) {
            return device.get();
        }
    }
    return nullptr;
}

InputDevice* InputSystem::FindDeviceBySerial(std::uint64_t serial) {
    for (auto& device : S().m_Devices) {
        if (device->GetSerial() == serial) {
            return device.get();
        }
    }
    return nullptr;
}

// The list is a copy, so the caller may add or remove devices while walking it.
std::vector<InputDevice*> InputSystem::GetDevices() {
    std::vector<InputDevice*> list;
    for (auto& device : S().m_Devices) {
        list.push_back(device.get());
    }
    return list;
}

Keyboard* InputSystem::GetCurrentKeyboard() {
    return CurrentAs<Keyboard>(InputDevice::EKind::eKeyboard);
}
Mouse* InputSystem::GetCurrentMouse() {
    return CurrentAs<Mouse>(InputDevice::EKind::eMouse);
}
Gamepad* InputSystem::GetCurrentGamepad() {
    return CurrentAs<Gamepad>(InputDevice::EKind::eGamepad);
}
Joystick* InputSystem::GetCurrentJoystick() {
    return CurrentAs<Joystick>(InputDevice::EKind::eJoystick);
}
Touchscreen* InputSystem::GetCurrentTouchscreen() {
    return CurrentAs<Touchscreen>(InputDevice::EKind::eTouchscreen);
}

int InputSystem::SubscribeEvents(EventListener listener) {
    State& s = S();
    int id = s.m_NextSubscriptionId++;
    s.m_Subscriptions.push_back({id, std::move(listener)});
    return id;
}

void InputSystem::UnsubscribeEvents(int subscriptionId) {
    std::erase_if(S().m_Subscriptions, [&](const Subscription& sub) { return sub.m_Id == subscriptionId; });
}

std::size_t InputSystem::GetSubscriberCount() {
    return S().m_Subscriptions.size();
}

std::uint64_t InputSystem::GetRejectedEventCount() {
    return S().m_Rejected;
}

const std::string& InputSystem::GetLastRejection() {
    return S().m_LastRejection;
}

// Devices of kind eOther get no slot, and one already removed cannot become current again.
void InputSystem::SetCurrentOfKind(InputDevice& device) {
    if (device.IsAdded() && device.GetKind() != InputDevice::EKind::eOther) {
        S().m_Current[KindIndex(device.GetKind())] = &device;
    }
}

// Leaves the slot alone when another device of the kind has taken it since.
void InputSystem::ClearCurrentOfKind(InputDevice& device) {
    InputDevice*& current = S().m_Current[KindIndex(device.GetKind())];
    if (current == &device) {
        current = nullptr;
    }
}

void InputSystem::Reject(std::string reason) {
    State& s = S();
    ++s.m_Rejected;
    s.m_LastRejection = std::move(reason);
}

void InputSystem::Apply(const InputEvent& event) {
    using EType = InputEvent::EType;
    // Handled before the lookup below, because the id here is a wish and normally belongs to no
    // device yet.
    if (event.m_Type == EType::eDeviceAdded) {
        if (AddDevice(event.m_Description, event.m_DeviceId) == nullptr) {
            Reject("no layout for device \"" + event.m_Description.m_Product + "\" or id " +
                   std::to_string(event.m_DeviceId) + " taken");
        }
        return;
    }
    InputDevice* device = FindDevice(event.m_DeviceId);
    if (device == nullptr) {
        Reject("no device with id " + std::to_string(event.m_DeviceId));
        return;
    }
    // Cases that return skip the code after the switch: adding, removing, making current and
    // rejected events do not reach the listeners. Cases that break have delivered input.
    switch (event.m_Type) {
        case EType::eDeviceAdded:
            return;
        case EType::eDeviceRemoved:
            RemoveDevice(*device);
            return;
        case EType::eMakeCurrent:
            device->MakeCurrent();
            return;
        case EType::eControl: {
            InputControl* control = device->TryGetChildControl(event.m_Control);
            if (control == nullptr) {
                Reject("device " + std::to_string(event.m_DeviceId) + " has no control \"" + event.m_Control +
                       "\"");
                return;
            }
            control->SetValue(event.m_Value.x);
            break;
        }
        case EType::eStick: {
            auto* stick = device->TryGetChildControl<StickControl>(event.m_Control);
            if (stick == nullptr) {
                Reject("device " + std::to_string(event.m_DeviceId) + " has no stick \"" + event.m_Control +
                       "\"");
                return;
            }
            stick->SetVector(event.m_Value);
            break;
        }
        case EType::ePointer:
        case EType::eScroll: {
            // Tests the class and not the kind, so a device built by a registered layout takes
            // these events if it derives from Mouse.
            auto* mouse = dynamic_cast<Mouse*>(device);
            if (mouse == nullptr) {
                Reject("device " + std::to_string(event.m_DeviceId) + " is not a mouse");
                return;
            }
            if (event.m_Type == EType::ePointer) {
                mouse->SetPosition(event.m_Value);
            } else {
                mouse->AddScroll(event.m_Value);
            }
            break;
        }
        case EType::eTouch: {
            auto* screen = dynamic_cast<Touchscreen*>(device);
            // ApplyTouch returns false, for example, for a move of a finger that is not down; that
            // is counted as a rejection too.
            if (screen == nullptr ||
                !screen->ApplyTouch(event.m_FingerIndex, event.m_TouchPhase, event.m_Value)) {
                Reject("touch of finger " + std::to_string(event.m_FingerIndex) +
                       " not applicable on device " + std::to_string(event.m_DeviceId));
                return;
            }
            break;
        }
    }
    // Comes after the value is written and before the listeners run, so they find this device
    // current for its kind.
    device->MakeCurrent();
    // Listeners may subscribe or unsubscribe while being called: walk a copy.
    std::vector<Subscription> listeners = S().m_Subscriptions;
    for (const Subscription& sub : listeners) {
        // The copy may be out of date: if listener 1 unsubscribes listener 2, then 2 is skipped
        // and 3 is still called. One added during the walk first hears the next event. A listener
        // may also remove the device, which ends the calls for this event.
        bool stillSubscribed = std::any_of(S().m_Subscriptions.begin(), S().m_Subscriptions.end(),
                                           [&](const Subscription& live) { return live.m_Id == sub.m_Id; });
        if (stillSubscribed && device->IsAdded()) {
            sub.m_Listener(event, *device);
        }
    }
}

}  // namespace zp
