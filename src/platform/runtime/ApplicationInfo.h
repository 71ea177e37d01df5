// What the platform reports about the running application itself, such as the product name it is
// installed under (the name the desktop entry and the window title show). Static; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zp {

class ApplicationInfo {
public:
    static constexpr std::string_view d_ProductName = "Zanth Pool";

    // The product name as the platform reports it.
    static std::string GetProductName();
};

}  // namespace zp
