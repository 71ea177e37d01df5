// What one keyboard of a message box holds typed in its first field, reported every frame the
// scheduler asks. A value; copied freely.
#pragma once

#include <string>
#include <utility>

namespace zp {

class KeyboardTextChangedInfo {
public:
    KeyboardTextChangedInfo(std::string keyboardName, std::string textEntered)
        : m_KeyboardName(std::move(keyboardName)), m_TextEntered(std::move(textEntered)) {}

    std::string m_KeyboardName;
    std::string m_TextEntered;
};

}  // namespace zp
