// Switches off every behaviour component of its own object, itself included, when the scene
// starts; the platform's own components (renderers, cameras) stay as they are. Owned by its object.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class TurnOffOnPlay : public CloneableComponent<TurnOffOnPlay> {
public:
    TurnOffOnPlay() = default;
    TurnOffOnPlay(const TurnOffOnPlay& other) = default;

protected:
    void Awake() override;
};

}  // namespace zp
