#include "sequencer/SequenceStepKinds.h"

namespace zp {

bool SequenceStepKinds::MakeOnline(const std::string& keyword, float preDelayInMS, const Fields& fields,
                               std::unique_ptr<SequenceStep>& step, std::string& problem) {
    (void)keyword;
    (void)preDelayInMS;
    (void)fields;
    (void)step;
    (void)problem;
    return false;
}

std::optional<std::string> SequenceStepKinds::ResolveTableLineValue(const std::string& value, std::string& problem) {
    if (!value.starts_with('$')) {
        return value;
    }
    problem = "no waiting-player message has arrived for \"" + value + "\"";
    return std::nullopt;
}

}  // namespace zp
