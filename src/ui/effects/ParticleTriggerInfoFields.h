// The scene-file field table of a particle trigger record, for every loader whose component holds
// a list of them; the start object resolves into the record where it lies, so such lists are read
// in place. Stateless.
#pragma once

#include "platform/content/FieldTable.h"
#include "ui/effects/ParticleTriggerInfo.h"

namespace zp {

class ParticleTriggerInfoFields {
public:
    static const FieldTable<ParticleTriggerInfo>& Get();
};

}  // namespace zp
