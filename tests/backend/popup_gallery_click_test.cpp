// The pop-up gallery in a real window, answered as a person answers it: the first box stands with
// its background and its OK button drawn where they are, a mouse click on the OK button's place
// through the platform's input event queue answers it, and the next box, OK and Cancel, stands in
// its place (screenshots checked by colour with a tolerance).
#include "scene_window_fixture.h"

#include "game/PopUpGalleryController.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/text/TextureText2D3D.h"

namespace zp::test {
namespace {

class PopUpGalleryClickTest : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        if (!IsSkipped()) {
            LoadScene("PopUpGallery.scene.json", 60);  // the first box faded in
            m_Gallery = m_Runtime->GetWorld().FindComponent<PopUpGalleryController>();
        }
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
    // A colour of the given alpha drawn over the camera's background.
    Color32 Over(const Color& colour) const {
        const Color clear = Camera()->GetBackgroundColor();
        const float a = colour.a;
        return Expected(Color(colour.r * a + clear.r * (1.0f - a), colour.g * a + clear.g * (1.0f - a),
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
    EXPECT_TRUE(ColourNear(ShownAt(ok), Expected(FaceColour(first, "PopupButtonOK")), 16)) << "its OK button";

    ClickAt(ok);
    EXPECT_EQ(m_Gallery->GetCurrentBoxIndex(), 1);
    EXPECT_NE(m_Gallery->GetStatus().find("PopupButtonOK"), std::string::npos) << m_Gallery->GetStatus();
    m_Runtime->RunFrames(60);  // the first box gone, the next faded in
    const Vector3 cancel = ButtonFace(second, "PopupButtonCancel");
    EXPECT_TRUE(ColourNear(ShownAt(cancel), Expected(FaceColour(second, "PopupButtonCancel")), 16))
        << "the next box's Cancel button";
    EXPECT_TRUE(first.IsCompletelyOff());
}

}  // namespace
}  // namespace zp::test
