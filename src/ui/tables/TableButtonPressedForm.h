// The one-shot report of a press of one of a table's own buttons, or of a table event: a name and
// two free extras. Made by a concrete table, published by the table base; copied freely.
#pragma once

#include <any>
#include <string>
#include <utility>

namespace zp {

class TableButtonPressedForm {
public:
    TableButtonPressedForm() = default;
    TableButtonPressedForm(std::string buttonName, std::any extraInfo, int extraInfoInt)
        : m_ButtonName(std::move(buttonName)), m_ExtraInfo(std::move(extraInfo)), m_ExtraInfoInt(extraInfoInt) {}

    std::string m_ButtonName;
    std::any m_ExtraInfo;
    int m_ExtraInfoInt = 0;
};

}  // namespace zp
