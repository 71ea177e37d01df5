// The platform's video player component (the intro movie): Play starts the clip, which then runs
// on the game clock until its length has passed; Stop ends it early. Without a clip, or with a
// clip of no length, Play shows nothing and the player is never playing. Headless: no pictures
// are decoded. Owned by its scene object; main thread only.
#pragma once

#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"
#include "platform/video/VideoClip.h"

#include <memory>

namespace zp {

class VideoPlayer : public CloneableComponent<VideoPlayer>, public BuiltInComponent {
public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other) : CloneableComponent<VideoPlayer>(other), m_Clip(other.m_Clip) {}

    const std::shared_ptr<const VideoClip>& GetClip() const { return m_Clip; }
    void SetClip(std::shared_ptr<const VideoClip> clip) { m_Clip = std::move(clip); }

    void Play();
    void Stop() { m_Playing = false; }
    // Playing from Play until the clip's length has passed on the game clock.
    bool IsPlaying() const;
    // Seconds into the clip, 0 when not playing.
    double GetTime() const;

private:
    std::shared_ptr<const VideoClip> m_Clip;
    bool m_Playing = false;
    double m_StartTime = 0.0;
};

}  // namespace zp
