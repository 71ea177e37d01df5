#include "sequencer/SequenceStepKinds.h"

namespace zp {

bool SequenceStepKinds::MakeGeneral(const std::string& keyword, float preDelayInMS, const Fields& fields,
                               std::unique_ptr<SequenceStep>& step, std::string& problem) {
    (void)keyword;
    (void)preDelayInMS;
    (void)fields;
    (void)step;
    (void)problem;
    return false;
}

}  // namespace zp
