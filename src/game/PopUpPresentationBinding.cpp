/*
 * Passes the pop-up scheduler's sound and dimming requests on to two engine services, which are
 * looked up afresh on each call. A request made while its service is absent is dropped without an
 * error.
 */
#include "game/PopUpPresentationBinding.h"

#include "app/root/Engine.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/transitions/ScreenDarkener.h"

namespace zp {

// Built on the first call and kept until the program ends, so a reference to it never dangles
// between scenes.
PopUpPresentationBinding& PopUpPresentationBinding::Get() {
    static PopUpPresentationBinding binding;
    return binding;
}

void PopUpPresentationBinding::PlayPopUpSound(const std::string& playName, float volumeScalerFrac) {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(playName, volumeScalerFrac, -1, false, 1.0f);
    }
}

void PopUpPresentationBinding::DarkenScreen(float alphaFrac, float fadeTimeInSeconds, int textureIndex) {
    if (Engine::ms_ScreenDarkener != nullptr) {
        Engine::ms_ScreenDarkener->Trigger(alphaFrac, fadeTimeInSeconds, textureIndex);
    }
}

void PopUpPresentationBinding::EndDarkening(float fadeTimeInSeconds, bool forceFlag) {
    if (Engine::ms_ScreenDarkener != nullptr) {
        Engine::ms_ScreenDarkener->End(fadeTimeInSeconds, forceFlag);
    }
}

}  // namespace zp
