/*
 * Describes which fields two scroller components take and within what limits, and turns a file
 * name found in a field into a loaded text. Register builds one static table per component from
 * small helpers, so that the fields both have in common keep the same names and ranges. The
 * lambdas stored in the tables run later, when a node is read, and the text fields go through
 * ReadTextAsset, which needs a current load context. Bad values are reported through the node that
 * holds them.
 */
#include "screens/text/TextScrollerContentLoaders.h"

#include "platform/files/TextFile.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "screens/text/MenuTextScroller.h"
#include "screens/text/MenuTextScrollerTemplates.h"
#include "screens/text/TextAsset.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>
#include <string>

namespace zp {

namespace {

using Scroller = MenuTextScroller;
using Templates = MenuTextScrollerTemplates;

constexpr float d_MaxSeconds = 600.0f;
constexpr float d_MaxPagesPerSecond = 100.0f;
constexpr int d_MaxPages = 1000;

// The member pointer is captured by value, so the stored lambda stays valid after this call
// returns and fills whichever record it is handed.
template <class T>
void TextAssetField(FieldTable<T>& table, const char* name, std::shared_ptr<const TextAsset> T::*member,
                    bool required = false) {
    table.Custom(name, "string", required, [member](const ContentNode& node, T& record) {
        record.*member = TextScrollerContentLoaders::ReadTextAsset(node);
    });
}

// The fields both kinds share.
template <class T>
void ButtonFields(FieldTable<T>& t) {
    SceneReferenceFields::Object<T>(t, "m_ButtonUpSceneObject", &T::m_ButtonUpSceneObject);
    SceneReferenceFields::Object<T>(t, "m_ButtonDownSceneObject", &T::m_ButtonDownSceneObject);
    // The lower bound of 0.01 rules out a button speed of zero, while the automatic speed below
    // may be 0.
    t.Float("m_ButtonScrollStepInPagesPerSecond", &T::m_ButtonScrollStepInPagesPerSecond, false, 0.01f,
            d_MaxPagesPerSecond);
}

template <class T>
void AutoScrollSpeed(FieldTable<T>& t) {
    t.Float("m_AutoScrollSpeedInPagesPerSecond", &T::m_AutoScrollSpeedInPagesPerSecond, false, 0.0f,
            d_MaxPagesPerSecond);
}

template <class T>
void AutoScrollDelays(FieldTable<T>& t) {
    t.Float("m_AutoScrollDelayToScrollStartInSeconds", &T::m_AutoScrollDelayToScrollStartInSeconds, false, 0.0f,
            d_MaxSeconds)
        .Float("m_AutoScrollDelayAtEndInSeconds", &T::m_AutoScrollDelayAtEndInSeconds, false, 0.0f, d_MaxSeconds);
}

const FieldTable<Templates::LocalizationInfo>& LocalizationInfoFields() {
    // Made by the lambda on the first call and kept for the rest of the program; later calls
    // return the same table.
    static const FieldTable<Templates::LocalizationInfo> table = [] {
        using L = Templates::LocalizationInfo;
        FieldTable<L> t;
        TextAssetField(t, "m_TextFile", &L::m_TextFile);
        t.Int("m_MaxWidthInChars", &L::m_MaxWidthInChars, true, 1, 1000);
        return t;
    }();
    return table;
}

}  // namespace

std::shared_ptr<const TextAsset> TextScrollerContentLoaders::ReadTextAsset(const ContentNode& node) {
    const ComponentLoadContext* context = ComponentLoadContext::Current();
    // The context is dereferenced further down, so the code relies on Fail not returning.
    if (context == nullptr) {
        node.Fail("a text asset is read only inside a scene or template file");
    }
    const std::filesystem::path path(node.ReadString());
    const std::string suffix = d_TextSuffix;
    // An empty path has no first component, so that is tested before begin() is dereferenced.
    // Subfolders are allowed: "text/Help.txt" and "text/en/Help.txt" pass, "Help.txt" and
    // "text/Help.md" do not.
    if (path.begin() == path.end() || *path.begin() != d_TextFolder || !path.filename().string().ends_with(suffix)) {
        node.Fail(std::string("expected a file ") + d_TextFolder + "/<Name>" + suffix);
    }
    const std::filesystem::path file = context->DataFile(node);
    TextFile::Result read = TextFile::ReadWhole(file, d_MaxTextBytes);
    if (!read.m_Text) {
        node.Fail("the text " + read.Describe());
    }
    // Each call makes a new asset, so two fields naming the same file hold separate copies.
    auto asset = std::make_shared<TextAsset>();
    // The stem drops folder and ending, so "text/en/Help.txt" and "text/fr/Help.txt" are both
    // named "Help".
    asset->m_Name = path.stem().string();
    asset->m_Text = std::move(*read.m_Text);
    return asset;
}

void TextScrollerContentLoaders::Register(ComponentLoaderRegistry& registry) {
    static const FieldTable<Scroller> scroller = [] {
        FieldTable<Scroller> t;
        ButtonFields(t);
        t.Float("m_TotalNumberOfPages", &Scroller::m_TotalNumberOfPages, true, 1.0f, static_cast<float>(d_MaxPages))
            .Bool("m_AutoScrollFlag", &Scroller::m_AutoScrollFlag);
        AutoScrollSpeed(t);
        AutoScrollDelays(t);
        t.Int("m_WidthOfTextInChars", &Scroller::m_WidthOfTextInChars, false, 1, 1000);
        SceneReferenceFields::Component(t, "m_TitleTextTT", &Scroller::m_TitleTextTT, true);
        SceneReferenceFields::Component(t, "m_MainTextTT", &Scroller::m_MainTextTT, true);
        TextAssetField(t, "m_TitleTextAsset", &Scroller::m_TitleTextAsset);
        TextAssetField(t, "m_MainTextAsset", &Scroller::m_MainTextAsset);
        return t;
    }();
    registry.Add<Scroller>("MenuTextScroller", scroller);

    static const FieldTable<Templates> templates = [] {
        FieldTable<Templates> t;
        ButtonFields(t);
        t.Int("m_ButtonNumberOfPages", &Templates::m_ButtonNumberOfPages, true, 0, d_MaxPages)
            .Bool("m_AutoScrollFlag", &Templates::m_AutoScrollFlag);
        AutoScrollSpeed(t);
        t.Float("m_AutoScrollDistanceToScrollInPages", &Templates::m_AutoScrollDistanceToScrollInPages, false, 0.0f,
                static_cast<float>(d_MaxPages));
        AutoScrollDelays(t);
        SceneReferenceFields::Object(t, "m_TemplateParent", &Templates::m_TemplateParent, true);
        t.Custom("m_LocalizationInfos", "array", false, [](const ContentNode& node, Templates& component) {
            const std::size_t count = node.ReadArray().size();
            // Fewer entries than languages are accepted, even none, so a reader of the list must
            // check its size before indexing by language.
            if (count > static_cast<std::size_t>(Templates::d_LanguageCount)) {
                node.Fail("holds one entry per language, at most " + std::to_string(Templates::d_LanguageCount));
            }
            // Emptied first, so that reading replaces the entries instead of adding to them and
            // entry i stays at position i.
            component.m_LocalizationInfos.clear();
            for (std::size_t i = 0; i < count; ++i) {
                component.m_LocalizationInfos.push_back(LocalizationInfoFields().Read(node.Element(i)));
            }
        });
        return t;
    }();
    registry.Add<Templates>("MenuTextScrollerTemplates", templates);
}

}  // namespace zp
