// The screen view's look-ups as a controller meets them: pressed buttons read back by name from
// real touches and clicks (listed buttons first, one press a call), buttons by name and by
// two-digit index, touch areas read once, tables and screen controllers by name order; and a call
// aimed at a widget the screen lacks, or made after the screen released its widgets, answers
// null or false and logs a warning instead of failing.
#include "screens/framework/screen_fixture.h"

#include "platform/render/BoxCollider.h"
#include "screens/text/IMenuTextScroller.h"
#include "screens/text/MenuTextScroller.h"
#include "ui/decorations/ITouchableView.h"
#include "ui/decorations/MenuScreenControllerBase.h"
#include "ui/decorations/MenuTouchable.h"
#include "ui/tables/TableUniqueID.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zp::test {
namespace {

// A scrolling text whose automatic scroll a test ends, of either kind: any text the screen reaches
// by name, and the paged kind, whose end ends its screen.
class EndingTextScroller : public CloneableComponent<EndingTextScroller>, public IMenuTextScroller {
public:
    // The answer comes from a flag the test flips, so a scroll can end between two statements
    // without running a frame.
    bool HasAutoScrollEnded() const override { return m_Ended; }
    void SetTitleText(const std::string& text) override { m_Title = text; }
    void SetMainText(const std::string& text) override { m_Main = text; }
    bool m_Ended = false;
    std::string m_Title;
    std::string m_Main;
};
// Deriving from MenuTextScroller, and not just from IMenuTextScroller, is what sets this kind
// apart. The screen must end when this one answers true, and must ignore the same answer from
// EndingTextScroller.
class EndingPagedText : public CloneableComponent<EndingPagedText, MenuTextScroller> {
public:
    bool HasAutoScrollEnded() const override { return m_Ended; }
    bool m_Ended = false;
};

// Both input helpers leave the pointer released and then let 0.3 seconds pass, so the press is
// waiting to be read when they return and two calls in a row make two separate presses.
class ScreenOperationsTest : public ScreenFixture {
protected:
    // A tap at a screen point, then the frames a press takes to be reported.
    void Tap(float x, float y) {
        // Down and up are at the same point with one quiet frame between them, so the touch is a
        // tap and not a drag.
        Step({Down(0, x, y)});
        Step();
        Step({Up(0, x, y)});
        FramesFor(0.3);
    }
    void Click(float x, float y) {
        // The move has to come first, because the button events carry no position: press and
        // release happen wherever the last move left the pointer.
        Step({MouseMove(x, y)});
        Step({MouseButton(true)});
        Step({MouseButton(false)});
        FramesFor(0.3);
    }
    void TurnOnAndSettle(MenuScreen& screen) {
        // Buttons do not come on within the call. Half a second of frames lets them finish before
        // a test taps them.
        screen.TurnOn(true, "");
        FramesFor(0.5);
    }
};

TEST_F(ScreenOperationsTest, PressesAreReadOnePerCallListedButtonsFirst) {
    SceneObject& root = MakeScreenRoot("MainMenu");
    AddButton("Button01Play", root, 200.0f, 300.0f);
    MenuButtonMesh& back = AddButton("Button02Back$Flag", root, 600.0f, 300.0f);
    // Only Back is put on the screen's list, while Play is found by the screen itself when its
    // root wakes. Back is also a child of the root, so the reads below show too that its press is
    // not reported a second time.
    MenuScreen& screen = Open(root, {&back.GetSceneObject()});
    TurnOnAndSettle(screen);

    Tap(200.0f, 300.0f);  // the automatic button first ...
    Tap(600.0f, 300.0f);  // ... then the listed one
    // Preset to a value no button has, so that a text the call wrote can be told from one it left
    // alone.
    std::optional<std::string> text = "untouched";
    // Back was tapped second but is read first: the order follows the search, listed buttons
    // before automatic ones, and not the time of the presses. Each read uses up one press and
    // leaves the other waiting.
    EXPECT_EQ(screen.ButtonGetPressedName(text), std::optional<std::string>("Button02Back$Flag"));
    EXPECT_EQ(text, std::optional<std::string>("Button02Back$Flag")) << "its text 0";
    EXPECT_EQ(screen.ButtonGetPressedName(text), std::optional<std::string>("Button01Play"));
    EXPECT_EQ(text, std::optional<std::string>("Button01Play"));
    // With no press left the call must not clear or overwrite the caller's text, so the text is
    // set afresh and compared after the call.
    text = "untouched";
    EXPECT_EQ(screen.ButtonGetPressedName(text), std::nullopt);
    EXPECT_EQ(text, std::optional<std::string>("untouched"));

    Click(200.0f, 300.0f);
    EXPECT_EQ(screen.ButtonGetPressedName(text), std::optional<std::string>("Button01Play")) << "a mouse click";
    EXPECT_EQ(screen.ButtonGetPressedName(text), std::nullopt);
    // Asking when nothing is pressed is an ordinary answer of this call, so none of the empty
    // reads above may have logged a warning.
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(ScreenOperationsTest, ButtonsByNameAndByTwoDigitIndexAmongTheCollectedOnes) {
    SceneObject& root = MakeScreenRoot("Settings");
    MenuButtonMesh& seven = AddButton("Button7", root, 100.0f, 100.0f);
    MenuButtonMesh& options = AddButton("Button07Options", root, 300.0f, 100.0f);
    MenuButtonMesh& twelve = AddButton("Button12", root, 500.0f, 100.0f);
    MenuButtonMesh& listedOnly = AddButton("Back", root, 700.0f, 100.0f);
    // The prefix limits the collected buttons to the three whose names start with it. The list
    // goes round the prefix, so the screen knows Back in that way alone.
    MenuScreen& screen = Open(root, {&listedOnly.GetSceneObject()}, "Button");

    // The index is written with two digits and looked for right after the prefix. 7 asks for
    // Button07, which Button07Options starts with and Button7 does not; 12 has its two digits
    // already; 3 would need Button03, which is not there.
    EXPECT_EQ(screen.ButtonGetFromIndex(7), &options) << "Button07, never Button7";
    EXPECT_EQ(screen.ButtonGetFromIndex(12), &twelve);
    EXPECT_EQ(screen.ButtonGetFromIndex(3), nullptr);
    EXPECT_EQ(screen.ButtonGetFromName("Button7"), &seven);
    EXPECT_EQ(screen.ButtonGetFromName("Button07"), nullptr) << "names match whole";
    // Null here, and yet its press is read at the end of the test: look-ups by name go through the
    // collected buttons, while the search for presses goes through the listed ones as well.
    EXPECT_EQ(screen.ButtonGetFromName("Back"), nullptr) << "outside the prefix, only listed";

    TurnOnAndSettle(screen);
    listedOnly.TurnOnOff(true, "");  // outside the prefix the screen does not switch it either
    FramesFor(0.5);
    Tap(700.0f, 100.0f);
    std::optional<std::string> text;
    EXPECT_EQ(screen.ButtonGetPressedName(text), std::optional<std::string>("Back")) << "listed: searched for presses";
}

TEST_F(ScreenOperationsTest, TouchAreasAreReadOnceAndTablesAndControllersGoByName) {
    SceneObject& root = MakeScreenRoot("Lobby");
    SceneObject& area = World().CreateObject("TouchArea", &root.GetTransform());
    // A tap finds the area by its layer and its collider, so it needs both. The box is 200 by 100
    // around 400, 450 and the tap below goes to its centre.
    area.SetLayer(d_ButtonLayer);
    area.GetTransform().SetPosition({400.0f, 450.0f, 0.0f});
    area.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(200.0f, 100.0f, 0.0f));
    auto& touchable = area.AddComponent<MenuTouchable>();
    // T2 is created before T1 so that creation order and name order disagree. If the screen kept
    // the tables as it met them, table 0 would be T2 and the check below would fail.
    auto& tableT2 = World().CreateObject("T2", &root.GetTransform()).AddComponent<TableUniqueID>();
    auto& tableT1 = World().CreateObject("T1", &root.GetTransform()).AddComponent<TableUniqueID>();
    // Again the later name is created first, so the sorted result below cannot come about by
    // chance.
    World().CreateObject("CtrlB", &root.GetTransform()).AddComponent<MenuScreenControllerBase>();
    auto& ctrlA = World().CreateObject("CtrlA", &root.GetTransform()).AddComponent<MenuScreenControllerBase>();
    auto& other = World().CreateObject("Other", &root.GetTransform()).AddComponent<MenuScreenControllerBase>();
    MenuScreen& screen = Open(root);
    TurnOnAndSettle(screen);

    // Nothing touched is a null result and not an empty list, so a caller can test the optional
    // alone.
    EXPECT_EQ(screen.TouchableGetTouched(), std::nullopt);
    Tap(400.0f, 450.0f);
    const auto touched = screen.TouchableGetTouched();
    ASSERT_TRUE(touched.has_value());
    EXPECT_EQ(*touched, std::vector<ITouchableView*>{&touchable});
    EXPECT_EQ(screen.TouchableGetTouched(), std::nullopt) << "read once";

    screen.TableSetTableParameters("picked", {}, 0);
    EXPECT_EQ(tableT1.m_LobbyTableName, "picked") << "table 0 is the first by name";
    EXPECT_EQ(tableT2.m_LobbyTableName, "");

    // The start of the name picks CtrlA and CtrlB and leaves out Other. When no name matches, the
    // result is an empty list.
    const std::vector<IScreenControllerView*> ctrls = screen.ScreenControllerGetFromNameStart("Ctrl");
    ASSERT_EQ(ctrls.size(), 2u);
    EXPECT_EQ(ctrls[0], &ctrlA);
    EXPECT_EQ(ctrls[1]->GetName(), "CtrlB");
    EXPECT_TRUE(screen.ScreenControllerGetFromNameStart("Nothing").empty());
    EXPECT_EQ(screen.ScreenControllerGetFromName("Other"), &other);
    // The look-up for a single controller compares whole names, so a start shared by two of them
    // finds neither.
    EXPECT_EQ(screen.ScreenControllerGetFromName("Ctrl"), nullptr);
}

TEST_F(ScreenOperationsTest, TheScreenEndsItselfWhenAPagedTextHasEnded) {
    SceneObject& root = MakeScreenRoot("Help");
    auto& notes = World().CreateObject("Notes", &root.GetTransform()).AddComponent<EndingTextScroller>();
    auto& pages = World().CreateObject("Pages", &root.GetTransform()).AddComponent<EndingPagedText>();
    MenuScreen& screen = Open(root);
    EXPECT_FALSE(screen.HasScreenEndedItself());
    screen.ScrollingText_SetTitleText("Notes", "Rules");
    EXPECT_EQ(notes.m_Title, "Rules") << "any scrolling text by name";
    // The plain text ends first, while the paged one is still running, so a true answer at this
    // point could only come from the wrong kind.
    notes.m_Ended = true;
    EXPECT_FALSE(screen.HasScreenEndedItself()) << "only the paged kind ends its screen";
    pages.m_Ended = true;
    EXPECT_TRUE(screen.HasScreenEndedItself());
}

// Each call aimed at a widget the screen does not have: its result, checked, and one warning that
// names the screen and the call.
struct MissingWidgetCase {
    // This text is searched for in the warning, so it must be spelled exactly as the screen logs
    // the call.
    const char* m_Operation;
    // Makes the call and tells whether its result is the one due for a missing widget. Calls
    // without a result return true, since the warning is all there is to check for them.
    std::function<bool(MenuScreen&)> m_CallAndCheck;
};

// The answer for a missing widget follows the return type: an empty optional, a null pointer,
// false, -1 for a line, value index or rank, and 0 for a slider's fraction. A new operation that
// needs a widget gets a row here.
std::vector<MissingWidgetCase> MissingWidgetCases() {
    using S = MenuScreen;
    return {
        {"KeyboardEnded", [](S& s) { return !s.KeyboardEnded(); }},
        {"KeyboardScan", [](S& s) { return s.KeyboardScan() == std::nullopt; }},
        {"KeyboardGetTypedText", [](S& s) { return s.KeyboardGetTypedText(0) == std::nullopt; }},
        {"KeyboardSetTypedText", [](S& s) { s.KeyboardSetTypedText("Zanth", 0); return true; }},
        {"KeyboardGetButtonFromText", [](S& s) { return s.KeyboardGetButtonFromText("A") == nullptr; }},
        {"IsTableDisplayedAndReady", [](S& s) { return !s.IsTableDisplayedAndReady(0); }},
        {"TableRefresh", [](S& s) { s.TableRefresh(true, false, 2, true); return true; }},
        {"TableGetTableLineAtCentre", [](S& s) { bool still = true; return s.TableGetTableLineAtCentre(1, still) == -1; }},
        {"TableGetSQLFieldText", [](S& s) { return s.TableGetSQLFieldText(0, "Name", 0) == std::nullopt; }},
        {"TableGetTableButtonPressedOneShot", [](S& s) { return s.TableGetTableButtonPressedOneShot(0) == std::nullopt; }},
        {"TableHasTableLineButtonBeenPressedOneShot", [](S& s) { return !s.TableHasTableLineButtonBeenPressedOneShot(0); }},
        {"Table_ErrorList_GetList", [](S& s) { return s.Table_ErrorList_GetList(-1) == std::nullopt; }},
        {"TableGetFieldList", [](S& s) { return s.TableGetFieldList("Name", 0) == std::nullopt; }},
        {"MessageBox_GetButtonPressedName", [](S& s) { return s.MessageBox_GetButtonPressedName(0) == std::nullopt; }},
        {"MessageBox_SetText", [](S& s) { s.MessageBox_SetText(3, std::optional<std::string>("Hi"), 0.8f, 0); return true; }},
        {"Decoration_GetTextTT", [](S& s) { return s.Decoration_GetTextTT(0, 0) == nullptr; }},
        {"Decoration_SetText", [](S& s) { s.Decoration_SetText(1, std::optional<std::string>("Hi"), 0); return true; }},
        {"SliderGetPositionFrac", [](S& s) {
             // Starts as held, so the check proves that the call resets the status to none and
             // does not merely leave it as the caller had it.
             auto grab = ISliderView::ESliderGrabStatus::eGrab_Held;
             return s.SliderGetPositionFrac("Volume", grab) == 0.0f && grab == ISliderView::ESliderGrabStatus::eNone;
         }},
        {"SliderSetText", [](S& s) { s.SliderSetText("Volume", "Loud", 0); return true; }},
        {"SelectorGetValue", [](S& s) { return s.SelectorGetValue("GameType") == std::nullopt; }},
        {"SelectorGetValueIndex", [](S& s) { return s.SelectorGetValueIndex("GameType") == -1; }},
        {"SelectorSetSequence", [](S& s) { s.SelectorSetSequence("GameType", {"8Ball"}, {}, 0); return true; }},
        {"ScrollingText_SetMainText", [](S& s) { s.ScrollingText_SetMainText("Help", "Text"); return true; }},
        {"LinearCardsGetRank", [](S& s) { return s.LinearCardsGetRank() == -1; }},
        {"LinearCardsHasMainCardBeenPressed", [](S& s) { int card = 4; bool locked = true; return !s.LinearCardsHasMainCardBeenPressed(card, locked); }},
        {"LinearCardsGetGameTypeStr", [](S& s) { return s.LinearCardsGetGameTypeStr() == std::nullopt; }},
        {"ButtonGetFromIndex", [](S& s) { return s.ButtonGetFromIndex(-1) == nullptr; }},
    };
}

TEST_F(ScreenOperationsTest, ACallAimedAtAMissingWidgetAnswersNullAndWarns) {
    SceneObject& root = MakeScreenRoot("Sparse");
    AddButton("Button01Play", root, 200.0f, 300.0f);
    MenuScreen& screen = Open(root);
    for (const MissingWidgetCase& c : MissingWidgetCases()) {
        SCOPED_TRACE(c.m_Operation);
        // Emptied for each row, so that the single warning counted below belongs to this call and
        // not to the one before.
        m_Warnings.clear();
        EXPECT_TRUE(c.m_CallAndCheck(screen));
        // This has to stop the test when it fails, because the next lines read the first warning
        // and there may be none.
        ASSERT_EQ(m_Warnings.size(), 1u);
        EXPECT_NE(m_Warnings[0].find("screen \"Sparse\""), std::string::npos) << m_Warnings[0];
        EXPECT_NE(m_Warnings[0].find(c.m_Operation), std::string::npos) << m_Warnings[0];
    }
    m_Warnings.clear();
    // By name, a missing selector or button is an ordinary null answer. By index, as the last row
    // of the table shows, it is worth a warning.
    EXPECT_EQ(screen.SelectorGetFromName("GameType"), nullptr);
    EXPECT_EQ(screen.ButtonGetFromName("Button99"), nullptr);
    EXPECT_TRUE(m_Warnings.empty()) << "look-ups that may miss do not warn";
}

TEST_F(ScreenOperationsTest, AfterTheReleaseWidgetCallsAnswerNullWhileSwitchingStillWorks) {
    SceneObject& root = MakeScreenRoot("Leaving");
    RecordingScreenWidget& widget = AddRecorder("Panel", root);
    AddButton("Button01Play", root, 200.0f, 300.0f);
    MenuScreen& screen = Open(root);
    TurnOnAndSettle(screen);
    // Found before the release, so the null answers further down come from the release and not
    // from a button that was never there.
    EXPECT_NE(screen.ButtonGetFromName("Button01Play"), nullptr);
    // This press is left unread on purpose: the release must drop it, and the next read may not
    // hand it out.
    Tap(200.0f, 300.0f);

    screen.ReleaseAssetInstancesFromScreen();
    std::optional<std::string> text;
    EXPECT_EQ(screen.ButtonGetPressedName(text), std::nullopt);
    EXPECT_EQ(screen.ButtonGetFromName("Button01Play"), nullptr);
    EXPECT_EQ(screen.SelectorGetFromName("Any"), nullptr);
    // One warning for each of the three calls. The two look-ups by name are silent when they miss
    // on a live screen, so here the warning comes from the release and not from the miss.
    EXPECT_EQ(m_Warnings.size(), 3u);
    for (const std::string& warning : m_Warnings) {
        EXPECT_NE(warning.find("after ReleaseAssetInstancesFromScreen"), std::string::npos) << warning;
    }

    // Switching, pausing and the touch areas stay usable, as the scene is left.
    m_Calls.clear();
    // The recorder still hears both calls, in the order they were made. The release may therefore
    // end the look-ups, but must leave the screen its way to the widgets it switches and pauses.
    screen.PauseScreen("GUIController", true);
    screen.TurnOn(false, "");
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"Panel pause GUIController", "Panel off "}));
    EXPECT_TRUE(widget.IsPaused());
    EXPECT_EQ(screen.TouchableGetTouched(), std::nullopt);
    EXPECT_FALSE(screen.HasScreenEndedItself());
}

}  // namespace
}  // namespace zp::test
