// A menu screen: the component on a screen's root object that collects, once at creation, every
// widget below it (in hierarchy order, inactive objects skipped, its own object's components never
// switched or paused), turns them all on or off with one parameter string, pauses them under the
// requester's name, fetches the screen's pictures before a turn-on, and answers the controller's
// questions about single widgets (IScreenView, and the operations below that only holders of the
// screen itself use). The screen's object owns it; the front-end controller holds its IScreenView.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "screens/framework/IScreenView.h"
#include "screens/framework/ScreenChildView.h"
#include "screens/framework/TextureToLoad.h"
#include "ui/popups/MessagePopUpForm.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

// Forward declarations are enough for these types, because the header uses them through pointers,
// shared_ptr and ScreenChildView, which stores a plain View*. Code that calls through one of the
// views needs its full interface header.
class IDecorationView;
class IKeyboardView;
class IMenuTextScroller;
class IMessageBoxView;
class IPausable;
class IScreenControllerView;
class ISwitchable;
class ITableView;
class Texture2D;
class TextureCache;
class Transform;

class MenuScreen : public CloneableComponent<MenuScreen>, public IScreenView {
public:
    using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

    // ScreenContentLoaders registers the component under this string, so scene files have to use
    // it as the type name; a changed value leaves existing files without a loader for their
    // screens.
    static constexpr const char* d_TypeName = "MenuScreen";
    // The one parameter the screen reads itself: put before every texture record's name.
    static constexpr const char* d_DLCTexturePrefixParameter = "DLCTexurePrefix";
    static constexpr const char* d_ButtonIndexPrefix = "Button";

    // Declared because the copy constructor below would otherwise suppress the implicit default
    // constructor.
    MenuScreen() = default;
    // A copy carries the scene data; it collects its own widgets when it wakes.
    MenuScreen(const MenuScreen& other);
    // m_MenuButtons holds handles, and a copied handle still names the source's button until the
    // clone map translates it. A further handle added to the scene data has to be mapped here too,
    // or a copied screen would refer to objects of the screen it was copied from.
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    // Searched for presses before every other button, in this order.
    std::vector<Handle<SceneObject>> m_MenuButtons;
    // Not empty: only buttons whose object name starts with it are collected.
    std::string m_ButtonPrefixString;
    // The scene loader calls Fail for a record with a malformed name or with no texture at its
    // path; records filled in from code pass through no such check. They are kept apart from
    // m_TexturesToLoadFiltered, whose records a turn-on changes.
    std::vector<TextureToLoad> m_TexturesToLoad;

    // Read from the scene object at each call, so the screen has no name of its own to keep in
    // step.
    std::string GetName() const { return GetSceneObject().GetName(); }

    // The cache the screen's pictures come through: the scene's (Engine::GetTextureCacheScene)
    // unless one is given here (a screen outside the root object's scene flow).
    void SetTextureCache(TextureCache* textureCache) { m_TextureCacheGiven = textureCache; }

    // ---- IScreenView ----
    void TurnOn(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;
    void PauseScreen(const std::string& requestersName, bool pauseFlag) override;
    void ReleaseAssetInstancesFromScreen() override;
    // The view is borrowed. A bare pointer cannot tell that its widget was destroyed, which
    // ScreenChildView::Get() can, so ask for it again instead of storing it.
    IButtonView* ButtonGetFromName(const std::string& buttonName) override;
    IButtonView* ButtonGetFromIndex(int buttonIndex) override;
    // The returned name and the out text are separate optionals, so test each before reading it.
    // The argument has to be a std::optional<std::string> variable, since a non-const reference
    // binds to neither a temporary nor a plain string.
    std::optional<std::string> ButtonGetPressedName(std::optional<std::string>& buttonText) override;
    bool KeyboardEnded() override;
    std::optional<std::string> KeyboardScan() override;
    // An empty string and nullopt are different answers here, so test has_value() and not the
    // length.
    std::optional<std::string> KeyboardGetTypedText(int index) override;
    void KeyboardSetCursorField(int index) override;
    void KeyboardPause(const std::string& requestersName, bool pauseOn) override;
    IButtonView* KeyboardGetButtonFromText(const std::string& buttonText) override;
    bool KeyboardIsPresent() const override;
    bool IsTableDisplayedAndReady(int tableIndex) override;
    // std::any keeps the exact type it was given, and the reader has to cast to that same type. A
    // string literal is stored as const char*, for example, so a cast to std::string would fail;
    // wrap it in std::string before passing it.
    void TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData,
                                 int tableIndex) override;
    void TableSetTableLineToPutAtCenterAtStart(const std::string& fieldNameKey, const std::string& fieldValue,
                                               int tableIndex) override;
    bool TableSetTableLineAtCenterToMoveTo(const std::string& fieldNameKey, const std::string& fieldValue,
                                           int tableIndex) override;
    bool TableSetTableLineAtCenterToMoveTo(int lineIndex, int tableIndex) override;
    int TableGetTableLineAtCentre(int tableIndex, bool& stationaryFlag) override;
    bool TableHasTableButtonBeenPressedOneShot(int tableIndex) override;
    std::optional<TableButtonPressedForm> TableGetTableButtonPressedOneShot(int tableIndex) override;
    bool TablePressLineButton(int tableLineIndex, int buttonIndexOnLine, int tableIndex) override;
    bool TablePressLineButton(const std::string& tableLineKey, const std::string& tableLineValue,
                              int buttonIndexOnLine, int tableIndex) override;
    // Counts collected entries, not living widgets. With three entries, one of whose components is
    // gone, the result is 3 and Get() on that entry gives nullptr, so an index below this count is
    // no promise of a usable table.
    int TableGetNumTables() const override { return static_cast<int>(m_TableViews.size()); }
    bool TableHasTableLineButtonBeenPressedOneShot(int tableIndex) override;
    std::optional<TableLineButtonPressedForm> TableGetLineButtonPressed(int tableIndex) override;
    std::optional<std::string> TableGetSQLFieldText(int tableLineIndex, const std::string& sqlFieldName,
                                                    int tableIndex) override;
    std::optional<std::string> TableGetSQLFieldTextUnfiltered(int tableLineIndex, const std::string& sqlFieldName,
                                                              int tableIndex) override;
    void TableSendTableSpecificData(const std::vector<std::string>& dataStrings, int tableIndex) override;
    // The callback is passed by value, so the receiver can keep its own copy. Whatever it captures
    // by reference has to stay alive until it runs.
    void TableLineButtonCameoTrigger(int tableLineIndex, int buttonIndex, const std::string& triggerName,
                                     int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                     const std::string& reachedIdleCallbackDataStr, float startDelayInSeconds,
                                     int tableIndex) override;
    IButtonView* TableGetLineButtonInstance(int tableLineIndex, int buttonIndex, int tableIndex) override;
    IProgressBarView* TableGetLineProgressBarInstance(int tableLineIndex, int progressBarIndex,
                                                      int tableIndex) override;
    // bool and int convert to each other silently, so check the argument order. The call (true,
    // false, true, 0) compiles, but means table 1 with fetchNewData false, not table 0 with it
    // true.
    void TableRefresh(bool storeCurrCardPosition, bool justDataRefreshFlag, int tableIndex,
                      bool fetchNewData) override;
    std::optional<std::vector<ETableErrors>> Table_ErrorList_GetList(int tableIndex) override;
    void Table_ErrorList_Remove(ETableErrors eTableError, int tableIndex) override;
    bool LinearCardsHasMainCardBeenPressed(int& cardNumber, bool& lockedFlag) override;
    bool LinearCardsPressMainCardButton() override;
    bool LinearCardsFinishedDealing() override;
    void LinearCardsUnlock() override;
    int LinearCardsGetNumCardsRemaining() override;
    int LinearGetCurrentRoundNum() override;
    int LinearCardsGetRank() override;
    int LinearCardsGetXPForCard(int cardIndex) override;
    int LinearCardsGetNumLives() override;
    int LinearCardsGetFirstToFrames() override;
    int LinearCardsGetTimeInSeconds() override;
    std::optional<std::string> LinearCardsGetGameTypeStr() override;
    std::optional<std::string> LinearCardsGetTaskTypeStr() override;
    std::optional<std::string> LinearCardsGetGameSpecificDataStr1() override;
    std::optional<std::string> LinearCardsGetGameSpecificDataStr2() override;
    std::optional<std::string> LinearCardsGetGameSpecificDataStr3() override;
    TextureText2D3D* Decoration_GetTextTT(int decorationIndex, int textIndex) override;
    float SliderGetPositionFrac(const std::string& sliderName, ESliderGrabStatus& grabStatus) override;
    std::optional<std::vector<ITouchableView*>> TouchableGetTouched() override;
    ISelectorView* SelectorGetFromName(const std::string& selectorName) override;
    std::optional<std::string> SelectorGetValue(const std::string& selectorName) override;
    void SelectorSetSequence(const std::string& selectorName, const std::vector<std::string>& sequenceList,
                             const std::vector<MenuSelectorDisplayPictureInfo>& displayPicturesList,
                             int startingPosition) override;

    // ---- The screen's own operations ----
    // True when any paged scrolling text (MenuTextScroller) says its automatic scroll has ended.
    bool HasScreenEndedItself() const;
    // Turning on a second time is not a no-op for the widgets: MenuTextScroller, for one, sets its
    // texts again and goes back to the start of its scroll at each turn-on.
    void TurnOnOffChildren(bool bOn, const std::string& parameters);
    // The const covers the screen's own lists, not the widget: the controller can still be changed
    // through the returned pointer.
    IScreenControllerView* ScreenControllerGetFromName(const std::string& name) const;
    // Sorted by name; empty when none matches.
    std::vector<IScreenControllerView*> ScreenControllerGetFromNameStart(const std::string& onOffNameStartsWith) const;
    void KeyboardSetTypedText(const std::string& text, int index);
    void KeyboardSetFieldLockedState(int index, bool lockedFlag);
    void KeyboardSetMaxCharacters(int maxCharacters, int index);
    void TableLineFilterAdd(const std::string& keyString, const std::string& valueString, int tableIndex);
    void TableLineFilterRemove(const std::string& keyString, int tableIndex);
    int TableGetLineNumberForFieldWithValue(const std::string& sqlFieldName, const std::string& fieldValue,
                                            int tableIndex);
    // There are two levels of optional: the whole list can be missing, and so can a single entry
    // in it. Check both before reading; an empty string is a value, not a missing entry.
    std::optional<std::vector<std::optional<std::string>>> TableGetFieldList(const std::string& fieldName,
                                                                             int tableIndex);
    Transform* LinearCardsGetNextCardTransform(Transform*& nextCardTransform);
    int LinearCardsGetNumCards();
    std::optional<std::string> MessageBox_GetButtonPressedName(int messageBoxIndex);
    // The four overloads cover two choices: one text at textIndex or a list of texts, and with or
    // without a box size.
    void MessageBox_SetText(int messageBoxIndex, const std::optional<std::string>& text, EMessageBoxSizes eBoxSize,
                            float usableWidthFrac, int textIndex);
    void MessageBox_SetText(int messageBoxIndex, const std::optional<std::string>& text, float usableWidthFrac,
                            int textIndex);
    // An unset entry still holds its place in the list: with three entries and the middle one
    // nullopt, the last text stays element 2.
    void MessageBox_SetText(int messageBoxIndex, const std::vector<std::optional<std::string>>& texts,
                            float usableWidthFrac);
    void MessageBox_SetText(int messageBoxIndex, const std::vector<std::optional<std::string>>& texts,
                            EMessageBoxSizes eBoxSize, float usableWidthFrac);
    // The texture is shared by value, so the receiver can keep it alive after the caller lets go.
    // A caller that no longer needs its pointer can std::move it in.
    void MessageBox_SetBannerTexture(int messageBoxIndex, std::shared_ptr<Texture2D> texture, int textureIndex,
                                     int materialIndex, const std::string& shaderSamplerName);
    void MessageBox_SetBannerTextureMesh(int messageBoxIndex, int textureIndex, int meshIndex);
    void MessageBox_SetBannerTextureVisible(int messageBoxIndex, int textureIndex, bool visible);
    void Decoration_SetTextureOnOffManually(int decorationIndex, int textureIndex, bool bOn);
    void Decoration_SetText(int decorationIndex, const std::optional<std::string>& text, int textIndex);
    // The entries are plain strings, so unlike the message box lists this one has no way to mark
    // an entry as unset.
    void Decoration_SetText(int decorationIndex, const std::vector<std::string>& texts);
    void Decoration_SetTexture(int decorationIndex, std::shared_ptr<Texture2D> texture, int textureIndex,
                               int materialIndex, const std::string& shaderSamplerName);
    // The type of the second argument alone separates this overload from the one above. A literal
    // 0 is an exact match for int and lands here, so a null picture has to be written as nullptr.
    void Decoration_SetTexture(int decorationIndex, int setTextureTableIndex, int textureIndex, int materialIndex,
                               const std::string& shaderSamplerName);
    void Decoration_SetTextureMesh(int decorationIndex, int textureIndex, int meshIndex);
    void Decoration_SetTextureMeshFromName(int decorationIndex, int textureIndex, const std::string& meshName);
    void Decoration_SetTextureMaterial(int decorationIndex, int textureIndex, int materialIndex);
    void Decoration_SetTextureVisible(int decorationIndex, int textureIndex, bool visible);
    TextureText2D3D* Decoration_GetTextureTT(int decorationIndex, int textureIndex);
    void Decoration_AnimatorTrigger(int decorationIndex, const std::string& triggerName);
    void SliderSetText(const std::string& sliderName, const std::string& text, int textIndex);
    void ScrollingText_SetTitleText(const std::string& menuTextScrollerName, const std::string& text);
    void ScrollingText_SetMainText(const std::string& menuTextScrollerName, const std::string& text);
    // A plain int has no empty state, whereas SelectorGetValue can answer nullopt.
    int SelectorGetValueIndex(const std::string& selectorName);
    std::optional<std::vector<std::string>> SelectorGetSequenceText(const std::string& selectorName);

    // ---- State, for the owner and tests ----
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    bool IsWaitingForTurnOn() const { return m_WaitingForTurnOn; }
    bool HasReleasedAssetInstances() const { return m_AssetInstancesReleased; }
    // The names asked of the texture cache at the last turn-on, one per record.
    const std::vector<std::string>& GetDLCTextureNamesLoaded() const { return m_DLCTextureNamesLoaded; }
    // The records as the last turn-on left them: each holds the downloaded picture, or the one it
    // held at creation when none came.
    const std::vector<TextureToLoad>& GetTexturesLoaded() const { return m_TexturesToLoadFiltered; }

protected:
    // The widget lists are empty until this has run. TableGetNumTables() gives 0 before then, so
    // calls aimed at widgets belong after the screen has woken.
    void Awake() override;
    void Update() override;

private:
    // One component can implement several of the view interfaces and so stand in several lists.
    // Each entry stores its own View pointer, because the base parts of one object may lie at
    // different addresses.
    void CollectChildren();
    TextureCache* GetTextureCache() const;
    // The widget a call is aimed at, or nullptr after a warning naming the call and what is missing.
    bool UsableForWidgetCalls(std::string_view operation) const;
    // Valid indexes run from 0 to m_TableViews.size() - 1: with two tables, index 2 has no entry
    // and the answer is nullptr. Callers need a result of their own for that case.
    ITableView* Table(int tableIndex, std::string_view operation) const;
    IMessageBoxView* MessageBox(int messageBoxIndex, std::string_view operation) const;
    IDecorationView* Decoration(int decorationIndex, std::string_view operation) const;
    IKeyboardView* Keyboard(std::string_view operation) const;
    ISliderView* Slider(const std::string& sliderName, std::string_view operation) const;
    ISelectorView* Selector(const std::string& selectorName, std::string_view operation) const;
    IMenuTextScroller* TextScroller(const std::string& scrollerName, std::string_view operation) const;
    void WarnNoCardController(std::string_view operation) const;
    void Warn(std::string_view operation, std::string_view problem) const;

    // Borrowed, not owned: a cache given here has to outlive the screen or be withdrawn with
    // SetTextureCache(nullptr), which brings the scene's cache back into use.
    TextureCache* m_TextureCacheGiven = nullptr;
    PauseController m_PauseController;
    std::vector<ScreenChildView<ISwitchable>> m_TurnOnOffList;
    std::vector<ScreenChildView<IPausable>> m_PauseList;
    // A list instead of a map by name, so controllers that share a name can all be kept.
    std::vector<ScreenChildView<IScreenControllerView>> m_ScreenControllersViewsList;
    // A map holds one view per name, so sliders on one screen need distinct names to be reachable.
    // std::less<> allows a lookup by string_view or literal without building a std::string.
    std::map<std::string, ScreenChildView<ISliderView>, std::less<>> m_SliderNameToView;
    std::map<std::string, ScreenChildView<IMenuTextScroller>, std::less<>> m_MenuTextScrollerNameToView;
    std::vector<ScreenChildView<ITouchableView>> m_Touchables;
    std::map<std::string, ScreenChildView<ISelectorView>, std::less<>> m_SelectorNameToView;
    // Built from m_MenuButtons; none listed: the automatic list alone is searched.
    std::vector<ScreenChildView<IButtonView>> m_ButtonViewsEditorList;
    std::vector<ScreenChildView<IButtonView>> m_ButtonViewsAutoList;
    // Holds the same kind of view as the map by name, but without keys, so scrollers with equal
    // names all fit. That matters for HasScreenEndedItself, which has to hear from any of them.
    std::vector<ScreenChildView<IMenuTextScroller>> m_TextScrollerViewList;
    // There is one slot, so the int in the keyboard calls does not choose between keyboards.
    ScreenChildView<IKeyboardView> m_KeyboardView;
    // An entry's position is the tableIndex callers use. Erasing a dead entry would renumber the
    // later ones: without entry 0, table 2 would answer to index 1.
    std::vector<ScreenChildView<ITableView>> m_TableViews;
    std::vector<ScreenChildView<IMessageBoxView>> m_MessageBoxViews;
    std::vector<ScreenChildView<IDecorationView>> m_DecorationViews;
    std::vector<TextureToLoad> m_TexturesToLoadFiltered;
    bool m_WaitingForTurnOn = false;
    bool m_AssetInstancesReleased = false;
    // Shared ownership keeps the pictures held at creation alive while the records point to
    // downloaded ones, so they are still there to go back to.
    std::vector<std::shared_ptr<Texture>> m_DLCTexturesOriginals;
    // A name here is the prefix parameter followed by the record's textureName: "fr_" and "logo"
    // give "fr_logo". The scene loader checks textureName alone, not the joined name.
    std::vector<std::string> m_DLCTextureNamesLoaded;
    // TurnOn gets its string by reference, which is good only during the call; this copy can still
    // be read once the pictures have come.
    std::string m_CommaSeperatedGameSpecificParameterString;
};

}  // namespace zp
