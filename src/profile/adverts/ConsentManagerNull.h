// The consent manager the game carries: the stub with both hooks empty. Owned by its scene object.
#pragma once

#include "profile/adverts/ConsentManagerBase.h"

namespace zp {

class ConsentManagerNull : public CloneableComponent<ConsentManagerNull, ConsentManagerBase> {
public:
    ConsentManagerNull() = default;
    ConsentManagerNull(const ConsentManagerNull& other) = default;

    void Awake_Virtual() override {}
    void Update_Virtual() override {}
};

}  // namespace zp
