/*
 * Gathers the widgets found under a screen's scene object and lets game code drive them by index
 * or name, without holding pointers of its own. Awake collects the child views once; after that
 * each widget call goes through a finder that looks the view up, logs a warning if there is none,
 * and returns a neutral value such as false, -1, null or nullopt. Turning on may be put off: with
 * pictures to fetch, TurnOn only requests them, and Update switches the children on once the
 * texture cache is ready. ReleaseAssetInstancesFromScreen ends the widget calls, while switching
 * and pausing go on working.
 */
#include "screens/framework/MenuScreen.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "profile/textures/TextureCache.h"
#include "screens/text/IMenuTextScroller.h"
#include "screens/text/MenuTextScroller.h"
#include "ui/buttons/IButtonView.h"
#include "ui/decorations/IDecorationView.h"
#include "ui/decorations/IScreenControllerView.h"
#include "ui/decorations/ITouchableView.h"
#include "ui/decorations/MenuDecoration.h"
#include "ui/keyboard/IKeyboardView.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/popups/IMessageBoxView.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/selectors/ISelectorView.h"
#include "ui/tables/ITableView.h"
#include "ui/tables/TableBase.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace zp {

namespace {

// Files a view under the name of its scene object, not under a name the view itself reports.
// try_emplace leaves the map as it was when the name is taken, so a second widget of that name
// costs only a log line and the lookup still gives the first in hierarchy order.
template <class View>
void AddByName(std::map<std::string, ScreenChildView<View>, std::less<>>& map, Component& component, View& view,
               const std::string& screenName, const char* kind) {
    const std::string& name = component.GetSceneObject().GetName();
    if (!map.try_emplace(name, component, view).second) {
        // Set-up error of the scene: the first one keeps the name.
        Log::Error(fmt::format("screen \"{}\": two {}s named \"{}\"; the second is not reachable by name", screenName,
                               kind, name));
    }
}

// Sorted by a name in plain text order, ties kept in hierarchy order.
template <class View, class NameOf>
void SortByName(std::vector<ScreenChildView<View>>& views, NameOf nameOf) {
    // Plain text order compares character by character, so "Table10" comes before "Table2". With
    // "Table1", "Table2" and "Table10" on a screen, index 1 is "Table10" and index 2 is "Table2".
    // The stable sort matters for equal names: they keep the order in which they were gathered, so
    // an index means the same widget on each run over the same hierarchy.
    std::stable_sort(views.begin(), views.end(),
                     [&nameOf](const ScreenChildView<View>& a, const ScreenChildView<View>& b) {
                         return nameOf(a) < nameOf(b);
                     });
}

// Bounds-checked lookup. Null comes back both for an index outside 0 to size - 1 and for an entry
// whose view can no longer be had, and callers treat the two alike.
template <class View>
View* At(const std::vector<ScreenChildView<View>>& views, int index) {
    // The sign is tested on the int, before the cast to an unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= views.size()) {
        return nullptr;
    }
    return views[static_cast<std::size_t>(index)].Get();
}

// Null means either that the name was not filed or that the filed view gives none; the match is
// exact and case counts.
template <class View>
View* Named(const std::map<std::string, ScreenChildView<View>, std::less<>>& map, const std::string& name) {
    const auto found = map.find(name);
    return found != map.end() ? found->second.Get() : nullptr;
}

}  // namespace

// Copies just the set-up fields. The gathered child lists are left at their defaults on purpose:
// they refer to the source's children, and the copy has to collect its own in Awake. The copied
// button handles still name the source's objects until RemapReferences has run.
MenuScreen::MenuScreen(const MenuScreen& other)
    : CloneableComponent<MenuScreen>(other),
      m_MenuButtons(other.m_MenuButtons),
      m_ButtonPrefixString(other.m_ButtonPrefixString),
      m_TexturesToLoad(other.m_TexturesToLoad) {}

// Turns the copied handles into those the clone map gives for them. This has to happen before
// Awake, because CollectChildren reads m_MenuButtons to build the editor button list and does not
// look at the handles again.
void MenuScreen::RemapReferences(const CloneMap& map) {
    for (Handle<SceneObject>& button : m_MenuButtons) {
        button = map.Map(button);
    }
}

// ---- Creation ----

void MenuScreen::Awake() {
    // Comes first so that the lists are filled before a TurnOn or a widget call can need them.
    CollectChildren();
    // Update writes into this working copy, so the set-up list m_TexturesToLoad keeps what it was
    // given.
    m_TexturesToLoadFiltered = m_TexturesToLoad;
    if (!m_TexturesToLoadFiltered.empty()) {
        // Three lists run in parallel by index: the working records, the pictures they started
        // with, and the names requested for them. The originals must be saved here, before Update
        // overwrites textureToLoadInto; otherwise a later fetch that finds nothing would fall back
        // on an earlier download instead of the starting picture.
        m_DLCTexturesOriginals.clear();
        for (const TextureToLoad& record : m_TexturesToLoadFiltered) {
            m_DLCTexturesOriginals.push_back(record.textureToLoadInto);
        }
        // Sized once here, because TurnOn and Update index into it without a check.
        m_DLCTextureNamesLoaded.assign(m_TexturesToLoadFiltered.size(), std::string());
    }
    m_WaitingForTurnOn = false;
    // A screen starts switched off; TurnOn is what enables it.
    SetEnabled(false);
}

// Sorts each component under the screen into the lists for the interfaces it implements. The tests
// are separate ifs, not a chain, so one component can land in several lists: a slider that is also
// pausable is found by name and paused with the screen. Most lists are appended to without being
// cleared, so this must run once per screen instance.
void MenuScreen::CollectChildren() {
    const std::string screenName = GetName();
    SceneObject& own = GetSceneObject();
    // The screen's object and its descendants, depth first; inactive objects are left out for good.
    const std::vector<Component*> gathered = GetComponentsInChildren<Component>();

    // Tables, boxes and decorations are reached by index, so they are gathered locally, sorted,
    // and only then moved into the members.
    std::vector<ScreenChildView<ITableView>> tables;
    std::vector<std::string> tableNames;
    std::vector<ScreenChildView<IMessageBoxView>> boxes;
    std::vector<ScreenChildView<IDecorationView>> decorations;
    for (Component* component : gathered) {
        // Components on the screen's own object are kept out of the on/off and pause lists, so the
        // screen does not pass those calls on to itself or to its neighbours on the same object.
        // The other lists take them in.
        const bool onOwnObject = &component->GetSceneObject() == &own;
        if (!onOwnObject) {
            if (auto* switchable = dynamic_cast<ISwitchable*>(component)) {
                m_TurnOnOffList.emplace_back(*component, *switchable);
            }
            if (auto* pausable = dynamic_cast<IPausable*>(component)) {
                m_PauseList.emplace_back(*component, *pausable);
            }
        }
        // Kept in hierarchy order and searched by the view's own name, so equal names are accepted
        // here without a warning.
        if (auto* controller = dynamic_cast<IScreenControllerView*>(component)) {
            m_ScreenControllersViewsList.emplace_back(*component, *controller);
        }
        if (auto* slider = dynamic_cast<ISliderView*>(component)) {
            AddByName(m_SliderNameToView, *component, *slider, screenName, "slider");
        }
        if (auto* scroller = dynamic_cast<IMenuTextScroller*>(component)) {
            AddByName(m_MenuTextScrollerNameToView, *component, *scroller, screenName, "scrolling text");
            // Only the paged kind can end its screen by itself.
            if (dynamic_cast<MenuTextScroller*>(component) != nullptr) {
                // Filed a second time, in a list that ReleaseAssetInstancesFromScreen leaves
                // alone, so HasScreenEndedItself can still answer after the release.
                m_TextScrollerViewList.emplace_back(*component, *scroller);
            }
        }
        if (auto* selector = dynamic_cast<ISelectorView*>(component)) {
            AddByName(m_SelectorNameToView, *component, *selector, screenName, "selector");
        }
        if (auto* touchable = dynamic_cast<ITouchableView*>(component)) {
            m_Touchables.emplace_back(*component, *touchable);
        }
        if (auto* button = dynamic_cast<IButtonView*>(component)) {
            // The test is on the scene object's name, whereas ButtonGetFromName and
            // ButtonGetFromIndex compare the name the button view reports. A button whose object
            // lacks the prefix is reachable through m_MenuButtons alone; with an empty prefix each
            // gathered button passes.
            if (component->GetSceneObject().GetName().starts_with(m_ButtonPrefixString)) {
                m_ButtonViewsAutoList.emplace_back(*component, *button);
            }
        }
        // A screen has a single keyboard: the first one in hierarchy order is kept and later ones
        // are passed over silently.
        if (auto* keyboard = dynamic_cast<ui::Keyboard*>(component); keyboard != nullptr && !m_KeyboardView.Get()) {
            m_KeyboardView = ScreenChildView<IKeyboardView>(*component, *keyboard);
        }
        // The cast goes to the concrete base and not to ITableView, so a component that implements
        // the interface in some other way is not counted and does not shift the table indexes.
        // Message boxes and decorations below follow the same rule.
        if (auto* table = dynamic_cast<TableBase*>(component)) {
            tables.emplace_back(*component, static_cast<ITableView&>(*table));
        }
        if (auto* box = dynamic_cast<MenuMessageBox*>(component)) {
            boxes.emplace_back(*component, static_cast<IMessageBoxView&>(*box));
        }
        if (auto* decoration = dynamic_cast<MenuDecoration*>(component)) {
            decorations.emplace_back(*component, static_cast<IDecorationView&>(*decoration));
        }
    }
    // The listed buttons keep their set-up order. They are reached through their handles and not
    // through the gathered components, so neither the name prefix nor the search below the screen
    // applies to them.
    for (const Handle<SceneObject>& listed : m_MenuButtons) {
        SceneObject* object = listed.Get();
        // An empty or dead handle is skipped and leaves no gap in the list.
        if (object == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < object->GetComponentCount(); ++i) {
            Component& component = object->GetComponentAt(i);
            if (auto* button = dynamic_cast<IButtonView*>(&component)) {
                m_ButtonViewsEditorList.emplace_back(component, *button);
                // One button per listed object: the first component that is a button stands for
                // it.
                break;
            }
        }
    }
    // Tables sort by the name of their scene object, boxes and decorations by the name their view
    // reports. Renaming a widget can therefore change the index that callers must use. The
    // comparators use the pointers unchecked, which relies on the entries having been made just
    // above.
    SortByName(tables, [](const ScreenChildView<ITableView>& t) { return t.GetComponent()->GetSceneObject().GetName(); });
    SortByName(boxes, [](const ScreenChildView<IMessageBoxView>& b) { return b.Get()->GetName(); });
    SortByName(decorations, [](const ScreenChildView<IDecorationView>& d) { return d.Get()->GetName(); });
    m_TableViews = std::move(tables);
    m_MessageBoxViews = std::move(boxes);
    m_DecorationViews = std::move(decorations);
}

// ---- Turning on and off, pausing, releasing ----

TextureCache* MenuScreen::GetTextureCache() const {
    // A cache handed to the screen goes before the scene's. The result may be null, and both
    // TurnOn and Update handle that.
    return m_TextureCacheGiven != nullptr ? m_TextureCacheGiven : Engine::GetTextureCacheScene();
}

// Turns the screen on or off. Off, and on without pictures or without a cache, reach the children
// before this returns. On with pictures sends the requests, remembers the parameters and leaves
// the rest to Update, so the children are not yet on when the call comes back. A second TurnOn
// during the wait replaces the names and parameters of the first.
void MenuScreen::TurnOn(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    if (bOn && !m_TexturesToLoadFiltered.empty()) {
        TextureCache* cache = GetTextureCache();
        if (cache != nullptr) {
            // The prefix is read from the parameter string on each turn-on, so the same records
            // can fetch different pictures. With a prefix of "uk_", a record named "banner" is
            // requested as "uk_banner".
            const std::string prefix =
                ZanthUtils::GetParameter(d_DLCTexturePrefixParameter, commaSeperatedGameSpecificParameterString);
            for (std::size_t i = 0; i < m_TexturesToLoadFiltered.size(); ++i) {
                // The full name is stored because Update must ask the cache for exactly the name
                // that was requested.
                m_DLCTextureNamesLoaded[i] = prefix + m_TexturesToLoadFiltered[i].textureName;
                cache->RequestTextureFetch(m_DLCTextureNamesLoaded[i], TextureCache::EFetchLocation::eAssetServer);
            }
            // Kept as a copy, since the caller's string need not live until the frame in which
            // Update hands it to the children.
            m_CommaSeperatedGameSpecificParameterString = commaSeperatedGameSpecificParameterString;
            m_WaitingForTurnOn = true;
            // Enabled during the wait too, as it is Update that completes the turn-on.
            SetEnabled(true);
            return;
        }
        // Nothing to wait on: the pictures held at creation are shown.
        Warn("TurnOn", "the scene has no texture cache; its pictures are not fetched");
    }
    TurnOnOffChildren(bOn, commaSeperatedGameSpecificParameterString);
    // Also cancels a wait in progress: if the screen is turned off before its pictures arrive,
    // Update must not switch the children on afterwards.
    m_WaitingForTurnOn = false;
    SetEnabled(bOn);
}

// Finishes a turn-on that TurnOn put off. The screen stays enabled afterwards, so on later frames
// the cleared waiting flag is what makes this return at once. A paused screen does not complete
// its turn-on until the pause is lifted, even if the pictures are there.
void MenuScreen::Update() {
    if (m_PauseController.GetIsPaused() || !m_WaitingForTurnOn) {
        return;
    }
    TextureCache* cache = GetTextureCache();
    // Only a cache that exists is waited for. If it has gone since TurnOn, the loop below runs
    // straight away and puts back the original pictures, so the screen still comes on.
    if (cache != nullptr && !cache->IsCacheReady()) {
        return;
    }
    for (std::size_t i = 0; i < m_TexturesToLoadFiltered.size(); ++i) {
        std::shared_ptr<Texture> downloaded;
        const bool found = cache != nullptr && cache->TryGetTexture(m_DLCTextureNamesLoaded[i], downloaded);
        // Each record is decided on its own: with two pictures of which one was found, the first
        // gets the download and the second its original. Writing the original back, instead of
        // leaving the record alone, also clears a picture downloaded on an earlier turn-on.
        m_TexturesToLoadFiltered[i].textureToLoadInto = found ? downloaded : m_DLCTexturesOriginals[i];
    }
    // After the loop, so the records hold their final pictures by the time the children are
    // switched on.
    TurnOnOffChildren(true, m_CommaSeperatedGameSpecificParameterString);
    m_WaitingForTurnOn = false;
}

// Children are told in hierarchy order, and each gets the same parameter string. There is no check
// whether they are already in that state, so a repeated call reaches them again.
void MenuScreen::TurnOnOffChildren(bool bOn, const std::string& parameters) {
    for (const ScreenChildView<ISwitchable>& child : m_TurnOnOffList) {
        if (ISwitchable* switchable = child.Get()) {
            switchable->TurnOnOff(bOn, parameters);
        }
    }
}

// Pauses or resumes on behalf of a named requester. The screen's own pause state holds back a
// waiting turn-on in Update; the children are paused separately through the list.
void MenuScreen::PauseScreen(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
    // Every call reaches every child, whether or not the screen's own state changed: each child
    // keeps its own set of requesters.
    for (const ScreenChildView<IPausable>& child : m_PauseList) {
        if (IPausable* pausable = child.Get()) {
            pausable->Pause(requestersName, pauseFlag);
        }
    }
}

// Drops the screen's references to its widgets and marks it as released, after which the finders
// refuse calls with a warning. Nothing here fills the lists again or resets the mark. The lists
// for switching, pausing, touch areas, screen controllers and paged scrollers are kept, so a
// released screen can still be turned off or paused.
void MenuScreen::ReleaseAssetInstancesFromScreen() {
    m_ButtonViewsAutoList.clear();
    m_ButtonViewsEditorList.clear();
    m_DecorationViews.clear();
    m_TableViews.clear();
    m_KeyboardView = {};
    m_MessageBoxViews.clear();
    m_SelectorNameToView.clear();
    m_SliderNameToView.clear();
    m_MenuTextScrollerNameToView.clear();
    m_AssetInstancesReleased = true;
}

// True as soon as one paged scroller reports that its automatic scroll is over; the others need
// not have finished. A screen without such scrollers answers false.
bool MenuScreen::HasScreenEndedItself() const {
    return std::any_of(m_TextScrollerViewList.begin(), m_TextScrollerViewList.end(),
                       [](const ScreenChildView<IMenuTextScroller>& scroller) {
                           return scroller.Get() != nullptr && scroller.Get()->HasAutoScrollEnded();
                       });
}

// ---- Finding the widget a call is aimed at ----

void MenuScreen::Warn(std::string_view operation, std::string_view problem) const {
    Log::Warning(fmt::format("screen \"{}\": {}: {}", GetName(), operation, problem));
}

// Gate in front of the widget lookups. Without it, a call after the release would search emptied
// lists and report that the screen has no such widget, which hides the real cause: the order of
// the calls.
bool MenuScreen::UsableForWidgetCalls(std::string_view operation) const {
    if (m_AssetInstancesReleased) {
        Warn(operation, "called after ReleaseAssetInstancesFromScreen; ignored");
        return false;
    }
    return true;
}

// Finder behind the table calls; the operation name is passed along only for the log. A released
// screen returns early, so a failed call logs one warning and not two. The index is the position
// in name order that CollectChildren settled.
ITableView* MenuScreen::Table(int tableIndex, std::string_view operation) const {
    if (!UsableForWidgetCalls(operation)) {
        return nullptr;
    }
    ITableView* table = At(m_TableViews, tableIndex);
    if (table == nullptr) {
        Warn(operation, fmt::format("no table {} (the screen has {})", tableIndex, m_TableViews.size()));
    }
    return table;
}

// Works as Table does, over the message boxes; the index counts in the order of the names the
// boxes report.
IMessageBoxView* MenuScreen::MessageBox(int messageBoxIndex, std::string_view operation) const {
    if (!UsableForWidgetCalls(operation)) {
        return nullptr;
    }
    IMessageBoxView* box = At(m_MessageBoxViews, messageBoxIndex);
    if (box == nullptr) {
        Warn(operation,
             fmt::format("no message box {} (the screen has {})", messageBoxIndex, m_MessageBoxViews.size()));
    }
    return box;
}

// Works as Table does, over the decorations, again with the index in name order.
IDecorationView* MenuScreen::Decoration(int decorationIndex, std::string_view operation) const {
    if (!UsableForWidgetCalls(operation)) {
        return nullptr;
    }
    IDecorationView* decoration = At(m_DecorationViews, decorationIndex);
    if (decoration == nullptr) {
        Warn(operation,
             fmt::format("no decoration {} (the screen has {})", decorationIndex, m_DecorationViews.size()));
    }
    return decoration;
}

// Takes no index, since CollectChildren keeps one keyboard at most. Code that merely wants to know
// whether there is one should use KeyboardIsPresent, which does not log.
IKeyboardView* MenuScreen::Keyboard(std::string_view operation) const {
    if (!UsableForWidgetCalls(operation)) {
        return nullptr;
    }
    IKeyboardView* keyboard = m_KeyboardView.Get();
    if (keyboard == nullptr) {
        Warn(operation, "the screen has no keyboard");
    }
    return keyboard;
}

// Looks up by the scene object's name, the key AddByName used.
ISliderView* MenuScreen::Slider(const std::string& sliderName, std::string_view operation) const {
    if (!UsableForWidgetCalls(operation)) {
        return nullptr;
    }
    ISliderView* slider = Named(m_SliderNameToView, sliderName);
    if (slider == nullptr) {
        Warn(operation, fmt::format("no slider named \"{}\"", sliderName));
    }
    return slider;
}

// The warning on an unknown name is what sets this apart from SelectorGetFromName, which stays
// silent.
ISelectorView* MenuScreen::Selector(const std::string& selectorName, std::string_view operation) const {
    if (!UsableForWidgetCalls(operation)) {
        return nullptr;
    }
    ISelectorView* selector = Named(m_SelectorNameToView, selectorName);
    if (selector == nullptr) {
        Warn(operation, fmt::format("no selector named \"{}\"", selectorName));
    }
    return selector;
}

// Finds scrollers of either kind, paged or not; the narrower list of paged ones serves
// HasScreenEndedItself alone.
IMenuTextScroller* MenuScreen::TextScroller(const std::string& scrollerName, std::string_view operation) const {
    if (!UsableForWidgetCalls(operation)) {
        return nullptr;
    }
    IMenuTextScroller* scroller = Named(m_MenuTextScrollerNameToView, scrollerName);
    if (scroller == nullptr) {
        Warn(operation, fmt::format("no scrolling text named \"{}\"", scrollerName));
    }
    return scroller;
}

// Stands in for a finder in the card calls. On a released screen the gate has already logged its
// own warning, so the second one is left out.
void MenuScreen::WarnNoCardController(std::string_view operation) const {
    // No card row exists in this build yet: every card call is one aimed at a missing widget.
    if (UsableForWidgetCalls(operation)) {
        Warn(operation, "the screen has no card row");
    }
}

// ---- Buttons ----

IButtonView* MenuScreen::ButtonGetFromName(const std::string& buttonName) {
    if (!UsableForWidgetCalls("ButtonGetFromName")) {
        return nullptr;
    }
    for (const ScreenChildView<IButtonView>& child : m_ButtonViewsAutoList) {
        IButtonView* button = child.Get();
        if (button != nullptr && button->GetName() == buttonName) {
            return button;
        }
    }
    return nullptr;
}

// Finds a button by the number at the start of its name, not by its place in a list, so adding or
// reordering buttons does not change which one an index means. As with names, no match gives null
// without a warning.
IButtonView* MenuScreen::ButtonGetFromIndex(int buttonIndex) {
    if (!UsableForWidgetCalls("ButtonGetFromIndex")) {
        return nullptr;
    }
    // A negative number is turned away before formatting, since -1 would become the text "-1" and
    // be searched for like a real index.
    if (buttonIndex < 0) {
        Warn("ButtonGetFromIndex", fmt::format("no button index {}", buttonIndex));
        return nullptr;
    }
    // The number is padded to at least two digits: 3 gives the prefix followed by "03", 12 gives
    // it followed by "12". What follows the number in the button's name is free.
    const std::string start = fmt::format("{}{:02d}", d_ButtonIndexPrefix, buttonIndex);
    for (const ScreenChildView<IButtonView>& child : m_ButtonViewsAutoList) {
        IButtonView* button = child.Get();
        if (button != nullptr && button->GetName().starts_with(start)) {
            return button;
        }
    }
    return nullptr;
}

// Returns the name of one pressed button, or nullopt if none was pressed. buttonText is written
// only when a press is found and otherwise keeps what the caller had in it.
std::optional<std::string> MenuScreen::ButtonGetPressedName(std::optional<std::string>& buttonText) {
    if (!UsableForWidgetCalls("ButtonGetPressedName")) {
        return std::nullopt;
    }
    // One press a call: the first button that answers has its press consumed; the others keep theirs
    // for the next calls.
    for (const auto* list : {&m_ButtonViewsEditorList, &m_ButtonViewsAutoList}) {
        for (const ScreenChildView<IButtonView>& child : *list) {
            IButtonView* button = child.Get();
            if (button != nullptr && button->HasButtonBeenPressed()) {
                buttonText = button->GetText(0);
                return button->GetName();
            }
        }
    }
    return std::nullopt;
}

// ---- Keyboard ----

bool MenuScreen::KeyboardEnded() {
    IKeyboardView* keyboard = Keyboard("KeyboardEnded");
    return keyboard != nullptr && keyboard->KeyboardEnded();
}

// Nullopt may come from the keyboard itself or from there being none; just the second case is
// logged.
std::optional<std::string> MenuScreen::KeyboardScan() {
    IKeyboardView* keyboard = Keyboard("KeyboardScan");
    return keyboard != nullptr ? keyboard->KeyboardScan() : std::nullopt;
}

// Here nullopt means that there is no keyboard to ask; whatever text the keyboard returns, empty
// or not, arrives as a filled value.
std::optional<std::string> MenuScreen::KeyboardGetTypedText(int index) {
    IKeyboardView* keyboard = Keyboard("KeyboardGetTypedText");
    return keyboard != nullptr ? std::optional<std::string>(keyboard->KeyboardGetTypedText(index)) : std::nullopt;
}

void MenuScreen::KeyboardSetCursorField(int index) {
    if (IKeyboardView* keyboard = Keyboard("KeyboardSetCursorField")) {
        keyboard->SetCursorField(index);
    }
}

// Pauses the keyboard alone, under the requester's name, without touching the pause state of the
// screen or its other children.
void MenuScreen::KeyboardPause(const std::string& requestersName, bool pauseOn) {
    if (IKeyboardView* keyboard = Keyboard("KeyboardPause")) {
        keyboard->Pause(requestersName, pauseOn);
    }
}

IButtonView* MenuScreen::KeyboardGetButtonFromText(const std::string& buttonText) {
    IKeyboardView* keyboard = Keyboard("KeyboardGetButtonFromText");
    return keyboard != nullptr ? keyboard->GetButtonFromText(buttonText) : nullptr;
}

// Reads the view directly instead of going through Keyboard, so asking is free of warnings, on a
// released screen too.
bool MenuScreen::KeyboardIsPresent() const {
    return !m_AssetInstancesReleased && m_KeyboardView.Get() != nullptr;
}

void MenuScreen::KeyboardSetTypedText(const std::string& text, int index) {
    if (IKeyboardView* keyboard = Keyboard("KeyboardSetTypedText")) {
        keyboard->SetTypedText(text, index);
    }
}

void MenuScreen::KeyboardSetFieldLockedState(int index, bool lockedFlag) {
    if (IKeyboardView* keyboard = Keyboard("KeyboardSetFieldLockedState")) {
        keyboard->SetFieldLockedState(index, lockedFlag);
    }
}

void MenuScreen::KeyboardSetMaxCharacters(int maxCharacters, int index) {
    if (IKeyboardView* keyboard = Keyboard("KeyboardSetMaxCharacters")) {
        keyboard->SetMaxCharacters(maxCharacters, index);
    }
}

// ---- Tables ----

bool MenuScreen::IsTableDisplayedAndReady(int tableIndex) {
    ITableView* table = Table(tableIndex, "IsTableDisplayedAndReady");
    return table != nullptr && table->IsTableDisplayedAndReady();
}

// The data travels as std::any and is passed on unopened; the screen does not check that its type
// suits the table.
void MenuScreen::TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData,
                                         int tableIndex) {
    if (ITableView* table = Table(tableIndex, "TableSetTableParameters")) {
        table->TableSetTableParameters(tableName, tableSpecificData);
    }
}

void MenuScreen::TableSetTableLineToPutAtCenterAtStart(const std::string& fieldNameKey,
                                                       const std::string& fieldValue, int tableIndex) {
    if (ITableView* table = Table(tableIndex, "TableSetTableLineToPutAtCenterAtStart")) {
        table->TableSetTableLineToPutAtCenterAtStart(fieldNameKey, fieldValue);
    }
}

// The result is the table's own answer. The overload below takes a line number instead of a field
// and value; both log under the same operation name.
bool MenuScreen::TableSetTableLineAtCenterToMoveTo(const std::string& fieldNameKey, const std::string& fieldValue,
                                                   int tableIndex) {
    ITableView* table = Table(tableIndex, "TableSetTableLineAtCenterToMoveTo");
    return table != nullptr && table->TableSetTableLineAtCenterToMoveTo(fieldNameKey, fieldValue);
}

bool MenuScreen::TableSetTableLineAtCenterToMoveTo(int lineIndex, int tableIndex) {
    ITableView* table = Table(tableIndex, "TableSetTableLineAtCenterToMoveTo");
    return table != nullptr && table->TableSetTableLineAtCenterToMoveTo(lineIndex);
}

// Without a table the result is -1 and stationaryFlag is not written, so callers should set it
// beforehand or test the result first.
int MenuScreen::TableGetTableLineAtCentre(int tableIndex, bool& stationaryFlag) {
    ITableView* table = Table(tableIndex, "TableGetTableLineAtCentre");
    return table != nullptr ? table->TableGetTableLineAtCentre(stationaryFlag) : -1;
}

bool MenuScreen::TableHasTableButtonBeenPressedOneShot(int tableIndex) {
    ITableView* table = Table(tableIndex, "TableHasTableButtonBeenPressedOneShot");
    return table != nullptr && table->TableHasTableButtonBeenPressedOneShot();
}

// A filled optional says only that the table exists and was asked. Whether a button was really
// pressed has to be read from the form inside it.
std::optional<TableButtonPressedForm> MenuScreen::TableGetTableButtonPressedOneShot(int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetTableButtonPressedOneShot");
    return table != nullptr ? std::optional<TableButtonPressedForm>(table->TableGetButtonPressedOneShot())
                            : std::nullopt;
}

// The line is picked by its number here and by a key and value in the overload below. False can
// mean that there is no such table as well as that the table refused.
bool MenuScreen::TablePressLineButton(int tableLineIndex, int buttonIndexOnLine, int tableIndex) {
    ITableView* table = Table(tableIndex, "TablePressLineButton");
    return table != nullptr && table->TablePressLineButton(tableLineIndex, buttonIndexOnLine);
}

bool MenuScreen::TablePressLineButton(const std::string& tableLineKey, const std::string& tableLineValue,
                                      int buttonIndexOnLine, int tableIndex) {
    ITableView* table = Table(tableIndex, "TablePressLineButton");
    return table != nullptr && table->TablePressLineButton(tableLineKey, tableLineValue, buttonIndexOnLine);
}

bool MenuScreen::TableHasTableLineButtonBeenPressedOneShot(int tableIndex) {
    ITableView* table = Table(tableIndex, "TableHasTableLineButtonBeenPressedOneShot");
    return table != nullptr && table->TableHasTableLineButtonBeenPressedOneShot();
}

// As with the table buttons, nullopt stands for no table, and the form carries the table's answer.
std::optional<TableLineButtonPressedForm> MenuScreen::TableGetLineButtonPressed(int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetLineButtonPressed");
    return table != nullptr ? std::optional<TableLineButtonPressedForm>(table->TableGetLineButtonPressed())
                            : std::nullopt;
}

// Passes on the table's own optional, so nullopt has two possible causes: no table, which is
// logged, or no text from the table, which is not logged here.
std::optional<std::string> MenuScreen::TableGetSQLFieldText(int tableLineIndex, const std::string& sqlFieldName,
                                                            int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetSQLFieldText");
    return table != nullptr ? table->TableGetSQLFieldText(tableLineIndex, sqlFieldName) : std::nullopt;
}

std::optional<std::string> MenuScreen::TableGetSQLFieldTextUnfiltered(int tableLineIndex,
                                                                      const std::string& sqlFieldName,
                                                                      int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetSQLFieldTextUnfiltered");
    return table != nullptr ? table->TableGetSQLFieldTextUnfiltered(tableLineIndex, sqlFieldName) : std::nullopt;
}

void MenuScreen::TableSendTableSpecificData(const std::vector<std::string>& dataStrings, int tableIndex) {
    if (ITableView* table = Table(tableIndex, "TableSendTableSpecificData")) {
        table->TableSendTableSpecificData(dataStrings);
    }
}

// The callback is moved on to the table. With no such table it is dropped without being called, so
// a caller must not rely on it to continue its own flow.
void MenuScreen::TableLineButtonCameoTrigger(int tableLineIndex, int buttonIndex, const std::string& triggerName,
                                             int layerToWaitForIdleOn, CameoCallback reachedIdleCallback,
                                             const std::string& reachedIdleCallbackDataStr,
                                             float startDelayInSeconds, int tableIndex) {
    if (ITableView* table = Table(tableIndex, "TableLineButtonCameoTrigger")) {
        table->TableLineButtonCameoTrigger(tableLineIndex, buttonIndex, triggerName, layerToWaitForIdleOn,
                                           std::move(reachedIdleCallback), reachedIdleCallbackDataStr,
                                           startDelayInSeconds);
    }
}

// The pointer belongs to the table's line, not to the caller; null also comes back when there is
// no table.
IButtonView* MenuScreen::TableGetLineButtonInstance(int tableLineIndex, int buttonIndex, int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetLineButtonInstance");
    return table != nullptr ? table->TableGetLineButtonInstance(tableLineIndex, buttonIndex) : nullptr;
}

IProgressBarView* MenuScreen::TableGetLineProgressBarInstance(int tableLineIndex, int progressBarIndex,
                                                              int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetLineProgressBarInstance");
    return table != nullptr ? table->TableGetLineProgressBarInstance(tableLineIndex, progressBarIndex) : nullptr;
}

// The table index stands third, between the flags, unlike in the other table calls, where it comes
// last. Bools and ints convert into each other silently, so swapped arguments would still compile.
void MenuScreen::TableRefresh(bool storeCurrCardPosition, bool justDataRefreshFlag, int tableIndex,
                              bool fetchNewData) {
    if (ITableView* table = Table(tableIndex, "TableRefresh")) {
        table->Refresh(storeCurrCardPosition, justDataRefreshFlag, fetchNewData);
    }
}

// Nullopt means no table, while an empty list means that the table holds no errors; callers should
// keep the two apart.
std::optional<std::vector<ETableErrors>> MenuScreen::Table_ErrorList_GetList(int tableIndex) {
    ITableView* table = Table(tableIndex, "Table_ErrorList_GetList");
    return table != nullptr ? std::optional<std::vector<ETableErrors>>(table->GetErrorsList()) : std::nullopt;
}

void MenuScreen::Table_ErrorList_Remove(ETableErrors eTableError, int tableIndex) {
    if (ITableView* table = Table(tableIndex, "Table_ErrorList_Remove")) {
        table->RemoveErrorFromList(eTableError);
    }
}

void MenuScreen::TableLineFilterAdd(const std::string& keyString, const std::string& valueString, int tableIndex) {
    if (ITableView* table = Table(tableIndex, "TableLineFilterAdd")) {
        table->TableLineFilterAdd(keyString, valueString);
    }
}

void MenuScreen::TableLineFilterRemove(const std::string& keyString, int tableIndex) {
    if (ITableView* table = Table(tableIndex, "TableLineFilterRemove")) {
        table->TableLineFilterRemove(keyString);
    }
}

// -1 is the answer when there is no table, since 0 could be taken for a line number.
int MenuScreen::TableGetLineNumberForFieldWithValue(const std::string& sqlFieldName, const std::string& fieldValue,
                                                    int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetLineNumberForFieldWithValue");
    return table != nullptr ? table->TableGetLineNumberForFieldWithValue(sqlFieldName, fieldValue) : -1;
}

// Two levels of optional: the outer one is empty when there is no table, and single entries inside
// the list may be empty on their own.
std::optional<std::vector<std::optional<std::string>>> MenuScreen::TableGetFieldList(const std::string& fieldName,
                                                                                     int tableIndex) {
    ITableView* table = Table(tableIndex, "TableGetFieldList");
    if (table == nullptr) {
        return std::nullopt;
    }
    return table->TableGetFieldList(fieldName);
}

// ---- The card row (none in this build) ----

bool MenuScreen::LinearCardsHasMainCardBeenPressed(int& cardNumber, bool& lockedFlag) {
    (void)cardNumber;
    (void)lockedFlag;
    // Neither output is written, so the caller's cardNumber and lockedFlag keep their values; the
    // false result says not to read them.
    WarnNoCardController("LinearCardsHasMainCardBeenPressed");
    return false;
}

bool MenuScreen::LinearCardsPressMainCardButton() {
    WarnNoCardController("LinearCardsPressMainCardButton");
    return false;
}

// Stays false on each call, so code that waits for the deal to finish must have another way out.
bool MenuScreen::LinearCardsFinishedDealing() {
    WarnNoCardController("LinearCardsFinishedDealing");
    return false;
}

void MenuScreen::LinearCardsUnlock() {
    WarnNoCardController("LinearCardsUnlock");
}

// The card getters that return a number answer -1 and not 0, so that "no card row" cannot be
// mistaken for a count, rank or round that has reached zero.
int MenuScreen::LinearCardsGetNumCardsRemaining() {
    WarnNoCardController("LinearCardsGetNumCardsRemaining");
    return -1;
}

int MenuScreen::LinearGetCurrentRoundNum() {
    WarnNoCardController("LinearGetCurrentRoundNum");
    return -1;
}

int MenuScreen::LinearCardsGetRank() {
    WarnNoCardController("LinearCardsGetRank");
    return -1;
}

// The index is not checked, because without a card row there is no range to check it against.
int MenuScreen::LinearCardsGetXPForCard(int cardIndex) {
    (void)cardIndex;
    WarnNoCardController("LinearCardsGetXPForCard");
    return -1;
}

int MenuScreen::LinearCardsGetNumLives() {
    WarnNoCardController("LinearCardsGetNumLives");
    return -1;
}

int MenuScreen::LinearCardsGetFirstToFrames() {
    WarnNoCardController("LinearCardsGetFirstToFrames");
    return -1;
}

int MenuScreen::LinearCardsGetTimeInSeconds() {
    WarnNoCardController("LinearCardsGetTimeInSeconds");
    return -1;
}

// The text getters of the card row return nullopt, which a caller can tell from a real but empty
// text.
std::optional<std::string> MenuScreen::LinearCardsGetGameTypeStr() {
    WarnNoCardController("LinearCardsGetGameTypeStr");
    return std::nullopt;
}

std::optional<std::string> MenuScreen::LinearCardsGetTaskTypeStr() {
    WarnNoCardController("LinearCardsGetTaskTypeStr");
    return std::nullopt;
}

std::optional<std::string> MenuScreen::LinearCardsGetGameSpecificDataStr1() {
    WarnNoCardController("LinearCardsGetGameSpecificDataStr1");
    return std::nullopt;
}

std::optional<std::string> MenuScreen::LinearCardsGetGameSpecificDataStr2() {
    WarnNoCardController("LinearCardsGetGameSpecificDataStr2");
    return std::nullopt;
}

std::optional<std::string> MenuScreen::LinearCardsGetGameSpecificDataStr3() {
    WarnNoCardController("LinearCardsGetGameSpecificDataStr3");
    return std::nullopt;
}

Transform* MenuScreen::LinearCardsGetNextCardTransform(Transform*& nextCardTransform) {
    // Cleared before the return, so the caller does not go on with a stale pointer; the output and
    // the result are both null.
    nextCardTransform = nullptr;
    WarnNoCardController("LinearCardsGetNextCardTransform");
    return nullptr;
}

int MenuScreen::LinearCardsGetNumCards() {
    WarnNoCardController("LinearCardsGetNumCards");
    return -1;
}

// ---- Message boxes ----

std::optional<std::string> MenuScreen::MessageBox_GetButtonPressedName(int messageBoxIndex) {
    IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_GetButtonPressedName");
    return box != nullptr ? box->GetPressedButtonName() : std::nullopt;
}

// Four overloads cover one text or several, with or without a box size. All pass a fixed 1.0f as
// the last argument, which callers of the screen cannot change. The text is an optional and goes
// to the box as it is, so an empty optional and an empty string remain different things.
void MenuScreen::MessageBox_SetText(int messageBoxIndex, const std::optional<std::string>& text,
                                    EMessageBoxSizes eBoxSize, float usableWidthFrac, int textIndex) {
    if (IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_SetText")) {
        box->SetText(text, eBoxSize, usableWidthFrac, textIndex, 1.0f);
    }
}

void MenuScreen::MessageBox_SetText(int messageBoxIndex, const std::optional<std::string>& text,
                                    float usableWidthFrac, int textIndex) {
    if (IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_SetText")) {
        box->SetText(text, usableWidthFrac, textIndex, 1.0f);
    }
}

// Takes a list of texts, so there is no textIndex; single entries may be empty optionals, and what
// that means is left to the box.
void MenuScreen::MessageBox_SetText(int messageBoxIndex, const std::vector<std::optional<std::string>>& texts,
                                    float usableWidthFrac) {
    if (IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_SetText")) {
        box->SetText(texts, usableWidthFrac, 1.0f);
    }
}

void MenuScreen::MessageBox_SetText(int messageBoxIndex, const std::vector<std::optional<std::string>>& texts,
                                    EMessageBoxSizes eBoxSize, float usableWidthFrac) {
    if (IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_SetText")) {
        box->SetText(texts, eBoxSize, usableWidthFrac, 1.0f);
    }
}

void MenuScreen::MessageBox_SetBannerTexture(int messageBoxIndex, std::shared_ptr<Texture2D> texture,
                                             int textureIndex, int materialIndex,
                                             const std::string& shaderSamplerName) {
    if (IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_SetBannerTexture")) {
        // The texture pointer is moved, so the screen keeps no share in it. The closing nullopt
        // fills an optional argument that callers of the screen have no way to set.
        box->SetBannerTexture(std::move(texture), textureIndex, materialIndex, shaderSamplerName, std::nullopt);
    }
}

void MenuScreen::MessageBox_SetBannerTextureMesh(int messageBoxIndex, int textureIndex, int meshIndex) {
    if (IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_SetBannerTextureMesh")) {
        box->SetBannerTexureMesh(textureIndex, meshIndex);
    }
}

void MenuScreen::MessageBox_SetBannerTextureVisible(int messageBoxIndex, int textureIndex, bool visible) {
    if (IMessageBoxView* box = MessageBox(messageBoxIndex, "MessageBox_SetBannerTextureVisible")) {
        box->SetBannerTextureVisible(textureIndex, visible);
    }
}

// ---- Decorations ----

TextureText2D3D* MenuScreen::Decoration_GetTextTT(int decorationIndex, int textIndex) {
    IDecorationView* decoration = Decoration(decorationIndex, "Decoration_GetTextTT");
    return decoration != nullptr ? decoration->GetTextTT(textIndex) : nullptr;
}

void MenuScreen::Decoration_SetTextureOnOffManually(int decorationIndex, int textureIndex, bool bOn) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetTextureOnOffManually")) {
        decoration->SetTextureOnOffManually(textureIndex, bOn);
    }
}

// Both text overloads pass true as the last argument to the decoration; the screen does not offer
// the choice to its callers.
void MenuScreen::Decoration_SetText(int decorationIndex, const std::optional<std::string>& text, int textIndex) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetText")) {
        decoration->SetText(text, textIndex, true);
    }
}

void MenuScreen::Decoration_SetText(int decorationIndex, const std::vector<std::string>& texts) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetText")) {
        decoration->SetText(texts, true);
    }
}

// Sets a texture the caller supplies, while the overload below names one by its number in a table.
// The type of the second argument decides between them: a literal 0 picks the table version, not
// an empty texture.
void MenuScreen::Decoration_SetTexture(int decorationIndex, std::shared_ptr<Texture2D> texture, int textureIndex,
                                       int materialIndex, const std::string& shaderSamplerName) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetTexture")) {
        decoration->SetTexture(std::move(texture), textureIndex, materialIndex, shaderSamplerName);
    }
}

void MenuScreen::Decoration_SetTexture(int decorationIndex, int setTextureTableIndex, int textureIndex,
                                       int materialIndex, const std::string& shaderSamplerName) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetTexture")) {
        decoration->SetTexture(setTextureTableIndex, textureIndex, materialIndex, shaderSamplerName);
    }
}

void MenuScreen::Decoration_SetTextureMesh(int decorationIndex, int textureIndex, int meshIndex) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetTextureMesh")) {
        decoration->SetTexureMesh(textureIndex, meshIndex);
    }
}

void MenuScreen::Decoration_SetTextureMeshFromName(int decorationIndex, int textureIndex,
                                                   const std::string& meshName) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetTextureMeshFromName")) {
        decoration->SetTexureMeshFromName(textureIndex, meshName);
    }
}

void MenuScreen::Decoration_SetTextureMaterial(int decorationIndex, int textureIndex, int materialIndex) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetTextureMaterial")) {
        decoration->SetTexureMaterial(textureIndex, materialIndex);
    }
}

void MenuScreen::Decoration_SetTextureVisible(int decorationIndex, int textureIndex, bool visible) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_SetTextureVisible")) {
        decoration->SetTextureVisible(textureIndex, visible);
    }
}

TextureText2D3D* MenuScreen::Decoration_GetTextureTT(int decorationIndex, int textureIndex) {
    IDecorationView* decoration = Decoration(decorationIndex, "Decoration_GetTextureTT");
    return decoration != nullptr ? decoration->GetTextureTT(textureIndex) : nullptr;
}

// The trigger name is handed over unchecked; the warning here covers a wrong decoration index, not
// an unknown trigger.
void MenuScreen::Decoration_AnimatorTrigger(int decorationIndex, const std::string& triggerName) {
    if (IDecorationView* decoration = Decoration(decorationIndex, "Decoration_AnimatorTrigger")) {
        decoration->AnimatorTrigger(triggerName);
    }
}

// ---- Sliders, touch areas, selectors, scrolling texts, screen controllers ----

float MenuScreen::SliderGetPositionFrac(const std::string& sliderName, ESliderGrabStatus& grabStatus) {
    ISliderView* slider = Slider(sliderName, "SliderGetPositionFrac");
    if (slider == nullptr) {
        grabStatus = ESliderGrabStatus::eNone;
        return 0.0f;
    }
    return slider->GetPositionFrac(grabStatus);
}

void MenuScreen::SliderSetText(const std::string& sliderName, const std::string& text, int textIndex) {
    if (ISliderView* slider = Slider(sliderName, "SliderSetText")) {
        slider->SetText(text, textIndex);
    }
}

// Returns the areas touched since they were last asked, in hierarchy order. There is no release
// check, because the touch areas are kept when the asset instances are released.
std::optional<std::vector<ITouchableView*>> MenuScreen::TouchableGetTouched() {
    // Every area is asked, so one call consumes every pending touch.
    std::vector<ITouchableView*> touched;
    for (const ScreenChildView<ITouchableView>& child : m_Touchables) {
        ITouchableView* touchable = child.Get();
        if (touchable != nullptr && touchable->GetTouched()) {
            touched.push_back(touchable);
        }
    }
    // No touch is reported as nullopt, so a filled result holds at least one area.
    if (touched.empty()) {
        return std::nullopt;
    }
    return touched;
}

// The quiet lookup: an unknown name gives null without a warning, though a released screen is
// still reported.
ISelectorView* MenuScreen::SelectorGetFromName(const std::string& selectorName) {
    if (!UsableForWidgetCalls("SelectorGetFromName")) {
        return nullptr;
    }
    return Named(m_SelectorNameToView, selectorName);
}

std::optional<std::string> MenuScreen::SelectorGetValue(const std::string& selectorName) {
    ISelectorView* selector = Selector(selectorName, "SelectorGetValue");
    return selector != nullptr ? std::optional<std::string>(selector->GetCurrentValue()) : std::nullopt;
}

// The texts, the pictures and the starting position go to the selector as given; the screen does
// not compare the lengths of the lists or check the position against them.
void MenuScreen::SelectorSetSequence(const std::string& selectorName, const std::vector<std::string>& sequenceList,
                                     const std::vector<MenuSelectorDisplayPictureInfo>& displayPicturesList,
                                     int startingPosition) {
    if (ISelectorView* selector = Selector(selectorName, "SelectorSetSequence")) {
        selector->SetSequenceList(sequenceList, displayPicturesList, startingPosition);
    }
}

// -1 when the name is unknown, which cannot be confused with the first value at 0.
int MenuScreen::SelectorGetValueIndex(const std::string& selectorName) {
    ISelectorView* selector = Selector(selectorName, "SelectorGetValueIndex");
    return selector != nullptr ? selector->GetCurrentValueIndex() : -1;
}

std::optional<std::vector<std::string>> MenuScreen::SelectorGetSequenceText(const std::string& selectorName) {
    ISelectorView* selector = Selector(selectorName, "SelectorGetSequenceText");
    return selector != nullptr ? selector->GetSequenceListText() : std::nullopt;
}

// Both scrolling text calls accept either kind of scroller, since they go through the shared
// interface.
void MenuScreen::ScrollingText_SetTitleText(const std::string& menuTextScrollerName, const std::string& text) {
    if (IMenuTextScroller* scroller = TextScroller(menuTextScrollerName, "ScrollingText_SetTitleText")) {
        scroller->SetTitleText(text);
    }
}

void MenuScreen::ScrollingText_SetMainText(const std::string& menuTextScrollerName, const std::string& text) {
    if (IMenuTextScroller* scroller = TextScroller(menuTextScrollerName, "ScrollingText_SetMainText")) {
        scroller->SetMainText(text);
    }
}

// Works on a released screen too, as the controllers are not among the references that are
// dropped. It compares the name the view reports, returns the first match in hierarchy order and
// logs nothing when there is none.
IScreenControllerView* MenuScreen::ScreenControllerGetFromName(const std::string& name) const {
    for (const ScreenChildView<IScreenControllerView>& child : m_ScreenControllersViewsList) {
        IScreenControllerView* controller = child.Get();
        if (controller != nullptr && controller->GetName() == name) {
            return controller;
        }
    }
    return nullptr;
}

// Collects the controllers whose reported name begins with the given text; an empty text matches
// each of them, and no match gives an empty list. The pointers are borrowed from the screen's
// children.
std::vector<IScreenControllerView*> MenuScreen::ScreenControllerGetFromNameStart(
    const std::string& onOffNameStartsWith) const {
    std::vector<IScreenControllerView*> found;
    for (const ScreenChildView<IScreenControllerView>& child : m_ScreenControllersViewsList) {
        IScreenControllerView* controller = child.Get();
        if (controller != nullptr && controller->GetName().starts_with(onOffNameStartsWith)) {
            found.push_back(controller);
        }
    }
    // Sorted by name so that callers can rely on the order whatever the hierarchy looks like. It
    // is plain text order again: "Panel1", "Panel10", "Panel2". Controllers with equal names stay
    // in hierarchy order.
    std::stable_sort(found.begin(), found.end(), [](IScreenControllerView* a, IScreenControllerView* b) {
        return a->GetName() < b->GetName();
    });
    return found;
}

}  // namespace zp
