// The front-end step kinds: presses of screen, panel, keyboard, table and pop-up buttons, checks of
// the screen, state, sub-state, texts and the pop-up shown, and the profile values the main panel
// shows. Every action looks its screen and widget up afresh through the sequencer's controller
// reference; a lookup that finds nothing fails the step with the reason, so a result file says
// what was missing.
//
// How a kind meets the scene: the "required" kinds fail outside the front end; the "assumed" ones
// use the controller without a scene test. Both wait while the front end has been asked for but its
// controller has not started yet; an assumed kind with no controller outside the front end fails,
// except the profile setters, which store their value anyway and only skip the redraw.
#include "sequencer/SequenceStepKinds.h"

#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/IScreenView.h"
#include "sequencer/GUISequencer.h"
#include "ui/buttons/IButtonView.h"
#include "ui/keyboard/IKeyboardView.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/popups/MessagePopUpForm.h"
#include "ui/selectors/ISelectorView.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp {

namespace {

using EStepResult = SequenceStep::EStepResult;
using Fields = SequenceStepKinds::Fields;
using Comparison = SequenceStepKinds::Comparison;

constexpr const char* d_BackButtonName = "ButtonBack";
// The texts of the keys that stand for a blank and for the end of the typing; PressKey looks keys
// up by the text they show, not by a code.
constexpr const char* d_SpaceKeyText = "SPACE";
constexpr const char* d_EnterKeyText = "ENTER";
// Where the experience bar stores its current points (the panel's bar is set up with these); the
// setter stores there itself when no panel is there to do it.
constexpr const char* d_XPThreadName = "Engine";
constexpr const char* d_XPCurrentName = "XPCurrent";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Turns a test's outcome into one of the two decision results. A test that answers false has still
// worked; Failure is kept for steps that could not do their job.
EStepResult Decision(bool value) {
    return value ? EStepResult::eStepped_Decision_True : EStepResult::eStepped_Decision_False;
}

// The lower-case words match what GetReturns lets through, so a test can compare its outcome with
// the script's "Returns" value as plain text.
const char* TrueFalse(bool value) { return value ? "true" : "false"; }

// The comparison names the front end answers; a line naming another (or a state that does not
// exist) could never be true, so it is refused when the script loads rather than waiting in vain.
bool CheckComparison(const Comparison& comparison, std::string& problem) {
    const std::string& name = comparison.m_WhatToCheck;
    // Only the values of State and SubState are looked up here, because they come from a fixed set
    // of names; a Screen or TableLoaded value is taken as the script wrote it.
    if (name == "State" && !GUIController::GetStateFromName(comparison.m_ValueToCheckFor)) {
        problem = Quoted(comparison.m_ValueToCheckFor) + " is not a state name";
        return false;
    }
    if (name == "SubState" && !GUIController::GetSubStateFromName(comparison.m_ValueToCheckFor)) {
        problem = Quoted(comparison.m_ValueToCheckFor) + " is not a sub-state name";
        return false;
    }
    if (name != "Screen" && name != "State" && name != "SubState" && name != "TableLoaded") {
        problem = Quoted(name) + " is not a comparison (Screen, State, SubState or TableLoaded)";
        return false;
    }
    return true;
}

// Reads a comparison and checks its name in one go, for the makers. Whichever of the two stages
// refuses the line has already put its reason in problem, so the caller only has to pass the null
// on.
std::optional<Comparison> GetCheckedComparison(const Fields& fields, std::size_t fieldNumber, std::string& problem) {
    std::optional<Comparison> comparison = SequenceStepKinds::GetComparison(fields, fieldNumber, problem);
    if (comparison && !CheckComparison(*comparison, problem)) {
        return std::nullopt;
    }
    return comparison;
}

// What the front end shows for a comparison name, for the reason of a failure.
std::string CurrentValueOf(const std::string& whatToCheck) {
    const GUIController* controller = GUISequencer::GetGUIController();
    // A wait can run out after the front end has gone, so the reason must be built without a
    // controller too.
    if (controller == nullptr) {
        return "no front-end controller";
    }
    if (whatToCheck == "Screen") {
        return Quoted(controller->GetScreenNameCurrent());
    }
    if (whatToCheck == "State") {
        return GUIController::GetStateName(controller->GetGameStateCurrent());
    }
    if (whatToCheck == "SubState") {
        return GUIController::GetSubStateName(controller->GetGameSubStateCurrent());
    }
    // The name left over is TableLoaded, since CheckComparison refuses other names when the script
    // loads. A name added there needs its own branch here.
    return TrueFalse(controller->GetTableDisplayedAndReady());
}

// The base of the kinds here: the scene tests and the lookups every kind shares.
class FrontEndStep : public SequenceStep {
public:
    using SequenceStep::SequenceStep;

protected:
    // A required kind: null once the front end is there with its controller; otherwise the answer
    // to give (a failure outside the front end, a wait while its controller is still to come).
    std::optional<EStepResult> NeedFrontEnd(GUIController*& controller) {
        // The scene is tested before the controller. The other way round, a step run outside the
        // front end would find no controller and wait for one instead of failing with the scene's
        // name.
        if (GetGameMode() != EGameModes::eFrontend) {
            return Failure("not in the front end (the scene is " + Quoted(Engine::Scene_GetSceneName()) + ")");
        }
        controller = GUISequencer::GetGUIController();
        if (controller == nullptr) {
            // The answer makes the gate in Tick run a full pre-delay before the action comes here
            // again, so nothing may have been changed by the step up to this point.
            return EStepResult::eWaiting;
        }
        return std::nullopt;
    }
    // A required kind that acts on the current screen.
    std::optional<EStepResult> NeedScreen(IScreenView*& screen) {
        GUIController* controller = nullptr;
        // An engaged optional is the answer the action must return at once; an empty one means
        // that the out parameter is set and the action may go on. The other lookups here follow
        // the same convention.
        if (std::optional<EStepResult> early = NeedFrontEnd(controller)) {
            return early;
        }
        screen = controller->GetScreenViewCurrent();
        if (screen == nullptr) {
            return Failure("no screen is on");
        }
        return std::nullopt;
    }
    // An assumed kind: the controller when there is one; a wait in the front end before it
    // starts; else a failure.
    std::optional<EStepResult> NeedController(GUIController*& controller) {
        // The controller is asked for first and the scene only when there is none, so an existing
        // controller is used whatever the scene is called. NeedFrontEnd does it in the opposite
        // order.
        controller = GUISequencer::GetGUIController();
        if (controller != nullptr) {
            return std::nullopt;
        }
        if (GetGameMode() == EGameModes::eFrontend) {
            return EStepResult::eWaiting;
        }
        return Failure("no front-end controller (the scene is " + Quoted(Engine::Scene_GetSceneName()) + ")");
    }
    // The main panel of a profile setter: null while there is nothing to redraw (no controller
    // outside the front end, or no panel); wait in the front end before its controller starts.
    std::optional<EStepResult> PanelToRedraw(IMainPanelView*& panel) {
        // Cleared first because an empty answer does not promise a panel here: the setters go on
        // with a null panel and must test it before they redraw.
        panel = nullptr;
        GUIController* controller = GUISequencer::GetGUIController();
        if (controller == nullptr) {
            // Waiting in the front end keeps the setter from storing its value before there is a
            // panel to show it. Outside the front end no panel is expected, so the empty answer
            // lets the value be stored alone.
            return GetGameMode() == EGameModes::eFrontend ? std::optional<EStepResult>(EStepResult::eWaiting)
                                                          : std::nullopt;
        }
        // This may be null as well, which the setters treat like the case without a controller.
        panel = controller->GetMainPanel();
        return std::nullopt;
    }

    // The named button of the current screen; otherwise the answer to give (the scene's, or a
    // failure naming the button).
    std::optional<EStepResult> NeedButton(const std::string& buttonName, IButtonView*& button) {
        IScreenView* screen = nullptr;
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            return early;
        }
        // Looks on the current screen only. The main panel's buttons are found by
        // SequenceStep_ButtonPress, which has its own fallback and does not come through here.
        button = screen->ButtonGetFromName(buttonName);
        if (button == nullptr) {
            return Failure("the screen " + ScreenNameCurrent() + " has no button " + Quoted(buttonName));
        }
        return std::nullopt;
    }

    // The quoted name for failure reasons. It asks for the controller again and falls back to an
    // empty pair of quotes, so building a reason does not depend on one being there.
    static std::string ScreenNameCurrent() {
        const GUIController* controller = GUISequencer::GetGUIController();
        return controller != nullptr ? Quoted(controller->GetScreenNameCurrent()) : std::string("\"\"");
    }
    // A button without a text at index 0 reads as the empty text, so a script can test for it by
    // giving an empty text to compare with.
    static std::string ButtonText0(const IButtonView& button) { return button.GetText(0).value_or(""); }
};

// ---- Presses ----

class SequenceStep_BackButton : public FrontEndStep {
public:
    using FrontEndStep::FrontEndStep;
    // Presses the back button on the main panel's own screen view, not on the current screen, so
    // it needs no current screen. It is an assumed kind: the controller is enough and the scene's
    // name is not tested.
    EStepResult PerformStepAction() override {
        GUIController* controller = nullptr;
        if (std::optional<EStepResult> early = NeedController(controller)) {
            return *early;
        }
        IScreenView* panelScreen = controller->GetMainPanelScreenView();
        if (panelScreen == nullptr) {
            return Failure("the front end has no main panel");
        }
        IButtonView* button = panelScreen->ButtonGetFromName(d_BackButtonName);
        if (button == nullptr) {
            return Failure(std::string("the main panel has no button ") + Quoted(d_BackButtonName));
        }
        button->Press(0.5f, 0.5f);
        return EStepResult::eStepped_Success;
    }
};

class SequenceStep_ButtonPress : public FrontEndStep {
public:
    // Exactly one of the two ways to find the button is used: the maker passes either an index
    // with no name, or a name with the index -1. The action chooses by whether there is a name.
    SequenceStep_ButtonPress(float preDelayInMS, int buttonIndex, std::optional<std::string> buttonName)
        : FrontEndStep(preDelayInMS), m_ButtonIndex(buttonIndex), m_ButtonName(std::move(buttonName)) {}
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            return *early;
        }
        IButtonView* button = m_ButtonName ? screen->ButtonGetFromName(*m_ButtonName)
                                           : screen->ButtonGetFromIndex(m_ButtonIndex);
        // A name the screen does not have may be one of the main panel's, which a person presses
        // over every screen (the shop, the trophy cabinet, the settings).
        GUIController* controller = GUISequencer::GetGUIController();
        // Only a name is looked up a second time on the main panel. An index counts the current
        // screen's buttons, so on the panel the same number would press an unrelated button.
        if (button == nullptr && m_ButtonName && controller != nullptr &&
            controller->GetMainPanelScreenView() != nullptr) {
            button = controller->GetMainPanelScreenView()->ButtonGetFromName(*m_ButtonName);
        }
        if (button == nullptr) {
            // The reason follows the way the button was looked up: an index of 3 gives "has no
            // button of index 3", while a name is quoted and followed by ", nor has the main
            // panel".
            return Failure("the screen " + ScreenNameCurrent() + " has no button " +
                           (m_ButtonName ? Quoted(*m_ButtonName) : "of index " + std::to_string(m_ButtonIndex)) +
                           (m_ButtonName ? ", nor has the main panel" : ""));
        }
        button->Press(0.5f, 0.5f);
        return EStepResult::eStepped_Success;
    }

private:
    int m_ButtonIndex;                         // -1 when a name was given
    std::optional<std::string> m_ButtonName;   // none when an index was given
};

// Puts a button into a given on or off state instead of pressing it, so running the step twice
// asks for the same state both times where two presses would not.
class SequenceStep_ButtonToggle : public FrontEndStep {
public:
    SequenceStep_ButtonToggle(float preDelayInMS, std::string buttonName, bool stateToSet)
        : FrontEndStep(preDelayInMS), m_ButtonName(std::move(buttonName)), m_StateToSet(stateToSet) {}
    EStepResult PerformStepAction() override {
        IButtonView* button = nullptr;
        if (std::optional<EStepResult> early = NeedButton(m_ButtonName, button)) {
            return *early;
        }
        button->SetOnOff(m_StateToSet);
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_ButtonName;
    bool m_StateToSet;
};

// The on-screen keyboard's presses.
class KeyboardStep : public FrontEndStep {
public:
    using FrontEndStep::FrontEndStep;

protected:
    // Presses the key that shows the text (any letter case) on the keyboard of the modal pop-up
    // shown when it has one, else on the screen's; false, with the reason, when neither has a
    // keyboard or the keyboard has no such key.
    bool PressKey(IScreenView& screen, const std::string& keyText) {
        // A modal box with a keyboard takes over completely: when that keyboard lacks the key, the
        // step fails without trying the screen's keyboard behind the box.
        if (const std::optional<std::string> popUpKeyboard = PopUpKeyboardName()) {
            IButtonView* key = PopUpKeyboard(*popUpKeyboard)->GetButtonFromText(keyText);
            if (key == nullptr) {
                // Failure is called here for the reason it stores; its result is dropped and the
                // false tells the caller to answer the failure itself.
                Failure("the pop-up's keyboard " + Quoted(*popUpKeyboard) + " has no key " + Quoted(keyText));
                return false;
            }
            key->Press(0.5f, 0.5f);
            return true;
        }
        if (!screen.KeyboardIsPresent()) {
            Failure("the current screen " + ScreenNameCurrent() + " has no keyboard");
            return false;
        }
        IButtonView* key = screen.KeyboardGetButtonFromText(keyText);
        if (key == nullptr) {
            Failure("the keyboard of " + ScreenNameCurrent() + " has no key " + Quoted(keyText));
            return false;
        }
        key->Press(0.5f, 0.5f);
        return true;
    }

    // A pop-up's keypad may have no ENTER key (the box's OK accepts what was typed): typing then
    // ends without it.
    static bool PopUpKeyboardHasNoKey(const std::string& keyText) {
        // True only when a pop-up keyboard is up and lacks the key. Without such a keyboard this
        // is false, so a screen keyboard without the key still fails in PressKey.
        const std::optional<std::string> popUpKeyboard = PopUpKeyboardName();
        return popUpKeyboard && PopUpKeyboard(*popUpKeyboard)->GetButtonFromText(keyText) == nullptr;
    }

private:
    // The first keyboard of the modal box on screen; none without a drawn modal box or a keyboard in it.
    static const MenuMessageBox* ModalBoxShown() {
        // Each stage may give null: no pop-up handler, no active modal box, or a view that is not
        // a MenuMessageBox, for which the dynamic_cast answers null. All of them mean that the
        // screen's keyboard is to be used.
        const MessagePopUp* popUps = Engine::ms_MessagePopupHandler;
        const MessagePopUp::BoxState* box = popUps != nullptr ? popUps->GetActiveModalBox() : nullptr;
        return box != nullptr ? dynamic_cast<const MenuMessageBox*>(box->GetView()) : nullptr;
    }
    static std::optional<std::string> PopUpKeyboardName() {
        const MenuMessageBox* view = ModalBoxShown();
        if (view == nullptr) {
            return std::nullopt;
        }
        for (const std::string& name : view->GetKeyboardNames()) {
            // A listed name may have no keyboard behind it, so the name is handed out only once
            // the lookup succeeds; PressKey and PopUpKeyboardHasNoKey use the keyboard without
            // testing it again.
            if (view->GetKeyboard(name) != nullptr) {
                return name;
            }
        }
        return std::nullopt;
    }
    // Call this only with a name that PopUpKeyboardName has just returned, within the same action:
    // the box is looked up again and used without a null test.
    static IKeyboardView* PopUpKeyboard(const std::string& name) { return ModalBoxShown()->GetKeyboard(name); }
};

// Presses a single key by the text it shows. Unlike the string kind it sends no ENTER afterwards
// and does not expand the bracketed special names, so the text must match a key as written.
class SequenceStep_KeyboardButtonPress : public KeyboardStep {
public:
    SequenceStep_KeyboardButtonPress(float preDelayInMS, std::string buttonText)
        : KeyboardStep(preDelayInMS), m_ButtonText(std::move(buttonText)) {}
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            return *early;
        }
        // PressKey has already stored the reason, so the plain failure result is enough; calling
        // Failure again here would overwrite it.
        return PressKey(*screen, m_ButtonText) ? EStepResult::eStepped_Success : EStepResult::eStepped_Failure;
    }

private:
    std::string m_ButtonText;
};

// Types a text one key per action, answering a wait in between, so the pre-delay is also the time
// between keys. For "AB" the actions press A, then B, then ENTER, and a fourth one answers
// success: four pre-delays in all.
class SequenceStep_KeyboardEnterString : public KeyboardStep {
public:
    SequenceStep_KeyboardEnterString(float preDelayInMS, std::string stringToEnter)
        : KeyboardStep(preDelayInMS), m_StringToEnter(std::move(stringToEnter)) {}
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            // Only a failure ends the step, so only then does the typing position go back to the
            // start. A wait for the controller keeps the position, and typing goes on where it
            // stopped.
            if (*early == EStepResult::eStepped_Failure) {
                m_StringToEnterIndex = 0;
            }
            return *early;
        }
        // The text is expanded and split anew at each action, and the position counts characters
        // of the expanded text. The special names must therefore give the same text for as long as
        // the typing lasts.
        const std::vector<std::string> characters = SplitCharacters(ExpandSpecialInField(m_StringToEnter));
        const auto count = static_cast<int>(characters.size());
        // Reached again in a loop, the step types its text again: the typing position starts over
        // once the step has ended, whether it passed or failed.
        if (m_StringToEnterIndex > count) {
            // This comes one action after ENTER: at the position equal to the count ENTER is
            // pressed, and the increment then takes the position past the count.
            m_StringToEnterIndex = 0;
            return EStepResult::eStepped_Success;
        }
        // ENTER stands unless a character is left to type, so an empty expanded text still presses
        // ENTER at its first action.
        std::string keyText = d_EnterKeyText;
        if (m_StringToEnterIndex < count) {
            const std::string& character = characters[static_cast<std::size_t>(m_StringToEnterIndex)];
            // A space cannot be looked up as " ", because the key is found by the text it shows;
            // every other character is its own key text.
            keyText = character == " " ? std::string(d_SpaceKeyText) : character;
        }
        // The exception covers ENTER on a pop-up's keyboard alone. A missing character key, or a
        // missing ENTER on the screen's keyboard, still goes to PressKey and fails.
        const bool enterNotThere = m_StringToEnterIndex == count && PopUpKeyboardHasNoKey(keyText);
        if (!enterNotThere && !PressKey(*screen, keyText)) {
            m_StringToEnterIndex = 0;
            return EStepResult::eStepped_Failure;
        }
        // The position moves only after a key was pressed or ENTER was found not to be needed, so
        // no character is skipped.
        ++m_StringToEnterIndex;
        return EStepResult::eWaiting;
    }

private:
    // The text's characters (a character of several UTF-8 bytes stays whole).
    static std::vector<std::string> SplitCharacters(const std::string& text) {
        std::vector<std::string> characters;
        for (std::size_t i = 0; i < text.size();) {
            // The first byte of a UTF-8 character tells its length: 0xC3 lies between 0xC0 and
            // 0xE0, so it takes 2 bytes. The comparison must be unsigned, as a plain char could be
            // negative here.
            const auto lead = static_cast<unsigned char>(text[i]);
            std::size_t length = 1;
            if (lead >= 0xF0) {
                length = 4;
            } else if (lead >= 0xE0) {
                length = 3;
            } else if (lead >= 0xC0) {
                length = 2;
            }
            // When the text ends in the middle of a character, substr takes what is left, and the
            // index then passes the size and ends the loop.
            characters.push_back(text.substr(i, length));
            i += length;
        }
        return characters;
    }

    std::string m_StringToEnter;
    int m_StringToEnterIndex = 0;  // the next character to type; past the text: "ENTER" was pressed
};

// Presses the main card of the current screen's card row. The screen does the lookup and the press
// in one call, and a false answer is reported as the row being missing.
class SequenceStep_LinearPressMainCardButton : public FrontEndStep {
public:
    using FrontEndStep::FrontEndStep;
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            return *early;
        }
        if (!screen->LinearCardsPressMainCardButton()) {
            return Failure("the current screen " + ScreenNameCurrent() + " has no card row");
        }
        return EStepResult::eStepped_Success;
    }
};

class SequenceStep_SetSelector : public FrontEndStep {
public:
    SequenceStep_SetSelector(float preDelayInMS, std::string selectorName, int valueIndex)
        : FrontEndStep(preDelayInMS), m_SelectorName(std::move(selectorName)), m_ValueIndex(valueIndex) {}
    // The selector is looked up on the current screen at each action, so the step holds no pointer
    // to a screen that may be gone by the next one.
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            return *early;
        }
        ISelectorView* selector = screen->SelectorGetFromName(m_SelectorName);
        if (selector == nullptr) {
            return Failure("the screen " + ScreenNameCurrent() + " has no selector " + Quoted(m_SelectorName));
        }
        // The index goes to the selector as the script gave it; neither the maker nor this step
        // compares it with the number of values.
        selector->SetCurrentValueIndex(m_ValueIndex);
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_SelectorName;
    int m_ValueIndex;
};

// ---- Tables ----

// A line of a table of the current screen (table 0 unless the line names another), by index or by
// key and value.
class TableLineStep : public FrontEndStep {
public:
    // The line is named in one of two ways: an index with neither key nor value, or a key with a
    // value and the index -1. The actions choose by the key alone, so a key must always come with
    // its value.
    TableLineStep(float preDelayInMS, int tableIndex, int tableLineIndex, std::optional<std::string> tableLineKey,
                  std::optional<std::string> tableLineValue)
        : FrontEndStep(preDelayInMS),
          m_TableIndex(tableIndex),
          m_TableLineIndex(tableLineIndex),
          m_TableLineKey(std::move(tableLineKey)),
          m_TableLineValue(std::move(tableLineValue)) {}

protected:
    // The screen, and the value with its "$" name resolved; an early answer otherwise.
    std::optional<EStepResult> NeedTable(IScreenView*& screen, std::string& value) {
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            return early;
        }
        // The tests run from the screen to the tables to the value, so the reason names the
        // outermost thing missing.
        const int numTables = screen->TableGetNumTables();
        if (numTables < 1) {
            return Failure("the current screen " + ScreenNameCurrent() + " has no table");
        }
        // Table indices start at 0: a screen with 2 tables has 0 and 1, and 2 is refused. Negative
        // ones have already been refused by GetTableLineFields when the script loads.
        if (m_TableIndex >= numTables) {
            return Failure("the current screen " + ScreenNameCurrent() + " has " + std::to_string(numTables) +
                           " table(s), no table " + std::to_string(m_TableIndex));
        }
        if (m_TableLineValue) {
            std::string problem;
            // The value is resolved at the action and not when the script loads, because a "$"
            // name depends on the last waiting-player message. With no message yet the step fails
            // rather than waits. A line given by index leaves value empty.
            const std::optional<std::string> resolved = SequenceStepKinds::ResolveTableLineValue(*m_TableLineValue, problem);
            if (!resolved) {
                return Failure(problem);
            }
            value = *resolved;
        }
        return std::nullopt;
    }
    std::string LineDescription(const std::string& value) const {
        return m_TableLineKey ? "line " + *m_TableLineKey + "=" + Quoted(value)
                              : "line " + std::to_string(m_TableLineIndex);
    }
    // The index is mentioned only when it is not 0, as scripts that leave "TableIndex" out mean
    // table 0.
    std::string TableDescription() const {
        return m_TableIndex == 0 ? "the table" : "table " + std::to_string(m_TableIndex);
    }

    int m_TableIndex;                             // the table's index on the screen
    int m_TableLineIndex;                         // -1 when a key and value were given
    std::optional<std::string> m_TableLineKey;    // none when a line index was given
    std::optional<std::string> m_TableLineValue;  // none when a line index was given
};

// Presses a button in a table line, found by index or by key and value. It first asks for the line
// to be centred and then asks for the press, with the same table and line in both calls.
class SequenceStep_TablePressLineButton : public TableLineStep {
public:
    SequenceStep_TablePressLineButton(float preDelayInMS, int buttonIndex, int tableIndex, int tableLineIndex,
                                      std::optional<std::string> tableLineKey, std::optional<std::string> tableLineValue)
        : TableLineStep(preDelayInMS, tableIndex, tableLineIndex, std::move(tableLineKey), std::move(tableLineValue)),
          m_ButtonIndex(buttonIndex) {}
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        std::string value;
        if (std::optional<EStepResult> early = NeedTable(screen, value)) {
            return *early;
        }
        // The list presses a line's button when it next lays the line out, which a line off its page
        // never is: the line is brought to the centre first, as a person would scroll to it.
        if (m_TableLineKey) {
            (void)screen->TableSetTableLineAtCenterToMoveTo(*m_TableLineKey, value, m_TableIndex);
        } else {
            (void)screen->TableSetTableLineAtCenterToMoveTo(m_TableLineIndex, m_TableIndex);
        }
        // The results of the centring above are dropped on purpose, because this answer alone
        // decides the step: a line that does not exist is refused here and reported with the
        // button's index.
        const bool pressed =
            m_TableLineKey ? screen->TablePressLineButton(*m_TableLineKey, value, m_ButtonIndex, m_TableIndex)
                           : screen->TablePressLineButton(m_TableLineIndex, m_ButtonIndex, m_TableIndex);
        if (!pressed) {
            return Failure(TableDescription() + " of " + ScreenNameCurrent() + " shows no " + LineDescription(value) +
                           " with a button " + std::to_string(m_ButtonIndex));
        }
        return EStepResult::eStepped_Success;
    }

private:
    int m_ButtonIndex;
};

// Only moves a table to a line and presses nothing. Here the answer to the centring request
// decides the step, where the pressing kind ignores it.
class SequenceStep_TableSetCentreLine : public TableLineStep {
public:
    using TableLineStep::TableLineStep;
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        std::string value;
        if (std::optional<EStepResult> early = NeedTable(screen, value)) {
            return *early;
        }
        const bool moving =
            m_TableLineKey ? screen->TableSetTableLineAtCenterToMoveTo(*m_TableLineKey, value, m_TableIndex)
                           : screen->TableSetTableLineAtCenterToMoveTo(m_TableLineIndex, m_TableIndex);
        if (!moving) {
            return Failure(TableDescription() + " of " + ScreenNameCurrent() + " shows no " + LineDescription(value));
        }
        // Success means that the move was accepted. The step does not wait for the line to arrive
        // at the centre.
        return EStepResult::eStepped_Success;
    }
};

// ---- Pop-ups ----

class SequenceStep_CheckModalPopupType : public FrontEndStep {
public:
    SequenceStep_CheckModalPopupType(float preDelayInMS, MessagePopUpForm::EPopUpTypes popupType)
        : FrontEndStep(preDelayInMS), m_PopupType(popupType) {}
    // Reads the pop-up handler directly and uses none of the scene lookups, so it also works
    // outside the front end. It checks once and does not wait for a pop-up to come up.
    EStepResult PerformStepAction() override {
        const MessagePopUp* popUps = Engine::ms_MessagePopupHandler;
        const std::shared_ptr<MessagePopUpForm> shown =
            popUps != nullptr ? popUps->GetMessagePopupFormCurrentlyActive() : nullptr;
        // Built before the tests because both failure reasons name the type that was wanted.
        const std::string wanted = MessagePopUpForm::GetPopUpTypeName(m_PopupType);
        if (shown == nullptr) {
            return Failure("no modal pop-up is shown (wanted " + wanted + ")");
        }
        // The exact type must match; a modal pop-up of another type fails the step, with both type
        // names in the reason.
        if (shown->PopupType != m_PopupType) {
            return Failure("the modal pop-up shown is " + MessagePopUpForm::GetPopUpTypeName(shown->PopupType) +
                           ", not " + wanted);
        }
        return EStepResult::eStepped_Success;
    }

private:
    MessagePopUpForm::EPopUpTypes m_PopupType;
};

// Presses a named button on the active modal pop-up, whatever the scene. One class serves two
// keywords: the "_Try" one succeeds whether or not there was anything to press, for pop-ups that
// may not appear.
class SequenceStep_PopupButtonPress : public FrontEndStep {
public:
    SequenceStep_PopupButtonPress(float preDelayInMS, std::string buttonName, bool answerIgnored)
        : FrontEndStep(preDelayInMS), m_ButtonName(std::move(buttonName)), m_AnswerIgnored(answerIgnored) {}
    EStepResult PerformStepAction() override {
        MessagePopUp* popUps = Engine::ms_MessagePopupHandler;
        // The handler is tested first, so a missing one counts as not pressed and goes through the
        // same handling of the answer as a button that was not found.
        const bool pressed = popUps != nullptr && popUps->PressButtonOnActiveModalPopUp(m_ButtonName);
        if (pressed || m_AnswerIgnored) {
            return EStepResult::eStepped_Success;
        }
        // Reached only when the press was refused and counts. Asking for the active form now
        // separates a missing pop-up from one without that button, so the reason tells the
        // script's writer which it was.
        if (popUps == nullptr || popUps->GetMessagePopupFormCurrentlyActive() == nullptr) {
            return Failure("no modal pop-up is shown to press " + Quoted(m_ButtonName) + " on");
        }
        return Failure("the modal pop-up shown has no button " + Quoted(m_ButtonName) + " to press");
    }

private:
    std::string m_ButtonName;
    bool m_AnswerIgnored;  // "PopupButtonPress_Try"
};

// ---- Checks ----

class SequenceStep_CheckScreenName : public FrontEndStep {
public:
    SequenceStep_CheckScreenName(float preDelayInMS, std::string screenName)
        : FrontEndStep(preDelayInMS), m_ScreenName(std::move(screenName)) {}
    // Compares the name once and fails at once on a difference. A script that has to wait for a
    // screen to come up uses "WaitUntil_Equal" instead.
    EStepResult PerformStepAction() override {
        GUIController* controller = nullptr;
        if (std::optional<EStepResult> early = NeedFrontEnd(controller)) {
            return *early;
        }
        if (controller->GetScreenNameCurrent() != m_ScreenName) {
            return Failure("the screen is " + ScreenNameCurrent() + ", not " + Quoted(m_ScreenName));
        }
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_ScreenName;
};

// Checks the state and, when one was given, the sub-state, for two keywords. The makers have
// checked both names at load, so a mismatch here means a different state and not a misspelt one.
class SequenceStep_CheckGameStateAndSubState : public FrontEndStep {
public:
    SequenceStep_CheckGameStateAndSubState(float preDelayInMS, std::string state, std::optional<std::string> subState)
        : FrontEndStep(preDelayInMS), m_State(std::move(state)), m_SubState(std::move(subState)) {}
    EStepResult PerformStepAction() override {
        GUIController* controller = nullptr;
        if (std::optional<EStepResult> early = NeedFrontEnd(controller)) {
            return *early;
        }
        // The current state is turned into its name and compared as text, so the same text serves
        // the comparison and the reason. The script's spelling, letter case included, must be the
        // one GetStateName gives.
        const std::string state = GUIController::GetStateName(controller->GetGameStateCurrent());
        if (state != m_State) {
            return Failure("the state is " + state + ", not " + m_State);
        }
        const std::string subState = GUIController::GetSubStateName(controller->GetGameSubStateCurrent());
        // Without a sub-state in the script any sub-state passes; the comparison is reached only
        // after the state has matched.
        if (m_SubState && subState != *m_SubState) {
            return Failure("the sub-state is " + subState + ", not " + *m_SubState);
        }
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_State;
    std::optional<std::string> m_SubState;  // none for "CheckGameState"
};

// Decides whether a button's text equals the script's text, or differs from it for the not-equal
// kind. A missing button fails the step for both kinds; it does not count as a differing text.
class SequenceStep_Test_ButtonText : public FrontEndStep {
public:
    SequenceStep_Test_ButtonText(float preDelayInMS, std::string buttonName, std::string text, bool wantEqual)
        : FrontEndStep(preDelayInMS), m_ButtonName(std::move(buttonName)), m_Text(std::move(text)), m_WantEqual(wantEqual) {}
    EStepResult PerformStepAction() override {
        IButtonView* button = nullptr;
        if (std::optional<EStepResult> early = NeedButton(m_ButtonName, button)) {
            return *early;
        }
        // Comparing the two booleans flips the outcome for the not-equal kind: for differing texts
        // the inner result is false, which equals a m_WantEqual of false and so decides true.
        return Decision((ButtonText0(*button) == m_Text) == m_WantEqual);
    }

private:
    std::string m_ButtonName;
    std::string m_Text;  // "TextToCheckFor", or "TextToCheckAgainst" of the not-equal kind
    bool m_WantEqual;
};

class SequenceStep_Test_Equal : public FrontEndStep {
public:
    SequenceStep_Test_Equal(float preDelayInMS, Comparison comparison)
        : FrontEndStep(preDelayInMS), m_WhatToCheck1(std::move(comparison.m_WhatToCheck)),
          m_ValueToCheckFor1(std::move(comparison.m_ValueToCheckFor)) {}
    // No scene test comes first, so outside the front end, or before its controller starts, this
    // decides false at once instead of failing or waiting. "Test_Equal_Equal" does test the scene.
    EStepResult PerformStepAction() override { return Decision(CheckIfEqual(m_WhatToCheck1, m_ValueToCheckFor1)); }

private:
    std::string m_WhatToCheck1;
    std::string m_ValueToCheckFor1;
};

// Decides whether two comparisons hold at the same moment. Both are read within one action, so the
// front end cannot pass from the first condition to the second between two steps.
class SequenceStep_Test_Equal_Equal : public FrontEndStep {
public:
    SequenceStep_Test_Equal_Equal(float preDelayInMS, Comparison first, Comparison second)
        : FrontEndStep(preDelayInMS), m_First(std::move(first)), m_Second(std::move(second)) {}
    EStepResult PerformStepAction() override {
        GUIController* controller = nullptr;
        // CheckIfEqual answers false when there is no front end, which would look like a real
        // decision. Asking here first turns that case into a failure or a wait.
        if (std::optional<EStepResult> early = NeedFrontEnd(controller)) {
            return *early;
        }
        return Decision(CheckIfEqual(m_First.m_WhatToCheck, m_First.m_ValueToCheckFor) &&
                        CheckIfEqual(m_Second.m_WhatToCheck, m_Second.m_ValueToCheckFor));
    }

private:
    Comparison m_First;
    Comparison m_Second;
};

// Decides whether the card row's completion agrees with the script's "Returns". The decision is
// about the agreement and not about the completion itself.
class SequenceStep_Test_LinearCardsCompleted : public FrontEndStep {
public:
    SequenceStep_Test_LinearCardsCompleted(float preDelayInMS, std::string returns)
        : FrontEndStep(preDelayInMS), m_Returns(std::move(returns)) {}
    EStepResult PerformStepAction() override {
        IScreenView* screen = nullptr;
        if (std::optional<EStepResult> early = NeedScreen(screen)) {
            return *early;
        }
        // The controller is used without a null test because NeedScreen has just reached the
        // screen through it, within the same action.
        const int remaining = GUISequencer::GetGUIController()->GetLinearCardsRemainingOnCurrentScreen();
        // A screen without a card row answers a negative count: no answer of "completed" is true there.
        if (remaining < 0) {
            return Failure("the current screen " + ScreenNameCurrent() + " has no card row");
        }
        // With 3 cards left the outcome is "false": a script that gave Returns=false gets a true
        // decision, one that gave Returns=true a false one.
        return Decision(TrueFalse(remaining == 0) == m_Returns);
    }

private:
    std::string m_Returns;
};

// Works like the card test: the controller's yes or no is written as a word and compared with
// "Returns", so Returns=false decides true once no matches remain.
class SequenceStep_Test_OnlineMatchesRemaining : public FrontEndStep {
public:
    SequenceStep_Test_OnlineMatchesRemaining(float preDelayInMS, std::string returns)
        : FrontEndStep(preDelayInMS), m_Returns(std::move(returns)) {}
    EStepResult PerformStepAction() override {
        GUIController* controller = nullptr;
        if (std::optional<EStepResult> early = NeedFrontEnd(controller)) {
            return *early;
        }
        return Decision(TrueFalse(controller->GetOnlineCompetitionHasMatchesRemainingForCurrentCompetition()) ==
                        m_Returns);
    }

private:
    std::string m_Returns;
};

// Turns the controller's flag for the last match straight into a decision, with no "Returns"
// field. As an assumed kind it needs the controller only and does not test the scene's name.
class SequenceStep_Test_WonLastMatch : public FrontEndStep {
public:
    using FrontEndStep::FrontEndStep;
    EStepResult PerformStepAction() override {
        GUIController* controller = nullptr;
        if (std::optional<EStepResult> early = NeedController(controller)) {
            return *early;
        }
        return Decision(controller->GetWeWonLastMatchFlag());
    }
};

// Waits until a comparison holds, and fails when the time runs out. The comparison is made once
// per pre-delay, so a long pre-delay may miss a state that comes and goes between two actions.
class SequenceStep_WaitUntil_Equal : public FrontEndStep {
public:
    SequenceStep_WaitUntil_Equal(float preDelayInMS, Comparison comparison, float timeoutInSeconds)
        : FrontEndStep(preDelayInMS),
          m_TimeoutTimeInSeconds(timeoutInSeconds),
          m_WhatToCheck1(std::move(comparison.m_WhatToCheck)),
          m_ValueToCheckFor1(std::move(comparison.m_ValueToCheckFor)) {}
    EStepResult PerformStepAction() override {
        const float now = Engine::ms_TimeUpdateStartTime;
        // The limit starts at the first action, so the first pre-delay does not count. With a
        // timeout of 30 and the frame clock at 100 the end is 130, and it stays there until the
        // step ends.
        if (m_TimeoutTimeNeedsResetting) {
            m_TimeoutTimeEndTime = now + m_TimeoutTimeInSeconds;
            m_TimeoutTimeNeedsResetting = false;
        }
        // The comparison comes before the limit, so a state reached just in time passes. It is
        // false outside the front end, which makes the step wait through a change of scene instead
        // of failing there.
        if (CheckIfEqual(m_WhatToCheck1, m_ValueToCheckFor1)) {
            // Both endings set this again, so a step reached once more in a loop gets its full
            // time and not the rest of the old one.
            m_TimeoutTimeNeedsResetting = true;
            return EStepResult::eStepped_Success;
        }
        // Reaching the end is enough here, where SequenceStepDeadline needs the clock to be beyond
        // it. A timeout of 0 therefore makes one comparison and then fails.
        if (now >= m_TimeoutTimeEndTime) {
            m_TimeoutTimeNeedsResetting = true;
            // The cast loses nothing for the usual limits, as they come from whole seconds or
            // minutes. The value shown is read now, after the last comparison, to say where the
            // front end stood.
            return Failure("waited " + std::to_string(static_cast<int>(m_TimeoutTimeInSeconds)) + " s for " +
                           m_WhatToCheck1 + "=" + m_ValueToCheckFor1 + " in vain (it is " +
                           CurrentValueOf(m_WhatToCheck1) + ")");
        }
        return EStepResult::eWaiting;
    }

private:
    float m_TimeoutTimeEndTime = 0.0f;
    float m_TimeoutTimeInSeconds;
    bool m_TimeoutTimeNeedsResetting = true;
    std::string m_WhatToCheck1;
    std::string m_ValueToCheckFor1;
};

// ---- Profile values shown on the main panel ----

class SequenceStep_SetPlayerNameLocal : public FrontEndStep {
public:
    SequenceStep_SetPlayerNameLocal(float preDelayInMS, std::string name)
        : FrontEndStep(preDelayInMS), m_Name(std::move(name)) {}
    EStepResult PerformStepAction() override {
        IMainPanelView* panel = nullptr;
        // Asked before anything is stored: a wait runs the whole action again later, so the value
        // is stored once, by the action that also finishes the step.
        if (std::optional<EStepResult> early = PanelToRedraw(panel)) {
            return *early;
        }
        // Stored whether or not there is a panel, and before the refresh, which is not given the
        // name.
        Engine::SetPlayerName(m_Name);
        if (panel != nullptr) {
            panel->PlayersNameRefresh(std::nullopt);
        }
        return EStepResult::eStepped_Success;
    }

private:
    std::string m_Name;
};

// Stores the rank and refreshes the main panel when there is one, in the same order as the name
// setter. The number is passed on as the script gave it, with no range test in this step or its
// maker.
class SequenceStep_SetRank : public FrontEndStep {
public:
    SequenceStep_SetRank(float preDelayInMS, int rank) : FrontEndStep(preDelayInMS), m_Rank(rank) {}
    EStepResult PerformStepAction() override {
        IMainPanelView* panel = nullptr;
        if (std::optional<EStepResult> early = PanelToRedraw(panel)) {
            return *early;
        }
        Engine::SetRank(m_Rank);
        if (panel != nullptr) {
            panel->PlayersRankRefresh(false);
        }
        return EStepResult::eStepped_Success;
    }

private:
    int m_Rank;
};

// Sets the experience points by one of two paths: through the panel's bar when there is a panel,
// else straight into the persistent store. Unlike the name and rank setters it does not do both.
class SequenceStep_SetXP : public FrontEndStep {
public:
    SequenceStep_SetXP(float preDelayInMS, int xp) : FrontEndStep(preDelayInMS), m_XP(xp) {}
    EStepResult PerformStepAction() override {
        IMainPanelView* panel = nullptr;
        if (std::optional<EStepResult> early = PanelToRedraw(panel)) {
            return *early;
        }
        if (panel != nullptr) {
            // The bar stores what it shows.
            panel->SetXPPointsCurrent(m_XP);
            return EStepResult::eStepped_Success;
        }
        PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
        // Without a panel nothing else would keep the value, so a missing store or a refused write
        // fails the step. The thread and value names must stay those that the bar uses, or the two
        // paths would write to different places.
        if (store == nullptr || !store->SetInt(d_XPThreadName, d_XPCurrentName, m_XP)) {
            return Failure(std::string("the experience points could not be stored (") + d_XPThreadName + "/" +
                           d_XPCurrentName + ")");
        }
        return EStepResult::eStepped_Success;
    }

private:
    int m_XP;
};

// ---- Making the kinds ----

using Maker = std::function<std::unique_ptr<SequenceStep>(float, const Fields&, std::string&)>;

// "TableIndex" (0 when absent), then "LineIndex" when present, else "Key" and "Value".
struct TableLineFields {
    int m_TableIndex = 0;
    // Stays -1 when the line is given by key and value, which matches what TableLineStep expects.
    int m_LineIndex = -1;
    std::optional<std::string> m_Key;
    std::optional<std::string> m_Value;
};

std::optional<TableLineFields> GetTableLineFields(const Fields& fields, std::string& problem) {
    TableLineFields line;
    // Presence is tested apart from reading, so that leaving the field out gives table 0 while a
    // malformed or empty one is refused instead of quietly meaning table 0.
    if (SequenceStepKinds::HasNamed(fields, "TableIndex")) {
        const std::optional<int> tableIndex = SequenceStepKinds::GetNamedInt(fields, "TableIndex", problem);
        if (!tableIndex) {
            return std::nullopt;
        }
        if (*tableIndex < 0) {
            problem = "\"TableIndex\" must not be negative";
            return std::nullopt;
        }
        line.m_TableIndex = *tableIndex;
    }
    // A line index that is present decides alone: Key and Value are then not read, and a malformed
    // index refuses the line instead of falling back to them.
    if (SequenceStepKinds::HasNamed(fields, "LineIndex")) {
        const std::optional<int> index = SequenceStepKinds::GetNamedInt(fields, "LineIndex", problem);
        if (!index) {
            return std::nullopt;
        }
        line.m_LineIndex = *index;
        return line;
    }
    line.m_Key = SequenceStepKinds::GetNamedRequired(fields, "Key", problem);
    if (!line.m_Key) {
        return std::nullopt;
    }
    // Read only once there is a key, so problem keeps the first reason and a result never carries
    // a key without a value.
    line.m_Value = SequenceStepKinds::GetNamedRequired(fields, "Value", problem);
    if (!line.m_Value) {
        return std::nullopt;
    }
    return line;
}

// A field that must be there but may hold the empty text (a button text to compare with).
std::optional<std::string> GetNamedPresent(const Fields& fields, const char* name, std::string& problem) {
    // GetNamed answers the empty text both for a missing field and for an empty one, so the
    // presence has to be tested on its own.
    if (!SequenceStepKinds::HasNamed(fields, name)) {
        problem = Quoted(name) + " is missing";
        return std::nullopt;
    }
    return SequenceStepKinds::GetNamed(fields, name);
}

std::optional<MessagePopUpForm::EPopUpTypes> PopUpTypeFromName(const std::string& name) {
    // Tries the numbers from 0 up to the enumerator named here. A type added with a higher number
    // is found only when this bound is moved to it.
    for (int value = 0; value <= static_cast<int>(MessagePopUpForm::EPopUpTypes::eNonModalSingleInstanceOpaque_3Lines);
         ++value) {
        const auto type = static_cast<MessagePopUpForm::EPopUpTypes>(value);
        const std::string typeName = MessagePopUpForm::GetPopUpTypeName(type);
        // A number may have no name; the test keeps such a one from matching an empty text.
        if (!typeName.empty() && typeName == name) {
            return type;
        }
    }
    return std::nullopt;
}

// Turns a pointer to a kind into a pointer to the base, so that all makers share one result type
// and the choices between a step and nullptr below have a common type.
template <class T>
std::unique_ptr<SequenceStep> Made(std::unique_ptr<T> step) {
    return step;
}

// The keyword table of this group: each entry reads its fields and makes a step, or answers null
// with the reason in the last parameter. It is built at the first call and kept, and a new
// front-end kind becomes known to scripts through an entry here.
const std::map<std::string, Maker>& Makers() {
    using K = SequenceStepKinds;
    static const std::map<std::string, Maker> makers = {
        {"BackButton",
         [](float d, const Fields&, std::string&) { return Made(std::make_unique<SequenceStep_BackButton>(d)); }},
        {"ButtonPress",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             // An index wins when both fields are there, and a malformed one refuses the line even
             // if a name is given too.
             if (K::HasNamed(f, "ButtonIndex")) {
                 const std::optional<int> index = K::GetNamedInt(f, "ButtonIndex", p);
                 return index ? Made(std::make_unique<SequenceStep_ButtonPress>(d, *index, std::nullopt)) : nullptr;
             }
             const std::optional<std::string> name = K::GetNamedRequired(f, "ButtonName", p);
             return name ? Made(std::make_unique<SequenceStep_ButtonPress>(d, -1, *name)) : nullptr;
         }},
        {"ButtonToggle",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "ButtonName", p);
             // The second field is read only when the first was good. Otherwise its own reason
             // could replace the first one in the problem text; the entries below chain their
             // fields in the same way.
             const std::optional<std::string> state = name ? K::GetNamedRequired(f, "StateToSet", p) : std::nullopt;
             if (!state) {
                 return nullptr;
             }
             // Any letter case of "on" switches the button on; any other text means off.
             return Made(std::make_unique<SequenceStep_ButtonToggle>(d, *name, K::ToLower(*state) == "on"));
         }},
        {"CheckGameState",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> state = K::GetNamedRequired(f, "State", p);
             // The name goes through the check that the comparison kinds use, so a misspelt state
             // stops the script at load instead of failing later in the run.
             if (!state || !CheckComparison({"State", *state}, p)) {
                 return nullptr;
             }
             return Made(std::make_unique<SequenceStep_CheckGameStateAndSubState>(d, *state, std::nullopt));
         }},
        {"CheckGameStateAndSubState",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> state = K::GetNamedRequired(f, "State", p);
             if (!state || !CheckComparison({"State", *state}, p)) {
                 return nullptr;
             }
             const std::optional<std::string> subState = K::GetNamedRequired(f, "SubState", p);
             // Checked only after the state has passed, so the reason always speaks of the first
             // wrong field.
             if (!subState || !CheckComparison({"SubState", *subState}, p)) {
                 return nullptr;
             }
             return Made(std::make_unique<SequenceStep_CheckGameStateAndSubState>(d, *state, *subState));
         }},
        {"CheckModalPopupOn",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "PopupType", p);
             if (!name) {
                 return nullptr;
             }
             const std::optional<MessagePopUpForm::EPopUpTypes> type = PopUpTypeFromName(*name);
             // The type is resolved to its enumerator at load, which leaves the step a plain
             // comparison and reports a misspelt name before the script runs.
             if (!type) {
                 p = Quoted(*name) + " is not a pop-up type name";
                 return nullptr;
             }
             return Made(std::make_unique<SequenceStep_CheckModalPopupType>(d, *type));
         }},
        {"CheckScreenName",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "ScreenName", p);
             return name ? Made(std::make_unique<SequenceStep_CheckScreenName>(d, *name)) : nullptr;
         }},
        {"KeyboardButtonPress",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> text = K::GetNamedRequired(f, "ButtonText", p);
             return text ? Made(std::make_unique<SequenceStep_KeyboardButtonPress>(d, *text)) : nullptr;
         }},
        {"KeyboardEnterString",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             // An empty text is refused, so a script cannot use this kind to press ENTER alone;
             // "KeyboardButtonPress" does that.
             const std::optional<std::string> text = K::GetNamedRequired(f, "StringToEnter", p);
             return text ? Made(std::make_unique<SequenceStep_KeyboardEnterString>(d, *text)) : nullptr;
         }},
        {"Linear_PressMainCardButton",
         [](float d, const Fields&, std::string&) {
             return Made(std::make_unique<SequenceStep_LinearPressMainCardButton>(d));
         }},
        {"PopupButtonPress",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "ButtonName", p);
             // The last argument makes a refused press count as a failure; the "_Try" entry below
             // passes true to ignore it.
             return name ? Made(std::make_unique<SequenceStep_PopupButtonPress>(d, *name, false)) : nullptr;
         }},
        {"PopupButtonPress_Try",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "ButtonName", p);
             return name ? Made(std::make_unique<SequenceStep_PopupButtonPress>(d, *name, true)) : nullptr;
         }},
        {"SelectorSetValue",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "SelectorName", p);
             const std::optional<int> index = name ? K::GetNamedInt(f, "ValueIndex", p) : std::nullopt;
             return index ? Made(std::make_unique<SequenceStep_SetSelector>(d, *name, *index)) : nullptr;
         }},
        {"SetPlayerNameLocal",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "Name", p);
             return name ? Made(std::make_unique<SequenceStep_SetPlayerNameLocal>(d, *name)) : nullptr;
         }},
        {"SetRank",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<int> rank = K::GetNamedInt(f, "Rank", p);
             return rank ? Made(std::make_unique<SequenceStep_SetRank>(d, *rank)) : nullptr;
         }},
        {"SetXP",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<int> xp = K::GetNamedInt(f, "XP", p);
             return xp ? Made(std::make_unique<SequenceStep_SetXP>(d, *xp)) : nullptr;
         }},
        {"Table_PressLineButton",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<int> button = K::GetNamedInt(f, "ButtonIndex", p);
             // The button index is required for both ways of naming the line and is read first, so
             // its reason comes before those of the line's fields.
             std::optional<TableLineFields> line = button ? GetTableLineFields(f, p) : std::nullopt;
             if (!line) {
                 return nullptr;
             }
             // The key and value are moved out of the local result, which is not used afterwards;
             // exactly one of the index and the key-value pair is set.
             return Made(std::make_unique<SequenceStep_TablePressLineButton>(
                 d, *button, line->m_TableIndex, line->m_LineIndex, std::move(line->m_Key), std::move(line->m_Value)));
         }},
        {"Table_SetLineAtCentre",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             std::optional<TableLineFields> line = GetTableLineFields(f, p);
             if (!line) {
                 return nullptr;
             }
             return Made(std::make_unique<SequenceStep_TableSetCentreLine>(
                 d, line->m_TableIndex, line->m_LineIndex, std::move(line->m_Key), std::move(line->m_Value)));
         }},
        {"Test_ButtonText",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "ButtonName", p);
             // The button's name must not be empty but the text may be: an empty "TextToCheckFor"
             // tests for a button without text.
             const std::optional<std::string> text = name ? GetNamedPresent(f, "TextToCheckFor", p) : std::nullopt;
             return text ? Made(std::make_unique<SequenceStep_Test_ButtonText>(d, *name, *text, true)) : nullptr;
         }},
        {"Test_ButtonTextNotEqual",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> name = K::GetNamedRequired(f, "ButtonName", p);
             // The not-equal kind reads its text from a differently named field, so a line whose
             // keyword was changed without its field is refused as missing "TextToCheckAgainst".
             const std::optional<std::string> text = name ? GetNamedPresent(f, "TextToCheckAgainst", p) : std::nullopt;
             return text ? Made(std::make_unique<SequenceStep_Test_ButtonText>(d, *name, *text, false)) : nullptr;
         }},
        {"Test_Equal",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             // The comparison is found by its position, counted from 1, so field 3 is fields[2].
             // Putting another field before it on the line would make that one the comparison.
             std::optional<Comparison> comparison = GetCheckedComparison(f, 3, p);
             return comparison ? Made(std::make_unique<SequenceStep_Test_Equal>(d, std::move(*comparison))) : nullptr;
         }},
        {"Test_Equal_Equal",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             std::optional<Comparison> first = GetCheckedComparison(f, 3, p);
             // The second comparison stands in the next field and is read only when the first was
             // accepted, which keeps the first reason.
             std::optional<Comparison> second = first ? GetCheckedComparison(f, 4, p) : std::nullopt;
             if (!second) {
                 return nullptr;
             }
             return Made(std::make_unique<SequenceStep_Test_Equal_Equal>(d, std::move(*first), std::move(*second)));
         }},
        {"Test_LinearCardsCompleted",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> returns = K::GetReturns(f, p);
             return returns ? Made(std::make_unique<SequenceStep_Test_LinearCardsCompleted>(d, *returns)) : nullptr;
         }},
        {"Test_OnlineMatchesRemaining",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             const std::optional<std::string> returns = K::GetReturns(f, p);
             return returns ? Made(std::make_unique<SequenceStep_Test_OnlineMatchesRemaining>(d, *returns)) : nullptr;
         }},
        {"Test_WonLastMatch",
         [](float d, const Fields&, std::string&) { return Made(std::make_unique<SequenceStep_Test_WonLastMatch>(d)); }},
        {"WaitUntil_Equal",
         [](float d, const Fields& f, std::string& p) -> std::unique_ptr<SequenceStep> {
             std::optional<Comparison> comparison = GetCheckedComparison(f, 3, p);
             // One of the two timeout fields must be there, as there is no default limit:
             // TimeoutInMinutes=2 gives 120 seconds and wins over a seconds field.
             const std::optional<float> timeout =
                 comparison ? K::GetTimeoutInSeconds(f, "TimeoutInMinutes", "TimeoutInSeconds", p) : std::nullopt;
             if (!timeout) {
                 return nullptr;
             }
             return Made(std::make_unique<SequenceStep_WaitUntil_Equal>(d, std::move(*comparison), *timeout));
         }},
    };
    return makers;
}

}  // namespace

bool SequenceStep::CheckIfEqual(const std::string& whatToCheck, const std::string& valueToCheckFor) {
    const GUIController* controller = GUISequencer::GetGUIController();
    // Both are required because a controller alone does not prove that the front end is the
    // current scene. Callers that must tell this case from a comparison that does not hold have to
    // test the scene themselves.
    if (controller == nullptr || GetGameMode() != EGameModes::eFrontend) {
        return false;
    }
    if (whatToCheck == "Screen") {
        return controller->GetScreenNameCurrent() == valueToCheckFor;
    }
    if (whatToCheck == "State") {
        // Compared by name, so the letter case must match the one GetStateName gives; only
        // TableLoaded below ignores it.
        return GUIController::GetStateName(controller->GetGameStateCurrent()) == valueToCheckFor;
    }
    if (whatToCheck == "SubState") {
        return GUIController::GetSubStateName(controller->GetGameSubStateCurrent()) == valueToCheckFor;
    }
    if (whatToCheck == "TableLoaded") {
        // The script's value is lower-cased to meet the words of TrueFalse, so "True" and "TRUE"
        // both match a table that is ready.
        return TrueFalse(controller->GetTableDisplayedAndReady()) == SequenceStepKinds::ToLower(valueToCheckFor);
    }
    // The names answered here must stay the same as those CheckComparison accepts: one accepted
    // there without a branch here would load and then never hold.
    return false;
}

bool SequenceStepKinds::MakeFrontEnd(const std::string& keyword, float preDelayInMS, const Fields& fields,
                                     std::unique_ptr<SequenceStep>& step, std::string& problem) {
    const auto found = Makers().find(keyword);
    if (found == Makers().end()) {
        // Only says that the keyword is not of this group; problem is left alone, so the caller
        // can go on to another group.
        return false;
    }
    // A null step with true means that the keyword is known but its fields were refused, with the
    // reason in problem. The caller has to test the step as well as the answer.
    step = found->second(preDelayInMS, fields, problem);
    return true;
}

}  // namespace zp
