#include "sequencer/SequenceStep.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "sequencer/SequenceStepKinds.h"

namespace zp {

std::map<std::string, int> SequenceStep::ms_VarInts;

SequenceStep::EStepResult SequenceStep::Tick(float timeDeltaInSeconds, int lineNumber) {
    (void)lineNumber;
    m_PreDelayRemainingInMS -= timeDeltaInSeconds * 1000.0f;
    if (m_PreDelayRemainingInMS > 0.0f) {
        return EStepResult::eWaiting;
    }
    m_PreDelayRemainingInMS = m_PreDelayInMS;
    return PerformStepAction();
}

SequenceStep::EGameModes SequenceStep::GetGameMode() {
    const std::string& sceneName = Engine::Scene_GetSceneName();
    if (sceneName.starts_with(Engine::d_FrontEndSceneName)) {
        return EGameModes::eFrontend;
    }
    if (sceneName.starts_with(Engine::d_GameSceneName)) {
        return EGameModes::eGame;
    }
    return EGameModes::eUnknown;
}

std::string SequenceStep::ExpandSpecialInField(const std::string& text) {
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return text;
    }
    const std::string special = text.substr(open + 1, close - open - 1);
    std::string value;
    if (special == "UniqueID") {
        value = Engine::GetOnlineUniqueID();
    } else if (special == "UniqueIDAsWords") {
        // An id that is not a decimal number has no words: the special stands for nothing.
        const std::optional<int> number = SequenceStepKinds::ParseInt(Engine::GetOnlineUniqueID());
        value = number && *number >= 0 ? ZanthUtils::ConvertNumberToWords(*number) : std::string();
    } else if (special == "OnlinePIN") {
        // The stored restore PIN, so that a script can hand it to the second client of a test (the
        // sequencer runs only in a smoke test, so only a test can read it out).
        value = Engine::GetOnlineRestorePIN();
    } else {
        return text;
    }
    return text.substr(0, open) + value + text.substr(close + 1);
}

}  // namespace zp
