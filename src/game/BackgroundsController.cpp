/*
 * Runs the backgrounds gallery as a small state machine stepped by Update. The first Update builds
 * the scene from template files and applies the first look; later ones advance a timer that moves
 * to the next look. Build also gathers raw pointers into the copied objects, which the cycle and
 * the pause callbacks then use. The callbacks change the pause flag, the status text and the quit
 * time, and Update reacts to the flag and the time on its following steps.
 */
#include "game/BackgroundsController.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "screens/backgrounds/BGTint.h"
#include "screens/backgrounds/MovingBG1.h"
#include "screens/backgrounds/TabbedBackground.h"
#include "ui/pause/PauseButton.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>

namespace zp {

namespace {

// One step of the cycle: the main background's tint and brightness, the tint panel's vignette
// and planes. The first is the blue the window test reads.
struct CycleStep {
    Color m_Tint;
    float m_Brighten;
    Color m_Overlay;
    Color m_Planes;
};
// The position in this table is also the tab number passed to SetActiveTab, so adding a step also
// asks for one more tab.
constexpr CycleStep d_Cycle[] = {
    {{0.45f, 0.62f, 1.0f, 1.0f}, 0.0f, {0.1f, 0.15f, 0.5f, 1.0f}, {0.55f, 0.6f, 0.9f, 1.0f}},
    {{1.0f, 0.6f, 0.55f, 1.0f}, 0.0f, {0.5f, 0.1f, 0.1f, 1.0f}, {0.95f, 0.6f, 0.5f, 1.0f}},
    {{0.6f, 1.0f, 0.6f, 1.0f}, 0.5f, {0.1f, 0.4f, 0.1f, 1.0f}, {0.6f, 0.9f, 0.55f, 1.0f}},
};
constexpr int d_CycleLength = static_cast<int>(sizeof(d_Cycle) / sizeof(d_Cycle[0]));

}  // namespace

// Only the editor data is copied. The built flag, timers and gathered pointers keep their
// defaults, so a clone builds its own backgrounds at its first Update.
BackgroundsController::BackgroundsController(const BackgroundsController& other)
    : CloneableComponent<BackgroundsController>(other),
      m_Camera(other.m_Camera),
      m_Templates(other.m_Templates),
      m_CycleSeconds(other.m_CycleSeconds),
      m_StatusLabel(other.m_StatusLabel) {}

// m_Templates holds file paths, not objects, so it needs no mapping.
void BackgroundsController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_StatusLabel = map.Map(m_StatusLabel);
}

void BackgroundsController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<BackgroundsController> table = [] {
        using R = BackgroundsController;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        SceneReferenceFields::TemplatePathList(t, "m_Templates", &R::m_Templates, true);
        // The lower limit is 2 x 1.0 = 2 seconds, which lets a one-second tint change finish
        // before the next one begins.
        t.Float("m_CycleSeconds", &R::m_CycleSeconds, false, 2.0f * d_TintChangeSeconds, 600.0f);
        SceneReferenceFields::Component(t, "m_StatusLabel", &R::m_StatusLabel);
        return t;
    }();
    registry.Add<BackgroundsController>(d_TypeName, table);
}

void BackgroundsController::Build() {
    if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    World& world = GetSceneObject().GetWorld();
    for (const std::string& path : m_Templates) {
        SceneObject* copy = nullptr;
        // A template that cannot be read or built is logged and skipped, so the others still
        // appear.
        try {
            const SceneFile file(GameSettings::ShippedDataFolder() / path, GameSettings::ShippedDataFolder());
            copy = &world.Instantiate(file.BuildTemplate(world, SceneFileComponents::Get()), &GetTransform());
        } catch (const std::exception& error) {
            Log::Error("Backgrounds gallery: " + path + ": " + error.what());
            continue;
        }
        // The copy with the pause button is left out of m_Backgrounds entirely.
        if (auto* pause = copy->GetComponentInChildren<PauseButton>()) {
            m_PauseButton = pause;
            continue;  // its buttons keep answering while the backgrounds are paused
        }
        for (IPausable* pausable : copy->GetComponentsInChildren<IPausable>()) {
            m_Backgrounds.push_back(pausable);
        }
        // The first match over all templates wins, here and for the tint panel and the tabs, so
        // the order of m_Templates decides which one the cycle drives.
        if (m_MainBackground == nullptr) {
            m_MainBackground = copy->GetComponentInChildren<MovingBG1>();
        }
        if (m_TintPanel == nullptr) {
            m_TintPanel = copy->GetComponentInChildren<BGTint>();
        }
        if (m_Tabs == nullptr) {
            m_Tabs = copy->GetComponentInChildren<TabbedBackground>();
        }
    }
    // As a menu screen does: every switchable widget of the tree, in hierarchy order.
    for (ISwitchable* widget : GetComponentsInChildren<ISwitchable>()) {
        widget->TurnOnOff(true, {});
    }
    if (m_PauseButton != nullptr) {
        // Both callbacks capture this, so the controller must outlive their use by the button.
        m_PauseButton->SetCallbacks(
            [this](bool pauseOnOff) {
                PauseBackgrounds(pauseOnOff);
                SetStatus(pauseOnOff ? "Paused" : "Playing");
            },
            [this] {
                // Quitting releases the backgrounds at once, so the cycle goes on while the saved
                // message shows. The recorded time starts the wait that Update checks.
                PauseBackgrounds(false);
                SetStatus("Saved: back in a moment");
                m_QuitTime = Engine::ms_TimeUpdateStartTime;
            });
        m_PauseButton->Enable(true);
    }
    SetStatus("Playing");
}

// Pausing and resuming use the same requester name, so a release matches the hold it ends.
void BackgroundsController::PauseBackgrounds(bool pauseFlag) {
    m_Paused = pauseFlag;
    for (IPausable* background : m_Backgrounds) {
        background->Pause(d_PauseRequester, pauseFlag);
    }
}

// An unchanged status returns early and spares the label a new text. m_Status starts empty, so the
// first "Playing" does reach the label.
void BackgroundsController::SetStatus(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

// The index starts at -1, so the first call gives (-1 + 1) % 3 = 0, and after 2 it wraps to 0
// again. The timer restarts from zero and drops any overshoot.
void BackgroundsController::NextInCycle() {
    m_CycleIndex = (m_CycleIndex + 1) % d_CycleLength;
    m_CycleTime = 0.0f;
    const CycleStep& step = d_Cycle[m_CycleIndex];
    if (m_MainBackground != nullptr) {
        m_MainBackground->SetNewTintColour(step.m_Tint, step.m_Brighten, d_TintChangeSeconds);
    }
    if (m_TintPanel != nullptr) {
        m_TintPanel->SetNewTintColour(step.m_Overlay, step.m_Planes, d_TintChangeSeconds);
    }
    if (m_Tabs != nullptr) {
        m_Tabs->SetActiveTab(m_CycleIndex);
    }
}

void BackgroundsController::Update() {
    if (!m_Built) {
        // Set before Build, so the build is tried once only, even if it throws.
        m_Built = true;
        Build();
        NextInCycle();
        return;
    }
    // A negative m_QuitTime means no wait is running. With a quit at 10.0 s the button returns at
    // the first update from 12.0 s on, and the reset to -1 makes this happen once. The check
    // stands before the pause test, so pausing cannot delay it.
    if (m_QuitTime >= 0.0f && Engine::ms_TimeUpdateStartTime - m_QuitTime >= d_ReturnAfterQuitSeconds) {
        m_QuitTime = -1.0f;
        if (m_PauseButton != nullptr) {
            m_PauseButton->Enable(true);
        }
        SetStatus("Playing");
    }
    // Paused time is not added to the timer, so after resuming the current look lasts for the rest
    // of its interval.
    if (m_Paused) {
        return;
    }
    m_CycleTime += Engine::ms_TimeUpdateDeltaTime;
    if (m_CycleTime >= m_CycleSeconds) {
        NextInCycle();
    }
}

}  // namespace zp
