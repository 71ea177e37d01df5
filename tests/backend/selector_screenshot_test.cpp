// The carousel and the picture strip in a real window, seen as a person sees them: the shipped
// carousel of seven items shows the chosen middle item in its full colour and taller than its
// neighbours, which are darker and smaller; the shipped picture strip turned to tile 4 shows tile
// 4's colour (line 1, place 1 of its texture). Colours are checked with a tolerance.
#include "window_fixture.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/selectors/MenuSelectorCarousel.h"
#include "ui/selectors/MenuSelectorScroll.h"
#include "ui/text/ISwitchable.h"

#include <filesystem>
#include <memory>

namespace zp::test {
namespace {

class SelectorScreenshotTest : public WindowTest {
protected:
    static constexpr int d_Layer = 5;
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 360; }

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Backend->Attach(*m_Runtime);
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
        });
        World& world = m_Runtime->GetWorld();
        SceneObject& cameraObject = world.CreateObject("MenuCamera");
        cameraObject.GetTransform().SetPosition({1000.0f, 0.0f, -10.0f});
        m_Camera = &cameraObject.AddComponent<Camera>();
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetNearClipPlane(0.1f);
        m_Camera->SetFarClipPlane(100.0f);
        m_Camera->SetCullingMask(1 << d_Layer);
        m_Camera->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
        // The carousel's items and the pictures' meshes come from the engine-wide pools.
        m_EngineRoot = &world.CreateObject("GameEngine");
        m_SavedObjectPool = Engine::ms_ObjectPoolEngine;
        m_SavedMeshPool = Engine::ms_MeshPoolEngine;
        m_SavedMaterialPool = Engine::ms_MaterialPoolEngine;
        Engine::ms_ObjectPoolEngine = &m_EngineRoot->AddComponent<ObjectPool>();
        Engine::ms_MeshPoolEngine = &m_EngineRoot->AddComponent<MeshPool>();
        Engine::ms_MaterialPoolEngine = &m_EngineRoot->AddComponent<MaterialPool>();
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Backend->Detach();
            m_Runtime->GetWorld().DestroyAll();
            m_Runtime->Quit();
            m_Runtime.reset();
            Engine::ms_ObjectPoolEngine = m_SavedObjectPool;
            Engine::ms_MeshPoolEngine = m_SavedMeshPool;
            Engine::ms_MaterialPoolEngine = m_SavedMaterialPool;
        }
        WindowTest::TearDown();
    }

    // A copy of the shipped template under the engine root, at a point of the menu space, switched
    // on as its screen would switch it.
    SceneObject& ShowTemplate(const std::string& name, const Vector3& position) {
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile file(data / "templates" / (name + ".tpl.json"), data);
        SceneObject& original = file.BuildTemplate(m_Runtime->GetWorld(), SceneFileComponents::Get());
        SceneObject& copy = m_Runtime->GetWorld().Instantiate(original, &m_EngineRoot->GetTransform());
        copy.GetTransform().SetPosition(position);
        for (ISwitchable* widget : copy.GetComponentsInChildren<ISwitchable>(true)) {
            widget->TurnOnOff(true, {});
        }
        return copy;
    }
    Color32 ShownAt(const Vector3& world) {
        const Vector3 pixel = m_Camera->WorldToScreenPoint(world);
        return PixelAt(m_Backend->ReadPixels(), pixel.x, pixel.y);
    }
    // How many pixels tall the drawing at a world point is, going up and down from it until the
    // background shows.
    int HeightAt(const Vector3& world) {
        const std::vector<Color32> pixels = m_Backend->ReadPixels();
        const Vector3 pixel = m_Camera->WorldToScreenPoint(world);
        const auto lit = [&](float y) {
            const Color32 c = PixelAt(pixels, pixel.x, y);
            return c.r + c.g + c.b > 30;
        };
        int height = 0;
        for (float y = pixel.y; lit(y) && height < 400; y += 1.0f) {
            ++height;
        }
        for (float y = pixel.y - 1.0f; lit(y) && height < 800; y -= 1.0f) {
            ++height;
        }
        return height;
    }
    static Color32 Scaled(const Color& colour, float brightness) {
        return {static_cast<std::uint8_t>(colour.r * brightness * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.g * brightness * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.b * brightness * 255.0f + 0.5f), 255};
    }

    std::unique_ptr<Runtime> m_Runtime;
    Camera* m_Camera = nullptr;
    SceneObject* m_EngineRoot = nullptr;
    ObjectPool* m_SavedObjectPool = nullptr;
    MeshPool* m_SavedMeshPool = nullptr;
    MaterialPool* m_SavedMaterialPool = nullptr;
};

TEST_F(SelectorScreenshotTest, ACarouselOfSevenShowsTheMiddleItemBiggestAndBrightest) {
    SceneObject& root = ShowTemplate("SelectorCarousel", {1000.0f, 0.2f, 0.0f});
    auto* carousel = root.GetComponent<MenuSelectorCarousel>();
    ASSERT_NE(carousel, nullptr);
    carousel->SetCurrentValueIndex(3);
    m_Runtime->RunFrames(90);
    ASSERT_EQ(carousel->GetItemTTs().size(), 7u);
    const Color itemColour(0.95f, 0.8f, 0.3f, 1.0f);
    const Vector3 centre(1000.0f, 0.2f, 0.0f);
    EXPECT_TRUE(ColourNear(ShownAt(centre), Scaled(itemColour, 1.0f), 12))
        << "the chosen item in full colour";
    const float twoPlaces = 2.0f * MenuSelectorCarousel::d_CarouselSpacing;
    for (const float side : {-1.0f, 1.0f}) {
        EXPECT_TRUE(ColourNear(ShownAt(centre + Vector3(side * twoPlaces, 0.0f, 0.0f)),
                               Scaled(itemColour, 0.636f), 12))
            << "two places away it is darker";
    }
    const int middle = HeightAt(centre);
    const int next = HeightAt(centre + Vector3(MenuSelectorCarousel::d_CarouselSpacing, 0.0f, 0.0f));
    const int outer = HeightAt(centre + Vector3(3.0f * MenuSelectorCarousel::d_CarouselSpacing, 0.0f, 0.0f));
    EXPECT_GT(middle, next);
    EXPECT_GT(next, outer);
    // The item is 0.2 units tall at scale 1 and 180 pixels make a unit in this window.
    EXPECT_NEAR(middle, 36, 3);
}

TEST_F(SelectorScreenshotTest, ThePictureStripShowsTile4) {
    SceneObject& root = ShowTemplate("SelectorStrip", {1000.0f, -0.1f, 0.0f});
    auto* strip = root.GetComponentInChildren<MenuSelectorScroll>();
    ASSERT_NE(strip, nullptr);
    strip->SetSelector(4);
    m_Runtime->RunFrames(60);
    // Tile 4 is place 1 of line 1 of the strip texture: its blue-green colour, not tile 3's green
    // nor tile 5's blue beside it on the texture.
    const Vector3 centre = strip->GetTransform().GetPosition();
    EXPECT_TRUE(ColourNear(ShownAt(centre), Color32{40, 170, 190, 255}, 12));
    strip->SetSelector(3);
    m_Runtime->RunFrames(2);
    EXPECT_TRUE(ColourNear(ShownAt(centre), Color32{90, 200, 80, 255}, 12));
}

}  // namespace
}  // namespace zp::test
