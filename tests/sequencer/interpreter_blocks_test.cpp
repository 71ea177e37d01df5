// The interpreter's blocks: which lines of a script run, in which order, through IF, ELSE, ENDIF,
// WHILE and ENDWHILE, nested to any depth. Each executed branch appends its label to a results
// file, so the file shows the order; conditions are real general steps over named variables.
#include "sequencer/sequencer_script_fixture.h"

#include <string>
#include <vector>

namespace zp::test {
namespace {

using InterpreterBlocks = SequencerScriptFixture;

// Builds one script line as comma-separated fields: the step keyword first, then Name=Value pairs.
// The builders below work the same way, and the cases string their results together into scripts.
// A zero pre-delay lets a step act on its first tick. A condition over a variable needs this line
// before it, since a variable that was never set fails the run instead of counting as zero.
std::string Set(const std::string& name, int value) {
    return "VarIntSet,PreDelayInMS=0,VarName=" + name + ",ValueToSet=" + std::to_string(value);
}
std::string Dec(const std::string& name) {
    return "VarIntDec,PreDelayInMS=0,VarName=" + name;
}
// The command prefix shares the first field with the keyword, so the condition is an ordinary step
// with its own parameters. Set(name, 0) beforehand is how the cases get an untaken branch.
std::string IfPositive(const std::string& name) {
    return "<IF>VarIntGreaterThanZero,PreDelayInMS=0,VarName=" + name;
}
// The condition is tested before each pass: a body that decrements once from 3 runs three times,
// and the condition four times.
std::string WhilePositive(const std::string& name) {
    return "<WHILE>VarIntGreaterThanZero,PreDelayInMS=0,VarName=" + name;
}
const std::string d_IfTrue = "<IF>Test_AlwaysTrue,PreDelayInMS=0";
const std::string d_Else = "<ELSE>";
const std::string d_EndIf = "<ENDIF>";
const std::string d_EndWhile = "<ENDWHILE>";
const std::string d_End = "End,PreDelayInMS=0";

struct BlockCase {
    const char* m_Name;
    std::vector<std::string> m_Script;
    std::vector<std::string> m_Ran;
};

// The nested cases check that a skip counts depth. With a false outer IF, the ELSE of the inner IF
// must not end the skip, or "inner-else" would be written. In the skipped WHILE, the first
// ENDWHILE belongs to the inner loop; stopping there would write "if".
TEST_F(InterpreterBlocks, ScriptsRunTheirBranchesInOrder) {
    // Two loops traced: with N at 3 and the decrement first in the body, the IF sees 2, 1 and 0,
    // giving "more", "more", "last". In the nested WHILEs, Inner is set again within the outer
    // body; without that it would still be 0 on the second outer pass and "i" would appear only
    // twice.
    const std::vector<BlockCase> cases = {
        {"plain lines", {Mark("a"), Mark("b"), d_End}, {"a", "b"}},
        {"true IF runs its branch, skips the ELSE",
         {d_IfTrue, Mark("if"), d_Else, Mark("else"), d_EndIf, Mark("after"), d_End},
         {"if", "after"}},
        {"false IF skips to the ELSE",
         {Set("Zero", 0), IfPositive("Zero"), Mark("if"), d_Else, Mark("else"), d_EndIf, Mark("after"), d_End},
         {"else", "after"}},
        {"false IF without ELSE runs nothing of it",
         {Set("Zero", 0), IfPositive("Zero"), Mark("if"), d_EndIf, Mark("after"), d_End},
         {"after"}},
        {"false IF holding a whole inner IF with its ELSE: only the outer ELSE runs",
         {Set("Zero", 0), IfPositive("Zero"), Mark("outer-if"), d_IfTrue, Mark("inner-if"), d_Else,
          Mark("inner-else"), d_EndIf, Mark("outer-if-2"), d_Else, Mark("outer-else"), d_EndIf, Mark("after"),
          d_End},
         {"outer-else", "after"}},
        {"true IF holding a false inner IF runs the inner ELSE, then skips the outer ELSE",
         {Set("Zero", 0), d_IfTrue, Mark("outer-if"), IfPositive("Zero"), Mark("inner-if"), d_Else,
          Mark("inner-else"), d_EndIf, d_Else, Mark("outer-else"), d_EndIf, Mark("after"), d_End},
         {"outer-if", "inner-else", "after"}},
        {"an IF nested in a taken ELSE",
         {Set("Zero", 0), IfPositive("Zero"), Mark("if"), d_Else, d_IfTrue, Mark("else-if"), d_EndIf,
          Mark("else-end"), d_EndIf, d_End},
         {"else-if", "else-end"}},
        {"a skipped ELSE tracks a nested IF block whole",
         {d_IfTrue, Mark("if"), d_Else, d_IfTrue, Mark("x"), d_Else, Mark("y"), d_EndIf, Mark("z"), d_EndIf,
          Mark("after"), d_End},
         {"if", "after"}},
        {"WHILE of 3 with a decrement in its body runs it three times, then continues",
         {Set("N", 3), WhilePositive("N"), Mark("body"), Dec("N"), d_EndWhile, Mark("after"), d_End},
         {"body", "body", "body", "after"}},
        {"WHILE whose condition is false at once skips its body",
         {Set("N", 0), WhilePositive("N"), Mark("body"), d_EndWhile, Mark("after"), d_End},
         {"after"}},
        {"nested WHILEs",
         {Set("Outer", 2), WhilePositive("Outer"), Mark("o"), Set("Inner", 2), WhilePositive("Inner"), Mark("i"),
          Dec("Inner"), d_EndWhile, Dec("Outer"), d_EndWhile, Mark("after"), d_End},
         {"o", "i", "i", "o", "i", "i", "after"}},
        {"a skipped WHILE tracks a nested WHILE and ignores IF lines",
         {Set("N", 0), Set("M", 1), WhilePositive("N"), Mark("body"), WhilePositive("M"), Mark("inner"),
          d_EndWhile, d_IfTrue, Mark("if"), d_EndIf, d_EndWhile, Mark("after"), d_End},
         {"after"}},
        {"IF and ELSE inside a WHILE",
         {Set("N", 3), WhilePositive("N"), Dec("N"), IfPositive("N"), Mark("more"), d_Else, Mark("last"), d_EndIf,
          d_EndWhile, Mark("after"), d_End},
         {"more", "more", "last", "after"}},
        {"a WHILE inside a false IF is ignored with the branch",
         {Set("Zero", 0), Set("N", 1), IfPositive("Zero"), WhilePositive("N"), Mark("loop"), Dec("N"), d_EndWhile,
          d_Else, Mark("else"), d_EndIf, Mark("after"), d_End},
         {"else", "after"}},
        {"a decision of a plain line changes nothing",
         {Set("Zero", 0), "VarIntGreaterThanZero,PreDelayInMS=0,VarName=Zero", Mark("next"), d_End},
         {"next"}},
        {"unbalanced ELSE, ENDIF and ENDWHILE at the outermost level do nothing",
         {d_Else, Mark("a"), d_EndIf, d_EndWhile, Mark("b"), d_End},
         {"a", "b"}},
        {"text after ELSE and ENDIF is ignored",
         {Set("Zero", 0), IfPositive("Zero"), Mark("if"), "<ELSE>Mark,whatever", Mark("else"),
          "<ENDIF>WaitNOP,PreDelayInMS=0", Mark("after"), d_End},
         {"else", "after"}},
        {"comments, blank lines and white space around lines",
         {"# a comment", "", "   ", "  " + Mark("a") + "  ", "\t# indented comment", d_End},
         {"a"}},
        {"nothing after End runs", {Mark("a"), d_End, Mark("b")}, {"a"}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Labels are appended, so those of the previous case would otherwise show up in this one.
        std::filesystem::remove_all(ResultsFolder());
        // The variables are static and outlive a run; a leftover N could hide a missing Set in a
        // later script.
        SequenceStep::ms_VarInts.clear();
        EXPECT_EQ(LoadAndRun(c.m_Script), ETickResults::eEndedSuccessfully) << m_Sequencer->GetFailureText();
        EXPECT_EQ(Written(), c.m_Ran);
        // Each block that was opened must be closed again by the end, and the unbalanced closers
        // must not have disturbed the state either.
        EXPECT_EQ(m_Sequencer->GetCommandStateTop(), GUISequencer::ECommandStates::eNone);
    }
}

TEST_F(InterpreterBlocks, AWaitingConditionIsHandledOnceAndDecidesWhenItsPreDelayHasPassed) {
    // The condition waits 100 ms (5 frames); its IF line is handled on each of them, and must not
    // push a second block.
    Load({"<IF>Test_AlwaysTrue,PreDelayInMS=100", Mark("if"), d_EndIf, Mark("after"), d_End});
    // At 20 ms a frame, four ticks make 80 ms, still short of 100, so the block stays undecided on
    // the IF line.
    for (int tick = 1; tick <= 4; ++tick) {
        EXPECT_EQ(TickOnce(), ETickResults::eInProgress);
        EXPECT_EQ(m_Sequencer->GetStepIndexCurrent(), 0) << tick;
        EXPECT_EQ(m_Sequencer->GetCommandStateTop(), GUISequencer::ECommandStates::eOnIF) << tick;
    }
    // The fifth tick reaches 100 ms: the condition decides and the same block turns from eOnIF to
    // eInsideIF within that tick.
    EXPECT_EQ(TickOnce(), ETickResults::eInProgress);
    EXPECT_EQ(m_Sequencer->GetCommandStateTop(), GUISequencer::ECommandStates::eInsideIF);
    EXPECT_EQ(Run(), ETickResults::eEndedSuccessfully);
    EXPECT_EQ(Written(), (std::vector<std::string>{"if", "after"}));
}

TEST_F(InterpreterBlocks, ALoopRunsItsConditionAgainFromTheStartOfItsPreDelay) {
    // Each pass of the condition waits its whole pre-delay again after the jump back.
    Load({Set("N", 2), "<WHILE>VarIntGreaterThanZero,PreDelayInMS=60,VarName=N", Dec("N"), d_EndWhile, d_End});
    int ticks = 0;
    // The bound keeps a loop that never ends from hanging the test; it would leave ticks at 100
    // and fail the sum below.
    while (TickOnce() == ETickResults::eInProgress && ticks < 100) {
        ++ticks;
    }
    // VarIntSet 1 tick; three condition passes of 3 ticks each; two run bodies (decrement and
    // ENDWHILE) and the skipped one, a tick per line; End.
    EXPECT_EQ(ticks + 1, 1 + 3 * 3 + 2 * 2 + 2 + 1);
}

}  // namespace
}  // namespace zp::test
