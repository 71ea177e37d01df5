// The pop-up box templates under data/templates: one a kind, the same as their families make them
// (ZP_REGENERATE_TEMPLATES=1 writes them again), each loads whole, and the box it holds finds the
// buttons, sliders and keyboards the scheduler's table gives its kind, and the fields of its family.
#include "ui/popups/popup_box_families.h"
#include "ui/text/text_fixture.h"

#include "platform/content/ContentError.h"
#include "platform/files/TextFile.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/IButtonView.h"
#include "ui/popups/MenuMessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace zp {
namespace {

using test::PopUpBoxKind;

const std::filesystem::path d_Templates = std::filesystem::path(ZP_SOURCE_DIR) / "data" / "templates";

std::filesystem::path TemplatePath(const PopUpBoxKind& kind) {
    return d_Templates / (test::PopUpBoxTemplateName(kind) + SceneFile::d_TemplateSuffix);
}

TEST(PopUpTemplatesTest, EveryKindHasItsTemplateAsItsFamilyMakesIt) {
    const MessagePopUp popUps;
    const bool regenerate = std::getenv("ZP_REGENERATE_TEMPLATES") != nullptr;
    std::set<std::string> expected;
    for (const PopUpBoxKind& kind : test::PopUpBoxKinds()) {
        SCOPED_TRACE(kind.m_KindName);
        const MessagePopUp::BoxTemplate* controls = popUps.GetTemplate(kind.m_Type);
        ASSERT_NE(controls, nullptr);
        const std::string text = test::PopUpBoxTemplateText(test::MakePopUpBoxTemplate(kind, *controls));
        const std::filesystem::path path = TemplatePath(kind);
        expected.insert(path.filename().string());
        if (regenerate) {
            std::ofstream(path, std::ios::binary) << text;
        }
        const std::optional<std::string> committed = TextFile::Read(path);
        ASSERT_TRUE(committed.has_value()) << path << " is missing";
        EXPECT_EQ(*committed, text) << path
                                    << " differs from its family: ZP_REGENERATE_TEMPLATES=1 writes it again";
    }
    EXPECT_EQ(expected.size(), 33u);
    // No template of a kind that no longer exists.
    for (const auto& entry : std::filesystem::directory_iterator(d_Templates)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("PopUp")) {
            EXPECT_TRUE(expected.contains(name)) << name << " belongs to no kind";
        }
    }
}

class PopUpTemplateLoadTest : public TextFixture {
protected:
    PopUpTemplateLoadTest() { test::RegisterPopUpBoxLoaders(m_Registry); }

    // The kind's box, copied out of its template into the scene under the engine object.
    MenuMessageBox& Load(const PopUpBoxKind& kind) {
        const SceneFile file(TemplatePath(kind), std::filesystem::path(ZP_SOURCE_DIR) / "data");
        SceneObject& stored = file.BuildTemplate(m_Runtime.GetWorld(), m_Registry);
        SceneObject& copy = m_Runtime.GetWorld().Instantiate(stored, m_Root);
        MenuMessageBox* box = copy.GetComponent<MenuMessageBox>();
        if (box == nullptr) {
            throw std::runtime_error("no MenuMessageBox on " + copy.GetName());
        }
        return *box;
    }

    ComponentLoaderRegistry m_Registry;
};

TEST_F(PopUpTemplateLoadTest, EveryBoxFindsTheControlsOfItsKindAndTheFieldsOfItsFamily) {
    const MessagePopUp popUps;
    for (const PopUpBoxKind& kind : test::PopUpBoxKinds()) {
        SCOPED_TRACE(kind.m_KindName);
        MenuMessageBox* box = nullptr;
        try {
            box = &Load(kind);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        const MessagePopUp::BoxTemplate& controls = *popUps.GetTemplate(kind.m_Type);
        std::vector<std::string> buttons;
        for (const IButtonView* button : box->GetButtonViews()) {
            buttons.push_back(button->GetName());
        }
        EXPECT_EQ(buttons, controls.m_ButtonNames);
        EXPECT_EQ(box->GetSliderNames(), controls.m_SliderNames);
        EXPECT_EQ(box->GetKeyboardNames(), controls.m_KeyboardNames);
        ASSERT_NE(box->GetBgTT(), nullptr);
        EXPECT_NE(box->GetBgTT()->GetMeshRenderer(), nullptr) << "the background's width measures the lines";
        ASSERT_GE(box->GetNumTextTTs(), 1);
        EXPECT_NE(box->GetTextTT(0)->GetTextMesh(), nullptr);

        const int number = static_cast<int>(kind.m_Type);
        const bool modal = number < static_cast<int>(MessagePopUpForm::EPopUpTypes::eNonModalHelpBox);
        const bool helpInCorner = !modal && number < MessagePopUpForm::d_FirstSingleInstanceType &&
                                  kind.m_KindName.size() > std::string("NonModalHelpBox").size() &&
                                  kind.m_KindName[std::string("NonModalHelpBox").size()] != '_';
        const bool shop = kind.m_KindName.find("Buy") != std::string::npos ||
                          kind.m_KindName.find("Shop") != std::string::npos;
        const bool opaqueOrHelp = !modal && (number < MessagePopUpForm::d_FirstSingleInstanceType ||
                                             kind.m_KindName.find("Opaque") != std::string::npos);
        // Modal boxes carry a banner; shop boxes a price line and a coin picture; help boxes in a
        // corner their pointer; the light help boxes and the opaque ones no shadow.
        EXPECT_EQ(box->GetNumBannerTTs(), modal ? 1 : 0);
        EXPECT_EQ(box->GetNumTextTTs(), modal && shop ? 2 : 1);
        EXPECT_EQ(box->GetNumTextureTTs(), (modal && shop) || helpInCorner ? 1 : 0);
        EXPECT_EQ(box->GetTextShadowTT(0) != nullptr, !opaqueOrHelp);
    }
}

}  // namespace
}  // namespace zp
