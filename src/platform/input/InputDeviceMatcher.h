// Selects the devices a layout is for by interface, device class and product; an empty field
// matches anything. When several layouts match a device the one naming more fields wins, so a
// layout for one product beats the general layout of its device class. A value type.
#pragma once

#include "platform/input/InputDeviceDescription.h"

#include <string>

namespace zp {

struct InputDeviceMatcher {
    std::string m_InterfaceName;
    std::string m_DeviceClass;
    std::string m_Product;

    // -1 when the description does not match, else the number of fields that were named.
    int MatchScore(const InputDeviceDescription& description) const {
        int score = 0;
        if (!Field(m_InterfaceName, description.m_InterfaceName, score) ||
            !Field(m_DeviceClass, description.m_DeviceClass, score) ||
            !Field(m_Product, description.m_Product, score)) {
            return -1;
        }
        return score;
    }

private:
    static bool Field(const std::string& wanted, const std::string& actual, int& score) {
        if (wanted.empty()) {
            return true;
        }
        if (wanted != actual) {
            return false;
        }
        ++score;
        return true;
    }
};

}  // namespace zp
