// One effect a particle handler can start: its name, the template its pooled copies are made
// from, how many to premake and the sound played with each start ("None" or empty for none).
// Editor data of the handler; plain, copied freely.
#pragma once

#include "platform/scene/Handle.h"

#include <string>

namespace zp {

class SceneObject;

struct ParticleEffectInfo {
    static constexpr const char* d_NoSFXName = "None";

    std::string m_EffectName;
    Handle<SceneObject> m_ParticleTemplate;
    int m_NumParticleTemplatesToMake = 1;
    std::string m_SFXName;
    float m_SFXVolume = 1.0f;
};

}  // namespace zp
