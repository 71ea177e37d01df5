// The main panel's tests: the shipped panel template copied into the button fixture's headless
// frame loop (fixed step, the platform's input queue feeding the touch screen, the mouse), on the
// root object's 800 x 600 screen, with a profile of the test's own in memory (the player's name
// and rank through the root object's identity), a wallet over it, every feature switch on, the
// unseen-trophies counter over a recording stand-in of the global settings' services, and the
// panel's widgets found by name. Restores what it fills.
#pragma once

#include "ui/buttons/button_fixture.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"
#include "app/root/Engine.h"
#include "frontend_screens/panel/FEPlayerNameBar.h"
#include "frontend_screens/panel/MenuMainPanel.h"
#include "frontend_screens/panel/PanelContentLoaders.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/counters/CounterContentLoaders.h"
#include "presentation/counters/HudChalkBoosts.h"
#include "presentation/counters/HudCoins.h"
#include "presentation/counters/HudTickets.h"
#include "presentation/counters/HudXP.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "screens/backgrounds/BackgroundContentLoaders.h"
#include "screens/framework/ScreenContentLoaders.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zp::test {

// The global settings' services as far as the unseen-trophies count goes: the count the test
// gives (none: not known yet), and how often it was asked.
class TrophyCountServices : public GlobalsGameServices {
public:
    std::optional<int> GetNumAchievementsUnseen() override {
        ++m_Asked;
        return m_Unseen;
    }
    std::optional<int> m_Unseen;
    int m_Asked = 0;
};

// The root object's screen size is read once per run: set before the button fixture's services,
// cleared after they are gone.
struct PanelScreenSize {
    PanelScreenSize() {
        Engine::ResetClassState();
        Engine::SetScreenSize(800, 600);
    }
    ~PanelScreenSize() { Engine::ResetClassState(); }
};

// The loaders the panel template needs: the platform's, the widgets', the counters', the
// backgrounds', the screen's and the panel's own.
inline const ComponentLoaderRegistry& PanelRegistry() {
    static const ComponentLoaderRegistry registry = [] {
        ComponentLoaderRegistry r;
        PlatformSceneComponents::Register(r);
        EffectsContentLoaders::Register(r);
        TextContentLoaders::Register(r);
        MarkerContentLoaders::Register(r);
        ButtonContentLoaders::Register(r);
        CounterContentLoaders::Register(r);
        BackgroundContentLoaders::Register(r);
        ScreenContentLoaders::Register(r);
        PanelContentLoaders::Register(r);
        return r;
    }();
    return registry;
}

inline std::filesystem::path PanelDataFolder() { return std::filesystem::path(ZP_SOURCE_DIR) / "data"; }

class PanelFixture : private PanelScreenSize, public ButtonFixture {
protected:
    PanelFixture() {
        Engine::ms_CoinsActive = Engine::ms_TicketsActive = Engine::ms_ShopActive = true;
        Engine::ms_AchivementsActive = true;

        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(m_Store);
        PersistentDataGame::DefineEngineKeys(*Engine::ms_PersistentDataContainer);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*Engine::ms_PersistentDataContainer);
        Engine::ms_PersistentDataContainer->Init();
        Engine::ms_PlayerIdentity.Install(Engine::ms_PersistentDataContainer);
        Engine::ms_WalletAndInventory = std::make_shared<WalletAndInventory>(*Engine::ms_PersistentDataContainer);
        Engine::ms_WalletAndInventory->Init(true, 500, 3, 7, 0);
        Engine::SetPlayerName("Ada");
        Engine::SetRank(0);

        auto services = std::make_unique<TrophyCountServices>();
        m_TrophyServices = services.get();
        GlobalsGame::InstallServices(std::move(services));
        GlobalsGame::ms_ButtonDotSystem_Achievements = std::make_unique<ButtonDotSystem>(
            ButtonDotSystem::EDotCountTypes::eAchievementsUnseen, std::string());

        EngineRoot();  // the engine-wide pools the widgets' mesh swaps come from
        const SceneFile file(PanelDataFolder() / "templates" / "MainPanel.tpl.json", PanelDataFolder());
        SceneObject& copy = World().Instantiate(file.BuildTemplate(World(), PanelRegistry()), &EngineRoot());
        m_PanelObject = &copy;
        m_Panel = copy.GetComponent<MenuMainPanel>();
    }
    ~PanelFixture() override {
        World().DestroyAll();
        GlobalsGame::ms_ButtonDotSystem_Achievements.reset();
        GlobalsGame::InstallServices(nullptr);
        Engine::ms_WalletAndInventory.reset();
        Engine::ms_PlayerIdentity.Install({});
        Engine::ms_PersistentDataContainer.reset();
    }

    // The panel on, its widgets faded in.
    void TurnOnAndSettle() {
        m_Panel->TurnOn(true);
        FramesFor(0.6);
    }

    Transform& Place(const std::string& path) const {
        Transform* found = m_PanelObject->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? *found : m_PanelObject->GetTransform();
    }
    template <class T>
    T& Find(const std::string& path) const {
        Transform* found = m_PanelObject->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        T* component = found != nullptr ? found->GetSceneObject().GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    FEPlayerNameBar& NameBar() const { return Find<FEPlayerNameBar>("TopBar/NameBar"); }
    TextureText2D3D& Medal() const { return Find<TextureText2D3D>("TopBar/NameBar/RankMedal"); }
    TextureText2D3D& MedalRing() const { return Find<TextureText2D3D>("TopBar/NameBar/RankMedalRing"); }
    TextureText2D3D& NameText() const { return Find<TextureText2D3D>("TopBar/NameBar/PlayerName"); }
    TextureText2D3D& HighlightRing() const { return Find<TextureText2D3D>("HighlightRing"); }
    HudCoins& Coins() const { return Find<HudCoins>("TopBar/Coins"); }
    HudTickets& Tickets() const { return Find<HudTickets>("TopBar/Tickets"); }
    HudChalkBoosts& ChalkBoosts() const { return Find<HudChalkBoosts>("TopBar/ChalkBoosts"); }
    HudXP& XP() const { return Find<HudXP>("TopBar/XP"); }
    Camera& PanelCamera() const { return Find<Camera>("CameraPanel"); }
    WalletAndInventory& Wallet() const { return *Engine::ms_WalletAndInventory; }

    // Where an object of the panel is drawn on the screen, in pixels.
    Vector3 PixelOf(const Transform& transform) const {
        return PanelCamera().WorldToScreenPoint(transform.GetPosition());
    }
    // A mouse click at a screen pixel through the platform's input queue.
    void ClickAt(const Vector3& pixel) {
        Step({MouseMove(pixel.x, pixel.y)});
        Step({MouseButton(true)});
        Step({MouseButton(false)});
        FramesFor(0.3);
    }

    MemoryPrefStore m_Store;
    TrophyCountServices* m_TrophyServices = nullptr;
    SceneObject* m_PanelObject = nullptr;
    MenuMainPanel* m_Panel = nullptr;
};

}  // namespace zp::test
