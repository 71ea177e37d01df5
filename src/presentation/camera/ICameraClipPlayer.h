// What the camera animations need of the platform's clip player: clips added by name, one played
// at a time, asked whether it still plays, stopped. The animation camera owns one; the headless
// player stands in until the platform has animation clips (and serves tests).
#pragma once

#include <string>

namespace zp {

class ICameraClipPlayer {
public:
    virtual ~ICameraClipPlayer() = default;
    virtual void AddClip(const std::string& clipName) = 0;
    // False (nothing starts) for a clip it does not have.
    virtual bool Play(const std::string& clipName) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
    // Advances the clip playing by the frame's time.
    virtual void Step(float deltaTimeInSeconds) = 0;
};

}  // namespace zp
