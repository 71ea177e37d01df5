// What the virtual mouse needs of its pointer image: overall opacity, brightness of one slot,
// and switching it on or off. The text/texture mesh widget that shows the pointer implements it
// (or an adapter on the pointer's object does); the virtual mouse takes the first component
// among its children that implements it. Not owned by the virtual mouse.
#pragma once

namespace zp {

class VirtualMousePointerImage {
public:
    virtual ~VirtualMousePointerImage() = default;
    virtual void SetMasterAlpha(float alpha) = 0;
    virtual void SetBrightness(float brightness, int slot) = 0;
    virtual void TurnOnOffManually(bool on) = 0;
};

}  // namespace zp
