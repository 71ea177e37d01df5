/*
 * Shows the main menu panel on its own and drives it through a repeating series of changes. The
 * first update builds the panel from its template; later updates pass button presses to the status
 * and add up the time until NextInCycle plays the next change. Build leaves the panel pointer null
 * when the template cannot be loaded or has no MenuMainPanel, and Update then does nothing more.
 * NextInCycle relies on that check and uses the panel without one of its own.
 */
#include "game/MainPanelGalleryController.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "frontend_screens/panel/FEPlayerNameBar.h"
#include "frontend_screens/panel/MenuMainPanel.h"
#include "game/SceneFileComponents.h"
#include "platform/log/Log.h"
#include "platform/math/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/text/TextureText2D3D.h"

#include <exception>

namespace zp {

namespace {

constexpr Color d_Tints[] = {{0.45f, 0.62f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.55f, 1.0f}};
// The number of cases in NextInCycle, where the default branch serves the last index, 3. A new
// change needs its own case and a higher number here.
constexpr int d_CycleLength = 4;

}  // namespace

// The built panel, the cycle position and the status are not copied, so a clone builds a panel of
// its own.
MainPanelGalleryController::MainPanelGalleryController(const MainPanelGalleryController& other)
    : CloneableComponent<MainPanelGalleryController>(other),
      m_Template(other.m_Template),
      m_CycleSeconds(other.m_CycleSeconds),
      m_StatusLabel(other.m_StatusLabel) {}

void MainPanelGalleryController::RemapReferences(const CloneMap& map) { m_StatusLabel = map.Map(m_StatusLabel); }

void MainPanelGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<MainPanelGalleryController> table = [] {
        using R = MainPanelGalleryController;
        FieldTable<R> t;
        SceneReferenceFields::TemplatePath(t, "m_Template", &R::m_Template, true);
        // The lower bound is 2 * 1 = 2 seconds, so a tint change of 1 second is over before the
        // next change is played.
        t.Float("m_CycleSeconds", &R::m_CycleSeconds, false, 2.0f * d_TintChangeSeconds, 600.0f);
        SceneReferenceFields::Component(t, "m_StatusLabel", &R::m_StatusLabel);
        return t;
    }();
    registry.Add<MainPanelGalleryController>(d_TypeName, table);
}

void MainPanelGalleryController::Build() {
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->TurnOnOffManually(true);
    }
    World& world = GetSceneObject().GetWorld();
    try {
        const SceneFile file(GameSettings::ShippedDataFolder() / m_Template, GameSettings::ShippedDataFolder());
        SceneObject& copy = world.Instantiate(file.BuildTemplate(world, SceneFileComponents::Get()), &GetTransform());
        m_Panel = copy.GetComponent<MenuMainPanel>();
    } catch (const std::exception& error) {
        Log::Error("Main panel gallery: " + m_Template + ": " + error.what());
    }
    // Reached after a logged load error as well as after a template without the component; both
    // end in the same status.
    if (m_Panel == nullptr) {
        SetStatus("No panel");
        return;
    }
    m_Panel->TurnOn(true);
    m_Panel->SetBreadCrumb({}, true);
    SetStatus("Panel on");
}

void MainPanelGalleryController::SetStatus(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

void MainPanelGalleryController::NextInCycle() {
    // The index starts at -1, so the first call gives 0; from there it runs 1, 2, 3 and back to 0.
    m_CycleIndex = (m_CycleIndex + 1) % d_CycleLength;
    m_CycleTime = 0.0f;
    switch (m_CycleIndex) {
        case 0:
            m_Panel->TriggerHighlightRing(m_Panel->XPGetPosition());
            m_Panel->CoinsAdd(d_CoinsEarned);
            SetStatus("Coins earned");
            break;
        case 1:
            // A refused purchase is a normal outcome here and only changes the status text.
            SetStatus(m_Panel->CoinsTryMakePurchase(d_CoinsSpent) ? "Coins spent" : "Not enough coins");
            break;
        case 2: {
            int newRank = 0;
            // The rank is raised in Engine before the panel is told to refresh, and the status
            // reads it back from Engine.
            Engine::IncrementRank(FEPlayerNameBar::d_NumRanks, newRank);
            m_Panel->PlayersRankRefresh(true);
            SetStatus("Rank " + std::to_string(Engine::GetRank()));
            break;
        }
        default: {
            const Color& tint = d_Tints[(m_CycleIndex / d_CycleLength) % 2];
            // The alternation comes from the panel's current tint: if it already equals the first
            // colour the second is chosen, otherwise the first.
            m_Panel->SetNewTintColour(m_Panel->GetTintColour() == tint ? d_Tints[1] : tint, 0.0f,
                                      d_TintChangeSeconds);
            SetStatus("New tint");
            break;
        }
    }
}

void MainPanelGalleryController::Update() {
    if (!m_Built) {
        m_Built = true;
        Build();
        // The cycle time starts to add up at the next update; with the default 6 seconds, the
        // first change comes about 6 seconds after the build and a full round takes about 24.
        return;
    }
    if (m_Panel == nullptr) {
        return;
    }
    std::optional<std::string> buttonText;
    if (const std::optional<std::string> pressed = m_Panel->GetButtonPressedName(buttonText)) {
        SetStatus("Pressed " + *pressed);
    }
    m_CycleTime += Engine::ms_TimeUpdateDeltaTime;
    if (m_CycleTime >= m_CycleSeconds) {
        NextInCycle();
    }
}

}  // namespace zp
