// One step of a smoke-test script: it waits its pre-delay, then performs its action and reports a
// result that drives the sequencer. The kinds derive from it (SequenceStepKinds makes them from a
// script line's keyword); each overrides only PerformStepAction. The pre-delay is also the
// polling period of the waiting kinds: an action that answers eWaiting acts again only after
// another full pre-delay.
#pragma once

#include <map>
#include <string>

namespace zp {

class SequenceStep {
public:
    enum class EStepResult : int {
        eWaiting = 0,
        eStepped_Success = 1,
        eStepped_SuccessAndEnd = 2,
        eStepped_Failure = 3,
        eStepped_Decision_True = 4,
        eStepped_Decision_False = 5,
    };
    enum class EGameModes : int { eUnknown = 0, eFrontend = 1, eGame = 2 };

    explicit SequenceStep(float preDelayInMS) : m_PreDelayRemainingInMS(preDelayInMS), m_PreDelayInMS(preDelayInMS) {}
    virtual ~SequenceStep() = default;

    // The pre-delay gate: counts the frame down; once it has run out, reloads it and acts.
    virtual EStepResult Tick(float timeDeltaInSeconds, int lineNumber);
    virtual EStepResult PerformStepAction() = 0;

    // From the scene the root object was last asked for: "FrontEnd..." or "Game...".
    static EGameModes GetGameMode();
    // The text with its "[UniqueID]" or "[UniqueIDAsWords]" replaced by the online unique id, as
    // digits or as the digits' words, or its "[OnlinePIN]" by the stored restore PIN; a text
    // without one of them is returned as it is.
    static std::string ExpandSpecialInField(const std::string& text);
    // "Screen", "State", "SubState" or "TableLoaded" of the front end against the value; false
    // outside the front end or without its controller.
    static bool CheckIfEqual(const std::string& whatToCheck, const std::string& valueToCheckFor);

    // The named integer variables, shared by every step of every test, never cleared.
    static std::map<std::string, int> ms_VarInts;

    float GetPreDelayInMS() const { return m_PreDelayInMS; }
    // Why the last action failed, for the result file; empty when the kind gives no reason.
    const std::string& GetFailureText() const { return m_FailureText; }

protected:
    // Sets the reason and answers eStepped_Failure.
    EStepResult Failure(std::string reason) {
        m_FailureText = std::move(reason);
        return EStepResult::eStepped_Failure;
    }

    std::string m_FailureText;
    float m_PreDelayRemainingInMS;
    float m_PreDelayInMS;
};

}  // namespace zp
