// The match as far as it can be seen before the match controller drives it: a loaded venue dressed
// with code-made content, the balls racked for 8-ball in the ball container, the match camera on
// "CameraMain" showing the whole table, and the head-up display's orthographic camera
// ("CameraHud", drawn after, on its own layer) with a panel and a caption, and the cue. Break
// strikes the cue ball into the rack; Tick advances the balls, their views and the camera. Owns the container,
// referee and opponent; the scene owns the objects. Main thread.
#pragma once

#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/rules/Referee.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

namespace zp {

class Camera;
class CameraController;
class CameraMaxAnimationController;
class CueController;
class Font;
class MeshRenderer;
class ObjectPool;
class Stadium;
class TextMesh;
class World;

class MatchView {
public:
    static constexpr int d_HudLayer = 5;
    static constexpr const char* d_DefaultVenue = "PreGermany";
    // The match's cue elevation.
    static constexpr float d_CueElevationInDegrees = 8.0f;
    // The panel's place on the HUD camera (half height 5 units) and its colour.
    static constexpr float d_HudPanelX = -6.0f;
    static constexpr float d_HudPanelY = 4.0f;
    static constexpr float d_HudPanelSize = 1.2f;

    MatchView() = default;
    MatchView(const MatchView&) = delete;
    MatchView& operator=(const MatchView&) = delete;
    ~MatchView();

    // False, with the reason in error, when the venue cannot be loaded.
    bool Build(World& world, const std::filesystem::path& venueFolder, std::string& error,
               const std::string& venueTemplateName = d_DefaultVenue);
    // The cue on, behind the cue ball and aimed at the apex ball at the match's 8 degrees, drawn
    // back by pullBackFrac; the break cue when breakCueAvailable.
    void ShowCueAtTheBreak(float pullBackFrac, bool breakCueAvailable);
    // The cue ball struck from the head spot at the apex ball.
    void Break(float forceFrac = 1.0f);
    void Tick(float deltaTimeInSeconds);

    Stadium* GetStadium() const { return m_Stadium; }
    BallContainer& GetContainer() { return m_Container; }
    Camera* GetMainCamera() const;
    CameraController* GetCameraController() const { return m_CameraController; }
    Camera* GetHudCamera() const { return m_HudCamera; }
    MeshRenderer* GetHudPanel() const { return m_HudPanel; }
    CueController* GetCue() const;
    TextMesh* GetCaption() const { return m_Caption; }
    // Balls potted so far, by number.
    const std::deque<int>& GetPotted() const { return m_Potted; }

private:
    void Rack();

    World* m_World = nullptr;
    ObjectPool* m_Pool = nullptr;
    Stadium* m_Stadium = nullptr;
    CameraMaxAnimationController* m_Animation = nullptr;
    CameraController* m_CameraController = nullptr;
    Camera* m_HudCamera = nullptr;
    MeshRenderer* m_HudPanel = nullptr;
    TextMesh* m_Caption = nullptr;
    BallContainer m_Container;
    Referee m_Referee;
    std::unique_ptr<GameAI> m_AI;
    std::deque<int> m_Potted;
    int m_BreakFrames = 0;
};

}  // namespace zp
