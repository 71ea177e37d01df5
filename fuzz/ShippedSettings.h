// For fuzz targets whose readers take their keys from the game's settings: the shipped settings file
// is installed once, so every run deciphers with the keys the local servers use. Those readers log
// what they refuse, so the log is dropped too.
#pragma once

#include <cstdlib>

#include "QuietLog.h"
#include "app/globals/GameSettings.h"

namespace zp::fuzz {

inline void InstallShippedSettings() {
    QuietLog();
    static const bool ms_Installed = [] {
        if (!GameSettings::LoadFile(ZP_DATA_DIR "/settings.json", GameSettings::ESource::eCommandLine,
                                    true)) {
            std::abort();  // the keys are needed to reach past the decipher
        }
        return true;
    }();
    (void)ms_Installed;
}

}  // namespace zp::fuzz
