// A non-owning reference to a scene object, transform or component that can be checked after
// its target is destroyed: Get() returns nullptr once the target has been destroyed (from the
// end of its OnDestroy on). Whatever can outlive what it points to holds one of these instead
// of a raw pointer.
// Targets carry a LifeToken that only they own; a handle keeps a weak reference to it.
#pragma once

#include <memory>
#include <type_traits>

namespace zp {

// The object whose lifetime handles follow; owned by its scene object or component.
struct LifeToken {};

template <class T>
class Handle {
public:
    Handle() = default;
    // From a live target (or nullptr for an empty handle).
    Handle(T* target)  // NOLINT(google-explicit-constructor): a handle stands in for a pointer
        : m_Token(target != nullptr ? std::weak_ptr<LifeToken>(target->GetLifeToken())
                                    : std::weak_ptr<LifeToken>()),
          m_Target(target) {}
    Handle(T& target) : Handle(&target) {}  // NOLINT(google-explicit-constructor)

    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(
        const Handle<U>& other)  // NOLINT(google-explicit-constructor)
        : m_Token(other.GetToken()), m_Target(other.GetUnchecked()) {}

    // The target while it lives, else nullptr.
    T* Get() const { return m_Token.expired() ? nullptr : m_Target; }
    bool IsAlive() const { return !m_Token.expired() && m_Target != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    void Reset() {
        m_Token.reset();
        m_Target = nullptr;
    }

    // Two handles are equal when they were made from the same target (not merely from one at
    // the same address after the first was destroyed).
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.m_Target == b.m_Target && !a.m_Token.owner_before(b.m_Token) &&
               !b.m_Token.owner_before(a.m_Token);
    }

    const std::weak_ptr<LifeToken>& GetToken() const { return m_Token; }
    T* GetUnchecked() const { return m_Target; }

private:
    std::weak_ptr<LifeToken> m_Token;
    T* m_Target = nullptr;
};

}  // namespace zp
