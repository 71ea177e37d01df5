/*
 * Keeps a text widget filled with the latest printed lines. Print appends to the widget and adds
 * to a running line count; once that passes the limit, it trims the oldest lines and writes the
 * text back. Switching on or off clears both text and count, so nothing printed earlier survives.
 */
#include "ui/indicators/OnScreenConsole.h"

#include "app/utils/ZanthUtils.h"
#include "platform/scene/CloneMap.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

OnScreenConsole::OnScreenConsole(const OnScreenConsole& other)
    : CloneableComponent(other),
      ISwitchable(other),
      m_TextTT(other.m_TextTT),
      m_TextureTT(other.m_TextureTT),
      m_NumberOfLinesDisplayed(other.m_NumberOfLinesDisplayed) {}

void OnScreenConsole::RemapReferences(const CloneMap& map) {
    m_TextTT = map.Map(m_TextTT);
    m_TextureTT = map.Map(m_TextureTT);
}

void OnScreenConsole::Awake() {
    m_iNumberOfLines = 0;
    SetEnabled(false);
}

void OnScreenConsole::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    m_iNumberOfLines = 0;
    if (TextureText2D3D* text = m_TextTT.Get()) {
        text->SetText("", false);
        text->TurnOnOffManually(bOn);
    }
    if (TextureText2D3D* background = m_TextureTT.Get()) {
        background->TurnOnOffManually(bOn);
    }
}

void OnScreenConsole::Print(std::string_view text) {
    TextureText2D3D* textTT = m_TextTT.Get();
    if (textTT == nullptr) {
        return;
    }
    std::string marked(text);
    for (char& c : marked) {
        if (c == '\n') {
            c = '#';
        }
    }
    // Ending each print with a break makes the next one start on its own line.
    if (marked.empty() || marked.back() != '#') {
        marked.push_back('#');
    }
    const std::string appended = textTT->AppendText(marked, true);
    m_iNumberOfLines += ZanthUtils::CountNumLinesInString(appended);
    if (m_iNumberOfLines <= m_NumberOfLinesDisplayed) {
        return;
    }
    std::string whole = textTT->GetText().value_or(std::string());
    while (ZanthUtils::CountNumLinesInString(whole) > m_NumberOfLinesDisplayed) {
        const std::size_t newLine = whole.find('\n');
        // Without a line break left to cut at, the loop could not shorten the text and would never
        // end.
        if (newLine == std::string::npos) {
            break;
        }
        whole.erase(0, newLine + 1);
    }
    // Recounting the trimmed text keeps the running count in step with what is shown.
    m_iNumberOfLines = ZanthUtils::CountNumLinesInString(whole);
    textTT->SetText(whole, false);
}

}  // namespace zp
