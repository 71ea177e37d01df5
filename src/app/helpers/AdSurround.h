// An empty marker placed around advert areas, to which the advert component refers. Owned by its
// scene object; no fields, no behaviour.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class AdSurround : public CloneableComponent<AdSurround> {
public:
    AdSurround() = default;
    AdSurround(const AdSurround& other) = default;
};

}  // namespace zp
