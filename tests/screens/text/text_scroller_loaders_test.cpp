// The scrolling text pages read from scene files: every field of both kinds lands in its member,
// the text assets are read whole from the data folder's "text" files, and what cannot be (a file
// outside "text", a missing one, more entries than languages, values out of range) is a content
// error naming the field.
#include "screens/text/text_scroller_fixture.h"

#include "platform/content/ContentError.h"

#include <string>

namespace zp {
namespace {

using test::TextScrollerFixture;

// Builds a small scene around the component text a test supplies, loads it through the same
// loaders and data folder as the fixture, and checks the resulting members or the error raised. A
// successful load hands back the root objects, and the tests compare the scroller's references
// with those roots by index. The error cases go through the same scene with one component that
// cannot be read, and pass if a ContentError mentions the expected field. The scrollers are only
// read here, not turned on.
class TextScrollerLoaders : public TextScrollerFixture {
protected:
    std::vector<SceneObject*> Load(const std::string& components) {
        // The raw string stops inside the Scroller's component list, and the closing brackets
        // after the inserted text end that list, the object, the object list and the scene. The
        // order of objects matters: Up, Down, Blocks, Title and Main are roots 0 to 4, and
        // Scroller must stay last because the tests fetch it with back().
        const std::string json = std::string(R"({"format": "zp-scene/1", "name": "Loaders", "objects": [
            {"name": "Up"}, {"name": "Down"}, {"name": "Blocks"},
            {"name": "Title", "components": [{"type": "TextMesh"}, {"type": "TextureText2D3D"}]},
            {"name": "Main", "components": [{"type": "TextMesh"}, {"type": "TextureText2D3D"}]},
            {"name": "Scroller", "components": [)") +
                                 components + "]}]}";
        // The scene is parsed from memory, so its file name names nothing on disk; asset paths
        // such as "text/help/HelpEnglish.txt" are still read from the real data folder.
        const SceneFile file("Loaders.scene.json", json, SceneFile::EKind::eScene, DataFolder());
        return file.AddToScene(World(), Registry());
    }
};

// The values differ from one another where two fields could be mixed up, for example speed 0.2,
// start delay 1 and end delay 3, so a value landing in the wrong member shows.
TEST_F(TextScrollerLoaders, APagedTextReadsEveryField) {
    const auto roots = Load(R"({"type": "MenuTextScroller", "m_ButtonUpSceneObject": "Up",
        "m_ButtonDownSceneObject": "Down", "m_ButtonScrollStepInPagesPerSecond": 4, "m_TotalNumberOfPages": 2.5,
        "m_AutoScrollFlag": true, "m_AutoScrollSpeedInPagesPerSecond": 0.2, "m_AutoScrollDelayToScrollStartInSeconds": 1,
        "m_AutoScrollDelayAtEndInSeconds": 3, "m_WidthOfTextInChars": 60, "m_TitleTextTT": "Title#TextureText2D3D",
        "m_MainTextTT": "Main#TextureText2D3D", "m_MainTextAsset": "text/help/HelpEnglish.txt"})");
    auto* scroller = roots.back()->GetComponent<MenuTextScroller>();
    // Stops the test here if the component was not made, as every check below dereferences the
    // pointer.
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->m_ButtonUpSceneObject.Get(), roots[0]);
    EXPECT_EQ(scroller->m_ButtonDownSceneObject.Get(), roots[1]);
    EXPECT_FLOAT_EQ(scroller->m_ButtonScrollStepInPagesPerSecond, 4.0f);
    EXPECT_FLOAT_EQ(scroller->m_TotalNumberOfPages, 2.5f);
    EXPECT_TRUE(scroller->m_AutoScrollFlag);
    EXPECT_FLOAT_EQ(scroller->m_AutoScrollSpeedInPagesPerSecond, 0.2f);
    EXPECT_FLOAT_EQ(scroller->m_AutoScrollDelayToScrollStartInSeconds, 1.0f);
    EXPECT_FLOAT_EQ(scroller->m_AutoScrollDelayAtEndInSeconds, 3.0f);
    EXPECT_EQ(scroller->m_WidthOfTextInChars, 60);
    // "Title#TextureText2D3D" gives an object name and then a component type, so the member must
    // hold that component of root 3, not the object itself.
    EXPECT_EQ(scroller->m_TitleTextTT.Get(), roots[3]->GetComponent<TextureText2D3D>());
    EXPECT_EQ(scroller->m_MainTextTT.Get(), roots[4]->GetComponent<TextureText2D3D>());
    // The title asset is left out of the JSON: an omitted asset stays null and is no error.
    EXPECT_EQ(scroller->m_TitleTextAsset, nullptr);
    ASSERT_NE(scroller->m_MainTextAsset, nullptr);
    // The asset's name is the file name without folders or extension.
    EXPECT_EQ(scroller->m_MainTextAsset->m_Name, "HelpEnglish");
    EXPECT_EQ(scroller->m_MainTextAsset->m_Text, ShippedHelpText()->m_Text);
    EXPECT_FALSE(scroller->IsEnabled()) << "made switched off";
}

TEST_F(TextScrollerLoaders, TemplatePagesReadEveryFieldAndOneTextPerLanguage) {
    const auto roots = Load(R"({"type": "MenuTextScrollerTemplates", "m_ButtonUpSceneObject": "Up",
        "m_ButtonNumberOfPages": 6, "m_AutoScrollFlag": true, "m_AutoScrollSpeedInPagesPerSecond": 0.5,
        "m_AutoScrollDistanceToScrollInPages": 5, "m_AutoScrollDelayToScrollStartInSeconds": 2,
        "m_AutoScrollDelayAtEndInSeconds": 1, "m_TemplateParent": "Blocks",
        "m_LocalizationInfos": [{"m_TextFile": "text/help/HelpEnglish.txt", "m_MaxWidthInChars": 80},
                                {"m_MaxWidthInChars": 70}]})");
    auto* scroller = roots.back()->GetComponent<MenuTextScrollerTemplates>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->m_ButtonUpSceneObject.Get(), roots[0]);
    // An omitted button reference loads as null, so a scroller may have one button only.
    EXPECT_EQ(scroller->m_ButtonDownSceneObject.Get(), nullptr);
    EXPECT_FLOAT_EQ(scroller->m_ButtonScrollStepInPagesPerSecond, 3.0f) << "the default";
    EXPECT_EQ(scroller->m_ButtonNumberOfPages, 6);
    EXPECT_FLOAT_EQ(scroller->m_AutoScrollDistanceToScrollInPages, 5.0f);
    EXPECT_FLOAT_EQ(scroller->m_AutoScrollDelayAtEndInSeconds, 1.0f);
    EXPECT_EQ(scroller->m_TemplateParent.Get(), roots[2]);
    // Must hold before the entries are indexed below.
    ASSERT_EQ(scroller->m_LocalizationInfos.size(), 2u);
    ASSERT_NE(scroller->m_LocalizationInfos[0].m_TextFile, nullptr);
    EXPECT_EQ(scroller->m_LocalizationInfos[0].m_MaxWidthInChars, 80);
    EXPECT_EQ(scroller->m_LocalizationInfos[1].m_TextFile, nullptr) << "French has no text of its own";
    // An entry's place in the list decides its language: entry 0 is English and entry 1 French.
    // Entry 1 has a width but no text, so asking for "eFrench" falls back to English.
    EXPECT_EQ(scroller->ChooseLanguage("eFrench"), MenuTextScrollerTemplates::ELanguages::eEnglish);
}

struct BadField {
    // Becomes the test's name suffix, so it must be unique in the list and use only letters,
    // digits or underscores.
    const char* m_Name;
    const char* m_Component;
    const char* m_Named;  // what the error names
};

class TextScrollerLoaderErrors : public TextScrollerLoaders, public ::testing::WithParamInterface<BadField> {};

// FAIL() records the failure and returns, so a load that succeeds cannot pass unnoticed. An
// exception of another type is not caught here and fails the test too.
TEST_P(TextScrollerLoaderErrors, NameTheField) {
    try {
        Load(GetParam().m_Component);
        FAIL() << "read without an error";
    } catch (const ContentError& error) {
        // Searches for the field name anywhere in the message, so the wording around it may change
        // freely.
        EXPECT_NE(std::string(error.what()).find(GetParam().m_Named), std::string::npos) << error.what();
    }
}

// A new case should have one fault only, or the message may name another field. For example,
// twelve entries with a width of 1 and no text fail by their number alone, while NoWrapWidth has a
// text but no width.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextScrollerLoaderErrors,
    ::testing::Values(
        BadField{"AssetOutsideTheTextFolder",
                 R"({"type": "MenuTextScroller", "m_TotalNumberOfPages": 1, "m_TitleTextTT": "Title#TextureText2D3D",
                     "m_MainTextTT": "Main#TextureText2D3D", "m_MainTextAsset": "settings.json"})",
                 "m_MainTextAsset"},
        BadField{"AssetLeavingTheDataFolder",
                 R"({"type": "MenuTextScroller", "m_TotalNumberOfPages": 1, "m_TitleTextTT": "Title#TextureText2D3D",
                     "m_MainTextTT": "Main#TextureText2D3D", "m_TitleTextAsset": "text/../../etc/passwd.txt"})",
                 "m_TitleTextAsset"},
        BadField{"MissingAsset",
                 R"({"type": "MenuTextScrollerTemplates", "m_ButtonNumberOfPages": 1, "m_TemplateParent": "Blocks",
                     "m_LocalizationInfos": [{"m_TextFile": "text/help/NoSuchHelp.txt", "m_MaxWidthInChars": 80}]})",
                 "m_TextFile"},
        BadField{"MoreTextsThanLanguages",
                 R"({"type": "MenuTextScrollerTemplates", "m_ButtonNumberOfPages": 1, "m_TemplateParent": "Blocks",
                     "m_LocalizationInfos": [{"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1},
                     {"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1},
                     {"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1}, {"m_MaxWidthInChars": 1},
                     {"m_MaxWidthInChars": 1}]})",
                 "m_LocalizationInfos"},
        BadField{"NoWrapWidth",
                 R"({"type": "MenuTextScrollerTemplates", "m_ButtonNumberOfPages": 1, "m_TemplateParent": "Blocks",
                     "m_LocalizationInfos": [{"m_TextFile": "text/help/HelpEnglish.txt"}]})",
                 "m_MaxWidthInChars"},
        BadField{"NoTemplateParent", R"({"type": "MenuTextScrollerTemplates", "m_ButtonNumberOfPages": 1})",
                 "m_TemplateParent"},
        BadField{"LessThanAPage",
                 R"({"type": "MenuTextScroller", "m_TotalNumberOfPages": 0.5, "m_TitleTextTT": "Title#TextureText2D3D",
                     "m_MainTextTT": "Main#TextureText2D3D"})",
                 "m_TotalNumberOfPages"},
        BadField{"NoTitleElement", R"({"type": "MenuTextScroller", "m_TotalNumberOfPages": 1, "m_MainTextTT": "Main#TextureText2D3D"})",
                 "m_TitleTextTT"}),
    [](const ::testing::TestParamInfo<BadField>& info) { return std::string(info.param.m_Name); });

}  // namespace
}  // namespace zp
