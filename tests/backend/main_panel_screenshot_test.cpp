// The main panel's gallery in a real window, as a person sees it: with a player named in the
// profile and coins in the wallet, the screenshot shows the four panel buttons in their colours at
// their places, the player's name drawn on the name bar and the coin count drawn on the coin
// counter (checked by colour with a tolerance); a click on the settings button through the
// platform's input queue is read back through the panel.
#include "scene_window_fixture.h"

#include "frontend_screens/panel/MenuMainPanel.h"
#include "game/MainPanelGalleryController.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/counters/HudCoins.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataGame.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/text/TextureText2D3D.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {
namespace {

class MainPanelScreenshotTest : public SceneWindowTest {
protected:
    static constexpr int d_Coins = 1250;

    void SetUp() override {
        SceneWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Engine::ms_CoinsActive = Engine::ms_TicketsActive = Engine::ms_ShopActive = true;
        Engine::ms_AchivementsActive = true;
        // A profile of the test's own with the root object's keys, the player's name and rank, and
        // a wallet over it.
        m_OwnProfile = true;
        m_SavedProfile = Engine::ms_PersistentDataContainer;
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(m_ProfileStore);
        PersistentDataGame::DefineEngineKeys(*Engine::ms_PersistentDataContainer);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*Engine::ms_PersistentDataContainer);
        Engine::ms_PersistentDataContainer->Init();
        Engine::ms_PlayerIdentity.Install(Engine::ms_PersistentDataContainer);
        Engine::SetPlayerName("Ada");
        Engine::SetRank(3);
        Engine::ms_WalletAndInventory = std::make_shared<WalletAndInventory>(*Engine::ms_PersistentDataContainer);
        Engine::ms_WalletAndInventory->Init(true, d_Coins, 2, 4, 0);

        LoadScene("MainPanel.scene.json", 60);  // copied, turned on and faded in
        auto* gallery = m_Runtime->GetWorld().FindComponent<MainPanelGalleryController>();
        ASSERT_NE(gallery, nullptr);
        m_Gallery = gallery;
        m_Panel = gallery->GetPanel();
        ASSERT_NE(m_Panel, nullptr);
        m_Camera = m_Panel->m_GUICamerasMain.front().Get();
        ASSERT_NE(m_Camera, nullptr);
    }
    void TearDown() override {
        SceneWindowTest::TearDown();
        Engine::ms_WalletAndInventory.reset();
        Engine::ms_PlayerIdentity.Install({});
        Engine::ms_CoinsActive = Engine::ms_TicketsActive = Engine::ms_ShopActive = false;
        Engine::ms_AchivementsActive = false;
    }

    Transform& Place(const std::string& path) {
        Transform* found = m_Panel->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? *found : m_Panel->GetTransform();
    }
    // A point of the panel, offset from an object's place in the object's own units (its scale applied).
    Vector3 PixelOf(const std::string& path, const Vector3& offset) {
        Transform& place = Place(path);
        const Vector3 scale = place.GetLossyScale();
        return m_Camera->WorldToScreenPoint(place.GetPosition() +
                                            Vector3(offset.x * scale.x, offset.y * scale.y, offset.z));
    }
    // How many pixels of a box (corners offset as PixelOf's) stand out from the
    // colour behind them: the strokes of a text drawn there.
    int CountStandingOut(const std::string& path, const Vector3& lowOffset, const Vector3& highOffset,
                         const Color& behind) {
        const Vector3 low = PixelOf(path, lowOffset);
        const Vector3 high = PixelOf(path, highOffset);
        m_Runtime->RunFrame();
        const std::vector<Color32> pixels = m_Backend->ReadPixels();
        int count = 0;
        for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) {
                const Color32 shown = PixelAt(pixels, static_cast<float>(x), static_cast<float>(y));
                count += ColourNear(shown, Expected(behind), 30) ? 0 : 1;
            }
        }
        return count;
    }

    MainPanelGalleryController* m_Gallery = nullptr;
    MenuMainPanel* m_Panel = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_F(MainPanelScreenshotTest, TheButtonsTheNameAndTheCoinsAreDrawnWhereTheyBelong) {
    // The lower right of each button's face, clear of its one-letter label.
    const std::vector<std::pair<std::string, Color>> buttons = {
        {"TopBar/ButtonBack", Color(0.85f, 0.3f, 0.25f, 1.0f)},
        {"TopBar/ButtonShop", Color(0.25f, 0.7f, 0.35f, 1.0f)},
        {"TopBar/ButtonTrophyCabinet", Color(0.85f, 0.65f, 0.15f, 1.0f)},
        {"TopBar/ButtonSettings", Color(0.45f, 0.45f, 0.55f, 1.0f)},
    };
    for (const auto& [path, colour] : buttons) {
        EXPECT_TRUE(ColourNear(ShownAt(PixelOf(path, {0.055f, -0.05f, 0.0f})), Expected(colour), 16)) << path;
    }
    // The bar between the pieces shows its dark backing, not a button colour.
    EXPECT_TRUE(ColourNear(ShownAt(PixelOf("TopBar/BarBacking", {0.0f, 0.1f, 0.0f})),
                           Expected(Color(0.06f, 0.08f, 0.14f, 1.0f)), 12));

    // The name's letters on the name bar, right of the medal, and nothing beyond its end.
    const Color nameBar(0.18f, 0.22f, 0.38f, 1.0f);
    EXPECT_EQ(Place("TopBar/NameBar/PlayerName").GetSceneObject().GetComponent<TextureText2D3D>()->GetText(), "Ada");
    EXPECT_TRUE(ColourNear(ShownAt(PixelOf("TopBar/NameBar/PlayerName", {0.35f, -0.03f, 0.0f})), Expected(nameBar), 8))
        << "the bar behind the name";
    EXPECT_GT(CountStandingOut("TopBar/NameBar/PlayerName", {0.0f, -0.08f, 0.0f}, {0.15f, 0.0f, 0.0f}, nameBar), 15);
    EXPECT_EQ(CountStandingOut("TopBar/NameBar/PlayerName", {0.25f, -0.08f, 0.0f}, {0.45f, 0.0f, 0.0f}, nameBar), 0);

    // Rank 3's medal is its star: gold at its middle, the bar showing at the corners of its square.
    const Color gold(1.0f, 0.82f, 0.25f, 1.0f);
    EXPECT_TRUE(ColourNear(ShownAt(PixelOf("TopBar/NameBar/RankMedal", {0.0f, 0.0f, 0.0f})), Expected(gold), 16));
    EXPECT_TRUE(ColourNear(ShownAt(PixelOf("TopBar/NameBar/RankMedal", {0.45f, 0.45f, 0.0f})), Expected(nameBar), 16))
        << "a star, not the plain quad";

    // The coin count on the coin counter, over the bar's backing, and nothing right of it.
    const Color backing(0.06f, 0.08f, 0.14f, 1.0f);
    const HudCoins* coins = m_Panel->m_Coins.Get();
    ASSERT_NE(coins, nullptr);
    const TextureText2D3D* coinText = coins->m_MainTextTT.Get();
    ASSERT_NE(coinText, nullptr);
    EXPECT_EQ(coinText->GetText(), "1,250");
    const std::string coinPath = "TopBar/Coins/" + coinText->GetSceneObject().GetName();
    EXPECT_GT(CountStandingOut(coinPath, {0.0f, -0.07f, 0.0f}, {0.15f, 0.0f, 0.0f}, backing), 15);
    EXPECT_EQ(CountStandingOut(coinPath, {0.17f, -0.07f, 0.0f}, {0.21f, 0.0f, 0.0f}, backing), 0);
}

TEST_F(MainPanelScreenshotTest, AClickOnTheSettingsButtonIsReadBackThroughThePanel) {
    ClickAt(PixelOf("TopBar/ButtonSettings", {0.0f, 0.0f, 0.0f}));
    m_Runtime->RunFrames(10);
    EXPECT_EQ(m_Gallery->GetStatus(), "Pressed ButtonSettings");
}

}  // namespace
}  // namespace zp::test
