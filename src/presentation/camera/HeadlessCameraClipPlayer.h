// The camera clip player without an animation system: a clip "plays" for its length in frame
// time and moves nothing; what was played is kept in order for tests and tools. Owned by the
// animation camera that uses it.
#pragma once

#include "presentation/camera/ICameraClipPlayer.h"

#include <map>
#include <string>
#include <vector>

namespace zp {

class HeadlessCameraClipPlayer : public ICameraClipPlayer {
public:
    static constexpr float d_DefaultClipLengthInSeconds = 3.0f;

    void AddClip(const std::string& clipName) override;
    // Adds the clip (or changes its length).
    void SetClipLength(const std::string& clipName, float lengthInSeconds);
    bool Play(const std::string& clipName) override;
    bool IsPlaying() const override { return m_Playing; }
    void Stop() override { m_Playing = false; }
    void Step(float deltaTimeInSeconds) override;

    const std::vector<std::string>& GetClipsPlayed() const { return m_ClipsPlayed; }
    const std::string& GetClipPlaying() const { return m_ClipPlaying; }

private:
    std::map<std::string, float, std::less<>> m_ClipLengths;
    std::vector<std::string> m_ClipsPlayed;
    std::string m_ClipPlaying;
    float m_TimeLeftInSeconds = 0.0f;
    bool m_Playing = false;
};

}  // namespace zp
