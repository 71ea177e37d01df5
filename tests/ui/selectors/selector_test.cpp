// The value selectors as a person meets them: the shipped number and list selectors, pressed by
// taps fed through the platform's event queue; their value steps only at their press animation's
// event, stays within its range (an arrow greys at its end), is kept in the profile, comes back
// clamped after a restart, and shows as text.
#include "ui/selectors_fixture.h"

#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/selectors/MenuSelector.h"
#include "ui/text/TextureText2D3D.h"

#include <string>
#include <vector>

namespace zp {
namespace {

// Each case makes a copy of a shipped template with Make, turns it on and lets it settle, then
// changes the value either directly through SetCurrentValueIndex or by tapping the arrow objects.
// The outcome is read from the selector's index, the text it shows and the integer kept in the
// profile's "Widgets" section, which have to agree. Taps go through TapOn, which runs on past the
// animation event, so the new value can be checked right after it; the one case that times the
// event feeds its touches by hand.
class SelectorTest : public test::SelectorFixture {
protected:
    struct Parts {
        SceneObject* m_Root = nullptr;
        MenuSelector* m_Selector = nullptr;
        SceneObject* m_Up = nullptr;
        SceneObject* m_Down = nullptr;
    };
    // The returned pointers own nothing: the copy belongs to the world, so Parts must not be used
    // once m_Root has been destroyed.
    Parts Make(const std::string& templateName) {
        Parts parts;
        parts.m_Root = &Instantiate(templateName);
        parts.m_Selector = parts.m_Root->GetComponent<MenuSelector>();
        EXPECT_NE(parts.m_Selector, nullptr);
        parts.m_Up = parts.m_Selector->m_ButtonUp.Get();
        parts.m_Down = parts.m_Selector->m_ButtonDown.Get();
        return parts;
    }
    // A selector without a text object and a text that was not set both read as "", so a
    // comparison with the expected text fails instead of following a null pointer.
    static std::string Shown(const Parts& parts) {
        const TextureText2D3D* text = parts.m_Selector->m_NumberTextTT.Get();
        return text != nullptr ? text->GetText().value_or("") : "";
    }
    static MenuButtonMesh& Button(const SceneObject* object) {
        return *object->GetComponent<MenuButtonMesh>();
    }
    // The default of -1 marks a name that was not stored; the clamped values start at 0, so the
    // two cannot be confused.
    int Stored(const std::string& name) { return Profile().GetInt("Widgets", name, -1); }
};

TEST_F(SelectorTest, NumberModeKeepsTheValueWithinItsRangeAndStoresTheClampedValue) {
    Parts parts = Make("SelectorNumber");
    TurnOnAndSettle(*parts.m_Root);
    struct Row {
        int m_Set;
        int m_Value;
    };
    // 150 is cut to 99 and -5 raised to 0, while 42 passes unchanged. The checks run without a
    // frame in between, so index, profile and text must all be updated inside the call.
    for (const Row row : {Row{150, 99}, Row{-5, 0}, Row{42, 42}}) {
        parts.m_Selector->SetCurrentValueIndex(row.m_Set);
        EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), row.m_Value) << row.m_Set;
        EXPECT_EQ(Stored("Selector_Number"), row.m_Value) << row.m_Set;
        EXPECT_EQ(parts.m_Selector->GetCurrentValue(), std::to_string(row.m_Value));
        EXPECT_EQ(Shown(parts), std::to_string(row.m_Value));
    }
    // At the top the up arrow is greyed and a tap on it changes nothing.
    parts.m_Selector->SetCurrentValueIndex(99);
    // The arrows' state is read only after two frames, unlike the value, which is checked at once.
    Frames(2);
    EXPECT_FALSE(Button(parts.m_Up).GetClickableState());
    EXPECT_TRUE(Button(parts.m_Up).GetGreyedOutFlag());
    EXPECT_TRUE(Button(parts.m_Down).GetClickableState());
    TapOn(*parts.m_Up);
    EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), 99);
    // This tap must work: it shows that taps do reach the arrows, so the unchanged 99 above comes
    // from the greyed arrow.
    TapOn(*parts.m_Down);
    EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), 98);
}

TEST_F(SelectorTest, ListModeClampsToTheListAndGreysTheArrowAtEachEnd) {
    Parts parts = Make("SelectorList");
    TurnOnAndSettle(*parts.m_Root);
    struct Row {
        int m_Set;
        int m_Value;
        const char* m_Text;
        bool m_UpClickable;
        bool m_DownClickable;
    };
    // The list has three entries, so -1 lands on index 0 and 7 on index 2, each with one dead
    // arrow; index 1 has both arrows live.
    const Row rows[] = {
        {-1, 0, "8Ball", true, false},
        {1, 1, "9Ball", true, true},
        {7, 2, "10Ball", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_Set);
        parts.m_Selector->SetCurrentValueIndex(row.m_Set);
        Frames(2);
        EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), row.m_Value);
        EXPECT_EQ(parts.m_Selector->GetCurrentValue(), row.m_Text);
        EXPECT_EQ(Shown(parts), row.m_Text);
        EXPECT_EQ(Button(parts.m_Up).GetClickableState(), row.m_UpClickable);
        EXPECT_EQ(Button(parts.m_Up).GetGreyedOutFlag(), !row.m_UpClickable);
        EXPECT_EQ(Button(parts.m_Down).GetClickableState(), row.m_DownClickable);
        EXPECT_EQ(Button(parts.m_Down).GetGreyedOutFlag(), !row.m_DownClickable);
    }
}

TEST_F(SelectorTest, ThePressStepsTheValueOnlyAtItsAnimationsEvent) {
    Parts parts = Make("SelectorNumber");
    TurnOnAndSettle(*parts.m_Root);
    // A fatal check, because the expectations of 10 and then 11 below count from this start value.
    ASSERT_EQ(parts.m_Selector->GetCurrentValueIndex(), 10) << "a new profile's default";
    auto* animator = parts.m_Root->GetComponent<AnimatorControllerSimple>();
    ASSERT_NE(animator, nullptr);
    const Vector3 up = PixelOf(*parts.m_Up);
    // The touch is fed by hand, down and up in separate frames, because TapOn would run 0.3
    // seconds and pass the event before it could be observed.
    Frame({Down(up.x, up.y)});
    Frame({Up(up.x, up.y)});
    int framesToPress = 0;
    // The limit of 50 frames turns a press that starts no animation into a failed assertion
    // instead of an endless loop.
    for (; framesToPress < 50 && !animator->IsPlaying(); ++framesToPress) {
        Frame();
    }
    ASSERT_TRUE(animator->IsPlaying()) << "the press starts the press animation";
    EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), 10) << "not yet in the frame of the press";
    // The press is already recorded while the value is still 10; the step itself is left to the
    // animation event.
    EXPECT_TRUE(parts.m_Selector->GetButtonUpPressedFlag());
    int framesToStep = 0;
    // Counts the frames up to and including the one that changes the value: a change in the tenth
    // frame leaves framesToStep at 10.
    for (; framesToStep < 50 && parts.m_Selector->GetCurrentValueIndex() == 10; ++framesToStep) {
        Frame();
    }
    EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), 11);
    // The event is a tenth of a second into the clip (frames of 10 ms).
    EXPECT_GE(framesToStep, 8);
    EXPECT_LE(framesToStep, 12);
}

TEST_F(SelectorTest, PressesWalkTheListAcrossItsRangeWithTheCallbackAfterEachStep) {
    Parts parts = Make("SelectorList");
    TurnOnAndSettle(*parts.m_Root);
    // The callback holds this vector by reference, so it has to outlive the taps below.
    std::vector<int> calledBack;
    parts.m_Selector->SetSelectorValueChangedCallback(
        [&calledBack](int value) { calledBack.push_back(value); });
    const std::vector<std::pair<SceneObject*, std::string>> presses = {
        {parts.m_Up, "9Ball"},   {parts.m_Up, "10Ball"},  {parts.m_Up, "10Ball"},  // greyed at the end
        {parts.m_Down, "9Ball"}, {parts.m_Down, "8Ball"}, {parts.m_Down, "8Ball"},
    };
    for (const auto& press : presses) {
        TapOn(*press.first);
        EXPECT_EQ(Shown(parts), press.second);
        EXPECT_EQ(Stored("Selector_List"), parts.m_Selector->GetCurrentValueIndex());
    }
    // Six taps give four calls, each with the new index; the two taps on a greyed arrow give none.
    EXPECT_EQ(calledBack, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(SelectorTest, TheValueSurvivesARestartOfTheProfileAndAnEditedValueIsClamped) {
    {
        Parts parts = Make("SelectorNumber");
        TurnOnAndSettle(*parts.m_Root);
        for (int i = 0; i < 3; ++i) {
            TapOn(*parts.m_Up);
        }
        TapOn(*parts.m_Down);
        // The default 10 plus three steps up and one down is 12, which differs from the default,
        // so a reset after the restart would show.
        EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), 12);
        EXPECT_EQ(Stored("Selector_Number"), 12);
        // The first copy is switched off and destroyed before the profile is opened again, so the
        // second copy can take 12 only from the store.
        SwitchScreen(*parts.m_Root, false);
        parts.m_Root->Destroy();
        Frame();
    }
    OpenProfile();
    Parts again = Make("SelectorNumber");
    TurnOnAndSettle(*again.m_Root);
    EXPECT_EQ(again.m_Selector->GetCurrentValueIndex(), 12)
        << "the registration does not write the default over it";
    EXPECT_EQ(Shown(again), "12");

    // The store does not check what it reads back: an edited value is clamped at the next turn-on.
    SwitchScreen(*again.m_Root, false);
    // Written while the selector is off, so the turn-on is what has to pick up 150, clamp it to 99
    // and store the clamped value back.
    ASSERT_TRUE(Profile().SetInt("Widgets", "Selector_Number", -1, 150));
    SwitchScreen(*again.m_Root, true);
    EXPECT_EQ(again.m_Selector->GetCurrentValueIndex(), 99);
    EXPECT_EQ(Stored("Selector_Number"), 99);
}

TEST_F(SelectorTest, ATextFunctionReplacesTheValueTextInEitherMode) {
    for (const char* templateName : {"SelectorNumber", "SelectorList"}) {
        SCOPED_TRACE(templateName);
        Parts parts = Make(templateName);
        TurnOnAndSettle(*parts.m_Root);
        // Indices 1 and 2 are valid in both templates, so the same expectations serve the number
        // and the list.
        parts.m_Selector->SetCurrentValueIndex(1);
        parts.m_Selector->SetCalcNumberTextFunc([](int value) { return "Rank " + std::to_string(value); });
        EXPECT_EQ(Shown(parts), "Rank 1") << "redrawn at once";
        parts.m_Selector->SetCurrentValueIndex(2);
        EXPECT_EQ(Shown(parts), "Rank 2");
        // Both templates are placed at the centre of the screen, so this copy is removed before
        // the next one is made.
        parts.m_Root->Destroy();
        Frame();
    }
}

TEST_F(SelectorTest, ANewListKeepsTheClampedValueOrStartsWhereAsked) {
    Parts parts = Make("SelectorList");
    TurnOnAndSettle(*parts.m_Root);
    // Index 2 is the last of three entries; the two-entry list below has no such index, so the
    // value drops to 1.
    parts.m_Selector->SetCurrentValueIndex(2);
    parts.m_Selector->SetSequenceList({"Red", "Blue"}, {}, -1);
    EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), 1) << "clamped to the shorter list";
    EXPECT_EQ(Shown(parts), "Blue");
    // A last argument of 2 names the start index, where the -1 above kept the current value.
    parts.m_Selector->SetSequenceList({"A", "B", "C", "D"}, {}, 2);
    EXPECT_EQ(parts.m_Selector->GetCurrentValueIndex(), 2);
    EXPECT_EQ(Shown(parts), "C");
    EXPECT_EQ(parts.m_Selector->GetSequenceListText(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Stored("Selector_List"), 2);
}

}  // namespace
}  // namespace zp
