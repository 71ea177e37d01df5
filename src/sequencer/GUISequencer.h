// A running smoke test (Engine::ms_SmokeTests_GUISequencer): the steps of one script, made once
// when it loads and ticked once per frame by the root object's smoke-test hook, with IF, ELSE and
// WHILE blocks whose conditions are steps themselves. The only link from the steps to the front
// end is the class-wide controller reference, dropped while the game scene runs.
//
// A script line that cannot be made into a step (an unknown keyword, a missing or malformed
// field, no pre-delay) is not dropped: the load notes it, and the first tick fails the test on
// that line, so a mistyped check cannot vanish and let the test pass. A script that runs past
// its last entry without "End" fails on its last line.
#pragma once

#include "app/root/EngineServices.h"
#include "sequencer/SequenceStep.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class GUIController;

class GUISequencer {
public:
    // The root object's smoke-test status, which the tick hands on as it is.
    using ETickResults = EngineServices::ESequenceStatus;

    enum class ECommandStates : int {
        eNone = 0,
        eOnIF = 1,
        eInsideIF = 2,
        eSkippingIF = 3,
        eSkippingNestedIF = 4,
        eOnELSESkip = 5,
        eOnELSEExecute = 6,
        eInsideELSE = 7,
        eSkippingELSE = 8,
        eOnENDIF = 9,
        eOnWHILE = 10,
        eInsideWHILE = 11,
        eSkippingWHILE = 12,
        eOnENDWHILE = 13,
        eOnENDWHILESkipping = 14,
    };

    struct SequenceStepInfo {
        std::unique_ptr<SequenceStep> m_SequenceStep;  // null for ELSE, ENDIF and ENDWHILE
        std::optional<std::string> m_CommandStr;       // null for a plain step line
    };

    // A line the load could not make a step of.
    struct LoadProblem {
        int m_LineNumber = 0;
        std::string m_Text;
    };

    GUISequencer(GUIController* guiController, std::string testName);
    ~GUISequencer();
    GUISequencer(const GUISequencer&) = delete;
    GUISequencer& operator=(const GUISequencer&) = delete;

    // The script's lines after the test-name line (includes already expanded into "<INCLUDE n >"
    // lines); the controller argument is not used.
    void CreateSequenceSteps(GUIController* guiController, const std::vector<std::string>& lines);
    ETickResults Tick(float timeDeltaInSeconds);

    static void ReleaseFrontEndReferences() { m_GUIController = nullptr; }
    static void RestoreFrontEndReferences(GUIController* guiController) { m_GUIController = guiController; }
    static GUIController* GetGUIController() { return m_GUIController; }

    const std::string& GetTestName() const { return m_TestName; }
    bool GetRunning() const { return m_Running; }
    // The script line of the current entry (of the first line the load refused, once that failed).
    int GetParameterLineNumForCurrentStep() const;
    // Why the test failed: the reason of a refused line, "the script ended without End", or the
    // failing step's own reason (empty when its kind gives none).
    const std::string& GetFailureText() const { return m_FailureText; }
    const std::vector<LoadProblem>& GetLoadProblems() const { return m_LoadProblems; }

    // One step from a keyword, or null with the reason in problem. fields are the line's fields
    // (field 1, the keyword, first).
    static std::unique_ptr<SequenceStep> CreateSequenceStep(const std::string& keyword, float preDelayInMS,
                                                            const std::vector<std::string>& fields,
                                                            std::string& problem);
    // Splits the command prefix ("<IF>Keyword") off field 1: the command, or null; field 1 keeps
    // the trimmed rest. A "<" without a ">" leaves no command and the field as it is.
    static std::optional<std::string> ExtractCommandField(std::vector<std::string>& fields);

    // For tests: the entries and the command stack as they stand.
    const std::vector<SequenceStepInfo>& GetSequenceSteps() const { return m_SequenceSteps; }
    int GetStepIndexCurrent() const { return m_StepIndexCurrent; }
    ECommandStates GetCommandStateTop() const { return m_CommandStateStack.back(); }

private:
    void HandleCommand(const std::string& command, int lineNumber);
    void StepCommandState();
    ETickResults Fail(std::string text);

    static GUIController* m_GUIController;

    bool m_Running = true;
    std::string m_TestName;
    std::vector<SequenceStepInfo> m_SequenceSteps;
    std::map<int, int> m_StepToParameterLineLookupTable;
    int m_StepIndexCurrent = 0;
    std::vector<ECommandStates> m_CommandStateStack;
    std::vector<int> m_While_StepIndexStack;
    std::vector<LoadProblem> m_LoadProblems;
    std::string m_FailureText;
    int m_LastLineNumber = 1;
    // The line a refused load failed the test on (it has no entry of its own).
    std::optional<int> m_FailedLineNumber;
};

}  // namespace zp
