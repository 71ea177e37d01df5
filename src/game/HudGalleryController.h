// The HUD gallery's own controller: at its first step it copies the aiming aids and the settings
// fan-out out of their shipped templates (under its HUD root, the pocket marker in match space over
// a table of the match's size) and then plays them in a loop: the marker over the aimed pocket,
// the ball highlighter's lines and beam, the manual aimer sliding in, the fan-out opening, and,
// after a while, both closing again. Presses on the aimer and the fan-out show in the status
// label. A component on the gallery's root object; loaded from the scene file as
// "HudGalleryController".
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/physics/Table.h"

#include <string>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class BallHighlighter;
class ManualAim;
class MultiButtonSelector;
class PocketMarker;
class SceneObject;
class TextureText2D3D;

class HudGalleryController : public CloneableComponent<HudGalleryController> {
public:
    static constexpr const char* d_TypeName = "HudGalleryController";
    // When, in each loop, the manual aimer starts (after its own delay) and both close.
    static constexpr float d_ManualAimerDelayInSeconds = 0.2f;
    static constexpr float d_CloseAfterSeconds = 4.0f;

    HudGalleryController();
    HudGalleryController(const HudGalleryController& other);
    void RemapReferences(const CloneMap& map) override;

    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // --- Editor data ---
    Handle<Camera> m_HudCamera;   // registered for touches
    Handle<Camera> m_MainCamera;  // the marker turns with it
    Handle<SceneObject> m_HudRoot;
    std::string m_ManualAimerTemplate;
    std::string m_PocketMarkerTemplate;
    std::string m_FanOutTemplate;
    // Optional: the ball highlighter, drawing its lines from the cue ball on the head spot to the
    // object ball on the foot spot and on to the marked pocket, with the beam.
    std::string m_HighlighterTemplate;
    Handle<SceneObject> m_CueBall;     // placed on the head spot, when given
    Handle<SceneObject> m_ObjectBall;  // placed on the foot spot, when given
    GameAITypes::EPockets m_Pocket = GameAITypes::EPockets::eFootRight;
    float m_LoopSeconds = 6.0f;
    Handle<TextureText2D3D> m_StatusLabel;

    ManualAim* GetManualAim() const { return m_ManualAim; }
    PocketMarker* GetPocketMarker() const { return m_PocketMarker; }
    MultiButtonSelector* GetFanOut() const { return m_FanOut; }
    BallHighlighter* GetHighlighter() const { return m_Highlighter; }
    const std::string& GetStatus() const { return m_Status; }

protected:
    void Update() override;

private:
    void Build();
    void StartLoop();
    void SetStatus(std::string status);

    bool m_Built = false;
    bool m_ClosedThisLoop = false;
    float m_LoopStartTime = 0.0f;
    Table m_Table;
    ManualAim* m_ManualAim = nullptr;
    PocketMarker* m_PocketMarker = nullptr;
    MultiButtonSelector* m_FanOut = nullptr;
    BallHighlighter* m_Highlighter = nullptr;
    std::string m_Status;
};

}  // namespace zp
