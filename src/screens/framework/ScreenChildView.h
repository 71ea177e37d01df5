// A widget a menu screen collected: the interface it is driven through and a handle to its
// component, so a widget destroyed with its object (a pooled copy, a scene being torn down) reads
// as absent instead of leaving the screen a dangling pointer. Held by MenuScreen only.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zp {

template <class View>
class ScreenChildView {
public:
    ScreenChildView() = default;
    ScreenChildView(Component& component, View& view) : m_Component(&component), m_View(&view) {}

    // The view while its component lives, else nullptr.
    View* Get() const { return m_Component.Get() != nullptr ? m_View : nullptr; }
    Component* GetComponent() const { return m_Component.Get(); }

private:
    Handle<Component> m_Component;
    View* m_View = nullptr;
};

}  // namespace zp
