/*
 * Plays a movie by turning elapsed time into a fractional frame number and that number into a tile
 * column and row. Init sets the grid, speed and callbacks, turning on leaves the player stopped at
 * frame 0, and Play starts it; Play must follow the turn-on, which resets the playback state.
 * Update then drives Step, which advances the frame, runs callbacks, handles the end of a pass and
 * updates the material.
 */
#include "frontend_screens/trophies/HudTileMoviePlayer.h"

#include "platform/render/Material.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>

namespace zp {

// Only the two widget handles are copied: a clone has no callbacks or playback settings and needs
// its own Init.
HudTileMoviePlayer::HudTileMoviePlayer(const HudTileMoviePlayer& other)
    : CloneableComponent<HudTileMoviePlayer>(other), m_Frame(other.m_Frame), m_MovieTile(other.m_MovieTile) {}

void HudTileMoviePlayer::RemapReferences(const CloneMap& map) {
    m_Frame = map.Map(m_Frame);
    m_MovieTile = map.Map(m_MovieTile);
}

void HudTileMoviePlayer::Init(int materialIndex, int numberOfTilesAcross, float numberOfFrames,
                              float framesPerSecond, int backgroundTextureSetTableIndex,
                              std::vector<OnFrameStartedCallbackInfo> onFrameStartedCallbackInfos) {
    (void)materialIndex;
    m_FrameStartedCallbackInfos = std::move(onFrameStartedCallbackInfos);
    m_FramesPerSecond = framesPerSecond;
    m_NumTilesAcross = numberOfTilesAcross;
    m_NumberOfFrames = numberOfFrames;
    if (TextureText2D3D* frame = m_Frame.Get()) {
        frame->SetTextureFromTable(backgroundTextureSetTableIndex, 1);
    }
}

void HudTileMoviePlayer::SetMovieTileTexure(std::shared_ptr<Texture2D> texture) {
    if (TextureText2D3D* tile = m_MovieTile.Get()) {
        tile->SetTexture(std::move(texture), 0);
    }
}

void HudTileMoviePlayer::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    TurnOnOffManually(bOn);
}

void HudTileMoviePlayer::TurnOnOffManually(bool bOn) {
    const Engine::EOnOff wanted = bOn ? Engine::EOnOff::eOn : Engine::EOnOff::eOff;
    // The flag starts unset, so the first call goes through in either direction; a repeated one
    // leaves a running movie alone.
    if (m_OnFlag == wanted) {
        return;
    }
    m_OnFlag = wanted;
    if (bOn) {
        m_PlayBackState = EPlaybackStates::eOn_Stopped;
        m_FrameNumber = 0.0f;
    } else {
        const bool playing = m_PlayBackState == EPlaybackStates::eOn_Playing ||
                             m_PlayBackState == EPlaybackStates::eOn_PlayingToFadeOff;
        m_PlayBackState = playing ? EPlaybackStates::eOn_StoppedFadeingOff : EPlaybackStates::eOff;
    }
    if (TextureText2D3D* frame = m_Frame.Get()) {
        frame->TurnOnOffManually(bOn);
    }
    if (TextureText2D3D* tile = m_MovieTile.Get()) {
        tile->TurnOnOffManually(bOn);
    }
}

void HudTileMoviePlayer::Play(int numberOfLoops) {
    m_NumLoopsRemaining = numberOfLoops;
    // A movie already playing keeps its place and gets the new loop count.
    if (m_PlayBackState == EPlaybackStates::eOn_Stopped) {
        m_FrameNumber = 0.0f;
    }
    m_PlayBackState = EPlaybackStates::eOn_Playing;
}

void HudTileMoviePlayer::StopAtEnd() {
    m_PlayBackState = EPlaybackStates::eOn_PlayingToFadeOff;
}

void HudTileMoviePlayer::SetPlaybackState(EPlaybackStates state) {
    // Switching off comes first because TurnOnOffManually sets a state of its own, which the
    // assignment at the end then overrides.
    if (state == EPlaybackStates::eOn_StoppedFadeingOff) {
        TurnOnOffManually(false);
    }
    if ((state == EPlaybackStates::eOn_Playing && m_PlayBackState == EPlaybackStates::eOn_Stopped) ||
        state == EPlaybackStates::eOn_Stopped) {
        m_FrameNumber = 0.0f;
    }
    m_PlayBackState = state;
}

void HudTileMoviePlayer::Update() {
    Step(Engine::ms_TimeUpdateDeltaTime);
}

void HudTileMoviePlayer::Step(float frameTime) {
    if (m_PlayBackState != EPlaybackStates::eOn_Playing &&
        m_PlayBackState != EPlaybackStates::eOn_PlayingToFadeOff) {
        return;
    }
    const float old = m_FrameNumber;
    m_FrameNumber += m_FramesPerSecond * frameTime;
    if (m_PlayBackState == EPlaybackStates::eOn_Playing) {
        for (const OnFrameStartedCallbackInfo& info : m_FrameStartedCallbackInfos) {
            const auto frame = static_cast<float>(info.FrameNumber);
            // The strict lower bound keeps a frame reached exactly from running again on the next
            // step. With 10 frames, a step from 9.5 to 11.5 reaches frame 1 through wrappedPast,
            // as 11.5 >= 11.
            const bool passed = old < frame && frame <= m_FrameNumber;
            const bool wrappedPast = m_FrameNumber >= m_NumberOfFrames + frame;
            if ((passed || wrappedPast) && info.Callback) {
                info.Callback();
            }
        }
    }
    if (m_FrameNumber >= m_NumberOfFrames) {
        // A count of 2 drops to 1 and plays on, then to 0 and stops; a negative count is not
        // lowered, so it never reaches 0.
        if (m_NumLoopsRemaining >= 1) {
            --m_NumLoopsRemaining;
        }
        if (m_PlayBackState == EPlaybackStates::eOn_PlayingToFadeOff || m_NumLoopsRemaining == 0) {
            m_FrameNumber = 0.0f;
            TurnOnOffManually(false);
            // Needed when the flag was already off: TurnOnOffManually then returns early and would
            // leave the state playing.
            m_PlayBackState = EPlaybackStates::eOn_StoppedFadeingOff;
        } else {
            // Keeps the part beyond the end, 11.5 becoming 1.5, so the speed stays even across the
            // wrap.
            m_FrameNumber -= m_NumberOfFrames;
        }
    }
    ShowTile();
}

void HudTileMoviePlayer::ShowTile() {
    TextureText2D3D* tile = m_MovieTile.Get();
    const std::shared_ptr<Material> material = tile != nullptr ? tile->GetMaterial() : nullptr;
    if (!material) {
        return;
    }
    // The tile index is divided by the row length: a grid without columns shows one column.
    const int across = std::max(1, m_NumTilesAcross);
    // Frame 6.7 in rows of 4 is tile 6: column 2, row 1.
    const int t = static_cast<int>(m_FrameNumber);
    material->SetInt(d_TileUProperty, t % across);
    material->SetInt(d_TileVProperty, t / across);
}

}  // namespace zp
