// The scene-file field table of a particle trigger record (ParticleTriggerInfo), for every
// component whose editor data holds a list of them: the effect's name, its handler, the object it
// starts at (resolved by path once the file's tree exists, into the record where it lies, so the
// list must be read in place), z offset, start delay and stop-on-turn-off. Stateless.
#pragma once

#include "platform/content/FieldTable.h"
#include "ui/effects/ParticleTriggerInfo.h"

namespace zp {

class ParticleTriggerInfoFields {
public:
    static const FieldTable<ParticleTriggerInfo>& Get();
};

}  // namespace zp
