// Applies the control adjustments of a device description to a layout's default control names:
// "name" adds a name (once), "-name" removes it and "-prefix*" removes every name starting with
// prefix. Used by the layouts whose controls vary between products (keyboards, joysticks).
#pragma once

#include <string>
#include <vector>

namespace zp::ControlNameList {

std::vector<std::string> Apply(std::vector<std::string> defaults,
                               const std::vector<std::string>& adjustments);

}  // namespace zp::ControlNameList
