/*
 * Turns the lines of a test script into a flat list of entries and plays it back, handling one
 * entry per tick. CreateSequenceSteps fills the list and a table from entry index to script line,
 * and has to run before the first Tick, which fails on an empty list. Tick lets HandleCommand
 * update the state on top of the command stack, runs or skips the entry by that state, moves the
 * index on and has StepCommandState settle the states that last one tick. Loops keep the index of
 * their WHILE entry on a second stack, so that ENDWHILE can jump back.
 */
#include "sequencer/GUISequencer.h"

#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"
#include "sequencer/SequenceStepKinds.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zp {

namespace {

// The trailing blank belongs to the marker: "<INCLUDE>" without a number does not match and is
// refused later as an unknown command.
constexpr std::string_view d_IncludeMarker = "<INCLUDE ";
constexpr std::string_view d_PreDelayField = "PreDelayInMS";

// These commands carry no step; their entry exists so that Tick meets it and changes state there.
bool IsBlockEndCommand(const std::string& command) {
    return command == "ELSE" || command == "ENDIF" || command == "ENDWHILE";
}

// These commands need a step on the same line, whose outcome is the condition.
bool IsBlockStartCommand(const std::string& command) {
    return command == "IF" || command == "WHILE";
}

// A decimal with "." as its point whatever the locale, finite, and nothing else around it.
std::optional<float> ParsePreDelay(const std::string& text) {
    std::string_view view(text);
    // from_chars accepts no leading plus, so one is removed first: "+250" gives 250.
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
    }
    float value = 0.0f;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value, std::chars_format::fixed);
    // The fixed format does not read exponents, so "1e3" stops at the "e" and fails the check that
    // the whole text was used. "inf" does parse, which is why finiteness is tested as well.
    if (view.empty() || result.ec != std::errc() || result.ptr != view.data() + view.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// One value for the whole class: the latest constructor or restore call decides it, and destroying
// a sequencer leaves it in place.
GUIController* GUISequencer::m_GUIController = nullptr;

GUISequencer::GUISequencer(GUIController* guiController, std::string testName) : m_TestName(std::move(testName)) {
    m_GUIController = guiController;
    // This bottom state stays for the sequencer's whole life, so back() on the stack is valid
    // everywhere below.
    m_CommandStateStack.push_back(ECommandStates::eNone);
}

GUISequencer::~GUISequencer() = default;

void GUISequencer::CreateSequenceSteps(GUIController* guiController, const std::vector<std::string>& lines) {
    (void)guiController;
    int lineNumber = 1;  // the test-name line
    // Loading goes on after a refusal, so each bad line is logged and kept, though Tick reports
    // just the first.
    const auto refuse = [this, &lineNumber](std::string reason) {
        Log::Warning("sequencer: " + m_TestName + " line " + std::to_string(lineNumber) + " refused: " + reason);
        m_LoadProblems.push_back(LoadProblem{lineNumber, std::move(reason)});
    };
    for (const std::string& rawLine : lines) {
        std::string line = SequenceStepKinds::Trim(rawLine);
        // Lines of an included file all count as the "<INCLUDE>" line that brought them in.
        if (line.starts_with(d_IncludeMarker)) {
            const std::size_t close = line.find('>');
            const std::optional<int> includeLine =
                close == std::string::npos
                    ? std::nullopt
                    : SequenceStepKinds::ParseInt(SequenceStepKinds::Trim(
                          std::string_view(line).substr(d_IncludeMarker.size(), close - d_IncludeMarker.size())));
            if (!includeLine) {
                // Without a readable number the line cannot be placed within an included file, so
                // it is counted like an ordinary one.
                ++lineNumber;
                refuse("an include marker without its line number and \">\": \"" + line + "\"");
                continue;
            }
            // Only the first line of an included file moves the count on. The lines A, "<INCLUDE 1
            // >B", "<INCLUDE 2 >C" and D get the numbers 2, 3, 3 and 4.
            if (*includeLine == 1) {
                ++lineNumber;
            }
            line = SequenceStepKinds::Trim(std::string_view(line).substr(close + 1));
        } else {
            ++lineNumber;
        }
        // Blank lines and comments are dropped after they were counted, so the numbers still match
        // the script.
        if (line.empty() || line.front() == '#') {
            continue;
        }

        // Every comma separates two fields; a script has no quoting.
        std::vector<std::string> fields;
        for (const std::string_view field : TextSplit::Split(line, ',')) {
            fields.emplace_back(field);
        }
        // When there is a command, this also cuts it out of the first field, which then holds the
        // bare keyword used below.
        const std::optional<std::string> command = ExtractCommandField(fields);
        if (!command && fields.front().starts_with('<')) {
            refuse("a command without its closing \">\": \"" + SequenceStepKinds::Trim(fields.front()) + "\"");
            continue;
        }
        if (command && IsBlockEndCommand(*command)) {
            // The size before the push is the index the new entry is about to get.
            m_StepToParameterLineLookupTable[static_cast<int>(m_SequenceSteps.size())] = lineNumber;
            m_SequenceSteps.push_back(SequenceStepInfo{nullptr, command});
            continue;
        }
        // A command the sequencer does not know would skip its step without a word.
        if (command && !IsBlockStartCommand(*command)) {
            refuse("\"<" + *command + ">\" is not a command (IF, ELSE, ENDIF, WHILE, ENDWHILE)");
            continue;
        }
        const std::string preDelayText = SequenceStepKinds::GetNamed(fields, d_PreDelayField);
        if (preDelayText.empty()) {
            refuse("\"PreDelayInMS\" is missing");
            continue;
        }
        const std::optional<float> preDelay = ParsePreDelay(preDelayText);
        if (!preDelay) {
            refuse("\"PreDelayInMS\" is not a number: \"" + preDelayText + "\"");
            continue;
        }
        std::string problem;
        std::unique_ptr<SequenceStep> step =
            CreateSequenceStep(SequenceStepKinds::Trim(fields.front()), *preDelay, fields, problem);
        if (!step) {
            refuse(problem.empty() ? "no step could be made" : problem);
            continue;
        }
        m_StepToParameterLineLookupTable[static_cast<int>(m_SequenceSteps.size())] = lineNumber;
        m_SequenceSteps.push_back(SequenceStepInfo{std::move(step), command});
    }
    // The fallback line for an index past the last entry: the line of that last entry, or the last
    // line counted when there are no entries.
    m_LastLineNumber = m_SequenceSteps.empty()
                           ? lineNumber
                           : m_StepToParameterLineLookupTable[static_cast<int>(m_SequenceSteps.size()) - 1];
}

GUISequencer::ETickResults GUISequencer::Tick(float timeDeltaInSeconds) {
    // Once the test has ended or failed, further ticks report progress again, so the final result
    // is returned by a single tick and the caller must act on it then.
    if (!m_Running) {
        return ETickResults::eInProgress;
    }
    if (!m_LoadProblems.empty()) {
        // Set before Fail, which looks up the line number for its log message.
        m_FailedLineNumber = m_LoadProblems.front().m_LineNumber;
        return Fail(m_LoadProblems.front().m_Text);
    }
    if (m_StepIndexCurrent < 0 || m_StepIndexCurrent >= static_cast<int>(m_SequenceSteps.size())) {
        return Fail("the script ended without End");
    }

    SequenceStepInfo& entry = m_SequenceSteps[static_cast<std::size_t>(m_StepIndexCurrent)];
    const int lineNumber = GetParameterLineNumForCurrentStep();
    // Runs before the state is read, because the entry's own command may start or stop the
    // skipping.
    if (entry.m_CommandStr) {
        HandleCommand(*entry.m_CommandStr, lineNumber);
    }
    const ECommandStates top = m_CommandStateStack.back();
    const bool skipping = top == ECommandStates::eSkippingIF || top == ECommandStates::eSkippingNestedIF ||
                          top == ECommandStates::eSkippingELSE || top == ECommandStates::eOnELSESkip ||
                          top == ECommandStates::eSkippingWHILE;
    // A passed-over entry still uses up a tick, but its step is not ticked, so neither its
    // pre-delay nor its condition runs. This covers an IF or WHILE inside a skipped block too.
    if ((entry.m_CommandStr && !IsBlockStartCommand(*entry.m_CommandStr)) || skipping || !entry.m_SequenceStep) {
        ++m_StepIndexCurrent;
    } else {
        bool outcome = true;
        switch (entry.m_SequenceStep->Tick(timeDeltaInSeconds, lineNumber)) {
            // The index stays put, so the same entry is handled again next tick, command included.
            // The command is not applied twice, since HandleCommand ignores it while the top is
            // eOnIF or eOnWHILE.
            case SequenceStep::EStepResult::eWaiting:
                StepCommandState();
                return ETickResults::eInProgress;
            case SequenceStep::EStepResult::eStepped_SuccessAndEnd:
                m_Running = false;
                Log::Info("sequencer: " + m_TestName + " ended at line " + std::to_string(lineNumber));
                return ETickResults::eEndedSuccessfully;
            case SequenceStep::EStepResult::eStepped_Failure:
                return Fail(entry.m_SequenceStep->GetFailureText());
            // A plain success used as a condition counts as true.
            case SequenceStep::EStepResult::eStepped_Success:
            case SequenceStep::EStepResult::eStepped_Decision_True:
                outcome = true;
                break;
            case SequenceStep::EStepResult::eStepped_Decision_False:
                outcome = false;
                break;
        }
        ECommandStates& decided = m_CommandStateStack.back();
        // Only a state waiting for its condition takes the outcome. A false decision from a step
        // without IF or WHILE changes nothing, and the script goes on.
        if (decided == ECommandStates::eOnIF) {
            decided = outcome ? ECommandStates::eInsideIF : ECommandStates::eSkippingIF;
        } else if (decided == ECommandStates::eOnWHILE) {
            decided = outcome ? ECommandStates::eInsideWHILE : ECommandStates::eSkippingWHILE;
        }
        ++m_StepIndexCurrent;
    }
    // Has to follow the increment, because the end of a loop replaces the index; the other way
    // round, the WHILE entry would be stepped over.
    StepCommandState();
    return ETickResults::eInProgress;
}

int GUISequencer::GetParameterLineNumForCurrentStep() const {
    // Checked first because the index still points at entry 0 when a refused line fails the test.
    if (m_FailedLineNumber) {
        return *m_FailedLineNumber;
    }
    const auto found = m_StepToParameterLineLookupTable.find(m_StepIndexCurrent);
    return found != m_StepToParameterLineLookupTable.end() ? found->second : m_LastLineNumber;
}

std::unique_ptr<SequenceStep> GUISequencer::CreateSequenceStep(const std::string& keyword, float preDelayInMS,
                                                               const std::vector<std::string>& fields,
                                                               std::string& problem) {
    std::unique_ptr<SequenceStep> step;
    // The makers are asked in turn, and the first to return true ends the search even if it left
    // step null; its own reason in problem then reaches the caller.
    if (SequenceStepKinds::MakeGeneral(keyword, preDelayInMS, fields, step, problem) ||
        SequenceStepKinds::MakeFrontEnd(keyword, preDelayInMS, fields, step, problem) ||
        SequenceStepKinds::MakeOnline(keyword, preDelayInMS, fields, step, problem)) {
        return step;
    }
    problem = "\"" + keyword + "\" is not a step keyword";
    return nullptr;
}

std::optional<std::string> GUISequencer::ExtractCommandField(std::vector<std::string>& fields) {
    if (fields.empty()) {
        return std::nullopt;
    }
    const std::string first = SequenceStepKinds::Trim(fields.front());
    if (!first.starts_with('<')) {
        return std::nullopt;
    }
    const std::size_t close = first.find('>');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // In "<IF>Keyword" the ">" is at position 3, so two characters from position 1 give "IF" and
    // "Keyword" stays in the field. The command is not trimmed: "< IF>" yields " IF", which the
    // load refuses.
    std::string command = first.substr(1, close - 1);
    fields.front() = SequenceStepKinds::Trim(std::string_view(first).substr(close + 1));
    return command;
}

// Picks the change from the pair of top state and command; a pair not listed leaves both stacks
// alone. Entering a block pushes a state, while leaving one only marks the top, which
// StepCommandState pops at the end of the same tick.
void GUISequencer::HandleCommand(const std::string& command, int lineNumber) {
    (void)lineNumber;
    using S = ECommandStates;
    const S top = m_CommandStateStack.back();
    const auto push = [this](S state) { m_CommandStateStack.push_back(state); };
    const auto set = [this](S state) { m_CommandStateStack.back() = state; };
    // A WHILE adds to both stacks at once, so that its ENDWHILE can take one item off each.
    const auto pushLoop = [this](S state) {
        m_CommandStateStack.push_back(state);
        m_While_StepIndexStack.push_back(m_StepIndexCurrent);
    };
    switch (top) {
        case S::eNone:
            if (command == "IF") {
                push(S::eOnIF);
            } else if (command == "WHILE") {
                pushLoop(S::eOnWHILE);
            }
            break;
        case S::eInsideIF:
            if (command == "IF") {
                push(S::eOnIF);
            } else if (command == "ELSE") {
                set(S::eOnELSESkip);
            } else if (command == "ENDIF") {
                set(S::eOnENDIF);
            } else if (command == "WHILE") {
                pushLoop(S::eOnWHILE);
            }
            break;
        // WHILE and ENDWHILE are both ignored in the skipped IF and ELSE states, so a loop inside
        // such a block leaves the stacks balanced.
        case S::eSkippingIF:
            if (command == "IF") {
                // A level of its own keeps the inner ENDIF from closing the outer block.
                push(S::eSkippingNestedIF);
            } else if (command == "ELSE") {
                set(S::eOnELSEExecute);
            } else if (command == "ENDIF") {
                set(S::eOnENDIF);
            }
            break;
        // ELSE has no effect at this level, since both branches of the inner IF lie inside the
        // skipped block.
        case S::eSkippingNestedIF:
            if (command == "IF") {
                push(S::eSkippingNestedIF);
            } else if (command == "ENDIF") {
                set(S::eOnENDIF);
            }
            break;
        case S::eInsideELSE:
            if (command == "IF") {
                push(S::eOnIF);
            } else if (command == "ENDIF") {
                set(S::eOnENDIF);
            } else if (command == "WHILE") {
                pushLoop(S::eOnWHILE);
            }
            break;
        case S::eSkippingELSE:
            if (command == "IF") {
                push(S::eSkippingNestedIF);
            } else if (command == "ENDIF") {
                set(S::eOnENDIF);
            }
            break;
        case S::eInsideWHILE:
            if (command == "IF") {
                push(S::eOnIF);
            } else if (command == "WHILE") {
                pushLoop(S::eOnWHILE);
            } else if (command == "ENDWHILE") {
                set(S::eOnENDWHILE);
            }
            break;
        // Only loops are counted here. An inner IF, ELSE or ENDIF changes nothing, while an inner
        // WHILE adds a level that its own ENDWHILE removes.
        case S::eSkippingWHILE:
            if (command == "WHILE") {
                pushLoop(S::eSkippingWHILE);
            } else if (command == "ENDWHILE") {
                set(S::eOnENDWHILESkipping);
            }
            break;
        default:
            // A condition being evaluated (its line is handled again each tick) and the one-tick states.
            break;
    }
}

void GUISequencer::StepCommandState() {
    using S = ECommandStates;
    // The bottom eNone is never popped, and an empty loop stack is never popped: unbalanced
    // commands only do nothing.
    const auto pop = [this]() {
        if (m_CommandStateStack.size() > 1) {
            m_CommandStateStack.pop_back();
        } else {
            m_CommandStateStack.back() = S::eNone;
        }
    };
    switch (m_CommandStateStack.back()) {
        case S::eOnELSESkip:
            // The ELSE entry itself has been passed by now, so the skipped branch begins with the
            // next entry.
            m_CommandStateStack.back() = S::eSkippingELSE;
            break;
        case S::eOnELSEExecute:
            m_CommandStateStack.back() = S::eInsideELSE;
            break;
        case S::eOnENDIF:
            // Uncovers the state of the enclosing block, such as eInsideWHILE for an IF within a
            // running loop.
            pop();
            break;
        case S::eOnENDWHILE:
            pop();
            if (!m_While_StepIndexStack.empty()) {
                // Overrides the step forward Tick has just made: with WHILE at entry 2 and
                // ENDWHILE at entry 5, the index goes to 6 and then back to 2. The saved index is
                // dropped because the WHILE entry pushes it again when it evaluates its condition
                // anew.
                m_StepIndexCurrent = m_While_StepIndexStack.back();
                m_While_StepIndexStack.pop_back();
            }
            break;
        case S::eOnENDWHILESkipping:
            pop();
            if (!m_While_StepIndexStack.empty()) {
                // The loop is finished, so its saved index is discarded and the script carries on
                // after the ENDWHILE.
                m_While_StepIndexStack.pop_back();
            }
            break;
        default:
            break;
    }
}

GUISequencer::ETickResults GUISequencer::Fail(std::string text) {
    // Nothing in the class sets this back to true, so a failure is final for this sequencer.
    m_Running = false;
    m_FailureText = std::move(text);
    Log::Warning("sequencer: " + m_TestName + " failed at line " + std::to_string(GetParameterLineNumForCurrentStep()) +
                 (m_FailureText.empty() ? std::string() : ": " + m_FailureText));
    return ETickResults::eFailed;
}

}  // namespace zp
