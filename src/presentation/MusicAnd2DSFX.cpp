/*
 * Keeps effects in a list with a map from play name to list index, and tracks which music channels
 * are taken.
 */
#include "presentation/MusicAnd2DSFX.h"

namespace zp {

void MusicAnd2DSFX::OnceOnlyIntialisation() {
    m_PlayNames.clear();
    m_SFXClips.clear();
    m_SFXChannels.clear();
    m_MusicChannelInUse.fill(false);
    m_ListenerOffset = Vector3(0.0f, 0.0f, 10.0f);
    m_Initialised = true;
}

// A channel outside 0 to 2 counts as not free.
bool MusicAnd2DSFX::IsMusicChannelFree(int channel) const {
    return channel >= 0 && channel < d_NumMusicChannels &&
           !m_MusicChannelInUse[static_cast<std::size_t>(channel)];
}

void MusicAnd2DSFX::LoadSFXAudioClips(const std::vector<AudioClipInfo>& audioClipInfos) {
    for (const AudioClipInfo& info : audioClipInfos) {
        const auto found = m_PlayNames.find(info.m_PlayName);
        if (found != m_PlayNames.end()) {
            // Replacing in place keeps indices valid: loading A, B, A leaves A at 0 with the third
            // entry's data and B at 1.
            m_SFXClips[static_cast<std::size_t>(found->second)] = info;
        } else {
            m_PlayNames[info.m_PlayName] = static_cast<int>(m_SFXClips.size());
            m_SFXClips.push_back(info);
        }
    }
}

bool MusicAnd2DSFX::IsSFXRegistered(const std::string& playName) const {
    return m_PlayNames.find(playName) != m_PlayNames.end();
}

}  // namespace zp
