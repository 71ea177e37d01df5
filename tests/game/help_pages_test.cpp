// The shipped help pages headless, turned on as the help screen is and pressed through the
// platform's event queue: the English help lays out one page per "<n>" section, as many as the
// buttons reach, every block inside its page above the buttons; taps on the down and up buttons
// and a controller's shoulder buttons turn the pages and the label follows.
#include "ui/widgets_fixture.h"

#include "app/pools/ObjectPool.h"
#include "game/HelpPagesController.h"
#include "game/SceneFileComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefiles/SceneFile.h"
#include "screens/text/MenuTextScrollerTemplates.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace zp {
namespace {

using Templates = MenuTextScrollerTemplates;

class HelpPagesTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile(data / "scenes" / "HelpPages.scene.json", data).AddToScene(m_Runtime.GetWorld(), SceneFileComponents::Get());
        m_Help = m_Runtime.GetWorld().FindComponent<HelpPagesController>();
        ASSERT_NE(m_Help, nullptr);
        m_Scroller = m_Help->m_Scroller.Get();
        ASSERT_NE(m_Scroller, nullptr);
        FramesFor(0.6);  // turned on and faded in
    }
    Vector3 PixelOf(const std::string& path) {
        SceneObject* object = m_Runtime.GetWorld().FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object == nullptr ? Vector3::Zero()
                                 : m_Help->m_Camera.Get()->WorldToScreenPoint(object->GetTransform().GetPosition());
    }
    void TapOn(const std::string& path) {
        const Vector3 pixel = PixelOf(path);
        Tap(pixel.x, pixel.y);
        FramesFor(1.0);  // the page step
    }
    void PressPad(const char* control) {
        Frame({PadButton(control, true)});
        Frames(2);
        Frame({PadButton(control, false)});
        FramesFor(1.0);
    }

    HelpPagesController* m_Help = nullptr;
    Templates* m_Scroller = nullptr;
};

TEST_F(HelpPagesTest, TheEnglishHelpFillsEveryPageTheButtonsReachAboveTheButtons) {
    EXPECT_EQ(m_Scroller->GetLanguageShown(), Templates::ELanguages::eEnglish);
    const std::string& text = m_Scroller->m_LocalizationInfos.at(0).m_TextFile->m_Text;
    int sections = 1;
    for (std::size_t at = text.find("<n>"); at != std::string::npos; at = text.find("<n>", at + 1)) {
        ++sections;
    }
    EXPECT_EQ(m_Scroller->m_ButtonNumberOfPages, sections);

    ObjectPool* pool = m_Help->m_ObjectPool.Get();
    const float buttonsTop = m_Runtime.GetWorld().FindObject("HelpPages/Button01Up")->GetTransform().GetPosition().y + 0.08f;
    const float pageStartY = m_Scroller->m_TemplateParent->GetTransform().GetPosition().y;
    std::vector<int> blocksOnPage(static_cast<std::size_t>(sections), 0);
    for (int handle : m_Scroller->GetTemplateHandles()) {
        SceneObject* block = pool->GetSceneObject(handle);
        ASSERT_NE(block, nullptr);
        const TextureText2D3D* element = m_Scroller->GetBlockElement(handle);
        ASSERT_NE(element, nullptr);
        const MeshRenderer* renderer =
            element->GetTextMeshRenderer() != nullptr ? element->GetTextMeshRenderer() : element->GetMeshRenderer();
        const Bounds bounds = renderer->GetBounds();
        // Where the block stands when its page is shown: raised by 2 a page.
        const int page = static_cast<int>((pageStartY - block->GetTransform().GetPosition().y + 1e-4f) / 2.0f);
        ASSERT_LT(page, sections) << element->GetText().value_or("a picture");
        ++blocksOnPage[static_cast<std::size_t>(page)];
        const float raise = 2.0f * static_cast<float>(page);
        EXPECT_LE(bounds.GetMax().y + raise, 1.0f) << element->GetText().value_or("a picture");
        EXPECT_GE(bounds.GetMin().y + raise, buttonsTop) << element->GetText().value_or("a picture");
    }
    EXPECT_TRUE(std::none_of(blocksOnPage.begin(), blocksOnPage.end(), [](int count) { return count == 0; }));
    EXPECT_EQ(m_Help->GetPageText(), "Page 1 of " + std::to_string(sections));
}

TEST_F(HelpPagesTest, TapsAndAControllersShoulderButtonsTurnThePages) {
    TapOn("HelpPages/Button02Down");
    TapOn("HelpPages/Button02Down");
    EXPECT_EQ(m_Scroller->GetPageNumberCurrent(), 2);
    EXPECT_FLOAT_EQ(m_Scroller->GetScrollPositionInPages(), 2.0f);
    EXPECT_EQ(m_Help->GetPageText(), "Page 3 of 6");
    TapOn("HelpPages/Button01Up");
    EXPECT_EQ(m_Scroller->GetPageNumberCurrent(), 1);
    EXPECT_EQ(m_Help->GetPageText(), "Page 2 of 6");

    // In the game the virtual mouse asks for select every frame; its first answer from the pad
    // makes the pad the device last used, which shortcuts wait for.
    m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate,
                      [] { Engine::ms_JoypadManager->GetButtonDown(JoypadManager::EJoypadButtons::eSelect); });
    Frame({PadButton("buttonSouth", true)});
    Frame({PadButton("buttonSouth", false)});
    PressPad("rightShoulder");
    EXPECT_EQ(m_Scroller->GetPageNumberCurrent(), 2);
    PressPad("leftShoulder");
    PressPad("leftShoulder");
    EXPECT_EQ(m_Scroller->GetPageNumberCurrent(), 0);
    EXPECT_EQ(m_Help->GetPageText(), "Page 1 of 6");
}

}  // namespace
}  // namespace zp
