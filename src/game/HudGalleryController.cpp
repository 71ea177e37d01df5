/*
 * Builds a small set of match display widgets from template files and replays their opening and
 * closing for as long as the gallery runs. The first update turns on the existing labels, calls
 * Build and starts the first loop; later updates measure the time since StartLoop, close the
 * widgets, restart the loop and turn button presses into status text. Build must come before
 * StartLoop, since the loop uses the widget pointers and the marker position that Build sets. A
 * widget whose template fails to load stays null, and each use checks for that.
 */
#include "game/HudGalleryController.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "platform/time/Time.h"
#include "presentation/hud/BallHighlighter.h"
#include "presentation/hud/ManualAim.h"
#include "presentation/hud/MultiButtonSelector.h"
#include "presentation/hud/PocketMarker.h"
#include "presentation/venue/Stadium.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>

namespace zp {

// The table takes its centre, width and length in feet from Stadium, so the spots and the marker's
// pocket are laid out at that size.
HudGalleryController::HudGalleryController()
    : m_Table(Stadium::d_TableCentreInFeet, Stadium::d_TableWidthInFeet, Stadium::d_TableLengthInFeet) {}

// The editor data only: a copy builds its own widgets.
HudGalleryController::HudGalleryController(const HudGalleryController& other)
    : CloneableComponent<HudGalleryController>(other),
      m_HudCamera(other.m_HudCamera),
      m_MainCamera(other.m_MainCamera),
      m_HudRoot(other.m_HudRoot),
      m_ManualAimerTemplate(other.m_ManualAimerTemplate),
      m_PocketMarkerTemplate(other.m_PocketMarkerTemplate),
      m_FanOutTemplate(other.m_FanOutTemplate),
      m_HighlighterTemplate(other.m_HighlighterTemplate),
      m_CueBall(other.m_CueBall),
      m_ObjectBall(other.m_ObjectBall),
      m_Pocket(other.m_Pocket),
      m_LoopSeconds(other.m_LoopSeconds),
      m_StatusLabel(other.m_StatusLabel),
      m_Table(other.m_Table) {}

void HudGalleryController::RemapReferences(const CloneMap& map) {
    m_HudCamera = map.Map(m_HudCamera);
    m_MainCamera = map.Map(m_MainCamera);
    // Object handles are resolved before mapping, and one that yields no object is left as it is.
    if (SceneObject* root = m_HudRoot.Get()) {
        m_HudRoot = map.Map(root);
    }
    m_StatusLabel = map.Map(m_StatusLabel);
    // Loops over the addresses of the two members, so that the assignment changes the members
    // themselves and not copies of their handles.
    for (Handle<SceneObject>* ball : {&m_CueBall, &m_ObjectBall}) {
        if (SceneObject* object = ball->Get()) {
            *ball = map.Map(object);
        }
    }
}

void HudGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<HudGalleryController> table = [] {
        using R = HudGalleryController;
        using EPockets = GameAITypes::EPockets;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_HudCamera", &R::m_HudCamera, true);
        SceneReferenceFields::Component(t, "m_MainCamera", &R::m_MainCamera, true);
        SceneReferenceFields::Object(t, "m_HudRoot", &R::m_HudRoot, true);
        SceneReferenceFields::TemplatePath(t, "m_ManualAimerTemplate", &R::m_ManualAimerTemplate, true);
        SceneReferenceFields::TemplatePath(t, "m_PocketMarkerTemplate", &R::m_PocketMarkerTemplate, true);
        SceneReferenceFields::TemplatePath(t, "m_FanOutTemplate", &R::m_FanOutTemplate, true);
        SceneReferenceFields::TemplatePath(t, "m_HighlighterTemplate", &R::m_HighlighterTemplate, false);
        SceneReferenceFields::Object(t, "m_CueBall", &R::m_CueBall);
        SceneReferenceFields::Object(t, "m_ObjectBall", &R::m_ObjectBall);
        // The names accepted for m_Pocket come from GetPocketName, so a scene file spells a pocket
        // as GameAITypes does.
        std::vector<std::pair<std::string, EPockets>> pockets;
        for (EPockets pocket : {EPockets::eFootLeft, EPockets::eFootRight, EPockets::eMiddleLeft,
                                EPockets::eMiddleRight, EPockets::eHeadLeft, EPockets::eHeadRight}) {
            pockets.emplace_back(GameAITypes::GetPocketName(pocket), pocket);
        }
        SceneValueFields::Enum(t, "m_Pocket", &R::m_Pocket, pockets);
        // The lower bound follows the closing time: 4 + 1 = 5 seconds, so a loop cannot restart
        // before its widgets have been told to close.
        t.Float("m_LoopSeconds", &R::m_LoopSeconds, false, d_CloseAfterSeconds + 1.0f, 600.0f);
        SceneReferenceFields::Component(t, "m_StatusLabel", &R::m_StatusLabel);
        return t;
    }();
    registry.Add<HudGalleryController>(d_TypeName, table);
}

void HudGalleryController::Build() {
    if (Camera* camera = m_HudCamera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    World& world = GetSceneObject().GetWorld();
    SceneObject* hudRoot = m_HudRoot.Get();
    // Loads one template and places an instance of it under the given parent. A failure is logged
    // and gives null, so the other widgets are still built.
    const auto copy = [&world](const std::string& path, Transform* parent) -> SceneObject* {
        try {
            const SceneFile file(GameSettings::ShippedDataFolder() / path, GameSettings::ShippedDataFolder());
            return &world.Instantiate(file.BuildTemplate(world, SceneFileComponents::Get()), parent);
        } catch (const std::exception& error) {
            Log::Error("HUD gallery: " + path + ": " + error.what());
            return nullptr;
        }
    };
    // Without a HUD root the widgets hang under the controller's own object.
    Transform* hud = hudRoot != nullptr ? &hudRoot->GetTransform() : &GetTransform();
    if (SceneObject* aimer = copy(m_ManualAimerTemplate, hud)) {
        m_ManualAim = aimer->GetComponent<ManualAim>();
    }
    if (SceneObject* fanOut = copy(m_FanOutTemplate, hud)) {
        m_FanOut = fanOut->GetComponent<MultiButtonSelector>();
    }
    // The marker stands in match space, at the world's origin like the table.
    if (SceneObject* marker = copy(m_PocketMarkerTemplate, nullptr)) {
        m_PocketMarker = marker->GetComponent<PocketMarker>();
    }
    if (m_PocketMarker != nullptr) {
        m_PocketMarker->InitOnLevelLoad(&m_Table);
        m_PocketMarker->SetPlanViewOnOff(false);
        // The position set here is read back in StartLoop as the end of the highlighter's line, so
        // the marker has to be aimed before the first loop.
        m_PocketMarker->SetHilightPosition(m_Pocket, m_MainCamera.Get());
        m_PocketMarker->TurnOnOffManually(true);
    }
    if (!m_HighlighterTemplate.empty()) {
        if (SceneObject* highlighter = copy(m_HighlighterTemplate, nullptr)) {
            m_Highlighter = highlighter->GetComponent<BallHighlighter>();
        }
    }
    // The balls rest on the bed, a ball's radius up.
    if (SceneObject* ball = m_CueBall.Get()) {
        ball->GetTransform().SetPosition(m_Table.headSpotBH());
    }
    if (SceneObject* ball = m_ObjectBall.Get()) {
        ball->GetTransform().SetPosition(m_Table.footSpotBH());
    }
    SetStatus("Hold the aimer's buttons or press the fan-out's");
}

void HudGalleryController::StartLoop() {
    // The loop is timed from the current step and not from the planned end of the last one, so a
    // late step does not shorten the next loop.
    m_LoopStartTime = Time::GetTime();
    m_ClosedThisLoop = false;
    if (m_ManualAim != nullptr) {
        m_ManualAim->Trigger(d_ManualAimerDelayInSeconds);
    }
    if (m_FanOut != nullptr) {
        m_FanOut->TriggerStart();
    }
    // The highlighter needs the marker too, because its line ends at the marker's position;
    // without a marker it is not triggered.
    if (m_Highlighter != nullptr && m_PocketMarker != nullptr) {
        m_Highlighter->SetVisible(true);
        m_Highlighter->SetBallToHighlight(m_Table.headSpot(), m_Table.footSpot(), {}, m_PocketMarker->GetPosition(),
                                          0.0f, true);
        m_Highlighter->Trigger(BallHighlighter::EHilghtTypes::eSuccess, true);
    }
}

void HudGalleryController::SetStatus(std::string status) {
    // A held button may ask for the same status step after step; the label is touched only when
    // the text differs.
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

void HudGalleryController::Update() {
    if (!m_Built) {
        // Set before the work, so a failure on the way does not lead to a second set of widgets.
        m_Built = true;
        // The gallery's own labels, before the copies add texts of their own.
        for (TextureText2D3D* label : GetComponentsInChildren<TextureText2D3D>()) {
            label->TurnOnOffManually(true);
        }
        Build();
        StartLoop();
        return;
    }
    const float inLoop = Time::GetTime() - m_LoopStartTime;
    // The flag lets the closing calls go out once per loop. With the default of 6 seconds, the
    // widgets are told to close at 4 and start again at 6, which leaves 2 seconds for closing and
    // rest.
    if (!m_ClosedThisLoop && inLoop >= d_CloseAfterSeconds) {
        m_ClosedThisLoop = true;
        if (m_ManualAim != nullptr) {
            m_ManualAim->Stop();
        }
        if (m_FanOut != nullptr) {
            m_FanOut->TriggerEnd();
        }
    }
    // Checked after the closing, so a single long step past both times, say 7 seconds into a 6
    // second loop, still closes the widgets before it starts them again.
    if (inLoop >= m_LoopSeconds) {
        StartLoop();
    }
    // What the HUD would pass on to the match.
    if (m_ManualAim != nullptr) {
        if (m_ManualAim->FineControlLeftRequest()) {
            SetStatus("ManualAim_MovementFine Left");
        } else if (m_ManualAim->FineControlRightRequest()) {
            SetStatus("ManualAim_MovementFine Right");
        }
        if (m_ManualAim->SpinControlLeftRequest()) {
            SetStatus("ManualAim_MovementSpin Left");
        } else if (m_ManualAim->SpinControlRightRequest()) {
            SetStatus("ManualAim_MovementSpin Right");
        }
    }
    if (m_FanOut != nullptr) {
        if (const std::optional<std::string> pressed = m_FanOut->GetNameOfButtonPressed()) {
            SetStatus("SettingsButtonPressed " + *pressed);
        }
    }
}

}  // namespace zp
