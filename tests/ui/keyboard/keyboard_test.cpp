// The on-screen keyboard as a player meets it: keys tapped through touch events on the platform's
// event queue, never by calling a key. Layouts and their pooled keys, the typing rules (capitals,
// spaces, delete, the field's limits, ENTER's trimming and minimum), fields and their locks and
// touch areas, the one-shot queries, pausing, and the keys going back to the pool.
#include "ui/keyboard/keyboard_fixture.h"

#include "app/pools/ObjectPool.h"

#include <cmath>
#include <set>

namespace zp {
namespace {

using test::KeyboardFixture;

// The tests without parameters share this suite; the two parameterised ones below derive from the
// fixture themselves.
class KeyboardTest : public KeyboardFixture {};

// Labels of the keys now shown with their local positions, in key order.
std::vector<std::pair<std::string, Vector3>> KeyPlaces(ui::Keyboard& keyboard) {
    std::vector<std::pair<std::string, Vector3>> places;
    for (const auto& handle : keyboard.GetKeys()) {
        // The handles are used unchecked, so this is for a keyboard that is on and whose keys are
        // alive.
        MenuButtonMesh* key = handle.Get();
        // A key without a text is listed with an empty label, which is how the delete key appears
        // in the layout tests.
        places.emplace_back(key->GetText(0).value_or(""), key->GetTransform().GetLocalPosition());
    }
    return places;
}

// Key places are sums and multiples of 0.33, which floats do not hold exactly. The tolerance is
// far below one key pitch, so neighbouring keys are never taken for each other.
bool Near(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

TEST_F(KeyboardTest, LettersLayoutPlacesThreeRowsDeleteSpaceAndEnter) {
    ui::Keyboard& keyboard = MakeKeyboard(false);
    TurnOnAndSettle(keyboard);
    const auto places = KeyPlaces(keyboard);
    // Three rows of letters, then delete, space and enter. No shift key is placed, though the
    // fixture supplies a template for one.
    ASSERT_EQ(places.size(), 10u + 9u + 7u + 3u);
    const float w = 0.33f;
    EXPECT_EQ(places[0].first, "Q");
    // Each row is centred on x = 0: ten keys start (10 - 1) / 2 = 4.5 pitches to the left, the
    // nine of the next row 4.
    EXPECT_TRUE(Near(places[0].second, {-4.5f * w, 0.2f, 0.0f}));
    EXPECT_EQ(places[10].first, "A");
    EXPECT_TRUE(Near(places[10].second, {-4.0f * w, 0.2f - 0.33f, 0.0f}));
    EXPECT_EQ(places[19].first, "Z");
    // Delete counts as part of this row: seven letters and delete make eight keys, from -3.5 to
    // 3.5 pitches.
    EXPECT_TRUE(Near(places[19].second, {-3.5f * w, 0.2f - 0.66f, 0.0f}));
    // Delete ends the third row, centred with its letters; space and enter on the fourth.
    EXPECT_EQ(places[26].first, "");
    EXPECT_TRUE(Near(places[26].second, {3.5f * w, 0.2f - 0.66f, 0.0f}));
    EXPECT_EQ(places[27].first, "SPACE");
    // The last row is set off a little: it lies 1.02 - 0.66 = 0.36 below the third, where the
    // other rows are 0.33 apart.
    EXPECT_TRUE(Near(places[27].second, {0.0f, 0.2f - 1.02f, 0.0f}));
    EXPECT_EQ(places[28].first, "ENTER");
    EXPECT_TRUE(Near(places[28].second, {3.0f * w, 0.2f - 1.02f, 0.0f}));
    // The pool was primed at creation: 36 letters and one each of the four other kinds.
    EXPECT_GE(Engine::ms_ObjectPoolEngine->GetNumEntries(), 40);
}

TEST_F(KeyboardTest, NumericPadPlacesDigitsAndDelete) {
    ui::Keyboard& keyboard = MakeKeyboard(true);
    TurnOnAndSettle(keyboard);
    const auto places = KeyPlaces(keyboard);
    ASSERT_EQ(places.size(), 11u);
    // The keys come in this order, with the 0 after the 9; the empty label at the end is delete.
    const char* labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ""};
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].first, labels[i]) << i;
    }
    EXPECT_TRUE(Near(places[0].second, {-0.33f, 0.2f, 0.0f}));
    // Key 8 is the 9, in the third column of the third row.
    EXPECT_TRUE(Near(places[8].second, {0.33f, 0.2f - 0.66f, 0.0f}));
    // The 0 stands below the 7 and delete below the 9, with nothing in the column between.
    EXPECT_TRUE(Near(places[9].second, {-0.33f, 0.2f - 1.02f, 0.0f}));
    EXPECT_TRUE(Near(places[10].second, {0.33f, 0.2f - 1.02f, 0.0f}));
    EXPECT_GE(Engine::ms_ObjectPoolEngine->GetNumEntries(), 11);
}

// One row of the typing table: the keys tapped in turn from an empty field, the text they leave,
// and whether capitals are on after the last tap. The name becomes part of the test's name, so it
// may hold only letters and digits.
struct TypingCase {
    const char* m_Name;
    std::vector<std::string> m_Taps;
    std::string m_Expected;
    bool m_CapsAfter;
};

class KeyboardTyping : public KeyboardFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(KeyboardTyping, GivesTheText) {
    const TypingCase& c = GetParam();
    // The word limit is brought down from the fixture's 12 to 4, below the field's 6, so that each
    // limit can be reached without the other.
    ui::Keyboard& keyboard = MakeKeyboard(false, 1, [](SceneObject&, ui::Keyboard& k) {
        k.m_MaxNumberOfCharacters = {6};
        k.m_MaxCharactersPerWord = {4};
    });
    TurnOnAndSettle(keyboard);
    TapAll(keyboard, c.m_Taps);
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), c.m_Expected);
    EXPECT_EQ(keyboard.GetCapsFlag(), c.m_CapsAfter);
}

// Capitals are on at the start and go off with a letter. In CapitalAfterSpace the A comes out
// large, the space turns capitals on again, and the B comes out large and turns them off: "A B"
// and false.
INSTANTIATE_TEST_SUITE_P(
    Rules, KeyboardTyping,
    ::testing::Values(
        TypingCase{"CapitalThenSmall", {"A", "B"}, "Ab", false},
        TypingCase{"CapitalAfterSpace", {"A", "SPACE", "B"}, "A B", false},
        TypingCase{"SecondSpaceIgnored", {"A", "SPACE", "SPACE"}, "A ", true},
        TypingCase{"SpaceOnEmptyIgnored", {"SPACE", "A"}, "A", false},
        TypingCase{"DeleteBackToSpaceTurnsCapsOn", {"A", "SPACE", "B", "DELETE"}, "A ", true},
        TypingCase{"DeleteBackToLetterTurnsCapsOff", {"A", "SPACE", "B", "DELETE", "DELETE"}, "A", false},
        TypingCase{"DeleteToEmptyTurnsCapsOn", {"A", "DELETE"}, "", true},
        TypingCase{"DeleteOnEmptyDoesNothing", {"DELETE", "DELETE"}, "", true},
        // Per-word maximum 4: the fifth letter of a word is ignored until a space.
        TypingCase{"PerWordMaximum", {"A", "B", "C", "D", "E", "SPACE", "F"}, "Abcd F", false},
        // Field maximum 6: the seventh character is ignored, yet it still turns capitals off.
        TypingCase{"FieldMaximum", {"A", "B", "SPACE", "C", "D", "SPACE", "E"}, "Ab Cd ", false}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.m_Name); });

TEST_F(KeyboardTest, LettersShowCapitalsOnlyWhileCapsAreOn) {
    ui::Keyboard& keyboard = MakeKeyboard(false);
    TurnOnAndSettle(keyboard);
    ASSERT_NE(FindKey(keyboard, "Q"), nullptr);
    EXPECT_EQ(FindKey(keyboard, "Q")->GetComponent<MenuButtonMesh>()->GetText(0), std::optional<std::string>("Q"));
    Tap(keyboard, "A");
    // The search ignores case, so it is the text read back from the key, and not the finding of
    // it, that proves the label went small.
    EXPECT_EQ(FindKey(keyboard, "q")->GetComponent<MenuButtonMesh>()->GetText(0), std::optional<std::string>("q"));
    // Longer labels stay as they are; a small q still finds the Q key.
    EXPECT_NE(keyboard.GetButtonFromText("space"), nullptr);
    EXPECT_NE(keyboard.GetButtonFromText("q"), nullptr);
    EXPECT_EQ(keyboard.GetButtonFromText("?"), nullptr);
    // An empty label must find nothing, although the delete key has an empty text.
    EXPECT_EQ(keyboard.GetButtonFromText(""), nullptr);
}

// The typed text comes down to the two letters of "Ab", so a minimum of 2 lets it through and 3
// holds it back.
struct EnterCase {
    const char* m_Name;
    int m_Minimum;
    bool m_Accepted;
};

class KeyboardEnter : public KeyboardFixture, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(KeyboardEnter, TrimsFullStopsAndSpacesThenChecksTheMinimum) {
    const EnterCase& c = GetParam();
    // The second field is there so that an accepted ENTER shows as a move to field 1 instead of
    // ending the keyboard.
    ui::Keyboard& keyboard = MakeKeyboard(false, 2, [&c](SceneObject&, ui::Keyboard& k) { k.m_MinNumberOfCharacters = {c.m_Minimum, 1}; });
    TurnOnAndSettle(keyboard);
    // Five characters as set, two after trimming. With a minimum of 3 the untrimmed text would
    // pass, so the refusal shows that trimming comes first.
    keyboard.SetTypedText(" Ab. ", 0);
    Tap(keyboard, "ENTER");
    // The trimmed text stays in the field even when ENTER is refused.
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "Ab");
    EXPECT_EQ(keyboard.GetCurrentField(), c.m_Accepted ? 1 : 0);
    EXPECT_FALSE(keyboard.KeyboardEnded());
}

INSTANTIATE_TEST_SUITE_P(Minimum, KeyboardEnter,
                         ::testing::Values(EnterCase{"Two", 2, true}, EnterCase{"Three", 3, false}),
                         [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.m_Name); });

TEST_F(KeyboardTest, PrefilledTextKeptByEnterReplacedByAnyOtherFirstKey) {
    ui::Keyboard& keyboard = MakeKeyboard(false, 2);
    TurnOnAndSettle(keyboard);
    keyboard.SetTypedText("Zanth", 0);
    keyboard.SetTypedText("Pool", 1);
    // As the first key in a prefilled field ENTER leaves the text alone, and its five letters meet
    // the fixture's minimum of 2.
    Tap(keyboard, "ENTER");
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "Zanth");
    ASSERT_EQ(keyboard.GetCurrentField(), 1);
    // ENTER leaves the capitals as they were.
    Tap(keyboard, "B");
    // The whole of "Pool" gives way instead of becoming "PoolB". The B is a capital because no
    // letter has been typed yet.
    EXPECT_EQ(keyboard.KeyboardGetTypedText(1), "B");
}

TEST_F(KeyboardTest, LockedLastFieldIsNotSkippedAndEnterThereEnds) {
    ui::Keyboard& keyboard = MakeKeyboard(false, 2);
    TurnOnAndSettle(keyboard);
    keyboard.SetFieldLockedState(1, true);
    // A locked field cannot be chosen directly, so the cursor stays in field 0.
    keyboard.SetCursorField(1);
    EXPECT_EQ(keyboard.GetCurrentField(), 0);
    TapAll(keyboard, {"A", "B", "ENTER"});
    // ENTER still moves into the locked field, since there is no later one to go to.
    EXPECT_EQ(keyboard.GetCurrentField(), 1);
    EXPECT_FALSE(keyboard.KeyboardEnded());
    TapAll(keyboard, {"C", "D", "ENTER"});
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "Ab");
    // Capitals went off with the b and ENTER does not bring them back.
    EXPECT_EQ(keyboard.KeyboardGetTypedText(1), "cd");
    // The end is reported once: the first call answers true and clears it, so the second answers
    // false.
    EXPECT_TRUE(keyboard.KeyboardEnded());
    EXPECT_FALSE(keyboard.KeyboardEnded());
}

TEST_F(KeyboardTest, LockedMiddleFieldIsSkipped) {
    ui::Keyboard& keyboard = MakeKeyboard(false, 3);
    TurnOnAndSettle(keyboard);
    keyboard.SetFieldLockedState(1, true);
    TapAll(keyboard, {"A", "B", "ENTER"});
    // Here a field follows the locked one, so ENTER passes over it, unlike the locked last field
    // above.
    EXPECT_EQ(keyboard.GetCurrentField(), 2);
}

TEST_F(KeyboardTest, ScanReportsEachKeyOnceEvenWhenALimitIgnoresIt) {
    // With room for one digit, the second tap is sure to meet the limit.
    ui::Keyboard& keyboard = MakeKeyboard(true, 1, [](SceneObject&, ui::Keyboard& k) { k.m_MaxNumberOfCharacters = {1}; });
    TurnOnAndSettle(keyboard);
    EXPECT_EQ(keyboard.KeyboardScan(), std::nullopt);
    Tap(keyboard, "4");
    EXPECT_EQ(keyboard.KeyboardScan(), std::optional<std::string>("4"));
    // Reading a key takes it, so asking again without a new tap gives nothing.
    EXPECT_EQ(keyboard.KeyboardScan(), std::nullopt);
    Tap(keyboard, "2");
    // The limit keeps the 2 out of the text, but the scan below still reports it.
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "4");
    EXPECT_EQ(keyboard.KeyboardScan(), std::optional<std::string>("2"));
    Tap(keyboard, "DELETE");
    // The delete key shows no text, so it is reported by this word.
    EXPECT_EQ(keyboard.KeyboardScan(), std::optional<std::string>("DELETE"));
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "");
}

TEST_F(KeyboardTest, TouchAreaMakesItsFieldCurrentUnlessLocked) {
    ui::Keyboard& keyboard = MakeKeyboard(false, 2, [](SceneObject& object, ui::Keyboard& k) {
        // Touch areas in menu space: the second at world (1000.5, 0.5), 0.2 x 0.2 of the screen.
        for (int i = 0; i < 2; ++i) {
            // The areas have no parent, so the keyboard's place and its scale of 100 do not act on
            // them.
            SceneObject& area = object.GetWorld().CreateObject("TouchArea" + std::to_string(i));
            area.GetTransform().SetPosition({999.5f + static_cast<float>(i), 0.5f, 0.0f});
            area.GetTransform().SetLocalScale({0.2f, 0.2f, 1.0f});
            k.m_TouchAreas.emplace_back(&area);
        }
    });
    TurnOnAndSettle(keyboard);
    // Area 1 is centred half a screen height right of and above the screen's centre.
    const float areaX = 400.0f + 0.5f / (800.0f / 600.0f) * 400.0f;
    // In numbers: 0.5 / (4/3) is 0.375 of the half width of 400, which puts x at 550; y is half of
    // the 300 pixels above the middle, 300 + 150.
    const float areaY = 450.0f;
    // The locked case goes first, while field 0 is current, so a tap that got through would show.
    keyboard.SetFieldLockedState(1, true);
    TapAt(areaX, areaY);
    EXPECT_EQ(keyboard.GetCurrentField(), 0);
    keyboard.SetFieldLockedState(1, false);
    TapAt(areaX, areaY);
    EXPECT_EQ(keyboard.GetCurrentField(), 1);
    // A tap outside both areas leaves the current field as it is.
    TapAt(20.0f, 20.0f);
    EXPECT_EQ(keyboard.GetCurrentField(), 1);
}

TEST_F(KeyboardTest, PausedKeyboardTypesNothing) {
    ui::Keyboard& keyboard = MakeKeyboard(false);
    TurnOnAndSettle(keyboard);
    keyboard.Pause("Popup", true);
    Tap(keyboard, "A");
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "");
    // The pause is lifted under the same name that set it.
    keyboard.Pause("Popup", false);
    Tap(keyboard, "A");
    // The tap made during the pause is dropped and not kept for later: a kept one would give "Aa".
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "A");
}

TEST_F(KeyboardTest, TurningOffReturnsTheKeysAndTurningOnStartsAfresh) {
    ui::Keyboard& keyboard = MakeKeyboard(false);
    TurnOnAndSettle(keyboard);
    TapAll(keyboard, {"A", "B"});
    std::set<SceneObject*> first;
    // The objects are remembered by address, to tell later whether the same ones came back.
    for (const auto& key : keyboard.GetKeys()) {
        first.insert(&key.Get()->GetSceneObject());
    }
    const int entries = Engine::ms_ObjectPoolEngine->GetNumEntries();
    keyboard.TurnOnOffManually(false);
    // The keyboard lets go of its keys at once, before a frame has run; the pool finishes taking
    // them back during the second that follows.
    EXPECT_TRUE(keyboard.GetKeys().empty());
    FramesFor(1.0);
    EXPECT_EQ(Engine::ms_ObjectPoolEngine->GetNumPendingReleases(), 0u);
    TurnOnAndSettle(keyboard);
    // The same pooled keys come back; nothing new was made.
    EXPECT_EQ(Engine::ms_ObjectPoolEngine->GetNumEntries(), entries);
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "");
    // Capitals had gone off with the first letter, so the fresh start has to turn them on again.
    EXPECT_TRUE(keyboard.GetCapsFlag());
    Tap(keyboard, "C");
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "C");
    // Typing the C turned capitals off, and the key is still found by its small letter.
    EXPECT_EQ(first.count(FindKey(keyboard, "c")), 1u);
}

TEST_F(KeyboardTest, TurningOnTwiceShowsOneSetAndGivesTheFirstBack) {
    ui::Keyboard& keyboard = MakeKeyboard(true);
    TurnOnAndSettle(keyboard);
    // Turned on again without being turned off, so the first set of keys has to be given back by
    // the turn-on itself.
    keyboard.TurnOnOffManually(true);
    FramesFor(1.0);
    EXPECT_EQ(keyboard.GetKeys().size(), 11u);
    EXPECT_EQ(Engine::ms_ObjectPoolEngine->GetNumPendingReleases(), 0u);
    int activeKeys = 0;
    for (int handle = 0; handle < Engine::ms_ObjectPoolEngine->GetNumEntries(); ++handle) {
        const ObjectPool::SceneObjectInfo* entry = Engine::ms_ObjectPoolEngine->GetEntry(handle);
        // An entry can be null and then counts as not active.
        activeKeys += entry != nullptr && entry->m_Active ? 1 : 0;
    }
    // One numeric set; with the first set still showing it would be 22.
    EXPECT_EQ(activeKeys, 11);
}

// Counts the characters after the last space. A text that ends in a space gives 0, which is what
// lets a new word start after the per-word maximum was reached.
TEST_F(KeyboardTest, LastWordCount) {
    EXPECT_EQ(ui::Keyboard::CountLastWord(""), 0);
    EXPECT_EQ(ui::Keyboard::CountLastWord("Zanth"), 5);
    EXPECT_EQ(ui::Keyboard::CountLastWord("Zanth Po"), 2);
    EXPECT_EQ(ui::Keyboard::CountLastWord("Zanth "), 0);
}

}  // namespace
}  // namespace zp
