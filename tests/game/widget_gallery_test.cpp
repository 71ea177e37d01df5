// The shipped widget gallery headless, pressed through the platform's event queue at the widgets'
// projected places: the colour button steps its colour, the status label follows the presses and
// the slider, the toggle, radio group and slider keep their states in the profile across a restart.
#include "ui/widgets_fixture.h"

#include "game/SceneFileComponents.h"
#include "game/WidgetGalleryController.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/buttons/MenuButtonMeshToggleBase.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>

namespace zp {
namespace {

class WidgetGalleryTest : public test::WidgetFixture {
protected:
    void LoadGallery() {
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        m_Roots = SceneFile(data / "scenes" / "WidgetGallery.scene.json", data)
                      .AddToScene(m_Runtime.GetWorld(), SceneFileComponents::Get());
        m_Gallery = m_Runtime.GetWorld().FindComponent<WidgetGalleryController>();
        ASSERT_NE(m_Gallery, nullptr);
        FramesFor(0.6);  // turned on and faded in
    }
    void UnloadGallery() {
        for (SceneObject* root : m_Roots) {
            root->Destroy();
        }
        Frame();
    }
    // The screen pixel of a gallery object's place, moved by an offset in menu units.
    Vector3 PixelOf(const std::string& path, const Vector3& offset = Vector3::Zero()) {
        SceneObject* object = m_Runtime.GetWorld().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object == nullptr ? Vector3::Zero()
                                 : m_Gallery->m_Camera.Get()->WorldToScreenPoint(object->GetTransform().GetPosition() + offset);
    }
    void TapOn(const std::string& path) {
        const Vector3 pixel = PixelOf(path);
        Tap(pixel.x, pixel.y);
    }
    template <class T>
    T* Widget(const std::string& path) {
        SceneObject* object = m_Runtime.GetWorld().FindObject(path);
        return object == nullptr ? nullptr : object->GetComponent<T>();
    }

    std::vector<SceneObject*> m_Roots;
    WidgetGalleryController* m_Gallery = nullptr;
};

TEST_F(WidgetGalleryTest, PressesChangeTheColourAndTheStatusLabel) {
    LoadGallery();
    EXPECT_EQ(m_Gallery->GetStatus(), "Press a button");
    TapOn("Gallery/ColourButton");
    EXPECT_EQ(m_Gallery->GetColourIndex(), 1);
    EXPECT_EQ(m_Gallery->GetStatus(), "Colour 1");
    auto* status = Widget<TextureText2D3D>("Gallery/Status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetText(), "Colour 1");
    TapOn("Gallery/HelloButton");
    EXPECT_EQ(m_Gallery->GetStatus(), "Pressed HelloButton");
    TapOn("Gallery/SoundToggle");
    EXPECT_EQ(m_Gallery->GetStatus(), "SoundToggle Off") << "the toggle starts on";

    const Vector3 start = PixelOf("Gallery/VolumeSlider", {-0.3f, 0.0f, 0.0f});
    Frame({Down(start.x, start.y)});
    Frame({Move(start.x + 20.0f, start.y)});
    EXPECT_EQ(m_Gallery->GetStatus().rfind("Slider ", 0), 0u) << m_Gallery->GetStatus();
    Frame({Up(start.x + 20.0f, start.y)});
}

TEST_F(WidgetGalleryTest, AGameControllerPressesTheButtonsThroughTheirShortcuts) {
    LoadGallery();
    // In the game the virtual mouse asks for select every frame; its first answer from the pad
    // makes the pad the device last used, which shortcuts wait for.
    m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate,
                      [] { Engine::ms_JoypadManager->GetButtonDown(JoypadManager::EJoypadButtons::eSelect); });
    Frame({PadButton("buttonSouth", true)});
    Frame({PadButton("buttonSouth", false)});
    ASSERT_EQ(Engine::ms_JoypadManager->GetDeviceTypeLastUsed(), JoypadManager::EDeviceTypes::eGamepad);
    Frame({PadButton("buttonNorth", true)});
    Frames(2);
    Frame({PadButton("buttonNorth", false)});
    Frames(2);
    EXPECT_EQ(m_Gallery->GetColourIndex(), 1) << "Y presses the colour button";
    Frame({PadButton("rightShoulder", true)});
    Frames(2);
    Frame({PadButton("rightShoulder", false)});
    Frames(2);
    EXPECT_TRUE(Widget<MenuButtonMeshToggleBase>("Gallery/Radio2")->GetButtonOnFlag()) << "the right shoulder: three";
    EXPECT_FALSE(Widget<MenuButtonMeshToggleBase>("Gallery/Radio0")->GetButtonOnFlag());
}

TEST_F(WidgetGalleryTest, TheToggleRadioGroupAndSliderSurviveARestart) {
    LoadGallery();
    TapOn("Gallery/SoundToggle");
    TapOn("Gallery/Radio2");
    const Vector3 quarter = PixelOf("Gallery/VolumeSlider", {-0.8f + 0.2f * 1.6f, 0.0f, 0.0f});
    Frame({Down(quarter.x, quarter.y)});
    Frame({Up(quarter.x, quarter.y)});
    ISliderView::ESliderGrabStatus grab;
    const float fraction = Widget<MenuSlider>("Gallery/VolumeSlider")->GetPositionFrac(grab);
    EXPECT_NEAR(fraction, (0.2f - 0.1f) / 0.8f, 0.01f);
    UnloadGallery();

    OpenProfile();
    LoadGallery();
    EXPECT_FALSE(Widget<MenuButtonMeshToggleBase>("Gallery/SoundToggle")->GetButtonOnFlag());
    EXPECT_FALSE(Widget<MenuButtonMeshToggleBase>("Gallery/Radio0")->GetButtonOnFlag());
    EXPECT_TRUE(Widget<MenuButtonMeshToggleBase>("Gallery/Radio2")->GetButtonOnFlag());
    EXPECT_NEAR(Widget<MenuSlider>("Gallery/VolumeSlider")->GetPositionFrac(grab), fraction, 0.006f);
    EXPECT_EQ(Profile().GetInt("WidgetGallery", "Slider_Volume", -1), static_cast<int>(fraction * 100.0f + 0.5f));
}

}  // namespace
}  // namespace zp
