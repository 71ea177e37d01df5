// Lets the pop-up scheduler reach the presentation above it: the appear sound through the engine's
// music and effects service and the dimming through its screen darkener, whichever are there at
// the time. One for the program, installed on the scheduler by the composition root.
#pragma once

#include "ui/popups/MessagePopUpPresentation.h"

namespace zp {

class PopUpPresentationBinding : public MessagePopUpPresentation {
public:
    static PopUpPresentationBinding& Get();

    void PlayPopUpSound(const std::string& playName, float volumeScalerFrac) override;
    void DarkenScreen(float alphaFrac, float fadeTimeInSeconds, int textureIndex) override;
    void EndDarkening(float fadeTimeInSeconds, bool forceFlag) override;
};

}  // namespace zp
