// A widget that a menu screen pauses with itself, under the requester's name: the screen collects
// every descendant component offering this, in hierarchy order, and passes its pauses on.
// Implemented by the widgets; found by the screen framework.
#pragma once

#include <string>

namespace zp {

class IPausable {
public:
    virtual ~IPausable() = default;
    virtual void Pause(const std::string& requestersName, bool pauseFlag) = 0;
};

}  // namespace zp
