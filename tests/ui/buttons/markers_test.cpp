// The button's count badge and joypad glyph by their state: the badge shows a positive count
// once set and forgets it when its button goes off; the glyph shows only while the virtual mouse
// is awake, with the material and scale of the device used last (read from real input events).
#include "ui/text/text_fixture.h"

#include "input/JoypadManager.h"
#include "input/VirtualMouseComponent.h"
#include "platform/input/InputSystem.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/buttons/MenuJoypadMarker.h"

namespace zp {
namespace {

class NewMarkerTest : public TextFixture {
protected:
    // The marker component goes on last, after its pictures are parented to the badge, because the
    // tests read its element list and text index straight after this returns. Without a number,
    // m_Number stays null and the back is the only picture.
    MenuButtonNewMarker& Build(bool withNumber) {
        SceneObject& badge = MakeObject("NewMarker");
        if (withNumber) {
            m_Number = &MakeText("NewMarkerText");
            m_Number->GetSceneObject().GetTransform().SetParent(&badge.GetTransform(), false);
        }
        m_Back = &MakePicture("NewMarkerBack");
        m_Back->GetSceneObject().GetTransform().SetParent(&badge.GetTransform(), false);
        return badge.AddComponent<MenuButtonNewMarker>();
    }
    TextureText2D3D* m_Number = nullptr;
    TextureText2D3D* m_Back = nullptr;
};

TEST_F(NewMarkerTest, ShowsAPositiveCountOnceAndHidesAtZero) {
    MenuButtonNewMarker& badge = Build(true);
    EXPECT_FALSE(badge.IsEnabled());
    EXPECT_EQ(badge.GetTTs().size(), 2u);
    badge.SetNewMarkerNum(3);
    EXPECT_EQ(m_Number->GetText(), std::optional<std::string>("3"));
    EXPECT_TRUE(m_Number->IsTurnedOn());
    EXPECT_TRUE(m_Back->IsTurnedOn());
    // Text written from outside serves as a probe: had the repeated count been written again, this
    // would read "3".
    m_Number->SetText("changed");
    badge.SetNewMarkerNum(3);  // the same count: the text is not set again
    EXPECT_EQ(m_Number->GetText(), std::optional<std::string>("changed"));
    badge.SetNewMarkerNum(12);
    EXPECT_EQ(m_Number->GetText(), std::optional<std::string>("12"));
    badge.SetNewMarkerNum(0);
    EXPECT_FALSE(m_Number->IsTurnedOn());
    EXPECT_FALSE(m_Back->IsTurnedOn());
}

TEST_F(NewMarkerTest, TurningOffForgetsTheCountAndTurningOnShowsNothingByItself) {
    MenuButtonNewMarker& badge = Build(true);
    badge.SetNewMarkerNum(3);
    static_cast<ISwitchable&>(badge).TurnOnOff(false, "");
    // The reset to -1 matters for the next count: with 3 still stored, the later
    // SetNewMarkerNum(3) would be a repeat and the badge would stay hidden.
    EXPECT_EQ(badge.GetNumCurrent(), -1);
    EXPECT_FALSE(m_Back->IsTurnedOn());
    badge.TurnOnOffManually(true);
    EXPECT_FALSE(m_Back->IsTurnedOn());
    badge.SetNewMarkerNum(3);  // shown again: the count was reset
    EXPECT_TRUE(m_Back->IsTurnedOn());
}

TEST_F(NewMarkerTest, WithoutANumberElementTheCountStillSwitchesIt) {
    MenuButtonNewMarker& badge = Build(false);
    EXPECT_EQ(badge.GetTextTTIndex(), -1);
    badge.SetNewMarkerNum(2);
    EXPECT_TRUE(m_Back->IsTurnedOn());
    // Counts below zero hide the badge just as 0 does, here going from 2 to -4.
    badge.SetNewMarkerNum(-4);
    EXPECT_FALSE(m_Back->IsTurnedOn());
}

// The joypad manager and the virtual mouse are engine-wide statics, and the input system is static
// too, so the fixture puts its own in place and the destructor restores the saved ones. Otherwise
// a later test would find a pointer to a mouse whose world is gone.
class JoypadMarkerTest : public TextFixture {
protected:
    JoypadMarkerTest() {
        InputSystem::Reset();
        m_SavedJoypads = Engine::ms_JoypadManager;
        m_SavedMouse = Engine::ms_VirtualMouse;
        Engine::ms_JoypadManager = std::make_shared<JoypadManager>();
        m_Mouse = &m_Runtime.GetWorld().CreateObject("VirtualMouse").AddComponent<VirtualMouseComponent>();
        Engine::ms_VirtualMouse = m_Mouse;
        m_Pad = InputSystem::AddDevice({"HID", "Gamepad", "Pad", {}})->GetDeviceId();
        m_Keys = InputSystem::AddDevice({"HID", "Keyboard", "Keys", {}})->GetDeviceId();

        m_Glyph = &MakePicture("JoypadMarker", [this](TextureText2D3D& e) {
            for (const char* name : {"GlyphPad", "GlyphRemote", "GlyphJoystick", "GlyphKeys"}) {
                auto material = std::make_shared<Material>(name, "Unlit");
                // Mid grey with full alpha keeps two effects apart: halved brightness gives 0.25
                // in the colour, while halved alpha gives 0.5.
                material->m_Color = Color(0.5f, 0.5f, 0.5f, 1.0f);
                m_GlyphMaterials.push_back(material);
            }
            // The two tables run in parallel, so one index picks from both: 1 is GlyphRemote at
            // 1.25 and 3 is GlyphKeys at 0.75. They are filled before the marker is added to the
            // same object.
            e.m_SetMaterialTable = m_GlyphMaterials;
            e.m_SetScaleTable = {1.0f, 1.25f, 1.5f, 0.75f};
            m_Marker = &e.GetSceneObject().AddComponent<MenuJoypadMarker>();
        });
    }
    ~JoypadMarkerTest() override {
        Engine::ms_JoypadManager = m_SavedJoypads;
        Engine::ms_VirtualMouse = m_SavedMouse;
        InputSystem::Reset();
    }

    // A press of the select button on a device, read by the manager as the game polls it.
    void Press(int device, const std::string& control) {
        InputSystem::QueueEvent(InputEvent::Button(device, control, true));
        InputSystem::Update();
        Engine::ms_JoypadManager->Tick();
        // The answer is dropped because the poll is made for its effect on the manager. The
        // release that follows lets a second Press of the same control count as a new press.
        Engine::ms_JoypadManager->GetButtonDown(JoypadManager::EJoypadButtons::eSelect);
        InputSystem::QueueEvent(InputEvent::Button(device, control, false));
        InputSystem::Update();
    }
    std::string GlyphMaterialName() const {
        return m_Glyph->GetMeshRenderer()->GetMaterials()[0]->GetName();
    }

    std::shared_ptr<JoypadManager> m_SavedJoypads;
    VirtualMouseComponent* m_SavedMouse = nullptr;
    VirtualMouseComponent* m_Mouse = nullptr;
    int m_Pad = 0;
    int m_Keys = 0;
    std::vector<std::shared_ptr<Material>> m_GlyphMaterials;
    TextureText2D3D* m_Glyph = nullptr;
    MenuJoypadMarker* m_Marker = nullptr;
};

TEST_F(JoypadMarkerTest, GlyphIndexesFollowTheAuthoredOrder) {
    using D = JoypadManager::EDeviceTypes;
    // No device maps to -1, which is also what GetMaterialCurrent gives while no glyph is chosen.
    // The other values must match the order of the fixture's material and scale tables.
    EXPECT_EQ(MenuJoypadMarker::GlyphIndexForDevice(D::eNone), -1);
    EXPECT_EQ(MenuJoypadMarker::GlyphIndexForDevice(D::eGamepad), 0);
    EXPECT_EQ(MenuJoypadMarker::GlyphIndexForDevice(D::eFireTvRemote), 1);
    EXPECT_EQ(MenuJoypadMarker::GlyphIndexForDevice(D::eAndroidTVExtendedJoystick), 2);
    EXPECT_EQ(MenuJoypadMarker::GlyphIndexForDevice(D::eKeyboard), 3);
}

TEST_F(JoypadMarkerTest, GlyphFollowsTheDeviceUsedLastWhileTheMouseIsAwake) {
    EXPECT_FALSE(m_Marker->IsEnabled());
    m_Marker->TurnOnOffManually(true);  // its button turned on
    Frame();
    EXPECT_FALSE(m_Glyph->IsTurnedOn());  // the pointer sleeps
    m_Mouse->SetState(VirtualMouseComponent::EStates::eFullyAwake, true);
    Frame();
    EXPECT_FALSE(m_Glyph->IsTurnedOn());  // no device used yet: left as it is
    EXPECT_EQ(m_Marker->GetMaterialCurrent(), -1);

    Press(m_Pad, "buttonSouth");
    Frame();
    EXPECT_TRUE(m_Glyph->IsTurnedOn());
    EXPECT_EQ(m_Marker->GetMaterialCurrent(), 0);
    EXPECT_EQ(GlyphMaterialName(), "GlyphPad");
    EXPECT_EQ(m_Glyph->GetScaleLocal(), Vector3(1.0f, 1.0f, 1.0f));

    Press(m_Keys, "enter");
    EXPECT_EQ(GlyphMaterialName(), "GlyphPad");  // the next frame changes it
    Frame();
    EXPECT_EQ(GlyphMaterialName(), "GlyphKeys");
    EXPECT_EQ(m_Glyph->GetScaleLocal(), Vector3(0.75f, 0.75f, 0.75f));

    // The pointer falls asleep (touch used), forgetting the device: the glyph fades out; woken by
    // a press, it comes back with that device's picture.
    m_Mouse->Sleep();
    Frame();
    EXPECT_FALSE(m_Glyph->IsTurnedOn());
    EXPECT_EQ(m_Marker->GetMaterialCurrent(), -1);
    // IsTurnedOn is already false in the first frame after the pointer sleeps, while
    // IsCompletelyOff is asked only after half a second, when the fade has had time to end.
    FramesFor(0.5);
    EXPECT_TRUE(m_Marker->IsCompletelyOff());
    // The press has to come after the sleep, which cleared the device; without it the index would
    // stay at -1. Being semi-awake is then enough for the glyph to show.
    Press(m_Keys, "enter");
    m_Mouse->SetState(VirtualMouseComponent::EStates::eSemiAwake, true);
    Frame();
    EXPECT_TRUE(m_Glyph->IsTurnedOn());
    EXPECT_EQ(m_Marker->GetMaterialCurrent(), 3);

    // The pointer is still awake here, so it is the marker's own switch that takes the glyph off,
    // with no frame needed in between.
    m_Marker->TurnOnOffManually(false);
    EXPECT_FALSE(m_Glyph->IsTurnedOn());
    EXPECT_FALSE(m_Marker->IsEnabled());
}

TEST_F(JoypadMarkerTest, AnUnclickableButtonsGlyphIsHalfBrightAndHalfSeeThrough) {
    m_Marker->TurnOnOffManually(true);
    m_Mouse->SetState(VirtualMouseComponent::EStates::eFullyAwake, true);
    Press(m_Pad, "buttonSouth");
    Frame();
    // Half a second lets the fade-in finish, so the alpha read below comes from SetMasterAlpha
    // alone and not from a fade still under way.
    FramesFor(0.5);
    m_Marker->SetBrightness(0.5f);
    m_Marker->SetMasterAlpha(0.5f);
    const Color colour = m_Glyph->GetMeshRenderer()->GetMaterials()[0]->m_Color;
    EXPECT_FLOAT_EQ(colour.r, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    m_Marker->SetVisibilty(false);
    EXPECT_FALSE(m_Glyph->GetMeshRenderer()->IsEnabled());
    m_Marker->Release();
    EXPECT_FALSE(m_Marker->IsEnabled());
}

}  // namespace
}  // namespace zp
