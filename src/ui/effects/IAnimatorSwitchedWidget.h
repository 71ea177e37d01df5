// A widget that the animator wrapper on its object (or naming it in its selection set) switches
// with the animation: off when the wrapper starts up and when the animation ends, on when it
// starts. The wrapper owns this so that it can switch widgets of the rooms above it.
#pragma once

namespace zp {

class IAnimatorSwitchedWidget {
public:
    virtual ~IAnimatorSwitchedWidget() = default;
    virtual void SwitchWithAnimation(bool bOn) = 0;
};

}  // namespace zp
