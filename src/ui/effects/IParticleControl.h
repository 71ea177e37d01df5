// What a component inside a particle effect's template offers its handler: told when the effect
// starts and when its copy goes back to the pool. The handler finds it in the copy; the copy owns it.
#pragma once

namespace zp {

class IParticleControl {
public:
    virtual ~IParticleControl() = default;
    virtual void Trigger() = 0;
    virtual void Release() = 0;
};

}  // namespace zp
