// The pop-up request form and scheduler: handles, the modal queue in request order, non-modal
// boxes at once, presses by name and by auto-click, forced ends, slider boxes bound to profile
// values, and the kinds that cannot be shown.
#include "app/root/PersistentDataAccess.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/popups/MessagePopUpPresentation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zp {
namespace {

using Form = MessagePopUpForm;
using EPopUpTypes = Form::EPopUpTypes;
using EMessageBoxSizes = Form::EMessageBoxSizes;

constexpr double d_Step = 1.0 / 32.0;

class RecordingPresentation : public MessagePopUpPresentation {
public:
    void PlayPopUpSound(const std::string& playName, float volumeScalerFrac) override {
        m_Calls.push_back("sound " + playName + " " + std::to_string(volumeScalerFrac));
    }
    void DarkenScreen(float alphaFrac, float fadeTimeInSeconds, int textureIndex) override {
        m_Calls.push_back("darken " + std::to_string(alphaFrac) + " " + std::to_string(fadeTimeInSeconds) +
                          " " + std::to_string(textureIndex));
    }
    void EndDarkening(float fadeTimeInSeconds, bool forceFlag) override {
        m_Calls.push_back("lift " + std::to_string(fadeTimeInSeconds) + (forceFlag ? " forced" : ""));
    }
    std::vector<std::string> m_Calls;
};

// Ints only, as the sliders use them.
class IntProfile : public PersistentDataAccess {
public:
    std::string GetString(std::string_view, std::string_view, int) const override { return {}; }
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

class PopUpFixture : public ::testing::Test {
protected:
    PopUpFixture() : m_Runtime(std::make_unique<FixedStepClock>(d_Step)) {
        m_PopUp = &m_Runtime.GetWorld().CreateObject("MessagePopUpHandler").AddComponent<MessagePopUp>();
        m_PopUp->SetPresentation(&m_Presentation);
        m_PopUp->SetPersistentData(&m_Profile);
    }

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
    MessagePopUp* m_PopUp = nullptr;
};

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
    form.ButtonNameCallbacks.at("PopupButtonOK")("PopupButtonOK");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(form.DoesButtonEndPopup("PopupButtonOK"));
}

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
    EXPECT_EQ(m_PopUp->GetMessagePopUpForm(first), nullptr);
    EXPECT_NE(m_PopUp->GetMessagePopUpForm(second), nullptr);
    EXPECT_EQ(m_Presentation.m_Calls.front(), "sound PopupAppear_NonModal 1.000000");
    EXPECT_EQ(m_Presentation.m_Calls[1], "darken 0.600000 0.300000 1");
    EXPECT_EQ(m_Presentation.m_Calls[2], "lift 0.300000");
}

TEST_F(PopUpFixture, NonModalFormsShowAtOnceAndCallBackInsideSchedule) {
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
    FramesFor(0.2);
    EXPECT_FALSE(m_PopUp->GetMessagePopUpForm(handle));
    EXPECT_TRUE(m_PopUp->IsNonModalPopUpActive(handle));  // still fading
    FramesFor(0.3);
    EXPECT_FALSE(m_PopUp->IsNonModalPopUpActive(handle));
    EXPECT_FALSE(m_PopUp->IsStepActive());
    m_PopUp->Schedule(MakeForm("I", EPopUpTypes::eNonModalHelpBox));
    EXPECT_TRUE(m_PopUp->IsStepActive());
}

TEST_F(PopUpFixture, SingleInstanceBoxesReplaceEachOtherButNotHelpBoxes) {
    const int help = m_PopUp->Schedule(MakeForm("H", EPopUpTypes::eNonModalHelpBoxTL_1Line));
    const int info = m_PopUp->Schedule(MakeForm("I", EPopUpTypes::eNonModalSingleInstance));
    const int opaque = m_PopUp->Schedule(MakeForm("O", EPopUpTypes::eNonModalSingleInstanceOpaque));
    Frame();
    EXPECT_TRUE(m_PopUp->GetShownBox(help)->m_On);
    EXPECT_FALSE(m_PopUp->GetShownBox(info)->m_On);
    EXPECT_TRUE(m_PopUp->GetShownBox(opaque)->m_On);
}

// The table of what each form produces for its requester.
TEST_F(PopUpFixture, FormsAndTheCallbacksTheyProduce) {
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
        Frame();
        if (testCase.m_Button != nullptr) {
            m_PopUp->PressButton(handle, testCase.m_Button);
        }
        FramesFor(1.0);
        EXPECT_EQ(m_Replies.m_Log, testCase.m_Expected);
        m_PopUp->ForceEndAll();
        FramesFor(3.0);
    }
}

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
    m_PopUp->UpdateButtonClickable(handle, true);
    EXPECT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    m_PopUp->UpdateTextOnActivePopup(handle, "Countdown#3");
    EXPECT_EQ(box->GetText(), "Countdown\n3");
}

TEST_F(PopUpFixture, ButtonsThatKeepThePopUpOpenReportEveryPress) {
    Form form = MakeForm("A", EPopUpTypes::eConsentDoNotSell);
    int presses = 0;
    form.AddButtonPressedCallback(
        "PopupButtonDoNotSell", [&presses](const std::string&) { ++presses; }, false);
    const int handle = m_PopUp->Schedule(std::move(form));
    Frame();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_PopUp->PressButtonOnActiveModalPopUp("PopupButtonDoNotSell"));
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
    m_Replies.m_Log.clear();
    m_PopUp->ForceEndAll();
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
    Frame();
    EXPECT_EQ(m_Profile.GetInt("Engine", "Settings_Slider_VolumeSFX", -1), 25);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(std::get<0>(moves[0]), handle);
    EXPECT_EQ(std::get<2>(moves[0]), ESliderGrabStatus::eGrab_Held);
    EXPECT_FLOAT_EQ(std::get<3>(moves[0]), 0.25f);
}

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
        if (testCase.m_ClearTemplate) {
            m_PopUp->SetTemplate(testCase.m_Type, std::nullopt);
        }
        EXPECT_EQ(m_PopUp->Schedule(MakeForm("R", testCase.m_Type)), MessagePopUp::d_NoHandle);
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

TEST_F(PopUpFixture, CallbacksMayScheduleFurtherPopUps) {
    Form form = MakeForm("A", EPopUpTypes::eWithOKButton);
    form.MessageEndedCallback.Add([this](const std::optional<std::string>&, bool) {
        m_PopUp->Schedule(MakeForm("B", EPopUpTypes::eWithOKButton));
    });
    m_PopUp->Schedule(std::move(form));
    Frame();
    m_PopUp->PressButton(MessagePopUp::d_NoHandle, "PopupButtonOK");
    Frame();
    EXPECT_EQ(m_Replies.m_Log,
              (std::vector<std::string>{"A shown", "A ended PopupButtonOK modal", "B shown"}));
}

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

}  // namespace
}  // namespace zp
