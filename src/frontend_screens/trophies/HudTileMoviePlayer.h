// A flip-book movie from a tiled texture (a grid of frames in one texture, m_NumTilesAcross
// frames a row): each frame it advances the frame number by the frame time, runs the callbacks of
// the frames passed, counts loops, and tells the movie tile's material which tile to show through
// the shader integers "_TileUCurrent" and "_TileVCurrent". A frame widget around the movie
// switches with it. A component switched by its screen (ISwitchable) or by its owner; main thread.
#pragma once

#include "app/root/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/ISwitchable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class Texture2D;
class TextureText2D3D;

class HudTileMoviePlayer : public CloneableComponent<HudTileMoviePlayer>, public ISwitchable {
public:
    static constexpr const char* d_TypeName = "HudTileMoviePlayer";
    static constexpr const char* d_TileUProperty = "_TileUCurrent";
    static constexpr const char* d_TileVProperty = "_TileVCurrent";

    enum class EPlaybackStates {
        eOff = 0,
        eOn_Stopped = 1,
        eOn_Playing = 2,
        eOn_PlayingToFadeOff = 3,
        eOn_StoppedFadeingOff = 4,
    };
    struct OnFrameStartedCallbackInfo {
        int FrameNumber = 0;
        std::function<void()> Callback;
    };

    HudTileMoviePlayer() = default;
    HudTileMoviePlayer(const HudTileMoviePlayer& other);
    void RemapReferences(const CloneMap& map) override;

    // --- Editor data ---
    Handle<TextureText2D3D> m_Frame;
    Handle<TextureText2D3D> m_MovieTile;

    // --- State ---
    Engine::EOnOff m_OnFlag = Engine::EOnOff::eUnset;
    EPlaybackStates m_PlayBackState = EPlaybackStates::eOff;
    float m_FrameNumber = 0.0f;
    float m_NumberOfFrames = 0.0f;
    float m_FramesPerSecond = 0.0f;
    int m_NumTilesAcross = 1;
    std::vector<OnFrameStartedCallbackInfo> m_FrameStartedCallbackInfos;
    int m_NumLoopsRemaining = 0;

    // materialIndex is not used; the frame takes entry backgroundTextureSetTableIndex of its
    // texture table on its material 1.
    void Init(int materialIndex, int numberOfTilesAcross, float numberOfFrames, float framesPerSecond,
              int backgroundTextureSetTableIndex,
              std::vector<OnFrameStartedCallbackInfo> onFrameStartedCallbackInfos);
    void SetMovieTileTexure(std::shared_ptr<Texture2D> texture);

    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void TurnOnOffManually(bool bOn);
    bool GetVisible() const { return m_OnFlag == Engine::EOnOff::eOn; }

    // numberOfLoops: 0 or 1 one pass, n passes, below 0 for ever.
    void Play(int numberOfLoops);
    // Finishes the pass under way, then turns off.
    void StopAtEnd();
    void SetNumberOfLoops(int numberOfLoops) { m_NumLoopsRemaining = numberOfLoops; }
    void SetPlaybackState(EPlaybackStates state);

    // The frame step, by a frame time (Update passes the root object's).
    void Step(float frameTime);

protected:
    void Update() override;

private:
    void ShowTile();
};

}  // namespace zp
