// The one-shot report of a press of a button on a table line: the button's name, position and text
// and the line index it showed. Made by the displayer, published by the table; copied freely.
#pragma once

#include <any>
#include <string>
#include <utility>

namespace zp {

class TableLineButtonPressedForm {
public:
    TableLineButtonPressedForm() = default;
    TableLineButtonPressedForm(std::string buttonName, int tableLineIndex, int buttonIndex, std::string buttonText)
        : m_TableLineIndex(tableLineIndex),
          m_ButtonIndex(buttonIndex),
          m_ButtonName(std::move(buttonName)),
          m_ButtonText(std::move(buttonText)) {}

    int m_TableLineIndex = -1;  // line index in the table's filtered list
    int m_ButtonIndex = -1;     // the button's position on the line object
    std::string m_ButtonName;
    std::string m_ButtonText;   // text of the button's text part 0
    std::any m_ExtraInfo;       // empty from the constructor; a concrete table may fill it
};

}  // namespace zp
