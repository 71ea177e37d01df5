// The interpreter's load and its results: line numbers (includes report their "<INCLUDE>" line),
// refused lines failing the first tick on their line with the reason, the pre-delay as a decimal
// with "." whatever the locale, failures of steps and conditions, End, and a run past the last
// entry.
#include "sequencer/sequencer_script_fixture.h"

#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zp::test {
namespace {

using InterpreterLoad = SequencerScriptFixture;

// A refused line does not stop the load: it is kept as a load problem, and the first tick reports
// it before any step runs, even one that stands earlier in the script. Each case puts its line
// between a Mark and an Assert, so that a step running too early or a run going on past the
// refusal would show.
TEST_F(InterpreterLoad, EachKindOfRefusedLineFailsTheFirstTickOnItsLineWithAReason) {
    struct Case {
        const char* m_Line;
        const char* m_Reason;  // a part of the failure text
    };
    // Keywords and commands are case-sensitive, and an empty value counts as missing. Numbers must
    // be plain decimals from start to end, so a unit, an exponent or "inf" is refused.
    // WaitForGameEnd without either timeout is reported by the name of the one in seconds.
    const Case cases[] = {
        {"Bogus,PreDelayInMS=0", "\"Bogus\" is not a step keyword"},
        {"waitnop,PreDelayInMS=0", "\"waitnop\" is not a step keyword"},
        {"WaitNOP", "\"PreDelayInMS\" is missing"},
        {"WaitNOP,PreDelayInMS=", "\"PreDelayInMS\" is missing"},
        {"WaitNOP,PreDelayInMS=abc", "\"PreDelayInMS\" is not a number"},
        {"WaitNOP,PreDelayInMS=10ms", "\"PreDelayInMS\" is not a number"},
        {"WaitNOP,PreDelayInMS=1e3", "\"PreDelayInMS\" is not a number"},
        {"WaitNOP,PreDelayInMS=inf", "\"PreDelayInMS\" is not a number"},
        {"<IF Test_AlwaysTrue,PreDelayInMS=0", "a command without its closing \">\""},
        {"<If>Test_AlwaysTrue,PreDelayInMS=0", "\"<If>\" is not a command"},
        {"<FOR>WaitNOP,PreDelayInMS=0", "\"<FOR>\" is not a command"},
        {"<IF>Bogus,PreDelayInMS=0", "\"Bogus\" is not a step keyword"},
        {"VarIntDec,PreDelayInMS=0", "\"VarName\" is missing"},
        {"VarIntDec,PreDelayInMS=0,VarName=", "\"VarName\" is missing"},
        {"VarIntSet,PreDelayInMS=0,VarName=a,ValueToSet=x", "\"ValueToSet\" is not an integer"},
        {"VarIntSet,PreDelayInMS=0,VarName=a", "\"ValueToSet\" is missing"},
        {"Set_RandomSetAndTest,PreDelayInMS=0,Min=1.5,Max=3", "\"Min\" is not an integer"},
        {"Set_RandomSetAndTest,PreDelayInMS=0,Min=1,Max=three", "\"Max\" is not an integer"},
        {"Test_GameEnded,PreDelayInMS=0,Returns=maybe,TimeoutInSeconds=5", "\"Returns\" is neither true nor false"},
        {"WaitForGameEnd,PreDelayInMS=0", "\"TimeoutInSeconds\" is missing"},
        {"WaitForGameEnd,PreDelayInMS=0,TimeoutInMinutes=soon", "\"TimeoutInMinutes\" is not an integer"},
        {"<INCLUDE >WaitNOP,PreDelayInMS=0", "an include marker without its line number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Line);
        // A file left by an earlier test run would make the check for an empty result below
        // meaningless.
        std::filesystem::remove_all(ResultsFolder());
        Load({Mark("first"), "# a comment", c.m_Line, "Assert,PreDelayInMS=0,Message=later line ran", "End,PreDelayInMS=0"});
        // Exactly one problem also proves that the surrounding lines were accepted, so the failure
        // below can only come from the line under test.
        ASSERT_EQ(m_Sequencer->GetLoadProblems().size(), 1u);
        EXPECT_EQ(TickOnce(), ETickResults::eFailed);
        // Comment lines produce no step but still count here, so the number matches the script as
        // written.
        EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 4) << "test name, Mark, comment, the line";
        EXPECT_NE(m_Sequencer->GetFailureText().find(c.m_Reason), std::string::npos) << m_Sequencer->GetFailureText();
        EXPECT_TRUE(Written().empty()) << "no line runs before the refusal is reported";
        // A failure is returned by one tick only; a caller that misses it sees eInProgress from
        // then on.
        EXPECT_EQ(TickOnce(), ETickResults::eInProgress) << "after the failure nothing more is reported";
    }
}

TEST_F(InterpreterLoad, TheFirstOfSeveralRefusedLinesIsReported) {
    Load({"WaitNOP,PreDelayInMS=0", "Nope,PreDelayInMS=0", "VarIntDec,PreDelayInMS=0"});
    ASSERT_EQ(m_Sequencer->GetLoadProblems().size(), 2u);
    EXPECT_EQ(TickOnce(), ETickResults::eFailed);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 3);
    EXPECT_EQ(m_Sequencer->GetFailureText(), "\"Nope\" is not a step keyword");
}

// ExtractCommandField returns the text between the brackets and rewrites the first field in place
// to what follows them, trimmed. Without a closing bracket it returns nothing and leaves the field
// as it was, so "<IF WaitNOP" still shows its opening bracket afterwards.
TEST_F(InterpreterLoad, TheCommandPrefixIsSplitOffTheKeywordField) {
    struct Case {
        std::vector<std::string> m_Fields;
        // Empty when the field has no complete prefix; "<ENDIF>" is the opposite case, a command
        // with an empty keyword.
        std::optional<std::string> m_Command;
        std::string m_Keyword;
    };
    const Case cases[] = {
        {{"<IF>Test_AlwaysTrue", "PreDelayInMS=0"}, "IF", "Test_AlwaysTrue"},
        {{"<WHILE>  VarIntGreaterThanZero "}, "WHILE", "VarIntGreaterThanZero"},
        {{"<ENDIF>"}, "ENDIF", ""},
        {{"<IF >X"}, "IF ", "X"},  // not trimmed inside the brackets: refused by the load as no command
        {{"WaitNOP"}, std::nullopt, "WaitNOP"},
        {{"<IF WaitNOP"}, std::nullopt, "<IF WaitNOP"},
    };
    for (const Case& c : cases) {
        // The call changes its argument, so it gets a copy; the message still needs the original
        // field.
        std::vector<std::string> fields = c.m_Fields;
        EXPECT_EQ(GUISequencer::ExtractCommandField(fields), c.m_Command) << c.m_Fields.front();
        EXPECT_EQ(fields.front(), c.m_Keyword);
    }
}

// The number inside a marker counts lines within the include, not within the script. A whole
// include takes up one script line, so the reported number falls behind the position in the
// expanded list as soon as an include has more than one line.
TEST_F(InterpreterLoad, LinesOfAnIncludeReportTheLineOfTheirIncludeMarker) {
    // The script: 1 test name, 2 WaitNOP, 3 the include (expanded into three lines), 4 VarIntSet,
    // 5 the failing line.
    const std::vector<std::string> includeFails = {
        "WaitNOP,PreDelayInMS=0",
        "<INCLUDE 1 >WaitNOP,PreDelayInMS=0",
        "<INCLUDE 2 ># a comment of the include",
        "<INCLUDE 3 >VarIntDec,PreDelayInMS=0,VarName=Never",
        "VarIntSet,PreDelayInMS=0,VarName=Never,ValueToSet=1",
        "End,PreDelayInMS=0",
    };
    EXPECT_EQ(LoadAndRun(includeFails), ETickResults::eFailed);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 3);
    EXPECT_NE(m_Sequencer->GetFailureText().find("\"Never\""), std::string::npos) << m_Sequencer->GetFailureText();

    // After the include the script's own lines carry their own numbers again.
    std::vector<std::string> afterInclude = includeFails;
    afterInclude[3] = "<INCLUDE 3 >WaitNOP,PreDelayInMS=0";
    // This relies on "Never" still being unset: the first run failed before it reached its
    // VarIntSet.
    afterInclude[4] = "VarIntDec,PreDelayInMS=0,VarName=Never";
    EXPECT_EQ(LoadAndRun(afterInclude), ETickResults::eFailed);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 4);

    // Two includes in a row: each one's lines report its own marker line.
    EXPECT_EQ(LoadAndRun({"<INCLUDE 1 >WaitNOP,PreDelayInMS=0", "<INCLUDE 2 >WaitNOP,PreDelayInMS=0",
                          "<INCLUDE 1 >WaitNOP,PreDelayInMS=0", "<INCLUDE 2 >Nope,PreDelayInMS=0"}),
              ETickResults::eFailed);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 3);
}

// A condition that cannot be evaluated must fail the test. Were it taken as false, the first two
// scripts would skip their blocks, reach End and pass. The third case checks that a plain step
// inside a taken branch fails in the same way, on its own line.
TEST_F(InterpreterLoad, AFailingConditionFailsTheTestOnItsLineWithTheStepsReason) {
    struct Case {
        std::vector<std::string> m_Script;
        int m_Line;
    };
    const Case cases[] = {
        {{"<IF>VarIntGreaterThanZero,PreDelayInMS=0,VarName=Missing", "WaitNOP,PreDelayInMS=0", "<ENDIF>",
          "End,PreDelayInMS=0"},
         2},
        {{"WaitNOP,PreDelayInMS=0", "<WHILE>VarIntGreaterThanZero,PreDelayInMS=0,VarName=Missing", "<ENDWHILE>",
          "End,PreDelayInMS=0"},
         3},
        {{"<IF>Test_AlwaysTrue,PreDelayInMS=0", "VarIntDec,PreDelayInMS=0,VarName=Missing", "<ENDIF>",
          "End,PreDelayInMS=0"},
         3},
    };
    for (const Case& c : cases) {
        // The variables are static, so they are emptied to make sure "Missing" really is unset.
        SequenceStep::ms_VarInts.clear();
        EXPECT_EQ(LoadAndRun(c.m_Script), ETickResults::eFailed);
        EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), c.m_Line);
        EXPECT_EQ(m_Sequencer->GetFailureText(), "the variable \"Missing\" was never set");
        EXPECT_FALSE(m_Sequencer->GetRunning());
    }
}

TEST_F(InterpreterLoad, AnAssertFailsWithItsMessage) {
    EXPECT_EQ(LoadAndRun({"WaitNOP,PreDelayInMS=0", "Assert,PreDelayInMS=0,Message=Reached the wrong screen"}),
              ETickResults::eFailed);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 3);
    EXPECT_EQ(m_Sequencer->GetFailureText(), "Reached the wrong screen");
}

// The line after End must never run, however many ticks follow, and success is returned by a
// single tick. Anyone driving the sequencer has to act on that one result or ask GetRunning.
TEST_F(InterpreterLoad, AfterEndTicksReturnInProgressAndDoNothing) {
    Load({Mark("a"), "End,PreDelayInMS=0", Mark("b")});
    EXPECT_EQ(TickOnce(), ETickResults::eInProgress);
    EXPECT_EQ(TickOnce(), ETickResults::eEndedSuccessfully);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 3) << "the index stays on End";
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_EQ(TickOnce(), ETickResults::eInProgress);
    }
    EXPECT_EQ(Written(), std::vector<std::string>{"a"});
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 3);
    EXPECT_FALSE(m_Sequencer->GetRunning());
}

TEST_F(InterpreterLoad, ARunPastTheLastEntryFailsOnTheLastEntrysLine) {
    Load({"WaitNOP,PreDelayInMS=0", "WaitNOP,PreDelayInMS=0", "# trailing comment", ""});
    EXPECT_EQ(TickOnce(), ETickResults::eInProgress);
    EXPECT_EQ(TickOnce(), ETickResults::eInProgress);
    EXPECT_EQ(TickOnce(), ETickResults::eFailed);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 3);
    EXPECT_EQ(m_Sequencer->GetFailureText(), "the script ended without End");
    EXPECT_EQ(TickOnce(), ETickResults::eInProgress);

    // A script whose last entry is an ENDWHILE of a finished loop ends there too.
    EXPECT_EQ(LoadAndRun({"VarIntSet,PreDelayInMS=0,VarName=N,ValueToSet=0",
                          "<WHILE>VarIntGreaterThanZero,PreDelayInMS=0,VarName=N", "<ENDWHILE>"}),
              ETickResults::eFailed);
    EXPECT_EQ(m_Sequencer->GetParameterLineNumForCurrentStep(), 4);

    // An empty script has nothing to run.
    EXPECT_EQ(LoadAndRun({}), ETickResults::eFailed);
    // No line is checked here, as there is no last entry to take one from.
    EXPECT_EQ(m_Sequencer->GetFailureText(), "the script ended without End");
}

// The frame time of the first tick already counts, and a step acts once the sum reaches its
// pre-delay. So 20.0 ms at 20 ms frames acts on tick 1, while 30.5 ms at 10 ms frames is not
// reached by 30 and acts on tick 4. A leading plus sign is accepted.
TEST_F(InterpreterLoad, APreDelayOf100MsAt20MsFramesActsOnTheFifthTick) {
    struct Case {
        const char* m_PreDelay;
        // In seconds, unlike the pre-delay, which is in milliseconds.
        float m_FrameSeconds;
        int m_ActingTick;
    };
    const Case cases[] = {{"100", 0.02f, 5}, {"0", 0.02f, 1}, {"30.5", 0.01f, 4}, {"20.0", 0.02f, 1},
                          {"+40", 0.02f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_PreDelay);
        std::filesystem::remove_all(ResultsFolder());
        Load({"WriteToFile,PreDelayInMS=" + std::string(c.m_PreDelay) + ",Filename=order.txt,WhatToWrite=acted",
              "End,PreDelayInMS=0"});
        for (int tick = 1; tick < c.m_ActingTick; ++tick) {
            EXPECT_EQ(TickOnce(c.m_FrameSeconds), ETickResults::eInProgress);
            EXPECT_TRUE(Written().empty()) << "tick " << tick;
        }
        // The acting tick still returns eInProgress, because End is only handled on the next one.
        EXPECT_EQ(TickOnce(c.m_FrameSeconds), ETickResults::eInProgress);
        EXPECT_EQ(Written(), std::vector<std::string>{"acted"});
    }
}

TEST_F(InterpreterLoad, ThePreDelayIsReadWithAPointWhateverTheLocale) {
    // A locale whose decimal separator is a comma must not change how "12.5" reads.
    const std::locale previous = std::locale::global(std::locale::classic());
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        // Not installed here; the classic locale still shows the format.
    }
    // The load has to happen while the comma locale is active, since that is when the text is
    // turned into a number.
    Load({"WaitNOP,PreDelayInMS=12.5", "End,PreDelayInMS=0"});
    // Restored before the assertions: a failing ASSERT returns at once and would leave the changed
    // locale to the tests that follow.
    std::locale::global(previous);
    // Stops here if the line was refused, as there might then be no first step to look at below.
    ASSERT_TRUE(m_Sequencer->GetLoadProblems().empty());
    EXPECT_FLOAT_EQ(m_Sequencer->GetSequenceSteps().front().m_SequenceStep->GetPreDelayInMS(), 12.5f);
}

}  // namespace
}  // namespace zp::test
