// The pop-up request form and scheduler: handles, the modal queue in request order, non-modal
// boxes at once, presses by name and by auto-click, forced ends, slider boxes bound to profile
// values, and the kinds that cannot be shown.
#include "app/pools/ObjectPool.h"
#include "app/root/PersistentDataAccess.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/popups/IMessageBoxView.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/popups/MessagePopUpPresentation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zp {
namespace {

using Form = MessagePopUpForm;
using EPopUpTypes = Form::EPopUpTypes;
using EMessageBoxSizes = Form::EMessageBoxSizes;

// One frame is 0.03125 s, a power of two that a double holds exactly, so adding up steps brings no
// rounding error. FramesFor rounds to the nearest whole frame: 1.9 s is 60.8 frames and runs 61
// (1.90625 s), while 0.2 s is 6.4 frames and runs 6 (0.1875 s). Keep this in mind when a test's
// wait sits close to a time limit.
constexpr double d_Step = 1.0 / 32.0;

// Turns each sound and dimming call into one line of text in a single list, so a test can compare
// the order across both kinds of call and not just their counts. Numbers go through
// std::to_string, which prints six decimals; expected strings must therefore say 1.000000 and not
// 1.
class RecordingPresentation : public MessagePopUpPresentation {
public:
    void PlayPopUpSound(const std::string& playName, float volumeScalerFrac) override {
        m_Calls.push_back("sound " + playName + " " + std::to_string(volumeScalerFrac));
    }
    void DarkenScreen(float alphaFrac, float fadeTimeInSeconds, int textureIndex) override {
        m_Calls.push_back("darken " + std::to_string(alphaFrac) + " " + std::to_string(fadeTimeInSeconds) +
                          " " + std::to_string(textureIndex));
    }
    // The forced flag leaves a trace only when it is set, so an expected "lift 0.300000" also
    // checks that the lift was not forced.
    void EndDarkening(float fadeTimeInSeconds, bool forceFlag) override {
        m_Calls.push_back("lift " + std::to_string(fadeTimeInSeconds) + (forceFlag ? " forced" : ""));
    }
    std::vector<std::string> m_Calls;
};

// Ints only, as the sliders use them.
class IntProfile : public PersistentDataAccess {
public:
    std::string GetString(std::string_view, std::string_view, int) const override { return {}; }
    // A value that was never set reads as 0, the same as a stored 0. A test that wants to prove a
    // value was read must therefore store something other than 0 first, as the slider tests do
    // with 80.
    int32_t GetInt(std::string_view thread, std::string_view name, int player) const override {
        const auto found = m_Ints.find(Key(thread, name, player));
        return found == m_Ints.end() ? 0 : found->second;
    }
    bool GetBool(std::string_view, std::string_view, int) const override { return false; }
    bool SetString(std::string_view, std::string_view, int, std::string_view) override { return false; }
    bool SetInt(std::string_view thread, std::string_view name, int player, int32_t value) override {
        m_Ints[Key(thread, name, player)] = value;
        return true;
    }
    bool SetBool(std::string_view, std::string_view, int, bool, bool) override { return false; }
    bool GetInvalidChecksumDetectedAndReset() override { return false; }
    bool DeleteAllPreferences() override { return false; }

    // Both GetInt and SetInt build their key here, so a value is found again only under the same
    // thread, name and player. Player -1 is part of the key like any other number: "Engine",
    // "Settings_Slider_VolumeSFX", -1 becomes "Engine/Settings_Slider_VolumeSFX/-1".
    static std::string Key(std::string_view thread, std::string_view name, int player) {
        return std::string(thread) + "/" + std::string(name) + "/" + std::to_string(player);
    }
    std::map<std::string, int32_t> m_Ints;
};

// What came back to a requester, in order.
struct Replies {
    std::vector<std::string> m_Log;

    Form::EndedCallback Ended(const std::string& tag) {
        return Form::EndedCallback([this, tag](const std::optional<std::string>& button, bool modal) {
            m_Log.push_back(tag + " ended " + (button ? *button : "<none>") +
                            (modal ? " modal" : " non-modal"));
        });
    }
    Form::TriggeredCallback Shown(const std::string& tag) {
        return Form::TriggeredCallback([this, tag] { m_Log.push_back(tag + " shown"); });
    }
};

// A drawn box that writes down what it is told, in order, into a log its pooled copies share;
// a test presses its buttons and ends its fade.
class RecordingBoxView : public CloneableComponent<RecordingBoxView>, public IMessageBoxView {
public:
    // Copying a shared_ptr copies the pointer and not the vector, so a view copied from the
    // template goes on writing to the template's log. A test can take the log from the template
    // before any box exists and still see what the copies are told.
    std::shared_ptr<std::vector<std::string>> m_Log = std::make_shared<std::vector<std::string>>();
    std::optional<std::string> m_Pressed;
    bool m_FadeEnded = false;
    bool m_On = false;

    // Can be const because it changes the vector behind the pointer and not the view itself.
    void Note(std::string entry) const { m_Log->push_back(std::move(entry)); }
    std::string GetName() const override { return GetSceneObject().GetName(); }
    void SetBannerTexturesOrMeshIndexes(const std::vector<BannerSetTextureInfo>& infos) override {
        Note("banners " + std::to_string(infos.size()));
    }
    void SetBannerTexture(std::shared_ptr<Texture2D>, int, int, const std::string&,
                          std::optional<std::vector<int>>) override {}
    void SetBannerTexureMesh(int, int) override {}
    // No flags at all and a list of flags are logged differently, since the first hides every
    // banner; for a list just its length is kept, not the values.
    void SetBannerTTsVisible(const std::optional<std::vector<bool>>& flags) override {
        Note(flags ? "banner flags " + std::to_string(flags->size()) : "banners hidden");
    }
    void SetBannerTextureVisible(int, bool) override {}
    void SetText(const std::optional<std::string>& text, EMessageBoxSizes, float, int index, float) override {
        Note("text " + std::to_string(index) + " " + text.value_or("<none>"));
    }
    void SetText(const std::optional<std::string>&, float, int, float) override {}
    void SetText(const std::vector<std::optional<std::string>>& texts, EMessageBoxSizes, float, float) override {
        Note("texts " + (texts.empty() ? std::string("<none>") : texts.front().value_or("<none>")));
    }
    void SetText(const std::vector<std::optional<std::string>>&, float, float) override {}
    void SetBGColour(const Color&) override { Note("bg colour"); }
    void SetTextColour(const Color&) override {}
    void SetTextColour(const Color&, int) override {}
    // Switching off does not touch m_FadeEnded. The view then stays in its fade until the test
    // sets that flag, which lets a test hold a box between off and gone for as long as it likes.
    void TurnOnOffManual(bool onFlag) override {
        m_On = onFlag;
        Note(onFlag ? "on" : "off");
    }
    // Both conditions are needed: a box that is still on must not count as gone even if the fade
    // flag was set early, and a box just switched off must first finish its fade.
    bool IsCompletelyOff() const override { return !m_On && m_FadeEnded; }
    // As the real box does: its components off, so the pool may take it back.
    void Release() override {
        SetEnabled(false);
        Note("released");
    }
    void SetButtonText(const std::string& name, const std::string& text, int) override {
        Note("caption " + name + " " + text);
    }
    // Accepts any name and returns true, even for a button that was made unclickable. Where a test
    // expects a greyed press to be refused, the refusal must therefore come from the scheduler and
    // not from this view. The name is just stored; it is reported when GetPressedButtonName is
    // next called, and a second press before that replaces the first.
    bool PressButton(const std::string& name) override {
        m_Pressed = name;
        return true;
    }
    // Reading the press also clears it, so one press is handed out once. Without the exchange,
    // each later poll would report the same button again.
    std::optional<std::string> GetPressedButtonName() override { return std::exchange(m_Pressed, std::nullopt); }
    void SetButtonVisible(const std::string& name, bool flag) override {
        Note("visible " + name + (flag ? " yes" : " no"));
    }
    void SetButtonTextureVisibility(const std::string&, int, ButtonVisibilityOverrides) override {}
    void SetButtonTextVisibility(const std::string&, int, ButtonVisibilityOverrides) override {}
    void SetButtonClickable(const std::string& name, bool flag) override {
        Note("clickable " + name + (flag ? " yes" : " no"));
    }
    void SetButtonMesh(const std::string&, int, int) override {}
    void SetButtonTurnOnTrigger(const std::string&, const std::string&) override {}
    void SetButtonAutoUngreyTime(float) override {}
    // Three characters are enough for times below ten seconds: 5.0f prints as 5.000000 and is
    // logged as 5.0. A longer time would lose its decimals, as 12.5 would be logged as "12.".
    void SetButtonAutoClickTime(const std::string& name, float seconds) override {
        Note("auto-click " + name + " " + std::to_string(seconds).substr(0, 3));
    }
    void SetButtonTurnOnParticleEffects(const std::string&, const std::vector<int>&) override {}
    void SliderSetPersistentDataBinding(const std::string&, const std::string&, const std::string&, int) override {}
    void SliderSetMeshIndex(const std::string&, int) override {}
    std::optional<std::vector<SliderChangedInfo>> SliderGetSlidersChangedList() override { return std::nullopt; }
    std::optional<std::vector<KeyboardTextChangedInfo>> KeyboardGetKeyboardTextChangedList() override {
        return std::nullopt;
    }
    void KeyboardSetMaxCharacters(const std::string& name, int maxCharacters, int) override {
        Note("keyboard " + name + " " + std::to_string(maxCharacters));
    }
};

class PopUpFixture : public ::testing::Test {
protected:
    // Builds the runtime on a fixed-step clock, so time moves by d_Step per frame and does not
    // depend on the speed of the machine. The body runs after all members have been constructed,
    // which is why the addresses of m_Presentation and m_Profile can be handed over here although
    // both are declared after m_Runtime.
    PopUpFixture() : m_Runtime(std::make_unique<FixedStepClock>(d_Step)) {
        m_PopUp = &m_Runtime.GetWorld().CreateObject("MessagePopUpHandler").AddComponent<MessagePopUp>();
        m_PopUp->SetPresentation(&m_Presentation);
        m_PopUp->SetPersistentData(&m_Profile);
    }

    // Gives a form whose two callbacks log under the same tag, so "A" leads to "A shown" and "A
    // ended ...". Tests that add another ended callback with Add keep this one as well, and the
    // log still records the end.
    Form MakeForm(const std::string& tag, EPopUpTypes type, std::string text = "Text") {
        return Form(std::optional<std::string>(std::move(text)), type, EMessageBoxSizes::eAutoSize,
                    Vector2(0.0f, 0.0f), std::nullopt, std::nullopt, m_Replies.Shown(tag),
                    m_Replies.Ended(tag));
    }
    void Frame(int count = 1) { m_Runtime.RunFrames(count); }
    // Frames until at least the given time has passed since now.
    void FramesFor(double seconds) { Frame(static_cast<int>(seconds / d_Step + 0.5)); }

    Runtime m_Runtime;
    RecordingPresentation m_Presentation;
    IntProfile m_Profile;
    Replies m_Replies;
    // Not owned: the component belongs to the object created in the runtime's world.
    MessagePopUp* m_PopUp = nullptr;
};

// Checks the form alone, without a scheduler: each # in a text becomes a line break, defaults are
// filled in, and a null text still takes up one entry in the list, so the list's size does not
// tell whether there is a text.
TEST(MessagePopUpFormTest, BuildsTextsAndSettingsAsTheRequesterGaveThem) {
    Form form(std::optional<std::string>("One##Two"), EPopUpTypes::eWithOKButton,
              EMessageBoxSizes::eAutoSize);
    EXPECT_EQ(form.MessageTexts.size(), 1u);
    EXPECT_EQ(*form.MessageTexts[0], "One\n\nTwo");
    EXPECT_FLOAT_EQ(form.UsableWidthFrac, 0.87f);
    EXPECT_FLOAT_EQ(form.NonModalTimeVisibleInSeconds, 2.0f);

    Form nullText(std::optional<std::string>(), EPopUpTypes::ePlain, EMessageBoxSizes::eDontAlter);
    ASSERT_EQ(nullText.MessageTexts.size(), 1u);
    EXPECT_FALSE(nullText.MessageTexts[0].has_value());

    // A null callback changes nothing, even with endsPopup false.
    form.AddButtonPressedCallback("PopupButtonOK", nullptr, false);
    EXPECT_TRUE(form.ButtonNameCallbacks.empty());
    EXPECT_TRUE(form.ButtonsThatDontEndPopup.empty());
    // endsPopup false sticks through a later call with true; the later callback replaces the first.
    int first = 0;
    int second = 0;
    form.AddButtonPressedCallback(
        "PopupButtonOK", [&first](const std::string&) { ++first; }, false);
    form.AddButtonPressedCallback(
        "PopupButtonOK", [&second](const std::string&) { ++second; }, true);
    // Calls the stored callback directly to see which of the two was kept. The counts 0 and 1 show
    // that the second replaced the first and that they are not chained, while the next check shows
    // that the earlier endsPopup false was not undone by the later true.
    form.ButtonNameCallbacks.at("PopupButtonOK")("PopupButtonOK");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(form.DoesButtonEndPopup("PopupButtonOK"));
}

// Scheduling a modal form hands out a handle, counted from 0, but shows nothing; the box appears
// in the next frame. Pressing a button likewise returns at once, and the ended callback and the
// next form in the queue follow in the frame after it.
TEST_F(PopUpFixture, ModalFormsShowOneAtATimeInRequestOrder) {
    const int first = m_PopUp->Schedule(MakeForm("A", EPopUpTypes::eWithOKButton));
    const int second = m_PopUp->Schedule(MakeForm("B", EPopUpTypes::eWithOkAndCancelButtons));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(m_PopUp->IsModalShowing());  // queued until the next step

    Frame();
    ASSERT_NE(m_PopUp->GetActiveModalBox(), nullptr);
    EXPECT_EQ(m_PopUp->GetCurrentlyActiveModalPopUpHandle(), first);
    EXPECT_EQ(m_Replies.m_Log, (std::vector<std::string>{"A shown"}));

    ASSERT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonOK"));
    Frame();
    // The second is shown in the same step in which the first is answered.
    EXPECT_EQ(m_PopUp->GetCurrentlyActiveModalPopUpHandle(), second);
    EXPECT_EQ(m_Replies.m_Log,
              (std::vector<std::string>{"A shown", "A ended PopupButtonOK modal", "B shown"}));
    // The form is dropped once its pop-up has been answered, so a handle kept by the requester
    // finds nothing from then on, while the form now on screen can still be looked up.
    EXPECT_EQ(m_PopUp->GetMessagePopUpForm(first), nullptr);
    EXPECT_NE(m_PopUp->GetMessagePopUpForm(second), nullptr);
    EXPECT_EQ(m_Presentation.m_Calls.front(), "sound PopupAppear_NonModal 1.000000");
    EXPECT_EQ(m_Presentation.m_Calls[1], "darken 0.600000 0.300000 1");
    // The lift stands directly after the first box's sound and dimming: the screen is undimmed
    // when A ends, before B makes its own calls, even though B appears in the same frame.
    EXPECT_EQ(m_Presentation.m_Calls[2], "lift 0.300000");
}

TEST_F(PopUpFixture, NonModalFormsShowAtOnceAndCallBackInsideSchedule) {
    // Both callbacks have run before Schedule returns, so a requester gets its answer before it
    // knows the handle. The answer carries no button because nobody has to press one, and it says
    // nothing about when the box leaves the screen.
    const int handle = m_PopUp->Schedule(MakeForm("H", EPopUpTypes::eNonModalHelpBox_1Line, "Help#me"));
    EXPECT_EQ(m_Replies.m_Log, (std::vector<std::string>{"H shown", "H ended <none> non-modal"}));
    const MessagePopUp::BoxState* box = m_PopUp->GetShownBox(handle);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), "Help\nme");
    EXPECT_EQ(box->m_TemplateName, "m_HelpBoxTemplate_1Line");
    EXPECT_TRUE(m_PopUp->IsNonModalPopUpActive(handle));
    EXPECT_FALSE(m_PopUp->IsModalShowing());
    // Non-modal boxes neither dim the screen nor wait for the modal queue.
    EXPECT_EQ(m_Presentation.m_Calls, (std::vector<std::string>{"sound PopupAppear_NonModal 1.000000"}));

    // Up for its 2 s, then fading, then gone; the scheduler then idles.
    FramesFor(1.9);
    EXPECT_TRUE(box->m_On);
    // Brings the total to 67 frames, about 2.09 s, just past the 2 s for which the form stays up.
    // The form is gone by then, but its box is still tracked until the fade is over, which the
    // next wait (77 frames, about 2.41 s) covers.
    FramesFor(0.2);
    EXPECT_FALSE(m_PopUp->GetMessagePopUpForm(handle));
    EXPECT_TRUE(m_PopUp->IsNonModalPopUpActive(handle));  // still fading
    FramesFor(0.3);
    EXPECT_FALSE(m_PopUp->IsNonModalPopUpActive(handle));
    EXPECT_FALSE(m_PopUp->IsStepActive());
    m_PopUp->Schedule(MakeForm("I", EPopUpTypes::eNonModalHelpBox));
    // No frame runs between the two lines, so Schedule itself must wake the idle scheduler.
    EXPECT_TRUE(m_PopUp->IsStepActive());
}

// Of the boxes marked single-instance, a newer one switches the older one off even when their
// kinds differ, as the opaque box does to the plain one. The help box is outside this rule and
// stays on throughout.
TEST_F(PopUpFixture, SingleInstanceBoxesReplaceEachOtherButNotHelpBoxes) {
    const int help = m_PopUp->Schedule(MakeForm("H", EPopUpTypes::eNonModalHelpBoxTL_1Line));
    const int info = m_PopUp->Schedule(MakeForm("I", EPopUpTypes::eNonModalSingleInstance));
    const int opaque = m_PopUp->Schedule(MakeForm("O", EPopUpTypes::eNonModalSingleInstanceOpaque));
    Frame();
    EXPECT_TRUE(m_PopUp->GetShownBox(help)->m_On);
    // The replaced box can still be looked up after one frame because it is fading: m_On turns
    // false first and the box disappears later. Waiting for the whole fade before this line would
    // leave no box to look at.
    EXPECT_FALSE(m_PopUp->GetShownBox(info)->m_On);
    EXPECT_TRUE(m_PopUp->GetShownBox(opaque)->m_On);
    // 40 has no kind of its own: it shows in the plain box and is still single-instance.
    const int beyond = m_PopUp->Schedule(MakeForm("B", static_cast<EPopUpTypes>(40)));
    Frame();
    EXPECT_FALSE(m_PopUp->GetShownBox(opaque)->m_On);
    EXPECT_TRUE(m_PopUp->GetShownBox(beyond)->m_On);
    EXPECT_TRUE(m_PopUp->GetShownBox(help)->m_On);
}

// The table of what each form produces for its requester.
TEST_F(PopUpFixture, FormsAndTheCallbacksTheyProduce) {
    // One row is one form with at most one way of answering it. The row "no such button" expects
    // the press to be ignored and the box to stay, and the row "info box" presses a button on a
    // form that was already answered inside Schedule, so the press must not add a second answer.
    struct Case {
        const char* m_Name;
        EPopUpTypes m_Type;
        const char* m_Button;  // pressed by name; null: none
        float m_AutoClick;     // < 0: none
        std::vector<std::string> m_Expected;
    };
    const std::vector<Case> cases = {
        {"ok pressed",
         EPopUpTypes::eWithOKButton,
         "PopupButtonOK",
         -1.0f,
         {"F shown", "F ended PopupButtonOK modal"}},
        {"cancel pressed",
         EPopUpTypes::eWithOkAndCancelButtons,
         "PopupButtonCancel",
         -1.0f,
         {"F shown", "F ended PopupButtonCancel modal"}},
        {"ok auto-clicks",
         EPopUpTypes::eWithOKButton,
         nullptr,
         0.5f,
         {"F shown", "F ended PopupButtonOK modal"}},
        {"chalk boost amount",
         EPopUpTypes::eShopChalkBoostsAmountSelect,
         "PopupButtonCoinsBuy2",
         -1.0f,
         {"F shown", "F ended PopupButtonCoinsBuy2 modal"}},
        {"no such button", EPopUpTypes::eWithOKButton, "PopupButtonCancel", -1.0f, {"F shown"}},
        {"one-line help",
         EPopUpTypes::eNonModalHelpBox_1Line,
         nullptr,
         -1.0f,
         {"F shown", "F ended <none> non-modal"}},
        {"info box",
         EPopUpTypes::eNonModalSingleInstance,
         "PopupButtonOK",
         -1.0f,
         {"F shown", "F ended <none> non-modal"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        m_Replies.m_Log.clear();
        Form form = MakeForm("F", testCase.m_Type);
        if (testCase.m_AutoClick >= 0.0f) {
            form.SetButtonAutoClickTime("PopupButtonOK", testCase.m_AutoClick);
        }
        const int handle = m_PopUp->Schedule(std::move(form));
        // A modal form is merely queued until a frame has run, so pressing before this line would
        // find no box.
        Frame();
        if (testCase.m_Button != nullptr) {
            m_PopUp->PressButton(handle, testCase.m_Button);
        }
        // One second is 32 frames, enough for the 0.5 s auto-click to fire and for its answer to
        // arrive before the log is compared.
        FramesFor(1.0);
        EXPECT_EQ(m_Replies.m_Log, testCase.m_Expected);
        // Clears up for the next row, since the unanswered box would otherwise hold back the next
        // modal form. Any answer this causes is logged after the comparison and wiped at the start
        // of the next row; the 3 s that follow let the remaining boxes fade out.
        m_PopUp->ForceEndAll();
        FramesFor(3.0);
    }
}

// The first update uses a handle that is not on screen. Had it been applied, Cancel would have
// fired after 0.1 s, within the 0.5 s wait. The second update gives OK a time of 0.25 s; the box
// is up for at most 27 frames in all, about 0.84 s, so Cancel's own 1 s cannot have ended it and
// the end must come from OK.
TEST_F(PopUpFixture, AutoClickPressesOnceAfterItsTimeAndCanBeMovedWhileShown) {
    Form form = MakeForm("A", EPopUpTypes::eWithOkAndCancelButtons);
    form.SetButtonAutoClickTime("PopupButtonCancel", 1.0f);
    const int handle = m_PopUp->Schedule(std::move(form));
    Frame();
    m_PopUp->UpdateButtonAutoClickTimeOnActivePopup(handle + 1, "PopupButtonCancel",
                                                    0.1f);  // not shown: ignored
    FramesFor(0.5);
    EXPECT_TRUE(m_PopUp->IsModalShowing());
    m_PopUp->UpdateButtonAutoClickTimeOnActivePopup(handle, "PopupButtonOK", 0.25f);
    FramesFor(0.3);
    EXPECT_FALSE(m_PopUp->IsModalShowing());
    EXPECT_EQ(m_Replies.m_Log.back(), "A ended PopupButtonOK modal");
}

TEST_F(PopUpFixture, ButtonTextsVisibilityAndClickabilityReachTheBox) {
    Form form = MakeForm("A", EPopUpTypes::eWithOkAndCancelButtons);
    form.SetButtonText("PopupButtonOK", "Yes");
    form.SetButtonText("PopupButtonCancel", "No", 1);
    // Setting the same button twice is deliberate: the last value counts, so the button must end
    // up visible.
    form.SetButtonVisible("PopupButtonOK", false);
    form.SetButtonVisible("PopupButtonOK", true);
    form.SetButtonClickable("PopupButtonCancel", false);
    const int handle = m_PopUp->Schedule(std::move(form));
    Frame();
    const MessagePopUp::BoxState* box = m_PopUp->GetActiveModalBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->FindButton("PopupButtonOK")->m_Texts.at(0), "Yes");
    EXPECT_EQ(box->FindButton("PopupButtonCancel")->m_Texts.at(1), "No");
    EXPECT_TRUE(box->FindButton("PopupButtonOK")->m_Visible);
    // A greyed button does not react to a press, as under a finger.
    EXPECT_FALSE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    // This call names no button, yet Cancel accepts a press right after it, without a frame in
    // between.
    m_PopUp->UpdateButtonClickable(handle, true);
    EXPECT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    // The new text passes through the same # conversion as a form's first text, and it goes into
    // the box already on screen, so the pointer taken earlier sees it.
    m_PopUp->UpdateTextOnActivePopup(handle, "Countdown#3");
    EXPECT_EQ(box->GetText(), "Countdown\n3");
}

TEST_F(PopUpFixture, ButtonsThatKeepThePopUpOpenReportEveryPress) {
    Form form = MakeForm("A", EPopUpTypes::eConsentDoNotSell);
    int presses = 0;
    // Passing false keeps the pop-up open after the press. The ended callback still runs for each
    // press, so a requester must not take that callback as proof that the box has gone; here it is
    // called twice while the handle stays the active one.
    form.AddButtonPressedCallback(
        "PopupButtonDoNotSell", [&presses](const std::string&) { ++presses; }, false);
    const int handle = m_PopUp->Schedule(std::move(form));
    Frame();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonDoNotSell"));
        // Each press gets its own frame, so the two are handled separately and must be counted as
        // two.
        Frame();
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(m_PopUp->GetCurrentlyActiveModalPopUpHandle(), handle);
    EXPECT_EQ(m_Replies.m_Log, (std::vector<std::string>{"A shown", "A ended PopupButtonDoNotSell modal",
                                                         "A ended PopupButtonDoNotSell modal"}));
}

TEST_F(PopUpFixture, ForceEndAllEndsTheShownOneAndDropsTheQueuedSilently) {
    m_PopUp->Schedule(MakeForm("A", EPopUpTypes::eWithOKButton));
    m_PopUp->Schedule(MakeForm("B", EPopUpTypes::eWithOKButton));
    m_PopUp->Schedule(MakeForm("C", EPopUpTypes::eWithOKButton));
    const int help = m_PopUp->Schedule(MakeForm("H", EPopUpTypes::eNonModalHelpBox));
    Frame();
    // Drops the entries made so far, among them the help box's answer from inside Schedule. What
    // follows is then caused by ForceEndAll alone.
    m_Replies.m_Log.clear();
    m_PopUp->ForceEndAll();
    // Holds without another frame: the box on screen is answered inside the call, with
    // ForcedEndAll in place of a button name. B and C were never shown and get no callback at all,
    // and the help box is not answered a second time.
    EXPECT_EQ(m_Replies.m_Log, (std::vector<std::string>{"A ended ForcedEndAll modal"}));
    EXPECT_FALSE(m_PopUp->GetIsMessageBoxOn());
    FramesFor(1.0);
    EXPECT_FALSE(m_PopUp->IsModalShowing());
    EXPECT_FALSE(m_PopUp->IsNonModalPopUpActive(help));
    EXPECT_EQ(m_Replies.m_Log.size(), 1u);
    EXPECT_FALSE(m_PopUp->IsStepActive());
    // Handles go on counting.
    EXPECT_EQ(m_PopUp->Schedule(MakeForm("D", EPopUpTypes::eWithOKButton)), 4);
}

// B is ended while it waits, so neither of its callbacks runs and the queue goes from A straight
// to C. Ending d_NoHandle in between changes nothing, and A is answered with ForcedEnd, a
// different name from the one ForceEndAll uses.
TEST_F(PopUpFixture, ForceEndOfAQueuedFormSkipsItSilently) {
    const int first = m_PopUp->Schedule(MakeForm("A", EPopUpTypes::eWithOKButton));
    const int second = m_PopUp->Schedule(MakeForm("B", EPopUpTypes::eWithOKButton));
    const int third = m_PopUp->Schedule(MakeForm("C", EPopUpTypes::eWithOKButton));
    Frame();
    m_PopUp->ForceEnd(second);
    m_PopUp->ForceEnd(MessagePopUp::d_NoHandle);
    m_PopUp->ForceEnd(first);
    Frame();
    EXPECT_EQ(m_PopUp->GetCurrentlyActiveModalPopUpHandle(), third);
    EXPECT_EQ(m_Replies.m_Log, (std::vector<std::string>{"A shown", "A ended ForcedEnd modal", "C shown"}));
}

TEST_F(PopUpFixture, SliderBoxShowsAndStoresTheBoundProfileValue) {
    // The profile keeps whole percentages while the slider works in fractions: the stored 80 must
    // appear as position 0.8, and moving the slider to 0.25 must store 25.
    m_Profile.SetInt("Engine", "Settings_Slider_VolumeSFX", -1, 80);
    Form form = MakeForm("S", EPopUpTypes::eSliderWithCancelButton);
    form.Slider_SetInfo(Form::SliderInfo("MessageSlider00", 2, std::string("Engine"),
                                         std::string("Settings_Slider_VolumeSFX"), -1));
    std::vector<std::tuple<int, std::string, ESliderGrabStatus, float>> moves;
    form.Slider_AddValueChangedCallback(
        "MessageSlider00", [&moves](int handle, const std::string& name, ESliderGrabStatus status,
                                    float frac) { moves.emplace_back(handle, name, status, frac); });
    const int handle = m_PopUp->Schedule(std::move(form));
    Frame();
    const MessagePopUp::SliderState* slider = m_PopUp->GetActiveModalBox()->FindSlider("MessageSlider00");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->m_PositionFrac, 0.8f);
    EXPECT_EQ(slider->m_MeshIndex, 2);

    ASSERT_TRUE(
        m_PopUp->MoveSliderOnActiveModalPopUp("MessageSlider00", 0.25f, ESliderGrabStatus::eGrab_Held));
    EXPECT_FALSE(m_PopUp->MoveSliderOnActiveModalPopUp("NoSuchSlider", 0.5f, ESliderGrabStatus::eGrab_Held));
    // Stored value and callback are both checked after this frame. The move to the unknown slider
    // just before it was refused, so exactly one report is expected, and it carries the handle of
    // the pop-up.
    Frame();
    EXPECT_EQ(m_Profile.GetInt("Engine", "Settings_Slider_VolumeSFX", -1), 25);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(std::get<0>(moves[0]), handle);
    EXPECT_EQ(std::get<2>(moves[0]), ESliderGrabStatus::eGrab_Held);
    EXPECT_FLOAT_EQ(std::get<3>(moves[0]), 0.25f);
}

// Slider info without a thread name is skipped as a whole. The stored 80 is not read, and even the
// requested mesh index 3 is not applied: position and mesh index stay at 0 and -1.
TEST_F(PopUpFixture, SliderWithoutBindingThreadIsLeftAlone) {
    m_Profile.SetInt("Engine", "Settings_Slider_VolumeSFX", -1, 80);
    Form form = MakeForm("S", EPopUpTypes::eSliderWithCancelButton);
    form.Slider_SetInfo(Form::SliderInfo("MessageSlider00", 3));
    m_PopUp->Schedule(std::move(form));
    Frame();
    const MessagePopUp::SliderState* slider = m_PopUp->GetActiveModalBox()->FindSlider("MessageSlider00");
    EXPECT_FLOAT_EQ(slider->m_PositionFrac, 0.0f);
    EXPECT_EQ(slider->m_MeshIndex, -1);
}

TEST_F(PopUpFixture, AppearSoundOverrideAndUndimmedForms) {
    Form form = MakeForm("A", EPopUpTypes::eWithOKButton);
    form.SetSfxOverride("Game_Whistle", 0.5f);
    form.DisableScreenDarkener();
    m_PopUp->Schedule(std::move(form));
    Frame();
    m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonOK");
    Frame();
    // Compares the whole list after the box was both shown and answered, so it proves that an
    // undimmed form causes no darken call and no lift call either.
    EXPECT_EQ(m_Presentation.m_Calls, (std::vector<std::string>{"sound Game_Whistle 0.500000"}));
}

// Kinds that cannot be shown are refused and answered at once, so no requester waits for ever.
TEST_F(PopUpFixture, KindsWithoutABoxAreRefusedAndAnsweredAtOnce) {
    struct Case {
        const char* m_Name;
        EPopUpTypes m_Type;
        bool m_ClearTemplate;
        std::string m_Expected;
    };
    const std::vector<Case> cases = {
        {"modal number without a kind", static_cast<EPopUpTypes>(2), false, "R ended ForcedEnd modal"},
        {"modal kind whose template is missing", EPopUpTypes::eWithOKButton, true, "R ended ForcedEnd modal"},
        {"non-modal kind whose template is missing", EPopUpTypes::eNonModalHelpBox, true,
         "R ended ForcedEnd non-modal"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        m_Replies.m_Log.clear();
        // The cleared template stays cleared for the rest of the test, since the rows share one
        // scheduler. The final check below uses number 40, which is shown with a template that no
        // row has removed.
        if (testCase.m_ClearTemplate) {
            m_PopUp->SetTemplate(testCase.m_Type, std::nullopt);
        }
        EXPECT_EQ(m_PopUp->Schedule(MakeForm("R", testCase.m_Type)), MessagePopUp::d_NoHandle);
        // The answer must be there as soon as Schedule returns, with no "R shown" before it. A
        // refused form still tells modal from non-modal, so the requester's flag is right even
        // though no box existed.
        EXPECT_EQ(m_Replies.m_Log, (std::vector<std::string>{testCase.m_Expected}));
        Frame();
        EXPECT_FALSE(m_PopUp->IsModalShowing());
        EXPECT_FALSE(m_PopUp->GetIsMessageBoxOn());
    }
    // A non-modal number without a kind still shows, in the plain box, and fades by itself.
    const int handle = m_PopUp->Schedule(MakeForm("P", static_cast<EPopUpTypes>(40)));
    ASSERT_NE(handle, MessagePopUp::d_NoHandle);
    EXPECT_EQ(m_PopUp->GetShownBox(handle)->m_TemplateName, "m_MessageBoxTemplate");
}

// The callback schedules B while A is still being ended, so the queue grows in the middle of the
// scheduler's own work. B must nevertheless appear in that same frame.
TEST_F(PopUpFixture, CallbacksMayScheduleFurtherPopUps) {
    Form form = MakeForm("A", EPopUpTypes::eWithOKButton);
    form.MessageEndedCallback.Add([this](const std::optional<std::string>&, bool) {
        m_PopUp->Schedule(MakeForm("B", EPopUpTypes::eWithOKButton));
    });
    m_PopUp->Schedule(std::move(form));
    Frame();
    // Here d_NoHandle stands for the modal box on screen, as the log shows by A being answered.
    // ForceEnd treats the same value differently and ignores it.
    m_PopUp->PressButton(MessagePopUp::d_NoHandle, "PopupButtonOK");
    Frame();
    EXPECT_EQ(m_Replies.m_Log,
              (std::vector<std::string>{"A shown", "A ended PopupButtonOK modal", "B shown"}));
}

// ForceEndAll is called from inside the callback of the very pop-up that is ending. A must already
// count as ended at that point, or it would be answered twice, the second time with ForcedEndAll.
// B is dropped from the queue without a callback.
TEST_F(PopUpFixture, AnEndedCallbackThatForceEndsAllEndsItsOwnPopUpOnce) {
    Form form = MakeForm("A", EPopUpTypes::eWithOKButton);
    form.MessageEndedCallback.Add(
        [this](const std::optional<std::string>&, bool) { m_PopUp->ForceEndAll(); });
    m_PopUp->Schedule(std::move(form));
    m_PopUp->Schedule(MakeForm("B", EPopUpTypes::eWithOKButton));
    Frame();
    m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonOK");
    Frame();
    EXPECT_EQ(m_Replies.m_Log, (std::vector<std::string>{"A shown", "A ended PopupButtonOK modal"}));
    EXPECT_FALSE(m_PopUp->IsModalShowing());
    EXPECT_FALSE(m_PopUp->GetIsMessageBoxOn());
}

// Drawn boxes: a copy of the kind's template is taken from the pool per box, placed by the form's
// screen fractions, and handed back once its fade has ended; two boxes of one kind on screen at
// once (one fading, one shown) take two copies.
TEST_F(PopUpFixture, EveryBoxTakesAPooledCopyAndGivesItBackWhenItsFadeHasEnded) {
    World& world = m_Runtime.GetWorld();
    ObjectPool& pool = world.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    SceneObject& okTemplate = world.CreateTemplate("OKBox");
    SceneObject& helpTemplate = world.CreateTemplate("HelpBox");
    m_PopUp->SetObjectPool(&pool);
    m_PopUp->SetTemplate(EPopUpTypes::eWithOKButton,
                         MessagePopUp::BoxTemplate{"m_MessageBoxOKTemplate", {"PopupButtonOK"}, {}, {}, &okTemplate});
    m_PopUp->SetTemplate(EPopUpTypes::eNonModalHelpBoxTL,
                         MessagePopUp::BoxTemplate{"m_HelpBoxTemplateTL", {}, {}, {}, &helpTemplate});
    Frame();

    const int first = m_PopUp->Schedule(MakeForm("first", EPopUpTypes::eWithOKButton));
    Form second = MakeForm("second", EPopUpTypes::eWithOKButton);
    second.SetPosition(0.25f, 0.0f);
    m_PopUp->Schedule(std::move(second));
    const int help = m_PopUp->Schedule(MakeForm("help", EPopUpTypes::eNonModalHelpBoxTL));
    Frame();
    // Returns null both when the handle has no box any more and when the box has no drawn object,
    // so a null after the fade means the link to the copy is gone.
    const auto copyOf = [this](int handle) -> SceneObject* {
        const MessagePopUp::BoxState* box = m_PopUp->GetShownBox(handle);
        return box != nullptr ? box->m_SceneObject.Get() : nullptr;
    };
    SceneObject* firstCopy = copyOf(first);
    SceneObject* helpCopy = copyOf(help);
    ASSERT_NE(firstCopy, nullptr);
    ASSERT_NE(helpCopy, nullptr);
    EXPECT_TRUE(firstCopy->IsActiveSelf());
    // While shown, the copy hangs under the scheduler's own object.
    EXPECT_EQ(&firstCopy->GetTransform().GetParent()->GetSceneObject(), &m_PopUp->GetSceneObject());

    ASSERT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonOK"));
    Frame();
    SceneObject* secondCopy = copyOf(m_PopUp->GetCurrentlyActiveModalPopUpHandle());
    ASSERT_NE(secondCopy, nullptr);
    EXPECT_NE(secondCopy, firstCopy) << "the first box is still fading: a second copy is made";
    // The forms differ in their horizontal fraction, 0.25 against the default 0, so the second
    // copy must stand further right.
    EXPECT_GT(secondCopy->GetTransform().GetLocalPosition().x, firstCopy->GetTransform().GetLocalPosition().x);

    FramesFor(MessagePopUp::d_BoxFadeOutTimeInSeconds + 0.1);
    EXPECT_EQ(copyOf(first), nullptr);
    // The plain pointer can still be used here because the copy goes back to the pool switched off
    // and is not destroyed.
    EXPECT_FALSE(firstCopy->IsActiveSelf()) << "back in the pool once its fade ended";
    EXPECT_TRUE(secondCopy->IsActiveSelf());

    ASSERT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonOK"));
    // Long enough for the help box to use up its full visible time and fade; the answered modal
    // box needs the fade alone.
    FramesFor(Form::d_DefaultNonModalTimeVisibleInSeconds + MessagePopUp::d_BoxFadeOutTimeInSeconds + 0.1);
    EXPECT_FALSE(secondCopy->IsActiveSelf());
    EXPECT_FALSE(helpCopy->IsActiveSelf());
    EXPECT_FALSE(m_PopUp->IsStepActive());
    EXPECT_EQ(pool.GetNumPendingReleases(), 0u);
}

// What a queued form makes its drawn box do, in request order: the dimming, the box's texts and
// button settings, the turn-on, and a press by the box's own button reaching the requester before
// the next box is built; each box goes back to the pool once it says its fade has ended.
TEST_F(PopUpFixture, DrawnBoxesAreFilledFromTheirFormsAndAnsweredByTheirButtons) {
    World& world = m_Runtime.GetWorld();
    ObjectPool& pool = world.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    SceneObject& boxTemplate = world.CreateTemplate("OKCancelBox");
    RecordingBoxView& templateView = boxTemplate.AddComponent<RecordingBoxView>();
    // Taken from the template before any copy is made; copies of the view share this vector.
    const std::shared_ptr<std::vector<std::string>> log = templateView.m_Log;
    m_PopUp->SetObjectPool(&pool);
    m_PopUp->SetTemplate(EPopUpTypes::eWithOkAndCancelButtons,
                         MessagePopUp::BoxTemplate{"m_MessageBoxOKCancelTemplate",
                                                   {"PopupButtonOK", "PopupButtonCancel"}, {}, {}, &boxTemplate});
    Frame();

    Form quit = MakeForm("quit", EPopUpTypes::eWithOkAndCancelButtons, "Quit?");
    quit.SetButtonText("PopupButtonOK", "Yes");
    quit.SetButtonClickable("PopupButtonCancel", false);
    quit.SetButtonAutoClickTime("PopupButtonOK", 5.0f);
    quit.Keyboard_SetMaxCharacters("MessageKeyboard00", 6, 0);
    m_PopUp->Schedule(std::move(quit));
    Form chalk = MakeForm("chalk", EPopUpTypes::eWithOkAndCancelButtons, "More chalk?");
    chalk.DisableScreenDarkener();
    chalk.SetBGColour(Color(0.2f, 0.2f, 0.2f, 1.0f));
    m_PopUp->Schedule(std::move(chalk));
    Frame();

    // Settings arrive in the scheduler's fixed order and not in the order the form was given them:
    // the caption was set first but comes after the clickable flag and the auto-click time.
    // Turning on comes last, so the box is completely filled before it appears.
    const std::vector<std::string> shownFirst = {
        "texts Quit?",
        "banners hidden",
        "clickable PopupButtonCancel no",
        "auto-click PopupButtonOK 5.0",
        "caption PopupButtonOK Yes",
        "keyboard MessageKeyboard00 6",
        "on",
    };
    EXPECT_EQ(*log, shownFirst);
    EXPECT_EQ(m_Replies.m_Log, std::vector<std::string>{"quit shown"});
    // The greyed button takes no press; the other one does, as a touch.
    EXPECT_FALSE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    const MessagePopUp::BoxState* firstBox = m_PopUp->GetActiveModalBox();
    ASSERT_NE(firstBox, nullptr);
    // Looks up the view on the pooled copy. A press set on the template's view would not reach the
    // box on screen.
    RecordingBoxView* firstView = firstBox->m_SceneObject.Get()->GetComponent<RecordingBoxView>();
    // Stores the press in the view itself, as a touch would, and not through the scheduler's press
    // method. The scheduler has to pick it up by asking the view during the next frame.
    firstView->m_Pressed = "PopupButtonOK";
    log->clear();
    Frame();
    EXPECT_EQ(m_Replies.m_Log,
              (std::vector<std::string>{"quit shown", "quit ended PopupButtonOK modal", "chalk shown"}));
    // The single frame switches the first box off before it fills the second. The first is still
    // fading, so the second form gets another copy, and the shared log shows the entries of both.
    EXPECT_EQ(*log, (std::vector<std::string>{"off", "texts More chalk?",
                                              "banners hidden", "bg colour",
                                              "on"}));
    EXPECT_EQ(m_Presentation.m_Calls,
              (std::vector<std::string>{"sound PopupAppear_NonModal 1.000000", "darken 0.600000 0.300000 1",
                                        "lift 0.300000", "sound PopupAppear_NonModal 1.000000"}));

    // Released only once the box says its fade is over, however long that takes.
    log->clear();
    // With a drawn view the release follows what the view reports and not a fixed fade time, so
    // after a full second nothing may have been logged.
    FramesFor(1.0);
    EXPECT_TRUE(log->empty());
    firstView->m_FadeEnded = true;
    Frame(2);
    EXPECT_EQ(*log, std::vector<std::string>{"released"});
    EXPECT_FALSE(firstView->GetSceneObject().IsActiveSelf());

    // Cancel was greyed for the first form but works here: a form's button settings must not carry
    // over to the next box of the same kind.
    ASSERT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    Frame();
    EXPECT_EQ(m_Replies.m_Log.back(), "chalk ended PopupButtonCancel modal");
}

}  // namespace
}  // namespace zp
