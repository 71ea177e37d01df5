#include "sequencer/GUISequencer.h"

#include "sequencer/SequenceStepKinds.h"

namespace zp {

GUIController* GUISequencer::m_GUIController = nullptr;

GUISequencer::GUISequencer(GUIController* guiController, std::string testName) : m_TestName(std::move(testName)) {
    m_GUIController = guiController;
    m_CommandStateStack.push_back(ECommandStates::eNone);
}

GUISequencer::~GUISequencer() = default;

void GUISequencer::CreateSequenceSteps(GUIController* guiController, const std::vector<std::string>& lines) {
    (void)guiController;
    (void)lines;
}

GUISequencer::ETickResults GUISequencer::Tick(float timeDeltaInSeconds) {
    (void)timeDeltaInSeconds;
    if (!m_Running) {
        return ETickResults::eInProgress;
    }
    m_Running = false;
    return ETickResults::eEndedSuccessfully;
}

int GUISequencer::GetParameterLineNumForCurrentStep() const {
    const auto found = m_StepToParameterLineLookupTable.find(m_StepIndexCurrent);
    return found != m_StepToParameterLineLookupTable.end() ? found->second : m_LastLineNumber;
}

std::unique_ptr<SequenceStep> GUISequencer::CreateSequenceStep(const std::string& keyword, float preDelayInMS,
                                                               const std::vector<std::string>& fields,
                                                               std::string& problem) {
    std::unique_ptr<SequenceStep> step;
    if (SequenceStepKinds::MakeGeneral(keyword, preDelayInMS, fields, step, problem) ||
        SequenceStepKinds::MakeFrontEnd(keyword, preDelayInMS, fields, step, problem) ||
        SequenceStepKinds::MakeOnline(keyword, preDelayInMS, fields, step, problem)) {
        return step;
    }
    problem = "\"" + keyword + "\" is not a step keyword";
    return nullptr;
}

std::optional<std::string> GUISequencer::ExtractCommandField(std::vector<std::string>& fields) {
    (void)fields;
    return std::nullopt;
}

void GUISequencer::HandleCommand(const std::string& command, int lineNumber) {
    (void)command;
    (void)lineNumber;
}

void GUISequencer::StepCommandState() {}

GUISequencer::ETickResults GUISequencer::Fail(std::string text) {
    m_Running = false;
    m_FailureText = std::move(text);
    return ETickResults::eFailed;
}

}  // namespace zp
