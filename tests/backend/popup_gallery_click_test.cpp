// The pop-up gallery in a real window, answered as a person answers it: the first box stands with
// its background and its OK button drawn where they are, a mouse click on the OK button's place
// through the platform's input event queue answers it, and the next box, OK and Cancel, stands in
// its place (screenshots checked by colour with a tolerance).
#include "window_fixture.h"

#include "app/root/Engine.h"
#include "game/PopUpGalleryController.h"
#include "game/SceneFileComponents.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/text/TextureText2D3D.h"

#include <filesystem>

namespace zp::test {
namespace {

class PopUpGalleryClickTest : public WindowTest {
protected:
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 360; }

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Backend->Attach(*m_Runtime);
        m_SavedTouchScreen = Engine::ms_TouchScreen;
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(static_cast<float>(WindowWidth()),
                                                               static_cast<float>(WindowHeight()), m_Host);
        m_Runtime->AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
            Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
        });
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile(data / "scenes" / "PopUpGallery.scene.json", data)
            .AddToScene(m_Runtime->GetWorld(), SceneFileComponents::Get());
        m_Runtime->RunFrames(60);  // the first box faded in
        m_Gallery = m_Runtime->GetWorld().FindComponent<PopUpGalleryController>();
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Backend->Detach();
            m_Runtime->Quit();
            m_Runtime.reset();
            Engine::ms_TouchScreen = m_SavedTouchScreen;
        }
        WindowTest::TearDown();
    }

    void ClickAt(const Vector3& pixel) {
        const int mouse = m_Backend->GetInput().GetMouseId();
        InputSystem::QueueEvent(InputEvent::Pointer(mouse, {pixel.x, pixel.y}));
        m_Runtime->RunFrames(2);
        InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", true));
        m_Runtime->RunFrames(3);
        InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", false));
        m_Runtime->RunFrames(3);
    }
    Color32 ShownAt(const Vector3& pixel) {
        m_Runtime->RunFrame();
        return PixelAt(m_Backend->ReadPixels(), pixel.x, pixel.y);
    }
    // A point on a button's face, below its caption, on the screen.
    Vector3 ButtonFace(const MenuMessageBox& box, const std::string& name) const {
        for (IButtonView* view : box.GetButtonViews()) {
            if (view->GetName() == name) {
                auto* button = dynamic_cast<MenuButtonMesh*>(view);
                return Camera()->WorldToScreenPoint(button->GetTransform().GetPosition() +
                                                    Vector3(0.0f, -0.045f, 0.0f));
            }
        }
        ADD_FAILURE() << "no button " << name;
        return {};
    }
    zp::Camera* Camera() const { return m_Gallery->m_Camera.Get(); }
    static Color32 Opaque(const Color& colour) {
        return {static_cast<std::uint8_t>(colour.r * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.g * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.b * 255.0f + 0.5f), 255};
    }
    // A colour of the given alpha drawn over the camera's background.
    Color32 Over(const Color& colour) const {
        const Color clear = Camera()->GetBackgroundColor();
        const float a = colour.a;
        return Opaque(Color(colour.r * a + clear.r * (1.0f - a), colour.g * a + clear.g * (1.0f - a),
                            colour.b * a + clear.b * (1.0f - a), 1.0f));
    }
    static Color FaceColour(const MenuMessageBox& box, const std::string& name) {
        for (IButtonView* view : box.GetButtonViews()) {
            if (view->GetName() == name) {
                auto* button = dynamic_cast<MenuButtonMesh*>(view);
                const SceneObject* face = &button->GetTransform().Find("Texture0")->GetSceneObject();
                return face->GetComponent<MeshRenderer>()->GetSharedMaterial()->m_Color;
            }
        }
        return {};
    }

    std::unique_ptr<Runtime> m_Runtime;
    PlatformInputHost m_Host;
    std::shared_ptr<TouchScreen> m_SavedTouchScreen;
    PopUpGalleryController* m_Gallery = nullptr;
};

TEST_F(PopUpGalleryClickTest, AClickOnTheOKButtonAnswersTheBoxAndTheNextStandsInItsPlace) {
    ASSERT_NE(m_Gallery, nullptr);
    ASSERT_GE(m_Gallery->GetNumBoxes(), 2);
    ASSERT_EQ(m_Gallery->GetCurrentBoxIndex(), 0);
    const MenuMessageBox& first = *m_Gallery->GetBox(0);
    const MenuMessageBox& second = *m_Gallery->GetBox(1);

    // The first box's background, right of its one line of text, and its OK button.
    const TextureText2D3D& background = *first.GetBgTT();
    const Vector3 onBackground = Camera()->WorldToScreenPoint(
        background.GetTransform().GetPosition() +
        Vector3(background.GetTransform().GetLossyScale().x * 0.4f, 0.02f, 0.0f));
    const Color backgroundColour = background.GetMeshRenderer()->GetSharedMaterial()->m_Color;
    EXPECT_TRUE(ColourNear(ShownAt(onBackground), Over(backgroundColour), 16)) << "the box stands";
    const Vector3 ok = ButtonFace(first, "PopupButtonOK");
    EXPECT_TRUE(ColourNear(ShownAt(ok), Opaque(FaceColour(first, "PopupButtonOK")), 16)) << "its OK button";

    ClickAt(ok);
    EXPECT_EQ(m_Gallery->GetCurrentBoxIndex(), 1);
    EXPECT_NE(m_Gallery->GetStatus().find("PopupButtonOK"), std::string::npos) << m_Gallery->GetStatus();
    m_Runtime->RunFrames(60);  // the first box gone, the next faded in
    const Vector3 cancel = ButtonFace(second, "PopupButtonCancel");
    EXPECT_TRUE(ColourNear(ShownAt(cancel), Opaque(FaceColour(second, "PopupButtonCancel")), 16))
        << "the next box's Cancel button";
    EXPECT_TRUE(first.IsCompletelyOff());
}

}  // namespace
}  // namespace zp::test
