// A text shipped with the game and read whole (a title, a page text, a marked-up help text): its
// name (the file's stem) and its text. Read once by the scene-file loaders; the components that
// show it share it and never change it.
#pragma once

#include <string>

namespace zp {

struct TextAsset {
    std::string m_Name;
    std::string m_Text;
};

}  // namespace zp
