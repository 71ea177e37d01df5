// The widgets read from scene files: every editor field of the text and texture widget under its
// own name (references to renderers, cameras and objects resolved in the copy the scene gets),
// the camera controller, the effect controller and the button markers; bad values name their path.
#include "ui/text/text_fixture.h"

#include "platform/content/ContentError.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/buttons/MenuJoypadMarker.h"
#include "ui/text/EffectControllerSimple.h"
#include "ui/text/TextContentLoaders.h"

#include <filesystem>

namespace zp {
namespace {

// Reads scene text from a string but takes assets from the real data folder. Load wraps the given
// objects in a scene header, parses them and adds them to the fixture's world through the
// registered loaders.
class WidgetSceneFilesTest : public TextFixture {
protected:
    // All three groups are needed, because the panel below mixes platform components such as
    // MeshRenderer and Camera with the text widgets and the button markers.
    WidgetSceneFilesTest() {
        PlatformSceneComponents::Register(m_Registry);
        TextContentLoaders::Register(m_Registry);
        MarkerContentLoaders::Register(m_Registry);
    }
    // Takes the inside of the "objects" array, so several objects would be separated by commas.
    // The SceneFile is gone when this returns, so the objects handed back must not depend on it.
    std::vector<SceneObject*> Load(const std::string& objects) {
        const std::string text = R"({"format": "zp-scene/1", "name": "Widgets", "objects": [)" + objects + "]}";
        SceneFile file("Widgets.scene.json", text, SceneFile::EKind::eScene, m_DataFolder);
        return file.AddToScene(m_Runtime.GetWorld(), m_Registry);
    }
    ComponentLoaderRegistry m_Registry;
    // Built from the source folder that the build passes in, so clips are found whatever directory
    // the tests are started from.
    std::filesystem::path m_DataFolder = std::filesystem::path(ZP_SOURCE_DIR) / "data";
};

// References are written as a path from the root object, with "#" and a component type when a
// component is meant; m_PositionGO names just the object. The names and values here are repeated
// in the test below, so the two have to be changed together.
const char* const d_Panel = R"(
{"name": "Panel", "children": [
  {"name": "Frame", "components": [{"type": "MeshRenderer", "mesh": "Quad"}]},
  {"name": "Overlay", "components": [{"type": "Camera"}, {"type": "CameraOnOffController"}]},
  {"name": "Title", "components": [
    {"type": "TextMesh", "text": "Hello"},
    {"type": "TextureText2D3D",
     "m_ManualTurnOnOff": true, "m_AutoFade": false,
     "m_AutoWrapText": {"m_RendererToWrapTextTo": "Panel/Frame#MeshRenderer", "m_AdjustmentFrac": 0.5},
     "m_TurnOnAnimation": "anim/IconOn.clip.json", "m_TurnOffAnimatorTrigger": "Stop",
     "m_ParticleTriggerInfos": [{"m_ParticleEffectName": "StdStarBurstSmall", "m_PositionGO": "Panel/Frame",
                                 "m_eParticleEffectHandlerToUse": "eEngine", "m_ZOffset": -2.0,
                                 "m_StopOnTurnOff": true}],
     "m_TurnOnParticleTriggerInfoIndexes": [0],
     "m_SetColourTable": [[1, 0, 0, 1], [0, 1, 0, 0.5]],
     "m_SetMaterialTable": [{"name": "Gold", "color": [1, 0.8, 0, 1]}],
     "m_MeshesToSwapIn": ["Cube"],
     "m_SetScaleTable": [1, 1.5],
     "m_CameraToTurnOnOff": "Panel/Overlay#Camera",
     "m_CameraControllerToTurnOnOff": "Panel/Overlay#CameraOnOffController",
     "m_CameraControllerRequestID": "Title"}]},
  {"name": "Badge", "components": [{"type": "MenuButtonNewMarker"}], "children": [
    {"name": "NewMarkerText", "components": [{"type": "TextMesh"}, {"type": "TextureText2D3D"}]}]},
  {"name": "Glyph", "components": [{"type": "MeshRenderer", "mesh": "Quad"}, {"type": "TextureText2D3D"},
                                   {"type": "MenuJoypadMarker"}]},
  {"name": "Effect", "components": [{"type": "EffectControllerSimple"}]}
]})";

TEST_F(WidgetSceneFilesTest, EveryFieldOfTheWidgetsIsRead) {
    const std::vector<SceneObject*> roots = Load(d_Panel);
    // Fatal, because the root is used straight away. The lookups by name below are used unchecked
    // in the same way and rely on the names in d_Panel.
    ASSERT_EQ(roots.size(), 1u);
    Transform& panel = roots[0]->GetTransform();
    auto* title = panel.Find("Title")->GetSceneObject().GetComponent<TextureText2D3D>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->m_ManualTurnOnOff);
    EXPECT_FALSE(title->m_AutoFade);
    ASSERT_TRUE(title->m_AutoWrapText.has_value());
    // References point into the scene's copy, not at the file's template.
    EXPECT_EQ(title->m_AutoWrapText->m_RendererToWrapTextTo.Get(),
              panel.Find("Frame")->GetSceneObject().GetComponent<MeshRenderer>());
    EXPECT_FLOAT_EQ(title->m_AutoWrapText->m_AdjustmentFrac, 0.5f);
    ASSERT_NE(title->m_TurnOnAnimation, nullptr);
    EXPECT_EQ(title->m_TurnOnAnimation->GetName(), "IconOn");
    EXPECT_EQ(title->m_TurnOffAnimatorTrigger, "Stop");
    // Sizes are checked fatally before an element is read, so a table that came back empty ends
    // the test instead of being indexed.
    ASSERT_EQ(title->m_ParticleTriggerInfos.size(), 1u);
    const ParticleTriggerInfo& effect = title->m_ParticleTriggerInfos[0];
    EXPECT_EQ(effect.m_ParticleEffectName, "StdStarBurstSmall");
    EXPECT_EQ(effect.m_PositionGO.Get(), panel.Find("Frame"));
    EXPECT_EQ(effect.m_eParticleEffectHandlerToUse, EParticleEffectHandlerTypes::eEngine);
    EXPECT_FLOAT_EQ(effect.m_ZOffset, -2.0f);
    EXPECT_TRUE(effect.m_StopOnTurnOff);
    EXPECT_EQ(title->m_TurnOnParticleTriggerInfoIndexes, std::optional<std::vector<int>>(std::vector<int>{0}));
    ASSERT_EQ(title->m_SetColourTable.size(), 2u);
    EXPECT_FLOAT_EQ(title->m_SetColourTable[1].a, 0.5f);
    ASSERT_EQ(title->m_SetMaterialTable.size(), 1u);
    EXPECT_EQ(title->m_SetMaterialTable[0]->GetName(), "Gold");
    ASSERT_EQ(title->m_MeshesToSwapIn.size(), 1u);
    EXPECT_EQ(title->m_MeshesToSwapIn[0]->GetName(), "Cube");
    EXPECT_EQ(title->m_SetScaleTable, (std::vector<float>{1.0f, 1.5f}));
    SceneObject& overlay = panel.Find("Overlay")->GetSceneObject();
    EXPECT_EQ(title->m_CameraToTurnOnOff.Get(), overlay.GetComponent<Camera>());
    EXPECT_EQ(title->m_CameraControllerToTurnOnOff.Get(), overlay.GetComponent<CameraOnOffController>());
    EXPECT_EQ(title->m_CameraControllerRequestID, "Title");
    // Awake in the scene: switched on by hand, its camera follows.
    EXPECT_EQ(title->GetTextMesh()->GetText(), "Hello");
    // The file sets m_ManualTurnOnOff, so the widget has to be turned on by this call. The camera
    // is on as soon as it returns, without a step.
    title->TurnOnOffManually(true);
    EXPECT_TRUE(overlay.GetComponent<Camera>()->IsEnabled());

    auto* badge = panel.Find("Badge")->GetSceneObject().GetComponent<MenuButtonNewMarker>();
    ASSERT_NE(badge, nullptr);
    // The badge object has no text widget of its own; index 0 shows that the marker found the one
    // on its child NewMarkerText.
    EXPECT_EQ(badge->GetTextTTIndex(), 0);
    auto* glyph = panel.Find("Glyph")->GetSceneObject().GetComponent<MenuJoypadMarker>();
    ASSERT_NE(glyph, nullptr);
    // Here the widget sits on the same object as the marker, and being found shows that the two
    // were connected on loading.
    EXPECT_NE(glyph->GetTT(), nullptr);
    auto* effectController = panel.Find("Effect")->GetSceneObject().GetComponent<EffectControllerSimple>();
    ASSERT_NE(effectController, nullptr);
}

TEST_F(WidgetSceneFilesTest, BadValuesAreErrorsNamingTheirPath) {
    // m_Fields is pasted as it stands into the component's JSON. m_Path is the text that the error
    // message has to contain.
    struct Case {
        const char* m_Fields;
        const char* m_Path;
    };
    // Covers a missing clip, a clip name outside the anim folder, an unknown mesh and texture, a
    // reference to no object, a number for a flag, an unknown field and an unknown enum name. The
    // last expects the inner field's name, as naming just the list would not show where the bad
    // value is.
    const Case cases[] = {
        {R"("m_TurnOnAnimation": "anim/Missing.clip.json")", "m_TurnOnAnimation"},
        {R"("m_TurnOnAnimation": "fx/IconOn.clip.json")", "m_TurnOnAnimation"},
        {R"("m_MeshesToSwapIn": ["Teapot"])", "m_MeshesToSwapIn"},
        {R"("m_SetTextureTable": ["NoSuchTexture"])", "m_SetTextureTable"},
        {R"("m_CameraToTurnOnOff": "Nowhere#Camera")", "m_CameraToTurnOnOff"},
        {R"("m_AutoFade": 3)", "m_AutoFade"},
        {R"("m_Unknown": 1)", "m_Unknown"},
        {R"("m_ParticleTriggerInfos": [{"m_eParticleEffectHandlerToUse": "eSomewhere"}])",
         "m_eParticleEffectHandlerToUse"},
    };
    for (const Case& c : cases) {
        // For the flag case this gives {"name": "Bad", "components": [{"type": "TextureText2D3D",
        // "m_AutoFade": 3}]}, so the bad field is the only one the widget has.
        const std::string objects =
            std::string(R"({"name": "Bad", "components": [{"type": "TextureText2D3D", )") + c.m_Fields + "}]}";
        try {
            Load(objects);
            // Reached only when Load did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.m_Fields;
        } catch (const ContentError& error) {
            // Looks for the field name anywhere in the message, which leaves the rest of the
            // wording free to change.
            EXPECT_NE(std::string(error.what()).find(c.m_Path), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zp
