// The shipped screen sample headless on a 16:9 screen, used as a person uses it: taps and drags fed
// through the platform's event queue at the widgets' projected places, and what the sample's
// controller reads back through the screen's view operations: the pressed button's name (its
// flags cut off) and text, the touch area, the message box's button, the table line and the slider.
#include "ui/widgets_fixture.h"

#include "game/SceneFileComponents.h"
#include "game/ScreenSampleController.h"
#include "input/TouchScreen.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/screen/Screen.h"
#include "screens/framework/MenuScreen.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>
#include <memory>

namespace zp {
namespace {

class ScreenSampleTest : public test::WidgetFixture {
protected:
    static constexpr float d_SampleWidth = 1280.0f;
    static constexpr float d_SampleHeight = 720.0f;

    void SetUp() override {
        // The sample is laid out for 16:9.
        Screen::SetResolution(static_cast<int>(d_SampleWidth), static_cast<int>(d_SampleHeight));
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(d_SampleWidth, d_SampleHeight, m_Host);
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile(data / "scenes" / "ScreenSample.scene.json", data)
            .AddToScene(m_Runtime.GetWorld(), SceneFileComponents::Get());
        m_Sample = m_Runtime.GetWorld().FindComponent<ScreenSampleController>();
        ASSERT_NE(m_Sample, nullptr);
        FramesFor(0.6);  // copied, turned on and faded in
        m_Screen = m_Sample->GetScreen();
        ASSERT_NE(m_Screen, nullptr);
    }
    Vector3 PixelOf(const std::string& path, const Vector3& offset = Vector3::Zero()) {
        SceneObject* object = m_Runtime.GetWorld().FindObject("ScreenSample/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object == nullptr ? Vector3::Zero()
                                 : m_Sample->m_Camera.Get()->WorldToScreenPoint(object->GetTransform().GetPosition() +
                                                                                offset);
    }
    void TapOn(const std::string& path, const Vector3& offset = Vector3::Zero()) {
        const Vector3 pixel = PixelOf(path, offset);
        Tap(pixel.x, pixel.y);
        FramesFor(0.2);
    }

    ScreenSampleController* m_Sample = nullptr;
    MenuScreen* m_Screen = nullptr;
};

TEST_F(ScreenSampleTest, TheScreenIsOnWithItsWidgetsAndTexts) {
    EXPECT_EQ(m_Sample->GetReports().front(), "Turned on with \"Language=English,Sample=1\"");
    EXPECT_EQ(m_Screen->GetName(), "ScreenSample");
    auto* play = dynamic_cast<MenuButtonMesh*>(m_Screen->ButtonGetFromIndex(1));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetName(), "Button01Play");
    EXPECT_FALSE(play->IsCompletelyOff());
    EXPECT_EQ(play->GetText(0), std::optional<std::string>("Play"));
    EXPECT_EQ(m_Screen->ButtonGetFromIndex(2)->GetName(), "Button02Back$Back");
    EXPECT_EQ(m_Screen->SelectorGetValue(ScreenSampleController::d_SelectorName), std::optional<std::string>("8Ball"));
    EXPECT_EQ(m_Screen->TableGetSQLFieldText(2, "name", 0), std::optional<std::string>("Cleo"));
    EXPECT_TRUE(m_Screen->IsTableDisplayedAndReady(0));
    TextureText2D3D* boxText =
        m_Runtime.GetWorld().FindObject("ScreenSample/MessageBox/MessageText00")->GetComponent<TextureText2D3D>();
    EXPECT_EQ(boxText->GetText(), std::optional<std::string>("A message box\non the screen"));
    EXPECT_EQ(m_Screen->Decoration_GetTextTT(0, 0)->GetText(), std::optional<std::string>("Decoration"));
    EXPECT_EQ(m_Screen->ButtonGetFromName("PopupButtonOK"), nullptr) << "outside the \"Button\" prefix";
    TextureText2D3D* scrolled =
        m_Runtime.GetWorld().FindObject("ScreenSample/HelpText/Main")->GetComponent<TextureText2D3D>();
    EXPECT_EQ(scrolled->GetText(), std::optional<std::string>("A page of text\nthat its screen\nfilled in by name."));
    EXPECT_FALSE(m_Screen->HasScreenEndedItself());
}

TEST_F(ScreenSampleTest, WhatAPersonPressesIsReadBackThroughTheScreen) {
    TapOn("Button01Play", {0.0f, -0.05f, 0.0f});
    EXPECT_EQ(m_Sample->GetStatus(), "Pressed Button01Play (Play)");
    TapOn("Button02Back$Back", {0.0f, -0.05f, 0.0f});
    EXPECT_EQ(m_Sample->GetStatus(), "Pressed Button02Back (Back)");
    TapOn("TouchArea");
    EXPECT_EQ(m_Sample->GetStatus(), "Touched TouchArea");
    TapOn("MessageBox/PopupButtonOK");
    EXPECT_EQ(m_Sample->GetStatus(), "Message box PopupButtonOK");
    TapOn("Button03Sound", {0.0f, -0.05f, 0.0f});
    EXPECT_EQ(m_Sample->GetStatus(), "Pressed Button03Sound (Off)") << "the toggle's text says its new state";

    // A drag of the slider's knob to the right reports the new volume while it is held.
    const Vector3 knob = PixelOf("VolumeSlider/Knob");
    Frame({Down(knob.x, knob.y)});
    for (int i = 1; i <= 10; ++i) {
        Frame({Move(knob.x + 10.0f * static_cast<float>(i), knob.y)});
    }
    EXPECT_EQ(m_Sample->GetStatus().rfind("Volume ", 0), 0u) << m_Sample->GetStatus();
    Frame({Up(knob.x + 100.0f, knob.y)});
    Frames(2);
}

}  // namespace
}  // namespace zp
