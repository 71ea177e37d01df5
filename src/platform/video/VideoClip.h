// A movie asset as the headless platform knows it: a name and its running time. Shared by
// reference between the players that show it.
#pragma once

#include <string>

namespace zp {

struct VideoClip {
    std::string m_Name;
    double m_LengthInSeconds = 0.0;
};

}  // namespace zp
