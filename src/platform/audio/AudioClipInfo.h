// The record of one game sound: the name it is played by, its clip, alternative clips picked at
// random, and its volume. Scene data carries arrays of them (the global settings' effects, the
// match's own sounds); the audio service loads them. Plain data, copied freely.
#pragma once

#include <string>
#include <vector>

namespace zp {

struct AudioClipInfo {
    std::string m_PlayName;
    std::string m_ClipName;
    std::vector<std::string> m_AlternativeClipNames;
    float m_VolumeFrac = 0.7f;  // the editor's default
};

}  // namespace zp
