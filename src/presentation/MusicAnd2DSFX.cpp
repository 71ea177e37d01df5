#include "presentation/MusicAnd2DSFX.h"

namespace zp {

void MusicAnd2DSFX::OnceOnlyIntialisation() {
    m_PlayNames.clear();
    m_SFXChannels.clear();
    m_MusicChannelInUse.fill(false);
    m_ListenerOffset = Vector3(0.0f, 0.0f, 10.0f);
    m_Initialised = true;
}

bool MusicAnd2DSFX::IsMusicChannelFree(int channel) const {
    return channel >= 0 && channel < d_NumMusicChannels &&
           !m_MusicChannelInUse[static_cast<std::size_t>(channel)];
}

}  // namespace zp
