// Buttons carried by scene files: the editor fields read through the button's field table, its
// parts and references resolved in the copy the scene gets, and the loaded button pressed by a
// real tap; bad values are errors naming the field.
#include "ui/buttons/button_fixture.h"

#include "platform/content/ContentError.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/ButtonContentLoaders.h"

#include <string>

namespace zp {
namespace {

using test::ButtonFixture;

// The scene text mixes platform components (collider, renderers, text) with the button, so the
// registry needs both sets of loaders before a scene is loaded.
class ButtonContent : public ButtonFixture {
protected:
    ButtonContent() {
        PlatformSceneComponents::Register(m_Registry);
        ButtonContentLoaders::Register(m_Registry);
    }

    // Builds a one-button scene and adds it to the world. The extra fields are pasted straight
    // after the type's value, so the string must be empty or start with a comma. The children's
    // order matters to the tests: Texture0 is child 0, Texture9 child 1 and Text0 child 2. Errors
    // from loading pass through to the caller.
    std::vector<SceneObject*> Load(const std::string& buttonFields) {
        const std::string text = R"({"format": "zp-scene/1", "name": "Buttons", "objects": [
            {"name": "Button05Play", "layer": 5, "position": [400, 300, 0], "components": [
                {"type": "BoxCollider", "size": [100, 50, 0]},
                {"type": "MenuButtonMesh")" + buttonFields + R"(}],
             "children": [
                {"name": "Texture0", "components": [{"type": "MeshRenderer", "mesh": "Quad",
                    "material": {"color": [0.8, 0.6, 0.4, 1]}}]},
                {"name": "Texture9", "components": [{"type": "MeshRenderer", "mesh": "Quad"}]},
                {"name": "Text0", "components": [{"type": "TextMesh", "text": "Play"}]}]}]})";
        SceneFile file("Buttons.scene.json", text, SceneFile::EKind::eScene, ZP_SOURCE_DIR "/data");
        return file.AddToScene(World(), m_Registry);
    }

    // A new fixture object is made for each test, so a type that one test adds is not there in the
    // next.
    ComponentLoaderRegistry m_Registry;
};

TEST_F(ButtonContent, ASceneCarriesAButtonThatATapPresses) {
    // The references come in three spellings: "./Texture9" starts at the button's own object,
    // "Button05Play" names an object from the root, and "Button05Play/Texture0#MeshRenderer" picks
    // one component of the object at that path.
    const auto roots = Load(R"(, "m_PressedDelayInSeconds": 0.1, "m_SFXPressedName": "ButtonPressStd",
        "m_JoypadButton": "eBack", "m_SetColourTable": [[1, 0, 0, 1], [0, 1, 0, 1]],
        "m_IgnoreList": ["./Texture9"], "m_TurnOnParticleTriggerInfosIndexes": [0],
        "m_ParticleTriggerInfos": [{"m_ParticleEffectName": "StdStarBurstSmall", "m_PositionGO": "Button05Play",
                                    "m_eParticleEffectHandlerToUse": "eEngine", "m_StopOnTurnOff": true}],
        "m_TextMaxWidthTable": [{"m_TextIndex": 0, "m_RendererToWrapTextTo": "Button05Play/Texture0#MeshRenderer"}],
        "m_MeshesToSwapIn": ["Cube"], "m_GreyOutAlphaFrac": 0.25)");
    ASSERT_EQ(roots.size(), 1u);
    MenuButtonMesh* button = roots[0]->GetComponent<MenuButtonMesh>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_PressedDelayInSeconds, 0.1f);
    EXPECT_EQ(button->m_JoypadButton, JoypadManager::EJoypadButtons::eBack);
    EXPECT_EQ(button->m_SetColourTable.size(), 2u);
    EXPECT_EQ(button->m_GreyOutAlphaFrac, 0.25f);
    ASSERT_EQ(button->m_MeshesToSwapIn.size(), 1u);
    EXPECT_EQ(button->m_MeshesToSwapIn[0]->GetName(), "Cube");
    // References point into the copy the scene got, not the file's build.
    ASSERT_EQ(button->m_IgnoreList.size(), 1u);
    EXPECT_EQ(button->m_IgnoreList[0], &roots[0]->GetChild(1));
    ASSERT_EQ(button->m_ParticleTriggerInfos.size(), 1u);
    // The field names an object, but the handle it fills holds that object's transform.
    EXPECT_EQ(button->m_ParticleTriggerInfos[0].m_PositionGO.Get(), &roots[0]->GetTransform());
    ASSERT_EQ(button->m_TextMaxWidthTable.size(), 1u);
    EXPECT_EQ(button->m_TextMaxWidthTable[0].m_RendererToWrapTextTo.Get(),
              roots[0]->GetChild(0).GetComponent<MeshRenderer>());
    EXPECT_EQ(button->GetNumTextures(), 1) << "the ignored picture is not one of the button's";
    EXPECT_EQ(button->GetNumTexts(), 1);
    EXPECT_TRUE(button->IsCompletelyOff());

    // A loaded button starts off, so it has to be turned on and finish its fade before the tap.
    TurnOnAndSettle(*button);
    // The tap lands on the object's own position from the scene text. Down and up go in separate
    // steps, so the button sees a touch begin and then end.
    Step({Down(0, 400, 300)});
    Step({Up(0, 400, 300)});
    // The press is reported only after the 0.1 s delay, so the flag is polled over several steps.
    // Counting also catches a flag that stays set: it must be true in exactly one of the ten.
    int presses = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        presses += button->HasButtonBeenPressed() ? 1 : 0;
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(NumPressSounds(), 1);
}

// The rows cover different kinds of mistake: an unknown enum name, a number out of range, an
// unknown mesh, a path to no object, a key that is no field, and a colour with two components
// instead of four.
TEST_F(ButtonContent, BadFieldsAreErrorsNamingTheField) {
    struct Row {
        const char* fields;
        const char* named;
    };
    const Row rows[] = {
        {R"(, "m_JoypadButton": "eNoSuchButton")", "m_JoypadButton"},
        {R"(, "m_GreyOutAlphaFrac": 2)", "m_GreyOutAlphaFrac"},
        {R"(, "m_MeshesToSwapIn": ["Teapot"])", "m_MeshesToSwapIn"},
        {R"(, "m_IgnoreList": ["./Nowhere"])", "m_IgnoreList"},
        {R"(, "m_PressDelay": 1)", "m_PressDelay"},
        {R"(, "m_SetColourTable": [[1, 0]])", "m_SetColourTable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fields);
        try {
            Load(row.fields);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            // Only the field's name is looked for, so the rest of the message can be reworded
            // freely.
            EXPECT_NE(std::string(error.what()).find(row.named), std::string::npos) << error.what();
        }
    }
}

// A button class of its own, as the variants are: its table starts with the button's fields.
class TestButtonVariant : public CloneableComponent<TestButtonVariant, MenuButtonMesh> {
public:
    // Differs from the 0.5 in the scene text, so the check below passes only if the value was
    // really read.
    float m_HoldTime = 0.0f;
};

TEST_F(ButtonContent, AVariantsTableTakesTheButtonsFields) {
    // The table is filled by calls, so a lambda builds it once and it is const from then on. The
    // button's shared fields go in first and the variant's own field follows; the same helper
    // accepts a table typed for the derived class.
    static const FieldTable<TestButtonVariant> table = [] {
        FieldTable<TestButtonVariant> t;
        ButtonContentLoaders::AddMenuButtonMeshFields(t);
        t.Float("m_HoldTime", &TestButtonVariant::m_HoldTime);
        return t;
    }();
    // This name is what the scene text gives as the component's "type".
    m_Registry.Add<TestButtonVariant>("TestButtonVariant", table);
    const std::string text = R"({"format": "zp-scene/1", "name": "Variant", "objects": [
        {"name": "Hold", "components": [{"type": "TestButtonVariant", "m_HoldTime": 0.5,
                                         "m_PressedDelayInSeconds": 0.2, "m_JoypadButton": "eOk"}]}]})";
    SceneFile file("Variant.scene.json", text, SceneFile::EKind::eScene, ZP_SOURCE_DIR "/data");
    const auto roots = file.AddToScene(World(), m_Registry);
    // With at(), an empty result throws and fails the test instead of reading past the end.
    const auto* variant = roots.at(0)->GetComponent<TestButtonVariant>();
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->m_HoldTime, 0.5f);
    EXPECT_EQ(variant->m_PressedDelayInSeconds, 0.2f);
    EXPECT_EQ(variant->m_JoypadButton, JoypadManager::EJoypadButtons::eOk);
}

}  // namespace
}  // namespace zp
