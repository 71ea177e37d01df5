// The general step kinds, each made from its keyword as a script line makes it, acting against an
// in-memory profile, a temporary results folder, the shared random generator and a frame clock
// set by the test.
#include "sequencer/sequencer_script_fixture.h"

#include "platform/runtime/ApplicationInfo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zp::test {
namespace {

using EStepResult = SequenceStep::EStepResult;

// Makes steps from fields that are already split and calls their action directly, with no frames
// or ticks in between, so pre-delays play no part. The steps work on Engine's static state: the
// clock, the random generator and the profile store. Tests set or remove these before acting, so
// the order of statements within a test matters.
class GeneralSteps : public SequencerScriptFixture {
protected:
    // The step of a line given as its fields (keyword first), with no pre-delay.
    std::unique_ptr<SequenceStep> Make(const std::vector<std::string>& fields) {
        std::string problem;
        std::unique_ptr<SequenceStep> step = GUISequencer::CreateSequenceStep(fields.front(), 0.0f, fields, problem);
        // An EXPECT does not stop the test, and the null step is still returned, so this helper is
        // for lines that the maker accepts; a line meant to be refused goes through Refusal.
        EXPECT_NE(step, nullptr) << fields.front() << ": " << problem;
        return step;
    }
    // The reason a line is refused ("" when a step is made).
    static std::string Refusal(const std::vector<std::string>& fields) {
        std::string problem;
        // The step is made in full and then dropped, so effects of the making itself still happen:
        // a PersistentData_SetValue line registers its key even here.
        const std::unique_ptr<SequenceStep> step =
            GUISequencer::CreateSequenceStep(fields.front(), 0.0f, fields, problem);
        return step ? std::string() : problem;
    }
    // The step exists for this one action, so what it keeps in itself is lost. Values kept outside
    // the step, such as variables, the random draw or the profile, carry over to the next Act.
    // Kinds that wait must be held by the test and acted on with ActAt.
    EStepResult Act(const std::vector<std::string>& fields) { return Make(fields)->PerformStepAction(); }
    // The step acts once with the clock at the given time.
    static EStepResult ActAt(SequenceStep& step, float time) {
        // Only the clock value is set and no time really passes, so a test can jump from 0 to 1000
        // seconds in one line. The times are absolute; a step measures from the time of its own
        // earlier action.
        Engine::ms_TimeUpdateStartTime = time;
        return step.PerformStepAction();
    }
    // Dereferences the store, so it must not be called after a test has reset the container.
    PersistentDataContainer& Profile() { return *Engine::ms_PersistentDataContainer; }
};

// These kinds keep no wait and answer on their first action, and the first three need no field
// beyond the keyword.
TEST_F(GeneralSteps, PlainKindsAnswerAtOnce) {
    struct Case {
        std::vector<std::string> m_Fields;
        EStepResult m_Result;
    };
    const std::vector<Case> cases = {
        {{"End"}, EStepResult::eStepped_SuccessAndEnd},
        {{"WaitNOP"}, EStepResult::eStepped_Success},
        {{"Test_AlwaysTrue"}, EStepResult::eStepped_Decision_True},
        {{"Assert", "Message=Never here"}, EStepResult::eStepped_Failure},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Act(c.m_Fields), c.m_Result) << c.m_Fields.front();
    }
}

// The message is what a script's report shows when it hits an Assert. Without a Message field the
// keyword itself serves, so the reason is never empty.
TEST_F(GeneralSteps, AnAssertGivesItsMessageAsTheReason) {
    std::unique_ptr<SequenceStep> withMessage = Make({"Assert", "PreDelayInMS=0", "Message=Wrong screen reached"});
    EXPECT_EQ(withMessage->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(withMessage->GetFailureText(), "Wrong screen reached");
    std::unique_ptr<SequenceStep> bare = Make({"Assert", "PreDelayInMS=0"});
    EXPECT_EQ(bare->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(bare->GetFailureText(), "Assert");
}

// Follows one variable through its life. Only VarIntSet creates it; the other two kinds fail on an
// unknown name and do not take it as 0, so a misspelt name in a script is reported.
TEST_F(GeneralSteps, VariablesAreSetDecrementedAndTested) {
    // Absent variables fail the decrement and the test; the set creates them.
    EXPECT_EQ(Act({"VarIntDec", "VarName=Laps"}), EStepResult::eStepped_Failure);
    EXPECT_EQ(Act({"VarIntGreaterThanZero", "VarName=Laps"}), EStepResult::eStepped_Failure);
    EXPECT_EQ(Act({"VarIntSet", "VarName=Laps", "ValueToSet=2"}), EStepResult::eStepped_Success);
    // The map is read with at(), which throws on a missing name, where operator[] would quietly
    // create the variable as 0.
    EXPECT_EQ(SequenceStep::ms_VarInts.at("Laps"), 2);

    std::unique_ptr<SequenceStep> positive = Make({"VarIntGreaterThanZero", "VarName=Laps"});
    std::unique_ptr<SequenceStep> dec = Make({"VarIntDec", "VarName=Laps"});
    // From 2, with a decrement after each test, the tests see 2, 1, 0 and -1: true, true, false,
    // false. Zero already counts as not greater than zero.
    const EStepResult expected[] = {EStepResult::eStepped_Decision_True, EStepResult::eStepped_Decision_True,
                                    EStepResult::eStepped_Decision_False, EStepResult::eStepped_Decision_False};
    for (const EStepResult result : expected) {
        // The test comes before the decrement, so it sees the value the previous round left.
        EXPECT_EQ(positive->PerformStepAction(), result) << SequenceStep::ms_VarInts.at("Laps");
        EXPECT_EQ(dec->PerformStepAction(), EStepResult::eStepped_Success);
    }
    EXPECT_EQ(SequenceStep::ms_VarInts.at("Laps"), -2) << "below zero is allowed";

    // Names are exact; a set overwrites; the value outlives the sequencer that set it.
    EXPECT_EQ(Act({"VarIntGreaterThanZero", "VarName=laps"}), EStepResult::eStepped_Failure);
    EXPECT_EQ(Act({"VarIntSet", "VarName=Laps", "ValueToSet=-7"}), EStepResult::eStepped_Success);
    // A set replaces the value whatever it was, here -2, and accepts a negative number.
    EXPECT_EQ(SequenceStep::ms_VarInts.at("Laps"), -7);
    EXPECT_EQ(LoadAndRun({"VarIntSet,PreDelayInMS=0,VarName=Kept,ValueToSet=4", "End,PreDelayInMS=0"}),
              ETickResults::eEndedSuccessfully);
    // A second script reads what the first one set. With Kept at 4 the branch is taken and reaches
    // End; a value of 0 or less would skip the branch and run into the Assert, and a lost variable
    // would fail the test step itself.
    EXPECT_EQ(LoadAndRun({"<IF>VarIntGreaterThanZero,PreDelayInMS=0,VarName=Kept", "End,PreDelayInMS=0",
                          "<ENDIF>", "Assert,PreDelayInMS=0,Message=lost"}),
              ETickResults::eEndedSuccessfully);
}

// The draw and the test are separate steps that share the drawn value, so the test can be checked
// against a known number.
TEST_F(GeneralSteps, TheRandomRangeIncludesBothEnds) {
    struct Case {
        // The value that the draw is forced to give.
        int m_Drawn;
        int m_Min;
        int m_Max;
        EStepResult m_Result;
    };
    const Case cases[] = {
        {5, 1, 5, EStepResult::eStepped_Decision_True},  // the maximum itself is in the range
        {1, 1, 5, EStepResult::eStepped_Decision_True},  {3, 1, 5, EStepResult::eStepped_Decision_True},
        {0, 1, 5, EStepResult::eStepped_Decision_False}, {6, 1, 5, EStepResult::eStepped_Decision_False},
        {-2, -3, -1, EStepResult::eStepped_Decision_True}, {4, 4, 4, EStepResult::eStepped_Decision_True},
    };
    for (const Case& c : cases) {
        const std::string drawn = std::to_string(c.m_Drawn);
        // With Min equal to Max the draw has one possible result, which fixes the value without
        // touching the seed. It is an ASSERT because a failed draw would leave the previous row's
        // value to be tested.
        ASSERT_EQ(Act({"Set_RandomSetAndTest", "Min=" + drawn, "Max=" + drawn}), EStepResult::eStepped_Success);
        EXPECT_EQ(Act({"Test_RandomSetAndTest", "RangeMinInclusive=" + std::to_string(c.m_Min),
                       "RangeMaxInclusive=" + std::to_string(c.m_Max)}),
                  c.m_Result)
            << c.m_Drawn << " in " << c.m_Min << ".." << c.m_Max;
    }
}

// Checks the spread of real draws, where the test above forces the value: each of 1, 2 and 3 must
// turn up, and nothing outside them.
TEST_F(GeneralSteps, RandomDrawsComeFromTheSharedGeneratorWithinTheirRange) {
    // A fixed seed makes the 200 draws the same on each run, so the test cannot fail by chance now
    // and then.
    Engine::ms_Random->SetSeed(RandomSimple::RandomSimpleSeed(12345u, 67890u));
    std::unique_ptr<SequenceStep> set = Make({"Set_RandomSetAndTest", "Min=1", "Max=3"});
    // Five places for the values 0 to 4: the range 1 to 3 and one neighbour on each side, which
    // would show a draw that is off by one.
    std::vector<bool> seen(5, false);
    for (int draw = 0; draw < 200; ++draw) {
        ASSERT_EQ(set->PerformStepAction(), EStepResult::eStepped_Success);
        // The drawn value is not read directly but found by asking for each single value v with
        // the range v..v, which holds only when the draw was v.
        for (int value = 0; value <= 4; ++value) {
            const std::string v = std::to_string(value);
            if (Act({"Test_RandomSetAndTest", "RangeMinInclusive=" + v, "RangeMaxInclusive=" + v}) ==
                EStepResult::eStepped_Decision_True) {
                seen[static_cast<std::size_t>(value)] = true;
            }
        }
    }
    // 0 and 4 were never drawn, and each value from 1 to 3 at least once, so both ends of the
    // range are included.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true, false}));
}

// 0 and 100 must be exact, not just likely, and a negative percentage acts like 0.
TEST_F(GeneralSteps, RandomTrueFalseFollowsItsPercentage) {
    struct Case {
        int m_Percentage;
        int m_TrueMin;  // of 1000 decisions on a fixed seed
        int m_TrueMax;
    };
    // For 50 percent, 1000 decisions average 500 with a standard deviation of about 16, so 440 to
    // 560 leaves nearly four deviations on either side.
    const Case cases[] = {{0, 0, 0}, {100, 1000, 1000}, {50, 440, 560}, {-5, 0, 0}};
    for (const Case& c : cases) {
        // Seeded again for each row, so the count of one row does not depend on how many numbers
        // the rows before it used.
        Engine::ms_Random->SetSeed(RandomSimple::RandomSimpleSeed(4242u, 777u));
        std::unique_ptr<SequenceStep> step =
            Make({"Test_RandomTrueFalse", "PercentageChanceOfTrue=" + std::to_string(c.m_Percentage)});
        int trueCount = 0;
        for (int decision = 0; decision < 1000; ++decision) {
            const EStepResult result = step->PerformStepAction();
            // A failure would otherwise count as "not true" and let the rows that expect 0 pass.
            ASSERT_NE(result, EStepResult::eStepped_Failure);
            trueCount += result == EStepResult::eStepped_Decision_True ? 1 : 0;
        }
        EXPECT_GE(trueCount, c.m_TrueMin) << c.m_Percentage;
        EXPECT_LE(trueCount, c.m_TrueMax) << c.m_Percentage;
    }
}

// Both steps are made while the generator exists and act after it is gone, so the failure must
// come from the action, which has to check for it each time.
TEST_F(GeneralSteps, RandomKindsFailWithoutTheSharedGenerator) {
    std::unique_ptr<SequenceStep> set = Make({"Set_RandomSetAndTest", "Min=1", "Max=3"});
    std::unique_ptr<SequenceStep> trueFalse = Make({"Test_RandomTrueFalse", "PercentageChanceOfTrue=50"});
    Engine::ms_Random.reset();
    // The list holds plain pointers; the two unique_ptrs above keep the ownership and outlive the
    // loop.
    for (SequenceStep* step : {set.get(), trueFalse.get()}) {
        EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Failure);
        EXPECT_EQ(step->GetFailureText(), "the shared random generator does not exist");
    }
}

// Placeholders in the field are replaced before the comparison, and then the whole names are
// compared with letter case ignored.
TEST_F(GeneralSteps, CheckDisplayNameComparesTheExpandedNameInAnyLetterCase) {
    Engine::SetUniqueID("405", "salt");
    struct Case {
        const char* m_Stored;
        const char* m_Field;
        EStepResult m_Result;
    };
    // With the unique ID 405, "bot[UniqueID]" becomes "bot405" and matches "Bot405", while
    // "Bot[UniqueIDAsWords]" becomes "BotFourZeroFive", one word for each digit. "Ada" does not
    // match "Ada Lovelace": a beginning is not enough.
    const Case cases[] = {
        {"Ada Lovelace", "ada LOVELACE", EStepResult::eStepped_Success},
        {"Ada Lovelace", "Ada", EStepResult::eStepped_Failure},
        {"Bot405", "bot[UniqueID]", EStepResult::eStepped_Success},
        {"BotFourZeroFive", "Bot[UniqueIDAsWords]", EStepResult::eStepped_Success},
        {"Bot405", "Bot[UniqueIDAsWords]", EStepResult::eStepped_Failure},
        {"Pin654321", "Pin[OnlinePIN]", EStepResult::eStepped_Success},
    };
    // The last row needs this PIN for its [OnlinePIN] placeholder, so it has to be set before the
    // loop.
    Engine::SetOnlineRestorePIN("654321");
    for (const Case& c : cases) {
        Engine::SetPlayerName(c.m_Stored);
        std::unique_ptr<SequenceStep> step = Make({"CheckDisplayName", std::string("DisplayName=") + c.m_Field});
        EXPECT_EQ(step->PerformStepAction(), c.m_Result) << c.m_Field;
        if (c.m_Result == EStepResult::eStepped_Failure) {
            // The reason must show the name that was found, since the script line already tells
            // which one was expected.
            EXPECT_NE(step->GetFailureText().find(c.m_Stored), std::string::npos) << step->GetFailureText();
        }
    }
}

// Unlike the display name, the product name must match in letter case too. A different name is a
// decision and not a failure, so a script can branch on the product.
TEST_F(GeneralSteps, TestProductNameComparesWithThePlatformsName) {
    // Checked first, so that a change of the platform's name shows up here and not as a puzzling
    // decision below.
    EXPECT_EQ(ApplicationInfo::GetProductName(), "Zanth Pool");
    EXPECT_EQ(Act({"Test_ProductName", "ProductName=Zanth Pool"}), EStepResult::eStepped_Decision_True);
    EXPECT_EQ(Act({"Test_ProductName", "ProductName=zanth pool"}), EStepResult::eStepped_Decision_False);
    EXPECT_EQ(Act({"Test_ProductName", "ProductName=Other Game"}), EStepResult::eStepped_Decision_False);
}

// The field's text is read as the named type and compared with the stored value, so different
// spellings of a number can match, while text that does not parse fails the step.
TEST_F(GeneralSteps, CheckPersistentDataComparesTheStoredValueByType) {
    // The entries are made directly in the store, one for each type. 5000000000 does not fit in 32
    // bits, so it tells a Long from an Int.
    ASSERT_TRUE(Profile().SetString("Test", "Text", -1, "Hello"));
    ASSERT_TRUE(Profile().SetInt("Test", "Count", 2, 42));
    ASSERT_TRUE(Profile().SetLong("Test", "Big", -1, 5000000000LL));
    ASSERT_TRUE(Profile().SetBool("Test", "Flag", -1, true, true));
    struct Case {
        const char* m_Name;
        const char* m_PlayerNum;
        const char* m_Type;
        const char* m_Value;
        bool m_Pass;
    };
    // "+42" matches 42 because numbers are compared, not texts, and "4x" fails because it is no
    // whole number. The Float row fails although the texts are equal, since that type is not
    // known. The Missing row fails although its value is empty: an absent key is not the same as
    // an empty string.
    const Case cases[] = {
        {"Coins", "-1", "Int", "500", true},  // the root object's own key with its default
        {"Text", "-1", "String", "Hello", true},     {"Text", "-1", "String", "hello", false},
        {"Count", "2", "Int", "42", true},           {"Count", "2", "Int", "+42", true},
        {"Count", "2", "Int", "41", false},          {"Count", "2", "Int", "4x", false},
        {"Count", "1", "Int", "42", false},  // another player's value is another key
        {"Big", "-1", "Long", "5000000000", true},   {"Big", "-1", "Long", "5000000001", false},
        {"Big", "-1", "Int", "5000000000", false},   {"Flag", "-1", "Bool", "TRUE", true},
        {"Flag", "-1", "Bool", "false", false},      {"Flag", "-1", "Bool", "yes", false},
        {"Text", "-1", "Float", "Hello", false},     {"Missing", "-1", "String", "", false},
    };
    for (const Case& c : cases) {
        // Coins is stored under "Engine"; the entries made above are under "Test".
        const std::string thread = std::string(c.m_Name) == "Coins" ? "Engine" : "Test";
        std::unique_ptr<SequenceStep> step =
            Make({"CheckPersistentData", "ThreadName=" + thread, std::string("Name=") + c.m_Name,
                  std::string("PlayerNum=") + c.m_PlayerNum, std::string("Type=") + c.m_Type,
                  std::string("Value=") + c.m_Value});
        const EStepResult result = step->PerformStepAction();
        EXPECT_EQ(result, c.m_Pass ? EStepResult::eStepped_Success : EStepResult::eStepped_Failure)
            << c.m_Name << " " << c.m_Type << " " << c.m_Value;
        // A reason must be there exactly when the step fails, so a pass must leave none behind.
        EXPECT_EQ(step->GetFailureText().empty(), c.m_Pass) << step->GetFailureText();
    }

    // Made while the store still exists, so that the failure below comes from the action and not
    // from the making.
    std::unique_ptr<SequenceStep> step =
        Make({"CheckPersistentData", "ThreadName=Engine", "Name=Coins", "PlayerNum=-1", "Type=Int", "Value=500"});
    Engine::ms_PersistentDataContainer.reset();
    EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(step->GetFailureText(), "the profile store does not exist");
}

// The two kinds share the same five fields, so one loop tests both: the full line is accepted, and
// each line with one field dropped is refused.
TEST_F(GeneralSteps, PersistentDataLinesNeedTheirFields) {
    const std::vector<std::string> full = {"ThreadName=T", "Name=N", "PlayerNum=-1", "Type=Int", "Value=1"};
    for (const char* keyword : {"CheckPersistentData", "PersistentData_SetValue"}) {
        std::vector<std::string> fields = {keyword};
        fields.insert(fields.end(), full.begin(), full.end());
        EXPECT_EQ(Refusal(fields), "") << keyword;
        // Starts at 1 because place 0 holds the keyword; without it, the line would ask for a
        // different kind and prove nothing about the fields.
        for (std::size_t dropped = 1; dropped < fields.size(); ++dropped) {
            std::vector<std::string> without = fields;
            // Iterator arithmetic takes a signed offset, hence the cast from the unsigned index.
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(dropped));
            EXPECT_NE(Refusal(without), "") << keyword << " without " << fields[dropped];
        }
        std::vector<std::string> badPlayer = fields;
        // Place 3 is PlayerNum: the keyword is at 0, followed by ThreadName and Name. Adding a
        // field to the front of the list would shift this.
        badPlayer[3] = "PlayerNum=first";
        EXPECT_EQ(Refusal(badPlayer), "\"PlayerNum\" is not an integer: \"first\"");
    }
}

// Making the step is what registers the key, before an action runs, so that a store which knows
// only registered keys can take the value later.
TEST_F(GeneralSteps, SetValueRegistersAnAbsentKeyAtLoadWithItsTypesDefault) {
    struct Case {
        const char* m_Type;
        const char* m_Default;  // null: no "Default" field
        const char* m_Stored;   // the registered default, as text
    };
    const Case cases[] = {{"Int", nullptr, "0"},       {"Long", nullptr, "0"},     {"Bool", nullptr, "False"},
                          {"String", nullptr, ""},     {"Int", "12", "12"},        {"String", "abc", "abc"}};
    // Each row gets a name of its own, Key0 to Key5, because a key that exists already would be
    // left alone and would show the row before.
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "Key" + std::to_string(index++);
        std::vector<std::string> fields = {"PersistentData_SetValue", "ThreadName=Test", "Name=" + name,
                                           "PlayerNum=-1", std::string("Type=") + c.m_Type, "Value=1"};
        if (c.m_Default != nullptr) {
            fields.push_back(std::string("Default=") + c.m_Default);
        }
        // Without this the check after Make would prove nothing, since the key might have been
        // there all along.
        ASSERT_FALSE(Profile().DoesPreferenceKeyExist("Test", name, -1));
        // The step is dropped without acting, so the new entry can come only from the making.
        Make(fields);
        ASSERT_TRUE(Profile().DoesPreferenceKeyExist("Test", name, -1)) << c.m_Type;
        const auto& entries = Profile().GetPostInitEntries();
        // Must hold before back() is called, which is undefined on an empty list.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().m_Name, name);
        EXPECT_EQ(entries.back().m_Type, c.m_Type);
        EXPECT_EQ(entries.back().m_MaxNumPlayers, -1);
        EXPECT_FALSE(entries.back().m_ForceSetToDefault);
        // The default is kept as text: "0" for the numbers, "False" for Bool and "" for String,
        // unless the line has a Default field, as with 12. The line's own value, 1, must not
        // appear here.
        EXPECT_EQ(entries.back().DefaultFor(-1), c.m_Stored);
    }

    // A key that exists is left as it is; an unknown type registers nothing.
    Make({"PersistentData_SetValue", "ThreadName=Engine", "Name=Coins", "PlayerNum=-1", "Type=Int", "Value=1",
          "Default=7"});
    // Still the 500 it started with: neither the Default of 7 nor the Value of 1 was applied,
    // because the key existed and the step has not acted.
    EXPECT_EQ(Profile().GetInt("Engine", "Coins"), 500);
    Make({"PersistentData_SetValue", "ThreadName=Test", "Name=Odd", "PlayerNum=-1", "Type=Float", "Value=1"});
    EXPECT_FALSE(Profile().DoesPreferenceKeyExist("Test", "Odd", -1));
}

// Here the action is tested. The text must parse as its type before it is stored, and a value that
// does not parse fails the step.
TEST_F(GeneralSteps, SetValueStoresTheValueByTypeAtItsAction) {
    struct Case {
        const char* m_Type;
        const char* m_Value;
        bool m_Pass;
    };
    // 12.5 is not a whole number and -9000000000 needs a Long. Bool takes "true" in mixed letter
    // case but not "1". An empty String is a proper value and is stored as such.
    const Case cases[] = {{"Int", "1200", true},        {"Int", "12.5", false},  {"Long", "-9000000000", true},
                          {"Long", "lots", false},      {"Bool", "tRuE", true},   {"Bool", "1", false},
                          {"String", "a b c", true},    {"String", "", true}};
    // The names are numbered by row, so the reads at the end depend on the table's order: Value0,
    // Value2, Value4 and Value6 are the 1200, the Long, the "tRuE" and the "a b c" rows.
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "Value" + std::to_string(index++);
        std::unique_ptr<SequenceStep> step =
            Make({"PersistentData_SetValue", "ThreadName=Test", "Name=" + name, "PlayerNum=-1",
                  std::string("Type=") + c.m_Type, std::string("Value=") + c.m_Value});
        EXPECT_EQ(step->PerformStepAction(),
                  c.m_Pass ? EStepResult::eStepped_Success : EStepResult::eStepped_Failure)
            << c.m_Type << " " << c.m_Value;
        if (!c.m_Pass) {
            EXPECT_FALSE(step->GetFailureText().empty());
            // A failed row stored nothing of its own, so there is nothing to read back.
            continue;
        }
        // What was stored reads back through the check kind.
        EXPECT_EQ(Act({"CheckPersistentData", "ThreadName=Test", "Name=" + name, "PlayerNum=-1",
                       std::string("Type=") + c.m_Type, std::string("Value=") + c.m_Value}),
                  EStepResult::eStepped_Success);
    }
    // Read once more through the store's typed getters, because the setting and checking kinds
    // could share a mistake and still agree with each other.
    EXPECT_EQ(Profile().GetInt("Test", "Value0"), 1200);
    EXPECT_EQ(Profile().GetLong("Test", "Value2"), -9000000000LL);
    EXPECT_TRUE(Profile().GetBool("Test", "Value4"));
    EXPECT_EQ(Profile().GetString("Test", "Value6"), "a b c");

    // The shop's coins, as the shop script sets them.
    EXPECT_EQ(Act({"PersistentData_SetValue", "ThreadName=Engine", "Name=Coins", "PlayerNum=-1", "Type=Int",
                   "Value=9999"}),
              EStepResult::eStepped_Success);
    EXPECT_EQ(Profile().GetInt("Engine", "Coins"), 9999);
}

// Three separate causes, each with its own reason. The setup of each removes the other causes, so
// that the reason found is the one being tested.
TEST_F(GeneralSteps, SetValueFailsOnAnAbsentKeyAnUnknownTypeOrNoStore) {
    // A per-player number the single-value registration does not make.
    std::unique_ptr<SequenceStep> otherPlayer =
        Make({"PersistentData_SetValue", "ThreadName=Test", "Name=PerPlayer", "PlayerNum=1", "Type=Int", "Value=1"});
    EXPECT_EQ(otherPlayer->PerformStepAction(), EStepResult::eStepped_Failure);
    // Making the step registers the key with player number -1 and not 1, so the action finds no
    // entry for player 1 and has to say so.
    EXPECT_NE(otherPlayer->GetFailureText().find("no key"), std::string::npos);

    std::unique_ptr<SequenceStep> unknownType =
        Make({"PersistentData_SetValue", "ThreadName=Test", "Name=Odd", "PlayerNum=-1", "Type=Float", "Value=1"});
    // The key is created by hand after the step was made, since a Float line registers none. With
    // the key present, the failure can be about the type alone.
    ASSERT_TRUE(Profile().SetString("Test", "Odd", -1, "x"));
    EXPECT_EQ(unknownType->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_NE(unknownType->GetFailureText().find("\"Float\""), std::string::npos);

    std::unique_ptr<SequenceStep> coins =
        Make({"PersistentData_SetValue", "ThreadName=Engine", "Name=Coins", "PlayerNum=-1", "Type=Int", "Value=1"});
    // The step was made before this, so it must look for the store again when it acts.
    Engine::ms_PersistentDataContainer.reset();
    EXPECT_EQ(coins->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(coins->GetFailureText(), "the profile store does not exist");
    // Without a store the load registers nothing, and the line still makes its step.
    EXPECT_EQ(Refusal({"PersistentData_SetValue", "ThreadName=Test", "Name=Late", "PlayerNum=-1", "Type=Int",
                       "Value=1"}),
              "");
}

// Shows that the file is appended to across separate steps and across repeated actions of one
// step, and that missing folders are made on the way.
TEST_F(GeneralSteps, WriteToFileAppendsALineUnderTheResultsFolder) {
    Engine::SetUniqueID("123456", "salt");
    Engine::SetPlayerName("Bot One");
    // The folder is absent at first, so the first write has to create it.
    EXPECT_FALSE(std::filesystem::exists(ResultsFolder()));
    // Held in a variable because it acts a second time below, after other steps have written to
    // the same file.
    std::unique_ptr<SequenceStep> id = Make({"WriteToFile", "Filename=ids.txt", "WhatToWrite=UniqueID"});
    EXPECT_EQ(id->PerformStepAction(), EStepResult::eStepped_Success);
    EXPECT_EQ(Act({"WriteToFile", "Filename=ids.txt", "WhatToWrite=DisplayName"}), EStepResult::eStepped_Success);
    // "Rank" is not a value this kind knows. It still succeeds and writes a line saying so, and
    // the script goes on.
    EXPECT_EQ(Act({"WriteToFile", "Filename=ids.txt", "WhatToWrite=Rank"}), EStepResult::eStepped_Success);
    Engine::SetOnlineRestorePIN("654321");
    EXPECT_EQ(Act({"WriteToFile", "Filename=ids.txt", "WhatToWrite=OnlinePIN"}), EStepResult::eStepped_Success);
    EXPECT_EQ(id->PerformStepAction(), EStepResult::eStepped_Success);
    // Opened as binary so that line ends arrive as stored and can be compared with a plain "\n".
    std::ifstream file(ResultsFolder() / "ids.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Five actions give five lines in the order they ran. The unique ID stands first and last,
    // which shows that the repeated action added to the file and did not start it anew.
    EXPECT_EQ(text, "123456\nBot One\nUnknown WhatToWrite value:Rank\n654321\n123456\n");

    // A relative path inside the folder makes its folders.
    EXPECT_EQ(Act({"WriteToFile", "Filename=host/buddy/id.txt", "WhatToWrite=UniqueID"}),
              EStepResult::eStepped_Success);
    EXPECT_EQ(Written("host/buddy/id.txt"), std::vector<std::string>{"123456"});
}

// The path is checked when the step acts, so these lines still load; only an empty or missing
// field is refused at load.
TEST_F(GeneralSteps, WriteToFileRefusesPathsOutsideTheResultsFolder) {
    const std::filesystem::path outside = m_Root.Path() / "outside.txt";
    struct Case {
        std::string m_Filename;
        const char* m_Reason;
    };
    // "sub/../../outside.txt" goes down one folder and up two, so it ends above the results folder
    // although it starts inside it. "sub/.." comes back to the results folder itself, and "sub/"
    // has no file name after its slash.
    const Case cases[] = {
        {outside.string(), "not the path"},
        {"../outside.txt", "must not leave the results folder"},
        {"../../outside.txt", "must not leave the results folder"},
        {"sub/../../outside.txt", "must not leave the results folder"},
        {"sub/..", "must not leave the results folder"},
        {"sub/", "names a folder"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SequenceStep> step = Make({"WriteToFile", "Filename=" + c.m_Filename, "WhatToWrite=UniqueID"});
        EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Failure) << c.m_Filename;
        // The reason is checked as well, so that a path cannot fail by accident, for example
        // because a folder is missing.
        EXPECT_NE(step->GetFailureText().find(c.m_Reason), std::string::npos) << step->GetFailureText();
    }
    // A failing step must not have written first: neither of the places these paths could lead to
    // may hold the file.
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(m_Root.Path() / "documents" / "outside.txt"));
    EXPECT_EQ(Refusal({"WriteToFile", "Filename=", "WhatToWrite=UniqueID"}), "\"Filename\" is missing");
    EXPECT_EQ(Refusal({"WriteToFile", "Filename=a.txt"}), "\"WhatToWrite\" is missing");
}

// The step compares "no game scene is running" with the Returns field. In "FrontEnd" the game
// counts as ended, so "true" gives a true decision and "FALSE" a false one; in "Game" it is the
// other way round. A scene that is neither, such as "BlankScene", counts as ended too.
TEST_F(GeneralSteps, TestGameEndedDecidesOnTheSceneAtOnce) {
    struct Case {
        const char* m_Scene;
        const char* m_Returns;
        EStepResult m_Result;
    };
    const Case cases[] = {
        {"FrontEnd", "true", EStepResult::eStepped_Decision_True},
        {"FrontEnd", "FALSE", EStepResult::eStepped_Decision_False},
        {"Game", "true", EStepResult::eStepped_Decision_False},
        {"Game", "False", EStepResult::eStepped_Decision_True},
        {"BlankScene", "true", EStepResult::eStepped_Decision_True},
    };
    for (const Case& c : cases) {
        Engine::Scene_Init(c.m_Scene);
        std::unique_ptr<SequenceStep> step =
            Make({"Test_GameEnded", std::string("Returns=") + c.m_Returns, "TimeoutInMinutes=1"});
        // It re-arms after each decision, so the same step decides again and again.
        EXPECT_EQ(ActAt(*step, 0.0f), c.m_Result) << c.m_Scene << " " << c.m_Returns;
        // 500 seconds is far beyond the timeout of one minute, yet the answer stays the same: the
        // decision depends on the scene and not on the time.
        EXPECT_EQ(ActAt(*step, 500.0f), c.m_Result) << c.m_Scene << " " << c.m_Returns;
    }
}

// The step has to see a game before its end can count, so being in the front end at the start is
// not taken for a finished game.
TEST_F(GeneralSteps, WaitForGameEndWaitsForAGameThenItsEnd) {
    Engine engine;  // for its scene requests only

    // No game yet: it waits without a limit.
    std::unique_ptr<SequenceStep> idle = Make({"WaitForGameEnd", "TimeoutInSeconds=10"});
    EXPECT_EQ(ActAt(*idle, 0.0f), EStepResult::eWaiting);
    // A thousand seconds against a limit of 10: the limit does not end the wait while no game has
    // been seen.
    EXPECT_EQ(ActAt(*idle, 1000.0f), EStepResult::eWaiting);

    // A game seen at an action, then the front end again.
    std::unique_ptr<SequenceStep> step = Make({"WaitForGameEnd", "TimeoutInSeconds=10"});
    EXPECT_EQ(ActAt(*step, 0.0f), EStepResult::eWaiting);
    engine.Scene_Load("Game");
    // This action sees the game scene and is still within the limit, so the step goes on waiting.
    EXPECT_EQ(ActAt(*step, 5.0f), EStepResult::eWaiting);
    engine.Scene_Load("FrontEnd");
    EXPECT_EQ(ActAt(*step, 6.0f), EStepResult::eStepped_Success);

    // Re-armed: the next use waits for a new game.
    EXPECT_EQ(ActAt(*step, 7.0f), EStepResult::eWaiting);
    // 93 seconds after the new wait began, it still waits: the finished game is not counted twice,
    // and the limit of 10 does not apply without a new game.
    EXPECT_EQ(ActAt(*step, 100.0f), EStepResult::eWaiting);
}

// The step acts only now and then, so looking at the current scene is not enough: here the scene
// at each action is not a game, and the match in between must still be noticed.
TEST_F(GeneralSteps, WaitForGameEndSeesAMatchShorterThanItsPollingPeriod) {
    Engine engine;
    std::unique_ptr<SequenceStep> step = Make({"WaitForGameEnd", "TimeoutInMinutes=30"});
    // The first action begins the wait, so that a game loaded after it counts as new.
    EXPECT_EQ(ActAt(*step, 0.0f), EStepResult::eWaiting);
    // The whole match falls between two actions.
    engine.Scene_Load("Game");
    engine.Scene_Load("FrontEnd");
    // The step succeeds although it never acted while the game scene was up; the load of "Game"
    // since its last action is what tells it.
    EXPECT_EQ(ActAt(*step, 1.0f), EStepResult::eStepped_Success);
    // Loads of other scenes are no match.
    EXPECT_EQ(ActAt(*step, 2.0f), EStepResult::eWaiting);
    engine.Scene_Load("BlankScene");
    engine.Scene_Load("FrontEnd");
    // The scene changed and came back just as before, but no game scene was among the loads, so
    // the wait goes on.
    EXPECT_EQ(ActAt(*step, 3.0f), EStepResult::eWaiting);
}

TEST_F(GeneralSteps, WaitForGameEndFailsWhenTheGameOutlastsItsTimeout) {
    Engine engine;
    std::unique_ptr<SequenceStep> step = Make({"WaitForGameEnd", "TimeoutInSeconds=10"});
    EXPECT_EQ(ActAt(*step, 100.0f), EStepResult::eWaiting);  // the timer starts here
    engine.Scene_Load("Game");
    EXPECT_EQ(ActAt(*step, 105.0f), EStepResult::eWaiting);
    // Exactly 10 seconds have passed, and the limit must be exceeded, not just reached.
    EXPECT_EQ(ActAt(*step, 110.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*step, 110.5f), EStepResult::eStepped_Failure);
    // The reason gives the limit in seconds, as set by the line.
    EXPECT_EQ(step->GetFailureText(), "the game did not end within 10 s");

    // Re-armed after its failure: a fresh wait, with the game already running.
    EXPECT_EQ(ActAt(*step, 111.0f), EStepResult::eWaiting);
    engine.Scene_Load("FrontEnd");
    // No new load of a game happened in this second wait. The game was already running when it
    // began, and that is enough for its end to count.
    EXPECT_EQ(ActAt(*step, 112.0f), EStepResult::eStepped_Success);
}

// Unlike WaitForGameEnd, running out of time is a false decision and not a failure, so the script
// can branch and go on.
TEST_F(GeneralSteps, WaitForGameStartOrGiveUpDecidesOnTheSceneOrTheGiveUpTime) {
    Engine engine;
    std::unique_ptr<SequenceStep> step = Make({"WaitForGameStartOrGiveUp", "GiveUpTimeInSeconds=30"});
    EXPECT_EQ(ActAt(*step, 0.0f), EStepResult::eWaiting);
    // At exactly 30 seconds it still waits; giving up takes more than the limit.
    EXPECT_EQ(ActAt(*step, 30.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*step, 30.5f), EStepResult::eStepped_Decision_False);
    // Re-armed: a new give-up time from this action.
    EXPECT_EQ(ActAt(*step, 40.0f), EStepResult::eWaiting);
    // A scene name other than plain "Game" is used here to show that "Game_Stadium" counts as a
    // game scene as well.
    engine.Scene_Load("Game_Stadium");
    EXPECT_EQ(ActAt(*step, 41.0f), EStepResult::eStepped_Decision_True);
    // Time plays no part once a game scene is up: this new use decides on its first action.
    EXPECT_EQ(ActAt(*step, 200.0f), EStepResult::eStepped_Decision_True) << "a game scene passes at once";

    std::unique_ptr<SequenceStep> minutes = Make({"WaitForGameStartOrGiveUp", "GiveUpTimeInMinutes=2"});
    // Back to the front end first; in the game scene the new step would answer true at once and
    // its limit would go untested.
    engine.Scene_Load("FrontEnd");
    EXPECT_EQ(ActAt(*minutes, 0.0f), EStepResult::eWaiting);
    // Two minutes are 120 seconds: one second before that it waits, and one second after it gives
    // up. A limit wrongly read as 2 seconds would already fail here.
    EXPECT_EQ(ActAt(*minutes, 119.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*minutes, 121.0f), EStepResult::eStepped_Decision_False);
}

}  // namespace
}  // namespace zp::test
