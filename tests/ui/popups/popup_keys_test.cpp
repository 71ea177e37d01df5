// A shipped pop-up box answered from the keyboard and from a game controller, as a person answers
// it: the key or the controller's button goes through the platform's input event queue, the joypad
// manager, the box's button and the scheduler to the requester's callback. The buttons' glyphs show
// the picture of the device used last while the controller's pointer is awake.
#include "ui/buttons/button_fixture.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/buttons/MenuJoypadMarker.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/popups/popup_box_families.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {
namespace {

using EPopUpTypes = MessagePopUpForm::EPopUpTypes;

// Builds shipped template files into real message boxes and answers them with key and button
// events. The tests keep one order of calls: Manager sets up a scheduler with the kind's box,
// PickUp wakes the pointer with the first device, Ask schedules the form, and then further Press
// events are stepped through. PickUp's own press comes before Ask, so it cannot answer the
// question under test. The requester's callback appends to m_Answers, which the tests then check.
enum class EDevice { eKeyboard, eGamepad };

class PopUpKeysTest : public ButtonFixture {
protected:
    // The width calculator is a static of the engine, so the old one is kept and the destructor
    // puts it back; otherwise later tests in the same process would run with this one.
    PopUpKeysTest() {
        RegisterPopUpBoxLoaders(m_Registry);
        m_Pad = InputSystem::AddDevice({"HID", "Gamepad", "Pad", {}})->GetDeviceId();
        m_SavedCalculator = Engine::ms_TextMeshWidthCalculator;
        Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
    }
    ~PopUpKeysTest() override { Engine::ms_TextMeshWidthCalculator = m_SavedCalculator; }

    // The manager with the kind's shipped box, as the engine has it.
    MessagePopUp& Manager(EPopUpTypes kind) {
        EngineRoot();
        SceneObject& handler = World().CreateObject("MessagePopUpHandler");
        handler.SetLayer(d_ButtonLayer);
        MessagePopUp& popUps = handler.AddComponent<MessagePopUp>();
        // Dropping the leading "e" gives the file's name: eWithOKButton leads to
        // PopUpWithOKButton. It must agree with PopUpBoxTemplateName.
        const std::string kindName = MessagePopUpForm::GetPopUpTypeName(kind).substr(1);
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        const SceneFile file(data / "templates" / ("PopUp" + kindName + SceneFile::d_TemplateSuffix), data);
        // The manager's own entry is copied and only its scene object replaced, so the control
        // names remain those of the scheduler's table. The kind must have an entry there, as the
        // result is dereferenced at once.
        MessagePopUp::BoxTemplate drawn = *popUps.GetTemplate(kind);
        drawn.m_SceneTemplate = &file.BuildTemplate(World(), m_Registry);
        popUps.SetTemplate(kind, std::move(drawn));
        Step();
        return popUps;
    }
    // Just makes the event; it has to be handed to Step to reach the input queue.
    InputEvent Press(EDevice device, const std::string& control, bool down) const {
        return InputEvent::Button(device == EDevice::eKeyboard ? m_Keyboard : m_Pad, control, down);
    }
    // A person picks up the device: the first key or button wakes the controller's pointer.
    void PickUp(EDevice device) {
        const std::string control = device == EDevice::eKeyboard ? "enter" : "buttonSouth";
        Step({Press(device, control, true)});
        // The button stays down while frames pass. The bound turns a pointer that does not wake
        // into a failed assertion instead of an endless loop, and a pointer already awake skips
        // the loop.
        for (int i = 0; i < VirtualMouseComponent::d_ButtonsAllCount && !m_VirtualMouse->GetIsAwake(); ++i) {
            Step();
        }
        Step({Press(device, control, false)});
        Step();
        ASSERT_TRUE(m_VirtualMouse->GetIsAwake());
    }
    // Schedules a question of the kind; its answers are written down.
    void Ask(MessagePopUp& popUps, EPopUpTypes kind) {
        MessagePopUpForm form(std::optional<std::string>("Leave the match?"), kind,
                              MessagePopUpForm::EMessageBoxSizes::eDontAlter);
        // An answer without a name is recorded as an empty string, so it still counts as an answer
        // and fails a check for none.
        form.MessageEndedCallback.Add(
            [this](const std::optional<std::string>& name, bool) { m_Answers.push_back(name.value_or("")); });
        popUps.Schedule(std::move(form));
        FramesFor(1.0);  // shown and faded in
    }
    // Returns null when no modal box is up, when it has no view yet, or when no button has the
    // name.
    static MenuButtonMesh* FindButton(const MessagePopUp& popUps, const std::string& name) {
        const MessagePopUp::BoxState* shown = popUps.GetActiveModalBox();
        if (shown == nullptr || shown->GetView() == nullptr) {
            return nullptr;
        }
        for (IButtonView* view : dynamic_cast<MenuMessageBox*>(shown->GetView())->GetButtonViews()) {
            if (view->GetName() == name) {
                return dynamic_cast<MenuButtonMesh*>(view);
            }
        }
        return nullptr;
    }

    ComponentLoaderRegistry m_Registry;
    int m_Pad = 0;
    // Filled by the callbacks in the order of the answers. A test that asks more than once clears
    // it in between.
    std::vector<std::string> m_Answers;
    std::shared_ptr<TextMeshWidthCalculator> m_SavedCalculator;
};

// One row of the table: pressing m_Control on m_Device must answer a box of m_Kind with m_Answer.
struct KeyCase {
    EPopUpTypes m_Kind;
    EDevice m_Device;
    const char* m_Control;
    const char* m_Answer;
};

TEST_F(PopUpKeysTest, EachAnswerHasItsKeyAndItsControllerButton) {
    // The same control answers differently by box: buttonSouth gives PopupButtonOK,
    // PopupButtonMiddle or PopupButtonGotoShop, as each of these has eSelect in its own template.
    const KeyCase cases[] = {
        {EPopUpTypes::eWithOkAndCancelButtons, EDevice::eKeyboard, "enter", "PopupButtonOK"},
        {EPopUpTypes::eWithOkAndCancelButtons, EDevice::eKeyboard, "escape", "PopupButtonCancel"},
        {EPopUpTypes::eWithOkAndCancelButtons, EDevice::eGamepad, "buttonSouth", "PopupButtonOK"},
        {EPopUpTypes::eWithOkAndCancelButtons, EDevice::eGamepad, "buttonEast", "PopupButtonCancel"},
        {EPopUpTypes::eWithOKButton, EDevice::eKeyboard, "numpadEnter", "PopupButtonOK"},
        {EPopUpTypes::eThreeButtonsPopup, EDevice::eGamepad, "leftShoulder", "PopupButtonLeft"},
        {EPopUpTypes::eThreeButtonsPopup, EDevice::eGamepad, "buttonSouth", "PopupButtonMiddle"},
        {EPopUpTypes::eThreeButtonsPopup, EDevice::eKeyboard, "6", "PopupButtonRight"},
        {EPopUpTypes::eConsentDoNotSell, EDevice::eGamepad, "buttonNorth", "PopupButtonDoNotSell"},
        {EPopUpTypes::eShopChalkBoostsAmountSelect, EDevice::eKeyboard, "4", "PopupButtonCoinsBuy1"},
        {EPopUpTypes::eNotEnoughTicketsBuy, EDevice::eGamepad, "buttonSouth", "PopupButtonGotoShop"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(MessagePopUpForm::GetPopUpTypeName(c.m_Kind) + " " + c.m_Control);
        MessagePopUp& popUps = Manager(c.m_Kind);
        PickUp(c.m_Device);
        m_Answers.clear();
        Ask(popUps, c.m_Kind);
        ASSERT_TRUE(popUps.IsModalShowing());
        EXPECT_TRUE(m_Answers.empty());

        // Press and release go into separate frames with one between them, as a real key stays
        // down for more than a frame.
        Step({Press(c.m_Device, c.m_Control, true)});
        Step();
        Step({Press(c.m_Device, c.m_Control, false)});
        FramesFor(0.5);
        // Comparing the whole list also catches an answer that is delivered twice.
        EXPECT_EQ(m_Answers, std::vector<std::string>{c.m_Answer});
        EXPECT_FALSE(popUps.IsModalShowing());
        FramesFor(1.0);  // faded out; the next case asks a manager of its own
    }
}

TEST_F(PopUpKeysTest, AKeyNoButtonOfTheBoxAnswersToLeavesItUp) {
    MessagePopUp& popUps = Manager(EPopUpTypes::eWithOKButton);
    PickUp(EDevice::eKeyboard);
    Ask(popUps, EPopUpTypes::eWithOKButton);
    // The box holds just PopupButtonOK, which listens to eSelect. Escape and 4 belong to the
    // buttons of other boxes, and the arrow moves the pointer.
    for (const char* key : {"escape", "4", "upArrow"}) {
        Step({Press(EDevice::eKeyboard, key, true)});
        Step();
        Step({Press(EDevice::eKeyboard, key, false)});
    }
    // As long a wait as after a real answer in the test above, so a late answer would be noticed.
    FramesFor(0.5);
    EXPECT_TRUE(m_Answers.empty());
    EXPECT_TRUE(popUps.IsModalShowing());
}

TEST_F(PopUpKeysTest, TheGlyphsShowTheDeviceUsedLastWhileThePointerIsAwake) {
    MessagePopUp& popUps = Manager(EPopUpTypes::eWithOkAndCancelButtons);
    PickUp(EDevice::eGamepad);
    Ask(popUps, EPopUpTypes::eWithOkAndCancelButtons);
    for (const char* name : {"PopupButtonOK", "PopupButtonCancel"}) {
        SCOPED_TRACE(name);
        MenuButtonMesh* button = FindButton(popUps, name);
        ASSERT_NE(button, nullptr);
        MenuJoypadMarker* glyph = button->m_JoypadMarker.Get();
        ASSERT_NE(glyph, nullptr) << "every answer carries its glyph";
        EXPECT_EQ(glyph->GetMaterialCurrent(),
                  MenuJoypadMarker::GlyphIndexForDevice(JoypadManager::EDeviceTypes::eGamepad));
        EXPECT_TRUE(glyph->GetTT()->IsTurnedOn());
    }
    // The keyboard used last: its key pictures in the next frame.
    Step({Press(EDevice::eKeyboard, "upArrow", true)});
    // An arrow key is used because it marks the keyboard as the last device without answering:
    // Enter or Escape would close the box and take the glyphs with it.
    Step({Press(EDevice::eKeyboard, "upArrow", false)});
    Step();
    // Checked before the glyph, so that a failure shows whether the device was not noticed or the
    // picture did not follow.
    ASSERT_EQ(Engine::ms_JoypadManager->GetDeviceTypeLastUsed(), JoypadManager::EDeviceTypes::eKeyboard);
    EXPECT_EQ(FindButton(popUps, "PopupButtonOK")->m_JoypadMarker.Get()->GetMaterialCurrent(),
              MenuJoypadMarker::GlyphIndexForDevice(JoypadManager::EDeviceTypes::eKeyboard));
    EXPECT_TRUE(m_Answers.empty()) << "moving the pointer answers nothing";
}

}  // namespace
}  // namespace zp::test
