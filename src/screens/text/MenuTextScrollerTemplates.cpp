/*
 * Turns a marked-up text into a stack of pooled blocks and steps through it page by page.
 * TurnOnOff gives back the old blocks, picks a language and lets ParseText walk the text with one
 * cursor, m_TextIndex, which the reading helpers advance, while a running vertical offset says
 * where the next block goes. Page breaks move that offset by the same distance the base raises the
 * object per page, so page numbers and scroll positions agree. Buttons change the target page and
 * leave the move to the base's StartScroll. The handles of blocks in use are kept for the next
 * release.
 */
#include "screens/text/MenuTextScrollerTemplates.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/IButtonView.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace zp {

namespace {

// Indexed by the value of ELanguages, so the order must match the enum. An entry too few would
// leave a null pointer that FindLanguage then compares with. Parameter strings have to use these
// exact spellings.
constexpr std::array<const char*, MenuTextScrollerTemplates::d_LanguageCount> d_LanguageNames{
    "eEnglish",    "eFrench", "eGerman",   "eItalian",  "eSpanish", "ePortugese",
    "eVietnamese", "eHindi",  "eJapanese", "eRussian", "eChinese",
};

bool ContainsNoCase(std::string_view text, std::string_view part) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&lower](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// Returns a view into the caller's characters, so it must not outlive them; text of nothing but
// white space comes back empty.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

const char* MenuTextScrollerTemplates::GetLanguageName(ELanguages language) {
    const int value = static_cast<int>(language);
    // A value cast from outside the enum gives an empty name instead of reading past the table.
    return value >= 0 && value < d_LanguageCount ? d_LanguageNames[static_cast<std::size_t>(value)] : "";
}

// The match is exact and case-sensitive, with no trimming here; callers in this class trim the
// parameter first.
std::optional<MenuTextScrollerTemplates::ELanguages> MenuTextScrollerTemplates::FindLanguage(std::string_view name) {
    for (int i = 0; i < d_LanguageCount; ++i) {
        if (name == d_LanguageNames[static_cast<std::size_t>(i)]) {
            return static_cast<ELanguages>(i);
        }
    }
    return std::nullopt;
}

// The handles of blocks in use, the pool, the parsed text and the page number are not copied. A
// copy therefore never releases blocks that its source took.
MenuTextScrollerTemplates::MenuTextScrollerTemplates(const MenuTextScrollerTemplates& other)
    : CloneableComponent<MenuTextScrollerTemplates, MenuTextScrollerBase>(other),
      m_ButtonNumberOfPages(other.m_ButtonNumberOfPages),
      m_AutoScrollDistanceToScrollInPages(other.m_AutoScrollDistanceToScrollInPages),
      m_TemplateParent(other.m_TemplateParent),
      m_LocalizationInfos(other.m_LocalizationInfos) {}

void MenuTextScrollerTemplates::RemapReferences(const CloneMap& map) {
    MenuTextScrollerBase::RemapReferences(map);
    m_TemplateParent = map.Map(m_TemplateParent);
}

// Change the pool only while no blocks are out: handles are looked up in whatever Pool returns at
// that moment, not in the pool that issued them.
void MenuTextScrollerTemplates::SetObjectPool(ObjectPool* pool) {
    m_ObjectPool = pool;
}

ObjectPool* MenuTextScrollerTemplates::Pool() const {
    // A pool set by SetObjectPool wins while its handle still resolves; otherwise the choice falls
    // through to the two engine pools. Callers check the result for null.
    if (ObjectPool* pool = m_ObjectPool.Get()) {
        return pool;
    }
    // A scroller living under the persistent root object uses the engine-wide pool.
    if (ZanthUtils::GetSceneObjectHierarchy(GetSceneObject()).starts_with(d_EngineObjectName)) {
        return Engine::GetObjectPoolEngine();
    }
    return Engine::GetObjectPoolScene();
}

void MenuTextScrollerTemplates::AwakeVirtual() {
    // Only a starting state, since TurnOnOff sets both buttons again. Up is off because the page
    // number starts at 0.
    if (m_ButtonUpView != nullptr) {
        m_ButtonUpView->SetClickableState(false, true);
    }
    if (m_ButtonDownView != nullptr) {
        m_ButtonDownView->SetClickableState(m_ButtonNumberOfPages > 0, true);
    }
}

// ---- Switching ----

std::optional<MenuTextScrollerTemplates::ELanguages> MenuTextScrollerTemplates::ChooseLanguage(
    std::string_view languageParameter) const {
    const auto hasText = [this](ELanguages language) {
        // The list is indexed by language value and may be shorter than the enum. With three
        // entries, "eSpanish" (4) fails the size test and the choice falls to English.
        const auto index = static_cast<std::size_t>(language);
        return index < m_LocalizationInfos.size() && m_LocalizationInfos[index].m_TextFile != nullptr;
    };
    // A screen turned on without a language, or with one that has no text of its own, shows the
    // English text rather than reading past the list.
    const std::optional<ELanguages> named = FindLanguage(Trim(languageParameter));
    if (named && hasText(*named)) {
        return named;
    }
    if (hasText(ELanguages::eEnglish)) {
        return ELanguages::eEnglish;
    }
    return std::nullopt;
}

void MenuTextScrollerTemplates::TurnOnOff(bool bOn, const std::string& parameterString) {
    // A second turn-on would stack a second set of blocks over the first and never give it back.
    ReleaseBlocks();
    if (!bOn) {
        SetEnabled(false);
        return;
    }
    // With no localization entries nothing is parsed and no language is shown, but the scroll and
    // buttons below are still set up.
    m_LanguageShown.reset();
    if (!m_LocalizationInfos.empty()) {
        const std::string parameter = ZanthUtils::GetParameter(d_LanguageParameterName, parameterString);
        m_LanguageShown = ChooseLanguage(parameter);
        if (!m_LanguageShown) {
            Log::Warning("MenuTextScrollerTemplates " + GetName() + ": no English text to fall back on");
        } else {
            // Differs when the name is unknown or missing (no value against eEnglish) as well as
            // when a known language has no text, so both cases are logged.
            if (FindLanguage(Trim(parameter)) != m_LanguageShown) {
                Log::Info("MenuTextScrollerTemplates " + GetName() + ": \"" + parameter +
                          "\" has no text; showing English");
            }
            const LocalizationInfo& info = m_LocalizationInfos[static_cast<std::size_t>(*m_LanguageShown)];
            m_TextAsChars = info.m_TextFile->m_Text;
            ParseText(info.m_MaxWidthInChars);
        }
    }
    // Has to come before StartScroll, because it clears the scrolling flag and the target that
    // StartScroll sets.
    ResetScroll();
    m_bAutoQuitAtScrollEnd = false;
    m_iPageNumberCurrent = 0;
    if (m_AutoScrollFlag) {
        m_bAutoQuitAtScrollEnd = true;
        // The distance serves directly as the target position, as the scroll starts from 0. At 0.1
        // pages per second a distance of 5 takes 50 seconds after the start delay.
        StartScroll(m_AutoScrollSpeedInPagesPerSecond, m_AutoScrollDistanceToScrollInPages,
                    Now() + m_AutoScrollDelayToScrollStartInSeconds);
    }
    if (m_ButtonUpView != nullptr) {
        m_ButtonUpView->SetClickableState(false, true);
    }
    if (m_ButtonDownView != nullptr) {
        // With a single page 0 < 0 is false, so the down button stays off.
        m_ButtonDownView->SetClickableState(0 < m_ButtonNumberOfPages - 1, true);
    }
    SetEnabled(true);
}

void MenuTextScrollerTemplates::ReleaseBlocks() {
    ObjectPool* pool = Pool();
    for (int handle : m_TemplateHandles) {
        // The element is switched off first and the handle is then given back through the call
        // that waits for that, with a timeout.
        if (TextureText2D3D* element = GetBlockElement(handle)) {
            element->TurnOnOffManually(false);
        }
        if (pool != nullptr) {
            pool->ReleaseBackToPoolWhenOff(handle, d_BlockReleaseTimeoutInSeconds);
        }
    }
    // Clearing the list makes a repeated release harmless, as when a turn-off is followed by a
    // turn-on.
    m_TemplateHandles.clear();
}

TextureText2D3D* MenuTextScrollerTemplates::GetBlockElement(int handle) const {
    // Null when there is no pool, the pool has no object for the handle, or the object has no text
    // element; callers must check.
    ObjectPool* pool = Pool();
    SceneObject* object = pool != nullptr ? pool->GetSceneObject(handle) : nullptr;
    return object != nullptr ? object->GetComponentInChildren<TextureText2D3D>() : nullptr;
}

// ---- Pages ----

void MenuTextScrollerTemplates::StepPage(EDirection direction, bool setButtonStates) {
    // A step past the first or last page would scroll onto an empty page with nothing to show.
    if (IsAtLimit(direction)) {
        return;
    }
    // This is the target page, not the one in view. Two quick presses from page 0 make it 2, and
    // the running scroll is simply redirected to position 2.
    m_iPageNumberCurrent += direction == EDirection::eUp ? -1 : 1;
    // A person stepping through the pages takes over from the automatic scroll.
    m_bAutoQuitAtScrollEnd = false;
    // The sign must agree with the direction, since ProcessScroll uses it to detect arrival; the
    // scene's step is therefore expected to be positive.
    const float speed = direction == EDirection::eUp ? -m_ButtonScrollStepInPagesPerSecond
                                                     : m_ButtonScrollStepInPagesPerSecond;
    StartScroll(speed, static_cast<float>(m_iPageNumberCurrent), Now());
    // Only ProcessButtons passes true. Steps through ScrollDown, ScrollUp or PressedEvent leave
    // the buttons' clickable states as they were.
    if (!setButtonStates) {
        return;
    }
    if (m_ButtonUpView != nullptr) {
        m_ButtonUpView->SetClickableState(m_iPageNumberCurrent > 0, true);
    }
    if (m_ButtonDownView != nullptr) {
        m_ButtonDownView->SetClickableState(m_iPageNumberCurrent < m_ButtonNumberOfPages - 1, true);
    }
}

void MenuTextScrollerTemplates::ScrollDown() {
    StepPage(EDirection::eDown, false);
}

void MenuTextScrollerTemplates::ScrollUp() {
    StepPage(EDirection::eUp, false);
}

void MenuTextScrollerTemplates::PressedEvent(EDirection direction) {
    StepPage(direction, false);
}

// Judged by the target page, which an automatic scroll does not change. With 0 or 1 pages both
// directions are at their limit, so no step is taken.
bool MenuTextScrollerTemplates::IsAtLimit(EDirection direction) const {
    if (direction == EDirection::eUp) {
        return m_iPageNumberCurrent <= 0;
    }
    return m_iPageNumberCurrent >= m_ButtonNumberOfPages - 1;
}

void MenuTextScrollerTemplates::ScrollDownAuto(float fScrollSpeedInPagesPerSecond, float distanceToScrollInPages,
                                               float delayToScrollStartInSeconds, bool bAutoQuitAtScrollEnd) {
    // Replaces any scroll under way but keeps the current position and page number. The end delay
    // from the scene data still applies on arrival.
    m_bAutoQuitAtScrollEnd = bAutoQuitAtScrollEnd;
    StartScroll(fScrollSpeedInPagesPerSecond, distanceToScrollInPages, Now() + delayToScrollStartInSeconds);
}

void MenuTextScrollerTemplates::ProcessButtons() {
    // If both buttons report a press in one frame, up is handled first: page 2 goes to 1 and back
    // to 2, while at page 0 up is ignored and down leads to 1.
    if (m_ButtonUpView != nullptr && m_ButtonUpView->HasButtonBeenPressed()) {
        StepPage(EDirection::eUp, true);
    }
    if (m_ButtonDownView != nullptr && m_ButtonDownView->HasButtonBeenPressed()) {
        StepPage(EDirection::eDown, true);
    }
}

// ---- Markup ----

void MenuTextScrollerTemplates::ParseText(int maxWidthInChars) {
    // Offsets run downwards from 0, so the second page starts at -2. Each pass of the loop must
    // move m_TextIndex forward or end the loop, or the parse would hang.
    m_TemplateYOffsetCurrent = 0.0f;
    m_TemplateYOffsetNextPage = -d_PageHeightInLocalUnits;
    m_TextIndex = 0;
    const auto length = static_cast<int>(m_TextAsChars.size());
    const auto at = [this](int index) { return m_TextAsChars[static_cast<std::size_t>(index)]; };
    while (m_TextIndex < length) {
        if (at(m_TextIndex) != '<') {
            ReadParagraph(maxWidthInChars);
            continue;
        }
        // A lone "<" as the last character has no letter to test and is dropped.
        if (m_TextIndex + 1 >= length) {
            break;
        }
        // Only this one letter decides the marker; the character after it is skipped unchecked.
        m_ControlCharCurrent = at(m_TextIndex + 1);
        switch (m_ControlCharCurrent) {
            case 'B':
            case 'b': {
                // Steps over the three characters of the opening marker. In "<b>Hi</b>" the cursor
                // goes from 0 to 3, the title is read up to 5, and the closing marker ends at 9.
                m_TextIndex += 3;
                std::string title = ReadToNextMarker();
                SkipClosingMarker();
                AddTextBlock(m_ControlCharCurrent == 'B' ? ETemplateBlockTypes::eTextMainTitle
                                                         : ETemplateBlockTypes::eTextPageTitle,
                             std::move(title), maxWidthInChars);
                break;
            }
            case 'i': {
                m_TextIndex += 3;
                const std::string list = ReadToNextMarker();
                SkipClosingMarker();
                AddImageBlocks(list);
                break;
            }
            case 'n':
                // The marker and the line break after it.
                m_TextIndex += 4;
                // Goes to the next page's top however much of this page was filled: from -1.3 on
                // the first page to -2, with the following page then at -4. A page taller than
                // that is not split, so the text must place its own breaks.
                m_TemplateYOffsetCurrent = m_TemplateYOffsetNextPage;
                m_TemplateYOffsetNextPage -= d_PageHeightInLocalUnits;
                break;
            default:
                // Not a marker: only the "<" goes, and a paragraph starts at the letter.
                ++m_TextIndex;
                // Called directly so that the letter is taken as plain text: "<x>" gives a
                // paragraph starting "x>".
                ReadParagraph(maxWidthInChars);
                break;
        }
    }
}

void MenuTextScrollerTemplates::ReadParagraph(int maxWidthInChars) {
    // A paragraph runs to the line break before the next marker; that break is its own.
    const auto start = static_cast<std::size_t>(m_TextIndex);
    // Only a "<" at the start of a line ends a paragraph; one in mid-line stays in the text, as do
    // the line breaks inside. For "Hi\n<b>" read from 0 the match is at 2, the paragraph is "Hi"
    // and the cursor moves to 3.
    const std::size_t end = m_TextAsChars.find("\n<", start);
    const std::size_t stop = end == std::string::npos ? m_TextAsChars.size() : end;
    m_TextIndex = static_cast<int>(end == std::string::npos ? m_TextAsChars.size() : end + 1);
    AddTextBlock(ETemplateBlockTypes::eText, m_TextAsChars.substr(start, stop - start), maxWidthInChars);
}

std::string MenuTextScrollerTemplates::ReadToNextMarker() {
    // Skipping an opening marker can carry the cursor past the end, as with a text ending in "<b".
    // Without the clamp substr would throw; with it the section is empty.
    const auto start = static_cast<std::size_t>(std::min<int>(m_TextIndex, static_cast<int>(m_TextAsChars.size())));
    const std::size_t end = m_TextAsChars.find('<', start);
    // A section that is never closed runs to the end of the text.
    const std::size_t stop = end == std::string::npos ? m_TextAsChars.size() : end;
    // Leaves the cursor on the "<" of the closing marker, where SkipClosingMarker expects it.
    m_TextIndex = static_cast<int>(stop);
    return m_TextAsChars.substr(start, stop - start);
}

void MenuTextScrollerTemplates::SkipClosingMarker() {
    const auto length = static_cast<int>(m_TextAsChars.size());
    m_TextIndex = std::min(length, m_TextIndex + d_ClosingMarkerLength);
    // Takes one line break along with the marker; left in place it would start a paragraph of its
    // own with an empty line.
    if (m_TextIndex < length && m_TextAsChars[static_cast<std::size_t>(m_TextIndex)] == Engine::d_NewLineChar) {
        ++m_TextIndex;
    }
}

TextureText2D3D* MenuTextScrollerTemplates::TakeBlock(ETemplateBlockTypes type, float localX) {
    ObjectPool* pool = Pool();
    SceneObject* parent = m_TemplateParent.Get();
    // On null the caller skips the block and leaves the offset alone, so a missing block makes no
    // gap on the page.
    if (pool == nullptr || parent == nullptr) {
        Log::Warning("MenuTextScrollerTemplates " + GetName() + ": no pool or template parent for its blocks");
        return nullptr;
    }
    const char* templateName = d_TemplateNameText;
    switch (type) {
        case ETemplateBlockTypes::eText:
            break;
        case ETemplateBlockTypes::eTextPageTitle:
            templateName = d_TemplateNameTextPageTitle;
            break;
        case ETemplateBlockTypes::eTextMainTitle:
            templateName = d_TemplateNameTextMainTitle;
            break;
        case ETemplateBlockTypes::eImage:
            templateName = d_TemplateNameImage;
            break;
    }
    const int handle = pool->GetFromPool(templateName, &parent->GetTransform(), true, true, false);
    SceneObject* block = pool->GetSceneObject(handle);
    TextureText2D3D* element = block != nullptr ? block->GetComponentInChildren<TextureText2D3D>() : nullptr;
    if (element == nullptr) {
        if (block != nullptr) {
            // This block is not yet in m_TemplateHandles, so it has to be given back here or it
            // would never be released.
            pool->ReleaseBackToPool(handle);
        }
        Log::Warning("MenuTextScrollerTemplates " + GetName() + ": no block \"" + templateName + "\" in the pool");
        return nullptr;
    }
    // Recorded before the caller fills the block, so ReleaseBlocks will find it from here on.
    m_TemplateHandles.push_back(handle);
    // The block's root is placed: for a picture that is the picture element's parent.
    block->GetTransform().SetLocalPosition({localX, m_TemplateYOffsetCurrent, 0.0f});
    return element;
}

float MenuTextScrollerTemplates::BlockHeight(const TextureText2D3D& element, bool text) {
    const MeshRenderer* renderer = text ? element.GetTextMeshRenderer() : element.GetMeshRenderer();
    // Extents are half sizes, hence the doubling. Without a renderer the height is 0 and the next
    // block lands at the same offset.
    return renderer != nullptr ? 2.0f * renderer->GetBounds().extents.y : 0.0f;
}

void MenuTextScrollerTemplates::AddTextBlock(ETemplateBlockTypes type, std::string text, int maxWidthInChars) {
    const bool plain = type == ETemplateBlockTypes::eText;
    TextureText2D3D* element = TakeBlock(type, plain ? d_TextBlockLocalX : d_TitleBlockLocalX);
    if (element == nullptr) {
        return;
    }
    // Done before wrapping, so that the wrapping works on text that already has its forced breaks.
    // Titles get these breaks too but are never wrapped to the width.
    std::replace(text.begin(), text.end(), '#', Engine::d_NewLineChar);
    if (plain) {
        text = ZanthUtils::AddCRsToString(text, maxWidthInChars, "");
    }
    element->SetText(text, true);
    // Measured only after SetText because the height comes from the text's mesh. A block 0.3 high
    // at offset -0.5 puts the next one at -0.8.
    m_TemplateYOffsetCurrent -= BlockHeight(*element, true);
    element->TurnOnOffManually(true);
}

void MenuTextScrollerTemplates::AddImageBlocks(std::string_view indexList) {
    const float columnTop = m_TemplateYOffsetCurrent;
    for (const std::string& entry : ZanthUtils::CSStringToArray(indexList, false)) {
        int index = -1;
        const char* first = entry.data();
        const char* last = entry.data() + entry.size();
        const auto [end, error] = std::from_chars(first, last, index);
        // The whole entry has to be one number: "3x" stops before its end, and an overflowing
        // number sets the error. A bad entry is skipped without moving the column.
        if (entry.empty() || error != std::errc() || end != last) {
            // Not a whole number: no picture for it.
            Log::Warning("MenuTextScrollerTemplates " + GetName() + ": picture index \"" + entry + "\" is not a number");
            continue;
        }
        TextureText2D3D* element = TakeBlock(ETemplateBlockTypes::eImage, d_ImageBlockLocalX);
        if (element == nullptr) {
            continue;
        }
        element->SetMaterial(index, 0);
        // An index outside the table gives no material, so the block is not treated as a spacer
        // and takes its full height.
        const std::shared_ptr<Material> material =
            index >= 0 && index < element->GetMaterialTableSize() ? element->GetMaterialFromTable(index) : nullptr;
        const bool spacer = material != nullptr && ContainsNoCase(material->GetName(), d_SpacerMaterialMarker);
        const float height = BlockHeight(*element, false);
        // With heights of 0.4, a picture, a spacer and another picture starting at 0 stand at 0,
        // -0.4 and -0.6.
        m_TemplateYOffsetCurrent -= spacer ? 0.5f * height : height;
        element->TurnOnOffManually(true);
    }
    // The pictures stand in a column at the left beside what follows them.
    m_TemplateYOffsetCurrent = columnTop;
}

}  // namespace zp
