// The message box view, built headless on an 800 x 600 screen where a world unit is a pixel: a
// 400-pixel-wide background, text fields on a fixed-metric font whose characters are 20 pixels
// wide (so a box of scale 1 and a usable share of 0.98 fits 19 characters a line: four words of
// four letters), banners, "Popup" buttons and a slider. Sizes from the wrapped line count, rules
// from the creation layout, the fields found by name, banners, switching, and the buttons and
// sliders reached by name, pressed by touches through the platform's event queue.
#include "ui/buttons/button_fixture.h"

#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/keyboard/IKeyboardView.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <string>
#include <vector>

namespace zp {
namespace {

using Sizes = MenuMessageBox::EMessageBoxSizes;

// The usable share is the part of the background's width that text may fill: 400 * 0.98 = 392
// pixels hold 19 characters of 20 pixels, and a twentieth would need 400. The line counts expected
// below depend on this value.
constexpr float d_Usable = 0.98f;
// The box stands at the middle of the 800 x 600 screen, so a part's screen position is its local
// offset plus (400, 300). The touch coordinates in the later tests are worked out this way.
constexpr float d_BoxX = 400.0f;
constexpr float d_BoxY = 300.0f;

// The quad has sides of one unit around its origin, so the local scale of an object that carries
// it is its size in pixels. The vertices are assigned directly, so the bounds are recalculated
// afterwards to match them.
std::shared_ptr<Mesh> UnitQuad(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->m_Vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    mesh->RecalculateBounds();
    return mesh;
}

// n words of four letters.
std::string Words(int n) {
    // The result has 5n - 1 characters, since the first word has no space before it: 4 words make
    // 19 characters, which just fit a line of the unscaled box, and 5 words make 24, which do not.
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += (i > 0 ? " " : "") + std::string("word");
    }
    return text;
}

// Counts line breaks plus one, with empty text as zero lines. A trailing break would count as a
// further line.
int CountLines(const std::string& text) {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A keyboard that only keeps its typed texts and limits, as the box reaches it.
class RecordingKeyboard : public CloneableComponent<RecordingKeyboard>, public IKeyboardView {
public:
    std::string GetName() const override { return GetSceneObject().GetName(); }
    void TurnOnOffManually(bool bOn) override { m_On = bOn; }
    // Only field 0 is kept. Any other index reads as empty here, and a write to it is dropped in
    // SetTypedText.
    std::string KeyboardGetTypedText(int index) const override { return index == 0 ? m_Text : std::string(); }
    bool KeyboardEnded() override { return false; }
    std::optional<std::string> KeyboardScan() override { return std::nullopt; }
    void SetTypedText(const std::string& text, int index) override {
        if (index == 0) {
            m_Text = text;
        }
    }
    // Both arguments are stored unchecked, so a test can see exactly what the box passed on.
    void SetMaxCharacters(int maxCharactersAllowed, int index) override {
        m_MaxCharacters = maxCharactersAllowed;
        m_MaxCharactersIndex = index;
    }
    void SetCursorField(int index) override { (void)index; }
    void SetFieldLockedState(int index, bool lockedFlag) override {
        (void)index;
        (void)lockedFlag;
    }
    void Pause(const std::string& requestersName, bool pauseOn) override {
        (void)requestersName;
        (void)pauseOn;
    }
    IButtonView* GetButtonFromText(const std::string& buttonText) override {
        (void)buttonText;
        return nullptr;
    }
    // Position goes straight through to the transform in local space, which lets a test see how
    // the box moves the keyboard when its size rule changes.
    Vector3 GetPositionLocal() const override { return GetTransform().GetLocalPosition(); }
    void SetPositionLocal(const Vector3& localPosition) override {
        GetTransform().SetLocalPosition(localPosition);
    }

    bool m_On = false;
    std::string m_Text;
    int m_MaxCharacters = 0;
    // Starts at -1 so that a limit set for field 0 can be told from no call at all.
    int m_MaxCharactersIndex = -1;
};

// Fixture that builds message boxes from a list of parts. It replaces the engine's width
// calculator and supplies the fixed-metric font, so that the wrapping expected by the tests can be
// worked out by hand.
class MessageBoxTest : public test::ButtonFixture {
protected:
    MessageBoxTest() {
        // The calculator is a static of the engine and outlives one test, so the previous one is
        // kept here and put back in the destructor. Without that, later tests in the same process
        // would measure text with this fixture's object.
        m_SavedCalculator = Engine::ms_TextMeshWidthCalculator;
        Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
        // A width of 0.5 times the character size of 40 set in Text gives the 20 pixels a
        // character on which the expected line counts rest. Change the two together.
        m_Font = Font::MakeFixed("Fixed", 0.5f);
    }
    ~MessageBoxTest() override { Engine::ms_TextMeshWidthCalculator = m_SavedCalculator; }

    // Describes the children MakeBox creates. The setters return the same object, so calls chain
    // on a temporary, which lives until the MakeBox call that reads it has finished. A setter
    // replaces the default list rather than adding to it, and Texts leaves the shadows alone: a
    // box with two text fields still has just the shadow of field 00 unless Shadows is called as
    // well.
    struct Parts {
        float m_BgWidth = 400.0f;
        std::vector<std::string> m_Texts = {"MessageText00"};
        std::vector<std::string> m_Shadows = {"MessageText00Shadow"};
        std::vector<std::string> m_Extra;  // further children with a picture element
        int m_Banners = 0;
        std::vector<std::string> m_Buttons;
        bool m_Slider = false;
        std::vector<std::string> m_Keyboards;

        Parts& Keyboards(std::vector<std::string> names) { return Set(m_Keyboards, std::move(names)); }
        Parts& BgWidth(float width) { return Set(m_BgWidth, width); }
        Parts& Texts(std::vector<std::string> names) { return Set(m_Texts, std::move(names)); }
        Parts& Shadows(std::vector<std::string> names) { return Set(m_Shadows, std::move(names)); }
        Parts& Extra(std::vector<std::string> names) { return Set(m_Extra, std::move(names)); }
        Parts& Banners(int count) { return Set(m_Banners, count); }
        Parts& Buttons(std::vector<std::string> names) { return Set(m_Buttons, std::move(names)); }
        Parts& Slider() { return Set(m_Slider, true); }

    private:
        // T is deduced from both the member and the value, so the two must have exactly the same
        // type. Passing an int for the float width, for example, would not compile.
        template <class T>
        Parts& Set(T& member, T value) {
            member = std::move(value);
            return *this;
        }
    };

    // The new object hangs under the parent's transform, so the position is an offset from the
    // parent and not a screen position.
    SceneObject& Child(SceneObject& parent, const std::string& name, const Vector3& localPosition) {
        SceneObject& child = World().CreateObject(name, &parent.GetTransform());
        child.SetLayer(d_ButtonLayer);
        child.GetTransform().SetLocalPosition(localPosition);
        return child;
    }
    // Builds a picture element on a unit quad, so under an unscaled parent the scale is the size
    // in pixels. The mesh is named after the element, such as "Banner1Quad", which lets the banner
    // test recognise a mesh that was not swapped.
    TextureText2D3D& Picture(SceneObject& parent, const std::string& name, const Vector3& position,
                             const Vector3& scale) {
        SceneObject& child = Child(parent, name, position);
        child.GetTransform().SetLocalScale(scale);
        child.AddComponent<MeshFilter>().SetSharedMesh(UnitQuad(name + "Quad"));
        auto material = std::make_shared<Material>(name + "Material", "Unlit");
        // Two slots with separate material objects: the second is a copy, so a colour given to
        // slot 1 need not show in slot 0. The background's tint test depends on the difference.
        child.AddComponent<MeshRenderer>().SetSharedMaterials(
            {material, std::make_shared<Material>(*material)});
        auto& element = child.AddComponent<TextureText2D3D>();
        element.m_ManualTurnOnOff = true;
        return element;
    }
    // Builds a text element. The text mesh has its font and character size before the element is
    // added to the same object, and the object keeps scale 1, so its scale after a size rule is
    // the text factor itself.
    TextureText2D3D& Text(SceneObject& parent, const std::string& name, const Vector3& position) {
        SceneObject& child = Child(parent, name, position);
        child.AddComponent<MeshFilter>();
        child.AddComponent<MeshRenderer>();
        auto& mesh = child.AddComponent<TextMesh>();
        mesh.SetFont(m_Font);
        mesh.SetCharacterSize(40.0f);
        auto& element = child.AddComponent<TextureText2D3D>();
        element.m_ManualTurnOnOff = true;
        return element;
    }

    // Builds a box with the given parts around the screen's middle. The positions chosen here are
    // the creation layout from which the tests calculate their expected numbers, so moving a part
    // means changing those too.
    MenuMessageBox& MakeBox(const Parts& parts) {
        SceneObject& root = World().CreateObject("Box", &EngineRoot());
        // The object stays inactive while its children are added and is activated as the last
        // step. The box finds its fields, buttons, sliders and keyboards by name, so they must all
        // be in place by then.
        root.SetActive(false);
        root.SetLayer(d_ButtonLayer);
        root.GetTransform().SetPosition({d_BoxX, d_BoxY, 0.0f});
        auto& box = root.AddComponent<MenuMessageBox>();
        box.m_BgTT = &Picture(root, "Background", {0.0f, 0.0f, 1.0f}, {parts.m_BgWidth, 200.0f, 1.0f});
        // Slot 1 is the copied material from Picture, so a background colour is expected there and
        // not in slot 0.
        box.m_BGTintMaterialIndex = 1;
        // Text fields run downwards in steps of 30 in the order of the list: 80, 50, 20. The
        // second field's 50 is the base of the layout test's 50 * 0.7.
        float y = 80.0f;
        for (const std::string& text : parts.m_Texts) {
            Text(root, text, {-190.0f, y, 0.0f});
            y -= 30.0f;
        }
        for (const std::string& shadow : parts.m_Shadows) {
            // Shadows share one spot, whatever their number, because the tests look at their
            // names, texts and line spacing and not at where they stand.
            Text(root, shadow, {-188.0f, 78.0f, 0.5f});
        }
        for (const std::string& extra : parts.m_Extra) {
            Picture(root, extra, {150.0f, 50.0f, 0.0f}, {20.0f, 20.0f, 1.0f});
        }
        for (int i = 0; i < parts.m_Banners; ++i) {
            TextureText2D3D& banner =
                Picture(root, "Banner" + std::to_string(i),
                        {0.0f, 120.0f + 10.0f * static_cast<float>(i), 0.0f}, {200.0f, 30.0f, 1.0f});
            // Four meshes make 0 to 3 the valid indexes for a banner's mesh swap. Their names
            // differ from the banner's own quad, so a swap can be seen by name.
            banner.m_MeshesToSwapIn = {UnitQuad("M0"), UnitQuad("M1"), UnitQuad("M2"), UnitQuad("M3")};
            box.m_BannerTTs.emplace_back(&banner);
        }
        float x = -100.0f;
        for (const std::string& name : parts.m_Buttons) {
            // Unlike the other parts, a button is given its place with the box's centre added.
            // Offsets run -100, 10, 120 in list order, so the first button stands at (300, 240)
            // and the second at (410, 240).
            MakeButton(name, d_BoxX + x, d_BoxY - 60.0f, {}, &root.GetTransform());
            x += 110.0f;
        }
        if (parts.m_Slider) {
            SceneObject& sliderObject = Child(root, "MessageSlider00", {0.0f, -20.0f, 0.0f});
            // The collider is 200 x 40 around local (0, -20), so on the screen it covers x 300 to
            // 500 and y 260 to 300.
            sliderObject.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(200.0f, 40.0f, 0.0f));
            auto& slider = sliderObject.AddComponent<MenuSlider>();
            // The track lies slightly deeper in z than the knob, and both are children of the
            // slider's object, so they move with it.
            slider.m_BackgroundTT = &Picture(sliderObject, "Track", {0.0f, 0.0f, 0.1f}, {200.0f, 6.0f, 1.0f});
            slider.m_SliderTT = &Picture(sliderObject, "Knob", {0.0f, 0.0f, 0.0f}, {10.0f, 30.0f, 1.0f});
        }
        for (const std::string& name : parts.m_Keyboards) {
            Child(root, name, {0.0f, 40.0f, 0.0f}).AddComponent<RecordingKeyboard>();
        }
        // Activation comes last, after the background, the banners and all the named children are
        // set up.
        root.SetActive(true);
        return box;
    }

    static Vector3 LocalScale(const TextureText2D3D* element) {
        return element->GetTransform().GetLocalScale();
    }
    static Vector3 LocalPosition(const TextureText2D3D* element) {
        return element->GetTransform().GetLocalPosition();
    }

    std::shared_ptr<Font> m_Font;
    std::shared_ptr<TextMeshWidthCalculator> m_SavedCalculator;
};

// Compares by axis with a tolerance, as the expected values are products of floats such as 80 *
// 1.45. A failure is reported at these lines, not at the caller's.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// ---- Sizes from the text ----

TEST_F(MessageBoxTest, AutoSizePicksTheRuleByTheWrappedLineCount) {
    // The cases sit on both sides of the borders between rules. 12 words make 3 lines of four and
    // keep the smallest box, 13 make 4 and move on; 20 make 5 lines, and 21 would make 6, so the
    // medium box takes them at five a line. 60 words fill 10 lines of six, and the 61st leads to
    // small text, where eight words a line bring the count down to 8.
    struct Case {
        int m_Words;
        Sizes m_Rule;
        int m_Lines;  // of the text as set
    };
    // Lines of four words in the small boxes, five in the medium, six in the large and eight in
    // the large box with small text.
    const Case cases[] = {
        {1, Sizes::eSmall3Lines, 1},     {12, Sizes::eSmall3Lines, 3},
        {13, Sizes::eSmall5Lines, 4},    {20, Sizes::eSmall5Lines, 5},
        {21, Sizes::eMedium, 5},         {40, Sizes::eMedium, 8},
        {54, Sizes::eLarge, 9},          {60, Sizes::eLarge, 10},
        {61, Sizes::eLargeSmallText, 8}, {120, Sizes::eLargeSmallText, 15},
    };
    MenuMessageBox& box = MakeBox(Parts());
    // One box serves all cases in turn, so each size is applied on top of the one before. A factor
    // that built up from case to case would fail the size check from the medium case on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Words);
        box.SetText(Words(c.m_Words), Sizes::eAutoSize, d_Usable);
        EXPECT_EQ(box.GetSizeApplied(), c.m_Rule);
        EXPECT_EQ(CountLines(box.GetTextTT(0)->GetText().value_or("")), c.m_Lines);
        // The expected size is taken from the rule's own factors, so this loop shows that they are
        // applied to the 400 x 200 background. Their actual values, such as 1.45 and 1.7, are
        // pinned by the tests below.
        const MenuMessageBox::ScaleFactors factors = MenuMessageBox::CalcScaleFactors(c.m_Rule);
        ExpectNear(LocalScale(box.GetBgTT()), {400.0f * factors.m_Box.x, 200.0f * factors.m_Box.y, 1.0f});
        EXPECT_FLOAT_EQ(LocalScale(box.GetTextTT(0)).x, factors.m_Text);
    }
    // These values belong to the last case, 120 words under the large rule with small text. Adding
    // a case after it would change what is checked here.
    EXPECT_FLOAT_EQ(box.GetScaleFactorText(), 0.8f);
    EXPECT_FLOAT_EQ(box.GetTextLineSpacingFrac(), 0.725f);
    EXPECT_FLOAT_EQ(box.GetTextTT(0)->GetTextMesh()->GetLineSpacing(), 0.725f);
    // The shadow's lines lie under the text's.
    EXPECT_FLOAT_EQ(box.GetTextShadowTT(0)->GetTextMesh()->GetLineSpacing(), 0.725f);
}

TEST_F(MessageBoxTest, LineBreaksInTheTextCountAndTheShadowGetsTheSameText) {
    // A "#" in the text is turned into a line break. With spaces instead, these words would be 18
    // characters and fit one line, so the four lines, one too many for the smallest rule, come
    // from the breaks alone.
    MenuMessageBox& box = MakeBox(Parts());
    box.SetText(std::string("one#two#three#four"), Sizes::eAutoSize, d_Usable);
    EXPECT_EQ(box.GetSizeApplied(), Sizes::eSmall5Lines);
    EXPECT_EQ(box.GetTextTT(0)->GetText(), "one\ntwo\nthree\nfour");
    EXPECT_EQ(box.GetTextShadowTT(0)->GetText(), "one\ntwo\nthree\nfour");
}

TEST_F(MessageBoxTest, AFixedRuleWrapsToItsOwnWidthAndSizesTheBox) {
    MenuMessageBox& box = MakeBox(Parts());
    // The medium factor is 1.45: 580 * 0.98 = 568 pixels hold 28 characters, enough for five words
    // (24) but not six (29). Wrapped to the creation width, the ten words would take three lines
    // instead of two.
    box.SetText(Words(10), Sizes::eMedium, d_Usable);
    EXPECT_EQ(CountLines(*box.GetTextTT(0)->GetText()), 2) << "five words a line in the medium box";
    ExpectNear(LocalScale(box.GetBgTT()), {580.0f, 290.0f, 1.0f});
    // Text positions follow the box; the text keeps its size.
    ExpectNear(LocalPosition(box.GetTextTT(0)), {-190.0f * 1.45f, 80.0f * 1.45f, 0.0f});
    ExpectNear(LocalScale(box.GetTextTT(0)), {1.0f, 1.0f, 1.0f});

    // eDontAlter wraps to the box as it is and changes nothing else; the text factor stays.
    box.SetText(Words(10), d_Usable, 0, 0.5f);
    // At half size a character is 10 pixels wide, so the 49 characters of ten words need 490 of
    // the 568 usable pixels. This shows that wrapping takes account of the new text factor as well
    // as of the box's present width.
    EXPECT_EQ(CountLines(*box.GetTextTT(0)->GetText()), 1)
        << "half-size text fits ten words in the medium box";
    ExpectNear(LocalScale(box.GetBgTT()), {580.0f, 290.0f, 1.0f});
    ExpectNear(LocalScale(box.GetTextTT(0)), {0.5f, 0.5f, 0.5f});
}

TEST_F(MessageBoxTest, RulesApplyToTheCreationLayoutAndNeverCompound) {
    MenuMessageBox& box = MakeBox(Parts()
                                      .Texts({"MessageText00", "MessageText01"})
                                      .Extra({"MessageTexture00"})
                                      .Banners(1)
                                      .Buttons({"PopupButtonOK"})
                                      .Slider());
    const IButtonView* button = box.GetButtonViews().at(0);
    ISliderView* slider = box.GetSlider("MessageSlider00");
    ASSERT_NE(slider, nullptr);

    // The medium rule is applied first and nothing is checked after it. If the next rule started
    // from the medium size, the background would be 580 wide and not 400.
    box.SetSize(Sizes::eMedium);
    box.SetSize(Sizes::eSmall3Lines);
    // This rule leaves the width alone and multiplies the height by 0.7: 200 becomes 140. The y
    // offsets of fields, buttons, sliders and banners shrink alike, while their x offsets stay.
    ExpectNear(LocalScale(box.GetBgTT()), {400.0f, 140.0f, 1.0f});
    ExpectNear(LocalPosition(box.GetTextTT(1)), {-190.0f, 50.0f * 0.7f, 0.0f});
    ExpectNear(button->GetPositionLocal(), {-100.0f, -60.0f * 0.7f, 0.0f});
    ExpectNear(slider->GetPositionLocal(), {0.0f, -20.0f * 0.7f, 0.0f});
    ExpectNear(LocalPosition(box.GetBannerTT(0)), {0.0f, 120.0f * 0.7f, 0.0f});
    // Pictures keep their proportions: both axes follow the box's width.
    box.SetSize(Sizes::eLarge);
    // The large factor is 1.7, applied to the creation values: size 20 becomes 34, and offset
    // (150, 50) becomes (255, 85).
    ExpectNear(LocalScale(box.GetTextureTT(0)), {34.0f, 34.0f, 1.0f});
    ExpectNear(LocalPosition(box.GetTextureTT(0)), {255.0f, 85.0f, 0.0f});
    ExpectNear(button->GetPositionLocal(), {-170.0f, -102.0f, 0.0f});
}

TEST_F(MessageBoxTest, ANullTextLeavesTheFieldAndTheSize) {
    MenuMessageBox& box = MakeBox(Parts());
    // Gives the box a known text and a size that differs from the rule asked for next, so that
    // either one changing would show.
    box.SetText(std::string("Hello"), Sizes::eLarge, d_Usable);
    box.SetText(std::nullopt, Sizes::eSmall3Lines, d_Usable);
    // The array form must behave like the single text: with nothing but a null entry it applies no
    // size rule either.
    box.SetText(std::vector<std::optional<std::string>>{std::nullopt}, Sizes::eSmall3Lines, d_Usable);
    EXPECT_EQ(box.GetTextTT(0)->GetText(), "Hello");
    EXPECT_EQ(box.GetSizeApplied(), Sizes::eLarge);
    ExpectNear(LocalScale(box.GetBgTT()), {680.0f, 340.0f, 1.0f});
}

TEST_F(MessageBoxTest, AnArrayOfTextsFillsTheFieldsInOrderAndSkipsFieldsTheBoxLacks) {
    MenuMessageBox& box = MakeBox(Parts().Texts({"MessageText00", "MessageText01"}));
    // Three texts meet two fields, so the third has nowhere to go and is dropped without
    // disturbing the others.
    box.SetText(
        std::vector<std::optional<std::string>>{std::string("Price"), std::string("100"), std::string("x")},
        Sizes::eDontAlter, d_Usable);
    EXPECT_EQ(box.GetTextTT(0)->GetText(), "Price");
    EXPECT_EQ(box.GetTextTT(1)->GetText(), "100");
}

TEST_F(MessageBoxTest, AutoXSizeFitsTheWidthToTheUnwrappedText) {
    MenuMessageBox& box = MakeBox(Parts());
    box.SetText(Words(6), Sizes::eAutoXSize, 0.8f);  // 29 characters: 580 pixels, not wrapped
    EXPECT_EQ(CountLines(*box.GetTextTT(0)->GetText()), 1);
    const float textHalfWidth = box.GetTextTT(0)->GetTextMeshRenderer()->GetBounds().extents.x;
    // The tolerance is one character's width, as the bounds need not match the sum of the
    // character widths exactly. The next check uses the measured value and can therefore be much
    // tighter.
    EXPECT_NEAR(textHalfWidth, 290.0f, 20.0f);
    // The text is to take up the usable share of the box: with a half width of 290 the background
    // becomes 400 * 290 / 200 / 0.8 = 725, and 580 is 0.8 of that. The height keeps its creation
    // value.
    EXPECT_NEAR(LocalScale(box.GetBgTT()).x, 400.0f * textHalfWidth / 200.0f / 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(LocalScale(box.GetBgTT()).y, 200.0f);
}

TEST_F(MessageBoxTest, AutoXSizeWithoutAUsableShareOrBackgroundWidthKeepsTheBoxFinite) {
    struct Case {
        float m_BgWidth;
        float m_Usable;
    };
    // The width formula divides by the usable share and by the background's half width. These
    // cases make one or the other zero, or the share negative, and the box must then keep its
    // creation width.
    for (const Case c : {Case{400.0f, 0.0f}, Case{400.0f, -1.0f}, Case{0.0f, 0.8f}}) {
        // The sums 400, 399 and 0.8 differ, so the trace tells which case failed.
        SCOPED_TRACE(c.m_BgWidth + c.m_Usable);
        MenuMessageBox& box = MakeBox(Parts().BgWidth(c.m_BgWidth));
        box.SetText(Words(6), Sizes::eAutoXSize, c.m_Usable);
        const Vector3 scale = LocalScale(box.GetBgTT());
        EXPECT_TRUE(std::isfinite(scale.x));
        EXPECT_FLOAT_EQ(scale.x, c.m_BgWidth) << "the creation width stays";
        // Text positions follow the box's width factor, so an infinite or undefined factor would
        // show here too.
        EXPECT_TRUE(std::isfinite(LocalPosition(box.GetTextTT(0)).x));
        // The box is destroyed and a frame run before the next case builds another object of the
        // same name.
        World().Destroy(box.GetSceneObject());
        Frame();
    }
}

// ---- The parts found by name ----

TEST_F(MessageBoxTest, FieldsAreFoundByTheirNamesInNameOrder) {
    // The names are given out of order, so the order found below comes from sorting and not from
    // creation. A field needs exactly the two digits: "MessageText0" and "MessageTextA1" are
    // passed over, and so is "MessageTextureShadow00". A shadow is accepted with or without the
    // underscore.
    MenuMessageBox& box = MakeBox(
        Parts()
            .Texts({"MessageText01", "MessageText00", "MessageText0", "MessageTextA1"})
            .Shadows({"MessageText01Shadow", "MessageText00_Shadow"})
            .Extra({"MessageTexture01", "MessageTexture00", "MessageTexture0", "MessageTextureShadow00"}));
    // The counts are asserted, which ends the test on a mismatch before the fields are read
    // through their pointers.
    ASSERT_EQ(box.GetNumTextTTs(), 2);
    EXPECT_EQ(box.GetTextTT(0)->GetName(), "MessageText00");
    EXPECT_EQ(box.GetTextTT(1)->GetName(), "MessageText01");
    // "MessageTexture01" also begins with "MessageText", so matching text fields by that prefix
    // alone would count the pictures among them.
    ASSERT_EQ(box.GetNumTextureTTs(), 2) << "a picture field's name is no text field's";
    EXPECT_EQ(box.GetTextureTT(0)->GetName(), "MessageTexture00");
    EXPECT_EQ(box.GetTextureTT(1)->GetName(), "MessageTexture01");
    EXPECT_EQ(box.GetTextShadowTT(0)->GetName(), "MessageText00_Shadow");
    EXPECT_EQ(box.GetTextShadowTT(1)->GetName(), "MessageText01Shadow");
    EXPECT_EQ(box.GetButtonViews().size(), 0u);
    EXPECT_EQ(box.GetSliderNames().size(), 0u);
}

TEST_F(MessageBoxTest, AShadowNumberedPastTheTextFieldsIsLeftOutAndATextWithoutShadowStandsAlone) {
    MenuMessageBox& box = MakeBox(Parts()
                                      .Texts({"MessageText00", "MessageText01"})
                                      .Shadows({"MessageText01Shadow", "MessageText07Shadow"}));
    // A shadow is paired by the number in its name and not by its place in the list. The first
    // shadow found is number 01, so slot 0 stays null instead of taking it.
    EXPECT_EQ(box.GetTextShadowTT(0), nullptr);
    ASSERT_NE(box.GetTextShadowTT(1), nullptr);
    EXPECT_EQ(box.GetTextShadowTT(7), nullptr);
    // Field 0 has no shadow here, so writing to it also exercises the null slot.
    box.SetText(std::vector<std::optional<std::string>>{std::string("a"), std::string("b")}, d_Usable);
    EXPECT_EQ(box.GetTextTT(0)->GetText(), "a");
    EXPECT_EQ(box.GetTextShadowTT(1)->GetText(), "b");
}

// ---- Banners ----

TEST_F(MessageBoxTest, BannerRecordsSwapMeshesSetTexturesOrClearAndPassOverWhatTheBoxLacks) {
    MenuMessageBox& box = MakeBox(Parts().Banners(2));
    MeshFilter* filter0 = box.GetBannerTT(0)->GetSceneObject().GetComponent<MeshFilter>();
    const std::shared_ptr<Texture2D> before = box.GetBannerTT(0)->GetMaterial(0)->GetTexture("_MainTex");
    // Records go to banners by position. The third has no banner to go to, and the second is meant
    // for a banner whose own mesh must survive an index that cannot be read.
    box.SetBannerTexturesOrMeshIndexes({BannerSetTextureInfo(std::string("UseMeshIndex:3")),
                                        BannerSetTextureInfo(std::string("UseMeshIndex:x")),
                                        BannerSetTextureInfo(std::string("UseMeshIndex:2"))});
    EXPECT_EQ(filter0->GetSharedMesh()->GetName(), "M3");
    EXPECT_EQ(box.GetBannerTT(0)->GetMaterial(0)->GetTexture("_MainTex"), before) << "no texture touched";
    EXPECT_EQ(box.GetBannerTT(1)->GetSceneObject().GetComponent<MeshFilter>()->GetSharedMesh()->GetName(),
              "Banner1Quad")
        << "a mesh index that is no number changes nothing";

    auto picture = std::make_shared<Texture2D>("Star", 2, 2);
    // The first number picks the banner, so only the second banner's texture is replaced.
    box.SetBannerTexture(picture, 1, 0);
    EXPECT_EQ(box.GetBannerTT(1)->GetMaterial(0)->GetTexture("_MainTex"), picture);
    box.SetBannerTexture(picture, 5, 0);  // past the banners: nothing
}

TEST_F(MessageBoxTest, BannerVisibilityFollowsTheFlagsGivenAndNoFlagsHideEveryBanner) {
    MenuMessageBox& box = MakeBox(Parts().Banners(3));
    // One flag for three banners: it goes to the first, and the others are not treated as false.
    box.SetBannerTTsVisible(std::vector<bool>{false});
    EXPECT_FALSE(box.GetBannerTT(0)->GetVisible());
    EXPECT_TRUE(box.GetBannerTT(1)->GetVisible()) << "banners past the flags stay as they were";
    EXPECT_TRUE(box.GetBannerTT(2)->GetVisible());
    // Four flags for three banners: the surplus one is ignored.
    box.SetBannerTTsVisible(std::vector<bool>{true, false, true, true});
    EXPECT_TRUE(box.GetBannerTT(0)->GetVisible());
    EXPECT_FALSE(box.GetBannerTT(1)->GetVisible());
    // No list at all differs from a short list. Banners 0 and 2 are visible before this call, and
    // both must be hidden by it.
    box.SetBannerTTsVisible(std::nullopt);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(box.GetBannerTT(i)->GetVisible());
    }
}

TEST_F(MessageBoxTest, ColoursGoToTheBackgroundsTintSlotAndToTheTextFields) {
    MenuMessageBox& box = MakeBox(Parts().Texts({"MessageText00", "MessageText01"}));
    // Slot 1 is the tint slot chosen in MakeBox. Slot 0 is checked as well, so a colour spread
    // over all materials would fail.
    box.SetBGColour(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(box.GetBgTT()->GetBaseColours().at(1), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(box.GetBgTT()->GetBaseColours().at(0), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The second field is addressed and the first compared afterwards, which shows that the index
    // is respected.
    box.SetTextColour(Color(0.0f, 1.0f, 0.0f, 1.0f), 1);
    box.SetTextColour(Color(0.0f, 1.0f, 0.0f, 1.0f), 9);  // no such field: nothing
    EXPECT_EQ(box.GetTextTT(1)->GetBaseColours().at(0), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_NE(box.GetTextTT(0)->GetBaseColours().at(0), Color(0.0f, 1.0f, 0.0f, 1.0f));
}

// ---- Switching ----

TEST_F(MessageBoxTest, TurningOnAndOffSwitchesEveryPartAndOffWaitsForThePartsButNotTheSlider) {
    MenuMessageBox& box = MakeBox(Parts().Banners(1).Buttons({"PopupButtonOK"}).Slider());
    EXPECT_TRUE(box.IsCompletelyOff());
    box.TurnOnOffManual(true);
    // Checked before a frame has run: the box stops counting as completely off as soon as it is
    // told to turn on. The half second after it gives the parts time to finish.
    EXPECT_FALSE(box.IsCompletelyOff());
    FramesFor(0.5);
    EXPECT_TRUE(box.GetBgTT()->IsCompletelyOn());
    EXPECT_TRUE(box.GetBannerTT(0)->IsCompletelyOn());
    EXPECT_TRUE(box.GetTextTT(0)->IsCompletelyOn());
    EXPECT_TRUE(box.GetTextShadowTT(0)->IsCompletelyOn());
    EXPECT_FALSE(box.GetButtonViews()[0]->IsCompletelyOff());

    box.TurnOnOff(false, "ignored");
    FramesFor(0.5);
    // The box counts as off once its parts have finished turning off, so frames must run between
    // the call and this check.
    EXPECT_TRUE(box.IsCompletelyOff());
    EXPECT_TRUE(box.GetButtonViews()[0]->IsCompletelyOff());
}

// ---- Buttons, sliders and keyboards by name ----

TEST_F(MessageBoxTest, ButtonsAreReachedByNameTheFirstOrEveryOneOfTwoWithOneName) {
    MenuMessageBox& box = MakeBox(Parts().Buttons({"PopupButtonOK", "PopupButtonOK", "ButtonNotInBox"}));
    ASSERT_EQ(box.GetButtonViews().size(), 2u) << "only \"Popup\" buttons belong to the box";
    // Two buttons share a name on purpose. Setting a text reaches the first of them, while setting
    // an auto click time reaches both, so the two calls must not be made to search in the same
    // way.
    IButtonView* first = box.GetButtonViews()[0];
    IButtonView* second = box.GetButtonViews()[1];
    box.SetButtonText("PopupButtonOK", "Yes", 0);
    EXPECT_EQ(first->GetText(0), "Yes");
    // The unchanged text equals the button's name, which is the label it has from its creation.
    EXPECT_EQ(second->GetText(0), "PopupButtonOK");
    box.SetButtonText("PopupButtonNone", "No", 0);  // no such button: nothing
    EXPECT_FALSE(box.PressButton("PopupButtonNone"));

    box.TurnOnOffManual(true);
    FramesFor(0.5);
    box.SetButtonAutoClickTime("PopupButtonOK", 0.2f);
    // Long enough for the 0.2 seconds to run out with frames to spare for the press to be
    // registered.
    FramesFor(0.6);
    EXPECT_TRUE(first->HasButtonBeenPressed()) << "every button of the name presses itself";
    EXPECT_TRUE(second->HasButtonBeenPressed());
}

TEST_F(MessageBoxTest, AnUnclickableButtonIsGreyedAndClickableAgainRestoresIt) {
    MenuMessageBox& box = MakeBox(Parts().Buttons({"PopupButtonOK"}));
    box.TurnOnOffManual(true);
    FramesFor(0.5);
    // The box hands out button interfaces; the cast reaches the concrete button whose clickable
    // state is read, and the assertion stops the test if it is another type.
    auto* button = dynamic_cast<MenuButtonMesh*>(box.GetButtonViews()[0]);
    ASSERT_NE(button, nullptr);
    box.SetButtonClickable("PopupButtonOK", false);
    // Frames run after each change before the state is read, so the test does not rely on the
    // change showing at once.
    FramesFor(0.2);
    EXPECT_FALSE(button->GetClickableState());
    box.SetButtonClickable("PopupButtonOK", true);
    FramesFor(0.2);
    EXPECT_TRUE(button->GetClickableState());
}

TEST_F(MessageBoxTest, ATouchOnAButtonIsReportedOnceByItsNameAndPressButtonPressesItsMiddle) {
    MenuMessageBox& box = MakeBox(Parts().Buttons({"PopupButtonOK", "PopupButtonCancel"}));
    box.TurnOnOffManual(true);
    FramesFor(0.5);
    // A box that has just been turned on must have no press to report, or the check after the
    // touch would prove nothing.
    EXPECT_EQ(box.GetPressedButtonName(), std::nullopt);
    // Cancel stands at (410, 240) on the screen.
    Step({Down(0, 410.0f, 240.0f)});
    // Press and release are sent in separate steps, so the button sees the finger down in one
    // frame and up in a later one.
    Step({Up(0, 410.0f, 240.0f)});
    FramesFor(0.5);
    EXPECT_EQ(box.GetPressedButtonName(), "PopupButtonCancel");
    EXPECT_EQ(box.GetPressedButtonName(), std::nullopt) << "a press is reported once";

    // The return value says whether a button of that name was found. The press itself is picked up
    // after some frames, through the same query as a real touch.
    EXPECT_TRUE(box.PressButton("PopupButtonOK"));
    FramesFor(0.5);
    EXPECT_EQ(box.GetPressedButtonName(), "PopupButtonOK");
}

TEST_F(MessageBoxTest, AnUntouchedSliderReportsNothingAndADragReportsItsGrabs) {
    MenuMessageBox& box = MakeBox(Parts().Slider());
    box.TurnOnOffManual(true);
    FramesFor(0.5);
    EXPECT_EQ(box.SliderGetSlidersChangedList(), std::nullopt) << "none, not an empty list";
    // The slider's touch area spans x 300 to 500 at y 280.
    Step({Down(0, 450.0f, 280.0f)});
    // Asked right after the touch step, while the grab is still at its start.
    std::optional<std::vector<SliderChangedInfo>> changed = box.SliderGetSlidersChangedList();
    ASSERT_TRUE(changed.has_value());
    ASSERT_EQ(changed->size(), 1u);
    EXPECT_EQ((*changed)[0].m_SliderName, "MessageSlider00");
    EXPECT_EQ((*changed)[0].m_eGrabStatus, ISliderView::ESliderGrabStatus::eGrab_Start);
    // The touch is three quarters along the area, (450 - 300) / 200 = 0.75. The check asks just
    // for the right half, so it does not depend on how the slider maps its ends.
    EXPECT_GT((*changed)[0].m_PositionFracNew, 0.5f);
    Step({Up(0, 450.0f, 280.0f)});
    // The release is given two more steps before the question is repeated, after which the slider
    // counts as untouched again.
    Step();
    Step();
    EXPECT_EQ(box.SliderGetSlidersChangedList(), std::nullopt);
}

TEST_F(MessageBoxTest, EveryKeyboardReportsItsTypedTextEvenWhenEmptyAndTakesItsLimitByName) {
    MenuMessageBox& box = MakeBox(Parts().Keyboards({"MessageKeyboard00", "MessageKeyboard01"}));
    auto* first = box.GetSceneObject()
                      .GetTransform()
                      .Find("MessageKeyboard00")
                      ->GetSceneObject()
                      .GetComponent<RecordingKeyboard>();
    // Typed into the first keyboard alone. The second stays empty and must still appear in the
    // list, so a caller can tell an empty entry from a missing keyboard.
    first->m_Text = "1234";
    const std::optional<std::vector<KeyboardTextChangedInfo>> texts =
        box.KeyboardGetKeyboardTextChangedList();
    ASSERT_TRUE(texts.has_value());
    ASSERT_EQ(texts->size(), 2u);
    EXPECT_EQ((*texts)[0].m_KeyboardName, "MessageKeyboard00");
    EXPECT_EQ((*texts)[0].m_TextEntered, "1234");
    EXPECT_EQ((*texts)[1].m_KeyboardName, "MessageKeyboard01");
    EXPECT_EQ((*texts)[1].m_TextEntered, "");

    // The limit is addressed by keyboard name and then by field index, and both numbers must
    // arrive unchanged.
    box.KeyboardSetMaxCharacters("MessageKeyboard00", 6, 0);
    EXPECT_EQ(first->m_MaxCharacters, 6);
    EXPECT_EQ(first->m_MaxCharactersIndex, 0);
    box.TurnOnOffManual(true);
    EXPECT_TRUE(first->m_On);
    box.SetSize(Sizes::eLarge);
    // The keyboard was created 40 above the box's centre, and the large factor moves it to 40 *
    // 1.7 = 68.
    ExpectNear(first->GetPositionLocal(), {0.0f, 68.0f, 0.0f});
}

TEST_F(MessageBoxTest, SliderAndKeyboardCallsOnABoxWithoutThemDoNothing) {
    MenuMessageBox& box = MakeBox(Parts());
    // Names that match nothing are ignored by the setters. The queries answer with no value and
    // not with an empty list, so callers must test for a value before reading one.
    box.SliderSetPersistentDataBinding("MessageSlider00", "Settings", "Volume", -1);
    box.SliderSetMeshIndex("MessageSlider00", 1);
    box.KeyboardSetMaxCharacters("MessageKeyboard00", 6, 0);
    EXPECT_EQ(box.SliderGetSlidersChangedList(), std::nullopt);
    EXPECT_EQ(box.KeyboardGetKeyboardTextChangedList(), std::nullopt);
    EXPECT_EQ(box.GetPressedButtonName(), std::nullopt);
    EXPECT_FALSE(box.PressButton("PopupButtonOK"));
}

}  // namespace
}  // namespace zp
