// What the pop-up scheduler asks of the in-game presentation above it: the appear sound and the
// dimming behind modal boxes. The composition root installs the implementation on the scheduler;
// without one the scheduler shows its boxes silently and undimmed.
#pragma once

#include <string>

namespace zp {

class MessagePopUpPresentation {
public:
    virtual ~MessagePopUpPresentation() = default;

    virtual void PlayPopUpSound(const std::string& playName, float volumeScalerFrac) = 0;
    virtual void DarkenScreen(float alphaFrac, float fadeTimeInSeconds, int textureIndex) = 0;
    virtual void EndDarkening(float fadeTimeInSeconds, bool forceFlag) = 0;
};

}  // namespace zp
