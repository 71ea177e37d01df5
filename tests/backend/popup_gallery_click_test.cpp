// The pop-up gallery in a real window, answered as a person answers it: the gallery's requests
// stand in the root object's scheduler, shown one at a time in request order; a mouse click on a
// box's button, a key of the window's keyboard or a button of a game controller, each fed through
// the platform's input event queue, answers the box standing, and the next request's box stands in
// its place (screenshots checked by colour with a tolerance). The buttons' glyphs show while the
// controller's pointer is awake.
#include "popup_gallery_fixture.h"

#include "input/VirtualMouseComponent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/MenuJoypadMarker.h"
#include "ui/keyboard/IKeyboardView.h"
#include "ui/text/TextureText2D3D.h"

#include <string>
#include <vector>

namespace zp::test {
namespace {

class PopUpGalleryClickTest : public PopUpGalleryWindowTest {
protected:
    void SetUp() override {
        PopUpGalleryWindowTest::SetUp();
        if (!IsSkipped()) {
            StartGallery(60);  // the first box faded in over the dimmed gallery
        }
    }
    static Color Material0(const SceneObject& object) {
        return object.GetComponent<MeshRenderer>()->GetSharedMaterial()->m_Color;
    }
    static Color FaceColour(const MenuButtonMesh& button) {
        return Material0(button.GetTransform().Find("Texture0")->GetSceneObject());
    }
    // A key held for a while, as a person holds it, then let go.
    void Hold(int deviceId, const std::string& control, int frames) {
        InputSystem::QueueEvent(InputEvent::Button(deviceId, control, true));
        m_Runtime->RunFrames(frames);
        InputSystem::QueueEvent(InputEvent::Button(deviceId, control, false));
        m_Runtime->RunFrames(3);
    }
};

TEST_F(PopUpGalleryClickTest, AClickOnTheOKButtonAnswersTheFirstRequestAndTheNextStandsInItsPlace) {
    ASSERT_EQ(ShownKind(), "eWithOKButton");
    MenuButtonMesh* ok = ShownButton("PopupButtonOK");
    ASSERT_NE(ok, nullptr);
    const Vector3 okFace = ButtonFace(*ok);
    EXPECT_TRUE(ColourNear(ShownAt(okFace), Expected(FaceColour(*ok)), 16)) << "its OK button";
    EXPECT_NE(m_Gallery->GetStatus().find("eWithOKButton"), std::string::npos) << m_Gallery->GetStatus();

    ClickAt(okFace);
    m_Runtime->RunFrames(30);
    EXPECT_EQ(m_Gallery->GetAnswers(), std::vector<std::string>{"eWithOKButton: PopupButtonOK"});
    ASSERT_EQ(ShownKind(), "eWithOkAndCancelButtons") << "the next request, queued behind the first";
    m_Runtime->RunFrames(30);  // the next box faded in
    MenuButtonMesh* cancel = ShownButton("PopupButtonCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(ColourNear(ShownAt(ButtonFace(*cancel)), Expected(FaceColour(*cancel)), 16))
        << "the next box's Cancel button";
}

TEST_F(PopUpGalleryClickTest, KeysAndControllerButtonsAnswerTheQueuedBoxesInRequestOrder) {
    ASSERT_EQ(ShownKind(), "eWithOKButton");
    // Enter, held as a person holds it: the first key also wakes the controller's pointer.
    Hold(KeyboardId(), "enter", 40);
    m_Runtime->RunFrames(30);
    ASSERT_EQ(ShownKind(), "eWithOkAndCancelButtons");

    Press(m_PadId, "buttonEast");
    m_Runtime->RunFrames(30);
    ASSERT_EQ(ShownKind(), "eWithOkAndCancelCornerButtons");

    // The controller used last: each answer's glyph shows its button in the controller's picture.
    ASSERT_NE(Engine::ms_VirtualMouse, nullptr);
    ASSERT_TRUE(Engine::ms_VirtualMouse->GetIsAwake());
    MenuButtonMesh* ok = ShownButton("PopupButtonOK");
    ASSERT_NE(ok, nullptr);
    MenuJoypadMarker* glyph = ok->m_JoypadMarker.Get();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->GetMaterialCurrent(),
              MenuJoypadMarker::GlyphIndexForDevice(JoypadManager::EDeviceTypes::eGamepad));
    const Vector3 glyphAt = PopUpCamera().WorldToScreenPoint(glyph->GetTransform().GetPosition());
    const Color32 glyphShown = ShownAt(glyphAt);
    EXPECT_TRUE(ColourNear(glyphShown, Expected(Color(0.3f, 0.8f, 0.3f, 1.0f)), 24))
        << "the controller's south button, green, on the OK button";

    Press(KeyboardId(), "escape");
    m_Runtime->RunFrames(30);
    ASSERT_EQ(ShownKind(), "eThreeButtonsPopup");
    Press(m_PadId, "rightShoulder");
    m_Runtime->RunFrames(30);

    EXPECT_EQ(
        m_Gallery->GetAnswers(),
        (std::vector<std::string>{
            "eWithOKButton: PopupButtonOK", "eWithOkAndCancelButtons: PopupButtonCancel",
            "eWithOkAndCancelCornerButtons: PopupButtonCancel", "eThreeButtonsPopup: PopupButtonRight"}));
    ASSERT_EQ(ShownKind(), "eSliderWithCancelButton");

    // The PIN box: its numeric pad's keys clicked with the mouse; the form's limit keeps six digits.
    Press(m_PadId, "buttonEast");
    m_Runtime->RunFrames(40);
    ASSERT_EQ(ShownKind(), "eNumericKeyboard");
    MenuMessageBox* box = ShownBox();
    ASSERT_NE(box, nullptr);
    IKeyboardView* pad = box->GetKeyboard("MessageKeyboard00");
    ASSERT_NE(pad, nullptr);
    for (const char* digit : {"1", "9", "8", "4", "0", "7", "3"}) {
        auto* key = dynamic_cast<MenuButtonMesh*>(pad->GetButtonFromText(digit));
        ASSERT_NE(key, nullptr) << digit;
        ClickAt(PopUpCamera().WorldToScreenPoint(key->GetTransform().GetPosition()));
        m_Runtime->RunFrames(5);
    }
    EXPECT_EQ(pad->KeyboardGetTypedText(0), "198407");
    EXPECT_EQ(m_Gallery->GetStatus(), "eNumericKeyboard: MessageKeyboard00 \"198407\"");
    Hold(KeyboardId(), "enter", 20);
    m_Runtime->RunFrames(30);
    EXPECT_EQ(m_Gallery->GetAnswers().back(), "eNumericKeyboard: PopupButtonOK");

    // The shop's amounts, then the wait without buttons, which the gallery ends after its time.
    ASSERT_EQ(ShownKind(), "eShopChalkBoostsAmountSelect");
    Press(m_PadId, "leftShoulder");
    m_Runtime->RunFrames(30);
    ASSERT_EQ(ShownKind(), "ePlain");
    EXPECT_TRUE(PopUps().GetNonModalBoxes().empty()) << "no non-modal box while modal ones are asked for";
    m_Runtime->RunFrames(static_cast<int>(m_Gallery->m_SecondsWithoutButtons * 60.0f) + 10);
    EXPECT_EQ(m_Gallery->GetAnswers().back(), "ePlain: ForcedEnd");
    EXPECT_EQ(ShownKind(), "");

    // The non-modal boxes one at a time, each once the one before has gone.
    for (const char* kind :
         {"eNonModalHelpBoxTL", "eNonModalHelpBox_1Line", "eNonModalSingleInstanceOpaque"}) {
        SCOPED_TRACE(kind);
        m_Runtime->RunFrames(2);
        const std::vector<const MessagePopUp::BoxState*> shown = PopUps().GetNonModalBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(MessagePopUpForm::GetPopUpTypeName(shown[0]->m_Type), kind);
        m_Runtime->RunFrames(static_cast<int>(m_Gallery->m_SecondsWithoutButtons * 60.0f) + 30);
    }
    m_Runtime->RunFrames(5);
    EXPECT_EQ(m_Gallery->GetRoundsStarted(), 2) << "round again after the last";
    EXPECT_EQ(ShownKind(), "eWithOKButton");
}

}  // namespace
}  // namespace zp::test
