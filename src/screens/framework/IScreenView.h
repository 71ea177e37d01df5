// What the front-end controller, the main panel and the scripted sequencer drive a menu screen
// through: turning it and all its widgets on and off with one parameter string, pausing them,
// releasing them, reading pressed buttons, and reaching one widget at a time (a button, the
// keyboard, a table or box or decoration by index, a slider, selector or scrolling text by name).
// Implemented by MenuScreen; a holder never owns the screen.
//
// A call aimed at a widget the screen does not have (an index past the end, a name it lacks, a
// keyboard, table or card row it has none of), or any widget call after
// ReleaseAssetInstancesFromScreen, logs a warning and does nothing: results are null (no value),
// false, -1 for numbers and 0 for fractions. Scripts send such names, and a wrong one must not
// bring the game down.
#pragma once

#include "ui/buttons/ISliderView.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/selectors/MenuSelectorDisplayPictureInfo.h"
#include "ui/tables/ETableErrors.h"
#include "ui/tables/TableButtonPressedForm.h"
#include "ui/tables/TableLineButtonPressedForm.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class IButtonView;
class IProgressBarView;
class ISelectorView;
class ITouchableView;
class TextureText2D3D;

class IScreenView {
public:
    using CameoCallback = AnimatorControllerSimple::ReachedStopTagCallback;
    using ESliderGrabStatus = ISliderView::ESliderGrabStatus;

    virtual ~IScreenView() = default;

    // ---- The screen and all its widgets ----
    virtual void TurnOn(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) = 0;
    virtual void PauseScreen(const std::string& requestersName, bool pauseFlag) = 0;
    virtual void ReleaseAssetInstancesFromScreen() = 0;

    // ---- Buttons ----
    // The first automatically collected button whose name is buttonName; null when none.
    virtual IButtonView* ButtonGetFromName(const std::string& buttonName) = 0;
    // The first automatically collected button whose name starts with "Button" and the index in at
    // least two digits (3: "Button03..."); null when none.
    virtual IButtonView* ButtonGetFromIndex(int buttonIndex) = 0;
    // One press per call, the listed buttons before the others: the button's name (with its "$"
    // flags) and its text 0 in buttonText; null, buttonText untouched, when nothing was pressed.
    virtual std::optional<std::string> ButtonGetPressedName(std::optional<std::string>& buttonText) = 0;

    // ---- Keyboard ----
    virtual bool KeyboardEnded() = 0;
    virtual std::optional<std::string> KeyboardScan() = 0;
    virtual std::optional<std::string> KeyboardGetTypedText(int index) = 0;
    virtual void KeyboardSetCursorField(int index) = 0;
    virtual void KeyboardPause(const std::string& requestersName, bool pauseOn) = 0;
    virtual IButtonView* KeyboardGetButtonFromText(const std::string& buttonText) = 0;
    // Whether the screen has a keyboard, asked without a warning (the sequencer tells a missing
    // keyboard from a missing key).
    virtual bool KeyboardIsPresent() const = 0;

    // ---- Tables, by index in object-name order ----
    virtual bool IsTableDisplayedAndReady(int tableIndex) = 0;
    virtual void TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData,
                                         int tableIndex) = 0;
    virtual void TableSetTableLineToPutAtCenterAtStart(const std::string& fieldNameKey,
                                                       const std::string& fieldValue, int tableIndex) = 0;
    // Both answer whether the table has that line (only then does it move).
    virtual bool TableSetTableLineAtCenterToMoveTo(const std::string& fieldNameKey, const std::string& fieldValue,
                                                   int tableIndex) = 0;
    virtual bool TableSetTableLineAtCenterToMoveTo(int lineIndex, int tableIndex) = 0;
    virtual int TableGetTableLineAtCentre(int tableIndex, bool& stationaryFlag) = 0;
    virtual bool TableHasTableButtonBeenPressedOneShot(int tableIndex) = 0;
    virtual std::optional<TableButtonPressedForm> TableGetTableButtonPressedOneShot(int tableIndex) = 0;
    // Both answer whether they pressed something (the line is shown and has that button).
    virtual bool TablePressLineButton(int tableLineIndex, int buttonIndexOnLine, int tableIndex) = 0;
    virtual bool TablePressLineButton(const std::string& tableLineKey, const std::string& tableLineValue,
                                      int buttonIndexOnLine, int tableIndex) = 0;
    // How many tables the screen has, asked without a warning: the front end polls table 0's line
    // presses every frame, on screens with and without a table.
    virtual int TableGetNumTables() const = 0;
    virtual bool TableHasTableLineButtonBeenPressedOneShot(int tableIndex) = 0;
    virtual std::optional<TableLineButtonPressedForm> TableGetLineButtonPressed(int tableIndex) = 0;
    virtual std::optional<std::string> TableGetSQLFieldText(int tableLineIndex, const std::string& sqlFieldName,
                                                            int tableIndex) = 0;
    virtual std::optional<std::string> TableGetSQLFieldTextUnfiltered(int tableLineIndex,
                                                                      const std::string& sqlFieldName,
                                                                      int tableIndex) = 0;
    virtual void TableSendTableSpecificData(const std::vector<std::string>& dataStrings, int tableIndex) = 0;
    virtual void TableLineButtonCameoTrigger(int tableLineIndex, int buttonIndex, const std::string& triggerName,
                                             int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                             const std::string& reachedIdleCallbackDataStr,
                                             float startDelayInSeconds, int tableIndex) = 0;
    virtual IButtonView* TableGetLineButtonInstance(int tableLineIndex, int buttonIndex, int tableIndex) = 0;
    virtual IProgressBarView* TableGetLineProgressBarInstance(int tableLineIndex, int progressBarIndex,
                                                              int tableIndex) = 0;
    virtual void TableRefresh(bool storeCurrCardPosition, bool justDataRefreshFlag, int tableIndex,
                              bool fetchNewData) = 0;
    virtual std::optional<std::vector<ETableErrors>> Table_ErrorList_GetList(int tableIndex) = 0;
    virtual void Table_ErrorList_Remove(ETableErrors eTableError, int tableIndex) = 0;

    // ---- The card row ----
    virtual bool LinearCardsHasMainCardBeenPressed(int& cardNumber, bool& lockedFlag) = 0;
    // Whether a main card was there to press.
    virtual bool LinearCardsPressMainCardButton() = 0;
    virtual bool LinearCardsFinishedDealing() = 0;
    virtual void LinearCardsUnlock() = 0;
    virtual int LinearCardsGetNumCardsRemaining() = 0;
    virtual int LinearGetCurrentRoundNum() = 0;
    virtual int LinearCardsGetRank() = 0;
    virtual int LinearCardsGetXPForCard(int cardIndex) = 0;
    virtual int LinearCardsGetNumLives() = 0;
    virtual int LinearCardsGetFirstToFrames() = 0;
    virtual int LinearCardsGetTimeInSeconds() = 0;
    virtual std::optional<std::string> LinearCardsGetGameTypeStr() = 0;
    virtual std::optional<std::string> LinearCardsGetTaskTypeStr() = 0;
    virtual std::optional<std::string> LinearCardsGetGameSpecificDataStr1() = 0;
    virtual std::optional<std::string> LinearCardsGetGameSpecificDataStr2() = 0;
    virtual std::optional<std::string> LinearCardsGetGameSpecificDataStr3() = 0;

    // ---- Decorations, sliders, touch areas, selectors ----
    virtual TextureText2D3D* Decoration_GetTextTT(int decorationIndex, int textIndex) = 0;
    virtual float SliderGetPositionFrac(const std::string& sliderName, ESliderGrabStatus& grabStatus) = 0;
    // The touch areas touched since the last call (every pending touch is read); null when none.
    virtual std::optional<std::vector<ITouchableView*>> TouchableGetTouched() = 0;
    // Null (no warning) for a name the screen does not have.
    virtual ISelectorView* SelectorGetFromName(const std::string& selectorName) = 0;
    virtual std::optional<std::string> SelectorGetValue(const std::string& selectorName) = 0;
    virtual void SelectorSetSequence(const std::string& selectorName, const std::vector<std::string>& sequenceList,
                                     const std::vector<MenuSelectorDisplayPictureInfo>& displayPicturesList,
                                     int startingPosition) = 0;
};

}  // namespace zp
