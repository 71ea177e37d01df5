// Pages of text built at turn-on from a marked-up text of the language the parameter string names
// ("Language=eEnglish"): plain paragraphs, page titles, main titles and columns of pictures, each
// a pooled template object ("PreScrollingText", "PreScrollingText_Bold",
// "PreScrollingTextLarge_Bold", "PreScrollingImage") stacked down the page by its drawn height;
// "<n>" starts the next page. The up and down buttons step whole pages; the blocks go back to the
// pool at turn-off. A component on the scroller's object; the help screen uses it.
//
// Markup: "<B>title</B>" a main title, "<b>title</b>" a page title, "<i>3,0,4</i>" pictures by
// material index of the picture template's table, "<n>" a page break; the closing marker is any
// four characters. Any other "<x" loses only its "<".
#pragma once

#include "platform/scene/Handle.h"
#include "screens/text/MenuTextScrollerBase.h"
#include "screens/text/TextAsset.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ObjectPool;
class TextureText2D3D;

class MenuTextScrollerTemplates : public CloneableComponent<MenuTextScrollerTemplates, MenuTextScrollerBase> {
public:
    // One language's text (scene record).
    struct LocalizationInfo {
        std::shared_ptr<const TextAsset> m_TextFile;
        int m_MaxWidthInChars = 0;
    };

    enum class ELanguages {
        eEnglish = 0,
        eFrench = 1,
        eGerman = 2,
        eItalian = 3,
        eSpanish = 4,
        ePortugese = 5,
        eVietnamese = 6,
        eHindi = 7,
        eJapanese = 8,
        eRussian = 9,
        eChinese = 10,
    };
    enum class ETemplateBlockTypes { eText = 0, eTextPageTitle = 1, eTextMainTitle = 2, eImage = 3 };

    static constexpr int d_LanguageCount = 11;
    static constexpr const char* d_LanguageParameterName = "Language";
    static constexpr const char* d_TemplateNameText = "PreScrollingText";
    static constexpr const char* d_TemplateNameTextPageTitle = "PreScrollingText_Bold";
    static constexpr const char* d_TemplateNameTextMainTitle = "PreScrollingTextLarge_Bold";
    static constexpr const char* d_TemplateNameImage = "PreScrollingImage";
    static constexpr float d_TextBlockLocalX = -1.23f;
    static constexpr float d_TitleBlockLocalX = 0.0f;
    static constexpr float d_ImageBlockLocalX = -1.63555f;
    // A picture whose material is named with this (any case) takes half its height.
    static constexpr std::string_view d_SpacerMaterialMarker = "spacer";
    // "</B>" and its like.
    static constexpr int d_ClosingMarkerLength = 4;
    static constexpr float d_BlockReleaseTimeoutInSeconds = 10.0f;
    static constexpr const char* d_EngineObjectName = "GameEngine";

    // The enumerator names in value order ("eEnglish" ...).
    static const char* GetLanguageName(ELanguages language);
    // The language of a name, or nothing for a name that is none.
    static std::optional<ELanguages> FindLanguage(std::string_view name);

    MenuTextScrollerTemplates() = default;
    MenuTextScrollerTemplates(const MenuTextScrollerTemplates& other);

    // ---- IMenuTextScroller: this kind has no title or main element ----
    void SetTitleText(const std::string& text) override { (void)text; }
    void SetMainText(const std::string& text) override { (void)text; }

    // ---- Driven by the screen ----
    void TurnOnOff(bool bOn, const std::string& parameterString) override;

    // ---- Steps ----
    void ScrollDown() override;
    void ScrollUp() override;
    void PressedEvent(EDirection direction) override;
    bool IsAtLimit(EDirection direction) const override;
    // Target distance (not distance - 1), from now + the delay on.
    void ScrollDownAuto(float fScrollSpeedInPagesPerSecond, float distanceToScrollInPages,
                        float delayToScrollStartInSeconds, bool bAutoQuitAtScrollEnd) override;

    // The pool the blocks come from; without one set, the engine-wide pool for a scroller under
    // the persistent root object "GameEngine", else the scene's (Engine::GetObjectPoolScene).
    void SetObjectPool(ObjectPool* pool);
    // The entry of m_LocalizationInfos a "Language" value picks: its own when it names a language
    // with a text, else English's; nothing when English has no text either.
    std::optional<ELanguages> ChooseLanguage(std::string_view languageParameter) const;

    // ---- Scene data ----
    int m_ButtonNumberOfPages = 0;
    float m_AutoScrollDistanceToScrollInPages = 0.0f;
    Handle<SceneObject> m_TemplateParent;
    std::vector<LocalizationInfo> m_LocalizationInfos;

    // ---- State, read by tests and tools ----
    int GetPageNumberCurrent() const { return m_iPageNumberCurrent; }
    const std::vector<int>& GetTemplateHandles() const { return m_TemplateHandles; }
    // The block of a handle: its text or picture element.
    TextureText2D3D* GetBlockElement(int handle) const;
    // The language the last turn-on parsed, or nothing.
    std::optional<ELanguages> GetLanguageShown() const { return m_LanguageShown; }

protected:
    void RemapReferences(const CloneMap& map) override;
    void AwakeVirtual() override;
    void ProcessButtons() override;

private:
    ObjectPool* Pool() const;
    void StepPage(EDirection direction, bool setButtonStates);
    void ReleaseBlocks();
    // The markup parse of m_TextAsChars, blocks made as it goes.
    void ParseText(int maxWidthInChars);
    // A plain block from the parse position.
    void ReadParagraph(int maxWidthInChars);
    std::string ReadToNextMarker();
    void SkipClosingMarker();
    // Takes a block of the type's template under the template parent, at the current offset.
    TextureText2D3D* TakeBlock(ETemplateBlockTypes type, float localX);
    void AddTextBlock(ETemplateBlockTypes type, std::string text, int maxWidthInChars);
    void AddImageBlocks(std::string_view indexList);
    static float BlockHeight(const TextureText2D3D& element, bool text);

    int m_iPageNumberCurrent = 0;
    std::string m_TextAsChars;
    std::vector<int> m_TemplateHandles;
    float m_TemplateYOffsetCurrent = 0.0f;
    float m_TemplateYOffsetNextPage = -d_PageHeightInLocalUnits;
    int m_TextIndex = 0;
    char m_ControlCharCurrent = 0;
    Handle<ObjectPool> m_ObjectPool;
    std::optional<ELanguages> m_LanguageShown;
};

}  // namespace zp
