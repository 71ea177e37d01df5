// Test support for the match camera: a loaded venue with its balls racked, the camera on
// "CameraMain" and an animation camera of its own with every clip the camera names.
#pragma once

#include "presentation/camera/CameraController.h"
#include "presentation/camera/CameraMaxAnimationController.h"
#include "presentation/camera/HeadlessCameraClipPlayer.h"
#include "presentation/venue_fixture.h"

namespace zp::test {

class CameraFixture : public VenueFixture {
protected:
    static constexpr float d_ClipLengthInSeconds = 10.0f;

    void SetUp() override {
        VenueFixture::SetUp();
        LoadVenue();
        RackBalls();
        m_Animation =
            &GetWorld().CreateObject("CameraMaxAnimation").AddComponent<CameraMaxAnimationController>();
        auto player = std::make_unique<HeadlessCameraClipPlayer>();
        m_Player = player.get();
        m_Animation->SetClipPlayer(std::move(player));
        std::vector<AnimationInfo> clips;
        for (const char* corner : {"BR", "BL", "TR", "TL", "MR", "ML"}) {
            for (const char* kind :
                 {"track_approach", "track_retreat", "closeup", "pocket", "track_cushion"}) {
                clips.push_back({"", std::string("Cam_") + corner + "_" + kind});
            }
        }
        for (const char* name : {"Cam_Full_1", "Cam_Full_2", "Cam_Victory"}) {
            clips.push_back({"", name});
        }
        clips.push_back({"Intro1", "Cameras_Germany"});
        clips.push_back({"Intro2", "Cameras_Germany_2"});
        m_Animation->Init(clips, Vector3::Zero(), false, Vector3::One());
        for (const AnimationInfo& clip : clips) {
            m_Player->SetClipLength(clip.m_ClipName, d_ClipLengthInSeconds);
        }
        m_Camera = &GetWorld().CreateObject("CameraMain").AddComponent<CameraController>();
        m_Camera->SetAnimationController(m_Animation);
        ASSERT_TRUE(m_Camera->InitOnLevelLoad(m_Stadium, &m_Container, m_AI.get()));
        m_Camera->StartMatch(m_Stadium);
    }

    // Runs the animation camera's frame step until its list has finished (at most maxFrames).
    int RunAnimationToEnd(float frameTime, int maxFrames = 10000) {
        int frames = 0;
        while (!m_Animation->HasFinished() && frames < maxFrames) {
            m_Animation->Tick(frameTime);
            ++frames;
        }
        return frames;
    }

    // Arms a break clip, trying seeds of the camera's own generator until one picks a clip.
    void ArmBreakClip() {
        for (std::uint32_t seed = 1; seed < 500; ++seed) {
            m_Camera->GetRandom().SetSeed({seed, seed * 7u});
            m_Camera->PocketCameraStart(Handle("CueBall"), -1, false, true, false);
            if (m_Camera->GetPocketCameraType() != CameraController::EPocketCameraCameraTypes::eNone) {
                return;
            }
        }
        FAIL() << "no seed picked a break clip";
    }

    int Handle(const char* name) const { return m_Container.GetBallHandleFromName(name); }

    CameraMaxAnimationController* m_Animation = nullptr;
    HeadlessCameraClipPlayer* m_Player = nullptr;
    CameraController* m_Camera = nullptr;
};

}  // namespace zp::test
