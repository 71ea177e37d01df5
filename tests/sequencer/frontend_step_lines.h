// Steps made from script lines as a script carries them ("Keyword,PreDelayInMS=0,Name=Value"),
// through the sequencer's own maker, for the front-end step tests.
#pragma once

#include "sequencer/GUISequencer.h"
#include "sequencer/SequenceStepKinds.h"

#include <memory>
#include <string>
#include <vector>

namespace zp::test {

inline std::vector<std::string> SplitStepLine(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// The step of the line, or null with the reason in problem.
inline std::unique_ptr<SequenceStep> MakeStepFromLine(const std::string& line, std::string& problem) {
    const std::vector<std::string> fields = SplitStepLine(line);
    const std::string preDelay = SequenceStepKinds::GetNamed(fields, "PreDelayInMS");
    return GUISequencer::CreateSequenceStep(SequenceStepKinds::Trim(fields[0]),
                                            preDelay.empty() ? 0.0f : std::stof(preDelay), fields, problem);
}

inline const char* StepResultName(SequenceStep::EStepResult result) {
    switch (result) {
        case SequenceStep::EStepResult::eWaiting: return "W";
        case SequenceStep::EStepResult::eStepped_Success: return "S";
        case SequenceStep::EStepResult::eStepped_SuccessAndEnd: return "E";
        case SequenceStep::EStepResult::eStepped_Failure: return "F";
        case SequenceStep::EStepResult::eStepped_Decision_True: return "T";
        case SequenceStep::EStepResult::eStepped_Decision_False: return "N";
    }
    return "?";
}

}  // namespace zp::test
