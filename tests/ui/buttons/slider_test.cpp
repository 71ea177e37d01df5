// The slider as a person meets it: touches through the platform's event queue move the knob, give
// the fraction and the stored percentage, show the cross at 0, report the grab sequence, and the
// percentage comes back after a restart of the profile.
#include "ui/widgets_fixture.h"

#include "platform/render/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <string>
#include <vector>

namespace zp {
namespace {

using EGrab = ISliderView::ESliderGrabStatus;

class SliderTest : public test::WidgetFixture {
protected:
    // The slider's touch area: 200 x 40 pixels centred on (400, 300).
    static constexpr float d_Left = 300.0f;
    static constexpr float d_AreaWidth = 200.0f;
    static constexpr float d_Y = 300.0f;

    struct Parts {
        MenuSlider* m_Slider = nullptr;
        TextureText2D3D* m_Knob = nullptr;
        TextureText2D3D* m_Cross = nullptr;
        std::vector<TextMesh*> m_Labels;  // in the order of their names
    };

    // Made inactive and activated once its editor data is set, as a scene build does.
    Parts MakeSlider(const std::string& valueName, int defaultPercentage = 0, int labelCount = 2) {
        Parts parts;
        SceneObject& root = CreateObject("VolumeSlider");
        root.SetActive(false);
        root.GetTransform().SetPosition({400.0f, d_Y, 0.0f});
        root.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(d_AreaWidth, 40.0f, 0.0f));
        TextureText2D3D& track = CreateObject("Track", &root).AddComponent<TextureText2D3D>();
        parts.m_Knob = &CreateObject("Knob", &root).AddComponent<TextureText2D3D>();
        parts.m_Cross = &CreateObject("Cross", &root).AddComponent<TextureText2D3D>();
        // Named out of order: the labels are sorted by name.
        for (int i = labelCount - 1; i >= 0; --i) {
            SceneObject& label = CreateObject("Text0" + std::to_string(i), &root);
            parts.m_Labels.insert(parts.m_Labels.begin(), &label.AddComponent<TextMesh>());
            label.AddComponent<TextureText2D3D>();
        }
        CreateObject("TextX", &root).AddComponent<TextureText2D3D>();  // not a label: no digits
        parts.m_Slider = &root.AddComponent<MenuSlider>();
        parts.m_Slider->m_BackgroundTT = &track;
        parts.m_Slider->m_SliderTT = parts.m_Knob;
        parts.m_Slider->m_SliderCrossTT = parts.m_Cross;
        if (!valueName.empty()) {
            parts.m_Slider->m_PersistentDataThread = "Settings";
            parts.m_Slider->m_PersistentDataName = valueName;
            parts.m_Slider->m_PersistentDataDefaultPercentage = defaultPercentage;
        }
        root.SetActive(true);
        return parts;
    }

    float AreaX(float frac) const { return d_Left + frac * d_AreaWidth; }
    // Where the knob sits, as a fraction of the touch area.
    static float KnobAreaFrac(const Parts& parts) {
        return parts.m_Knob->GetTransform().GetLocalPosition().x / d_AreaWidth + 0.5f;
    }
    static float Fraction(const Parts& parts) {
        EGrab grab = EGrab::eNone;
        return parts.m_Slider->GetPositionFrac(grab);
    }
    int Stored(const std::string& valueName) { return Profile().GetInt("Settings", valueName, -1); }
};

TEST_F(SliderTest, ATouchPlacesTheKnobAndStoresTheRoundedPercentage) {
    Parts parts = MakeSlider("Slider_Test");
    parts.m_Slider->TurnOnOffManually(true);
    Frame();
    struct Row {
        float m_TouchFrac;
        float m_KnobFrac;  // clamped to the travel of 0.1 to 0.9
        float m_Fraction;
        int m_Stored;
        bool m_Cross;
    };
    const Row rows[] = {
        {0.05f, 0.1f, 0.0f, 0, true},  // below the travel: 0 with the cross
        {0.95f, 0.9f, 1.0f, 100, false},
        {0.5f, 0.5f, 0.5f, 50, false},
        {0.1f + 0.8f * 0.504f, 0.1f + 0.8f * 0.504f, 0.504f, 50, false},
        {0.1f + 0.8f * 0.506f, 0.1f + 0.8f * 0.506f, 0.506f, 51, false},
        {0.1f + 0.8f * 0.008f, 0.1f + 0.8f * 0.008f, 0.0f, 0, true},  // under 0.01 is exactly 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("touch at " + std::to_string(row.m_TouchFrac));
        Frame({Down(AreaX(row.m_TouchFrac), d_Y)});
        EXPECT_NEAR(KnobAreaFrac(parts), row.m_KnobFrac, 1e-3f);
        EXPECT_NEAR(Fraction(parts), row.m_Fraction, 1e-3f);
        EXPECT_EQ(Stored("Slider_Test"), row.m_Stored);
        EXPECT_EQ(parts.m_Cross->IsTurnedOn(), row.m_Cross);
        Frame({Up(AreaX(row.m_TouchFrac), d_Y)});
        Frames(2);
    }
    // A touch outside the area moves nothing.
    Frame({Down(AreaX(1.2f), d_Y)});
    EXPECT_NEAR(Fraction(parts), 0.0f, 1e-6f);
}

TEST_F(SliderTest, ADragIsReportedStartHeldHeldReleasedThenNone) {
    Parts parts = MakeSlider("");
    parts.m_Slider->TurnOnOffManually(true);
    Frame();
    const std::vector<InputEvent> frames[] = {
        {Down(AreaX(0.3f), d_Y)}, {Move(AreaX(0.4f), d_Y)}, {Move(AreaX(0.6f), d_Y)}, {Up(AreaX(0.6f), d_Y)}, {}, {}};
    // The lifted finger still reads ended in its last frame, which the touch screen does not ray-cast.
    const EGrab expected[] = {EGrab::eGrab_Start, EGrab::eGrab_Held, EGrab::eGrab_Held,
                              EGrab::eGrab_Released, EGrab::eNone, EGrab::eNone};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        Frame(frames[i]);
        EGrab grab = EGrab::eNone;
        parts.m_Slider->GetPositionFrac(grab);
        EXPECT_EQ(grab, expected[i]);
    }
    EXPECT_NEAR(Fraction(parts), 0.625f, 1e-3f) << "the knob stays where the drag ended";
}

TEST_F(SliderTest, WhilePausedTouchesAreIgnoredAndTheGrabStateStays) {
    Parts parts = MakeSlider("Slider_Test");
    parts.m_Slider->TurnOnOffManually(true);
    Frame({Down(AreaX(0.5f), d_Y)});
    parts.m_Slider->Pause("Popup", true);
    Frame({Move(AreaX(0.8f), d_Y)});
    Frame({Up(AreaX(0.8f), d_Y)});
    Frames(2);
    EGrab grab = EGrab::eNone;
    EXPECT_NEAR(parts.m_Slider->GetPositionFrac(grab), 0.5f, 1e-3f);
    EXPECT_EQ(grab, EGrab::eGrab_Start);
    parts.m_Slider->Pause("Popup", false);
    Frame();
    parts.m_Slider->GetPositionFrac(grab);
    EXPECT_EQ(grab, EGrab::eGrab_Released);
}

TEST_F(SliderTest, TurningOnShowsTheStoredPercentage) {
    Parts parts = MakeSlider("Slider_Test");  // registers the value
    ASSERT_TRUE(Profile().SetInt("Settings", "Slider_Test", -1, 75));
    parts.m_Slider->TurnOnOffManually(true);
    EXPECT_NEAR(KnobAreaFrac(parts), 0.7f, 1e-4f);
    EXPECT_NEAR(Fraction(parts), 0.75f, 1e-4f);
    EXPECT_FALSE(parts.m_Cross->IsTurnedOn());
    parts.m_Slider->TurnOnOffManually(false);
    EXPECT_FALSE(parts.m_Cross->IsTurnedOn());
}

TEST_F(SliderTest, AnOutOfRangeStoredValueIsReadWithinTheTravel) {
    // The store does not check what it reads back; an edited profile must not throw the knob off.
    for (const auto& [stored, fraction] : {std::pair{250, 1.0f}, std::pair{-40, 0.0f}}) {
        Parts parts = MakeSlider("Slider_Edited");
        ASSERT_TRUE(Profile().SetInt("Settings", "Slider_Edited", -1, stored));
        parts.m_Slider->TurnOnOffManually(true);
        EXPECT_NEAR(Fraction(parts), fraction, 1e-4f) << stored;
        EXPECT_EQ(Stored("Slider_Edited"), static_cast<int>(fraction * 100.0f)) << "written back in range";
        parts.m_Slider->TurnOnOffManually(false);
    }
}

TEST_F(SliderTest, ANewProfileGetsTheDefaultAndThePercentageSurvivesARestart) {
    {
        Parts parts = MakeSlider("Slider_Volume", 80);
        EXPECT_EQ(Stored("Slider_Volume"), 80) << "registered with its default";
        parts.m_Slider->TurnOnOffManually(true);
        EXPECT_NEAR(Fraction(parts), 0.8f, 1e-4f);
        Frame({Down(AreaX(0.1f + 0.8f * 0.3f), d_Y)});
        Frame({Up(AreaX(0.1f + 0.8f * 0.3f), d_Y)});
        EXPECT_EQ(Stored("Slider_Volume"), 30);
        parts.m_Slider->TurnOnOffManually(false);
        parts.m_Slider->GetSceneObject().Destroy();
        Frame();
    }
    OpenProfile();
    Parts again = MakeSlider("Slider_Volume", 80);
    again.m_Slider->TurnOnOffManually(true);
    EXPECT_NEAR(Fraction(again), 0.3f, 1e-3f);
    EXPECT_EQ(Stored("Slider_Volume"), 30) << "the registration does not write the default over it";
}

TEST_F(SliderTest, LabelsAreSetByIndexInNameOrder) {
    Parts parts = MakeSlider("", 0, 2);
    ASSERT_EQ(parts.m_Slider->GetLabels().size(), 2u);
    parts.m_Slider->SetText("Quiet#Low", 0);
    parts.m_Slider->SetText("Loud", 1);
    parts.m_Slider->SetText("Ignored", 5);
    EXPECT_EQ(parts.m_Labels[0]->GetText(), "Quiet\nLow");
    EXPECT_EQ(parts.m_Labels[1]->GetText(), "Loud");
}

}  // namespace
}  // namespace zp
