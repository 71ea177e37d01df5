// The head-up display's shot input as a person meets it: the display on its object "Hud" with the
// shipped button templates placed and fitted as the game scene places them, its camera
// "CameraHud" (2 units high about x = 1000, the display's layer only), a match behind it (a 9-ball
// rack on the standard table, a referee, the computer opponent, two seats, a wallet), and the
// button fixture's frame loop: a person's taps are touch events fed through the platform's input
// queue at the screen point where the HUD camera shows a button, and the display steps once a
// frame before the widgets, as the match controller steps it.
#pragma once

#include "presentation/hud/hud_fixture.h"
#include "ui/buttons/button_fixture.h"
#include "ui/keyboard/keyboard_fixture.h"

#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "platform/render/Collider.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/hud/Hud.h"
#include "presentation/hud/HudBallsContentLoaders.h"
#include "presentation/hud/ManualAim.h"
#include "presentation/hud/MultiButtonSelector.h"
#include "presentation/hud/PocketMarker.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "simulation/physics/WorldFixture.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/ButtonVariantsContentLoaders.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zp::test {

class HudButtonsFixture : private EngineScreenSize800x600, public ButtonFixture {
protected:
    using EHudMode = Hud::EHudMode;
    using MyStates = Hud::MyStates;
    using EPlayerTypes = PoolPlayer::EPlayerTypes;
    // A venue's display and chalk colours, as the match controller hands them over.
    static constexpr Color d_VenueHudBG{0.3f, 0.1f, 0.5f, 0.9f};
    static constexpr Color d_VenueChalkTop{0.1f, 0.7f, 0.9f, 1.0f};

    // The templates of the shot input and where the game scene puts them (display space at 16:9).
    struct Placement {
        const char* m_Template;
        const char* m_ObjectName;
        Vector3 m_Position;
    };
    static constexpr std::array d_Placements{
        Placement{"HudMarkerAlwaysOn", Hud::d_AlwaysOnTTsObjectName, {1.25f, -0.62f, 0.0f}},
        Placement{"HudShootButton", Hud::d_ShootButtonObjectName, {1.25f, -0.62f, 0.0f}},
        Placement{"HudShootButtonMarker", Hud::d_ShootButtonMarkerObjectName, {1.25f, -0.62f, -0.05f}},
        Placement{"HudButtonChalk", Hud::d_ChalkButtonObjectName, {0.78f, -0.86f, 0.0f}},
        Placement{"HudButtonViewToggle", Hud::d_ShootModeToggleButtonObjectName, {-1.60f, -0.82f, 0.0f}},
        Placement{"HudButtonPush", Hud::d_PushButtonObjectName, {-1.25f, -0.82f, 0.0f}},
        Placement{"HudButtonHandBack", Hud::d_HandControlBackButtonObjectName, {-1.25f, -0.58f, 0.0f}},
        Placement{"HudButtonSettings", Hud::d_SettingsButtonObjectName, {1.62f, 0.62f, 0.0f}},
        Placement{"HudFanOutSettings", Hud::d_SettingsSelectorObjectName, {1.62f, 0.0f, 0.0f}},
    };

    static const std::filesystem::path& DataFolder() {
        static const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        return data;
    }

    static const ComponentLoaderRegistry& Registry() {
        static const ComponentLoaderRegistry registry = [] {
            ComponentLoaderRegistry r;
            PlatformSceneComponents::Register(r);
            EffectsContentLoaders::Register(r);
            TextContentLoaders::Register(r);
            MarkerContentLoaders::Register(r);
            ButtonContentLoaders::Register(r);
            ButtonVariantsContentLoaders::Register(r);
            HudBallsContentLoaders::Register(r);
            ManualAim::RegisterLoader(r);
            PocketMarker::RegisterLoader(r);
            MultiButtonSelector::RegisterLoader(r);
            return r;
        }();
        return registry;
    }

    HudButtonsFixture() {
        BuildHudCamera();
        // Without a root object there are no scene pools to find: below "GameEngine" the buttons
        // take the engine-wide ones, which their mesh swaps and material table need.
        SceneObject& hudObject = World().CreateObject("Hud", &EngineRoot());
        hudObject.SetLayer(Hud::d_HudLayer);
        hudObject.GetTransform().SetPosition({Hud::d_HudCentreX, 0.0f, 0.0f});
        m_Hud = &hudObject.AddComponent<Hud>();
        for (const Placement& placement : d_Placements) {
            const SceneFile file(DataFolder() / "templates" / (std::string(placement.m_Template) +
                                                               SceneFile::d_TemplateSuffix),
                                 DataFolder());
            SceneObject& copy = World().Instantiate(file.BuildTemplate(World(), Registry()), &hudObject.GetTransform());
            copy.SetName(placement.m_ObjectName);
            copy.GetTransform().SetLocalPosition(placement.m_Position);
            copy.AddComponent<MeshAspectRatioOrthoAdjuster>();
        }
        m_Hud->BindWidgets();
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [this] {
            if (m_Ticking) {
                m_Hud->Tick();
            }
        });
        PersistentDataGame::DefineEngineKeys(m_Profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(m_Profile);
        m_Profile.Init();
        m_Wallet.Init(true, 100, 0, 0, 0);
        Frame();
    }

    // The match set up and the display turned on, as at the end of the opening message.
    void Build(bool chalkBoosts = false, std::vector<int> freeChalks = {2}) {
        m_Table.AddRack(NineBallRackOffsets());
        m_Referee.InitOnLevelLoad(nullptr, false, true);
        m_Referee.StartOfFrame(GameAI::EGameTypes::e9Ball);
        m_GameAI = std::make_unique<GameAI>(m_Table.Container(), StandardTable(), m_Referee, GameAI::EGameTypes::e9Ball);
        m_Infos = {
            PoolPlayer::PlayerInfo("Ann", 0, 3, EPlayerTypes::eHuman, false, true, 0.8f, false,
                                   PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo()),
            PoolPlayer::PlayerInfo("Bob", 1, 7, EPlayerTypes::eCPU, false, true, 0.8f, false,
                                   PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo(90, 90, 90, 90))};
        for (std::size_t i = 0; i < 2; ++i) {
            m_Seats[i] = std::make_unique<PoolPlayer>(
                &m_Search, [this]() { return m_Hud->GetCommunicationDataOneShot("ChalkButton"); }, nullptr);
            m_Seats[i]->InitOnLevelLoad(m_Infos[i]);
            m_Seats[i]->StartMatch(static_cast<int>(i), GameAI::EGameTypes::e9Ball);
        }
        m_Hud->SetWallet(&m_Wallet);
        m_Hud->SetVenueColours(d_VenueHudBG, d_VenueChalkTop);
        ASSERT_TRUE(m_Hud->InitOnLevelLoad(nullptr, m_GameAI.get(), &m_Table.Container(), 0, &m_Referee, nullptr,
                                           GameAI::EGameTypes::e9Ball, -1, Hud::ECoinModes::eNormal, false,
                                           {m_Infos[0], m_Infos[1]}, 2, 2, chalkBoosts, false));
        m_Hud->StartMatch(3, freeChalks, 0, false);
        m_Hud->TurnOnOffManually(true);
        m_Ticking = true;
    }

    // The person's next shot, as the match controller sets it up, with the buttons' fade-ins run.
    void SetUpPersonsShot(EHudMode mode = EHudMode::eHud_User_Shooting,
                          GameAI::EAutoAimTypes aim = GameAI::EAutoAimTypes::eSuccess, bool push = false) {
        PoolPlayer& seat = *m_Seats[0];
        m_Hud->m_HudTypeCurrent = Hud::EHudType::eHumanPlayer;
        m_Referee.PlayerToTheTable(0, false);
        seat.PlayerToTheTable();
        m_Hud->PlayerToTheTable(&seat, false, push, false, false);
        m_Hud->SetBallAndPocket(1, Vector3(), Vector3(), {}, GameAI::EPockets::eFootLeft, aim,
                                Hud::ESetBallAndPocketTypes::eNextBall);
        seat.StartNextBall(false, false, false, false, false);
        m_Hud->StartNextBall();
        m_Hud->SetHudMode(mode);
        FramesFor(0.5);
    }

    // The screen pixel where the HUD camera shows a point of display space.
    Vector3 PixelOf(const Vector3& hudSpace) const { return m_HudCamera->WorldToScreenPoint(hudSpace); }
    // A point of a button's touch area by fractions of its width and height (0.5, 0.5 the centre).
    Vector3 PixelOnButton(const HudWidget& button, float xFrac = 0.5f, float yFrac = 0.5f) const {
        const Bounds bounds = button.GetBoundObject()->GetComponent<Collider>()->GetBounds();
        const Vector3 position = button.GetBoundObject()->GetTransform().GetPosition();
        return PixelOf(Vector3(position.x + (2.0f * xFrac - 1.0f) * bounds.extents.x,
                               position.y + (2.0f * yFrac - 1.0f) * bounds.extents.y, position.z));
    }

    // A person's tap: a finger down for a frame, then lifted, then a frame without touches.
    void Tap(const Vector3& pixel) {
        Step({Down(0, pixel.x, pixel.y)});
        Step({Up(0, pixel.x, pixel.y)});
        Step();
    }
    void TapButton(const HudWidget& button, float xFrac = 0.5f, float yFrac = 0.5f) {
        Tap(PixelOnButton(button, xFrac, yFrac));
    }

    // Frames until the display posts key (read and cleared), at most limitSeconds.
    std::optional<std::string> StepUntilPosted(const std::string& key, float limitSeconds = 5.0f) {
        for (float t = 0.0f; t < limitSeconds; t += static_cast<float>(d_Step)) {
            Step();
            if (std::optional<std::string> value = m_Hud->GetCommunicationDataOneShot(key)) {
                return value;
            }
        }
        return std::nullopt;
    }

    static bool Showing(const HudWidget& button) {
        const MenuButtonMesh* real = button.GetButton();
        return real != nullptr && real->IsButtonTurnedOn() && real->IsEnabled() &&
               real->GetFadeState() != MenuButtonMesh::EFadeStates::eOff && real->GetVisible();
    }

    Hud* m_Hud = nullptr;
    Camera* m_HudCamera = nullptr;
    bool m_Ticking = false;
    MemoryPrefStore m_Store;
    PersistentDataContainer m_Profile{m_Store};
    WalletAndInventory m_Wallet{m_Profile};
    zp::test::World m_Table;
    Referee m_Referee;
    std::unique_ptr<GameAI> m_GameAI;
    ChosenShot m_Search;
    std::array<PoolPlayer::PlayerInfo, 2> m_Infos;
    std::array<std::unique_ptr<PoolPlayer>, 2> m_Seats;

private:
    // As the game scene makes it.
    void BuildHudCamera() {
        SceneObject& object = World().CreateObject(Hud::d_HudCameraObjectName);
        object.SetLayer(Hud::d_HudLayer);
        object.GetTransform().SetPosition({Hud::d_HudCentreX, 0.0f, -10.0f});
        m_HudCamera = &object.AddComponent<Camera>();
        m_HudCamera->SetOrthographic(true);
        m_HudCamera->SetOrthographicSize(1.0f);
        m_HudCamera->SetNearClipPlane(0.1f);
        m_HudCamera->SetFarClipPlane(100.0f);
        m_HudCamera->SetCullingMask(1 << Hud::d_HudLayer);
    }
};

}  // namespace zp::test
