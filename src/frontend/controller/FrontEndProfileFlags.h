// The front end's yes/no values of the profile (its consent, change-name and help flags), read and
// written the one way every flow of the controller does: no profile reads false, and a refused
// write is logged. Stateless; the profile is the root object's.
#pragma once

#include <string_view>

namespace zp {

class FrontEndProfileFlags {
public:
    static bool Get(std::string_view threadName, std::string_view name);
    static void Set(std::string_view threadName, std::string_view name, bool value);
};

}  // namespace zp
