// The shipped keyboard templates read through the keyboard's scene-file loader: a copy of the
// letter keyboard lays out its keys from the templates below it, and "Zanth" typed by taps lands
// in its field; the numeric pad keeps to four digits. Errors in a keyboard's fields name them.
#include "ui/keyboard/keyboard_fixture.h"

#include "platform/content/ContentError.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/keyboard/KeyboardContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

#include <filesystem>

namespace zp {
namespace {

using test::KeyboardFixture;

class KeyboardContent : public KeyboardFixture {
protected:
    KeyboardContent() {
        PlatformSceneComponents::Register(m_Registry);
        TextContentLoaders::Register(m_Registry);
        ButtonContentLoaders::Register(m_Registry);
        KeyboardContentLoaders::Register(m_Registry);
    }
    // A copy of the shipped template under the engine root, placed and scaled as the fixture's.
    ui::Keyboard& Instantiate(const std::string& name) {
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile file(data / "templates" / (name + ".tpl.json"), data);
        SceneObject& keyboardTemplate = file.BuildTemplate(World(), m_Registry);
        SceneObject& copy = World().Instantiate(keyboardTemplate, &EngineRoot());
        copy.GetTransform().SetPosition({d_KeyboardX, d_KeyboardY, 0.0f});
        copy.GetTransform().SetLocalScale({d_KeyboardScale, d_KeyboardScale, 1.0f});
        auto* keyboard = copy.GetComponent<ui::Keyboard>();
        EXPECT_NE(keyboard, nullptr);
        return *keyboard;
    }
    ComponentLoaderRegistry m_Registry;
};

TEST_F(KeyboardContent, LetterKeyboardTypesAName) {
    ui::Keyboard& keyboard = Instantiate("KeyboardLetters");
    TurnOnAndSettle(keyboard);
    EXPECT_EQ(keyboard.GetKeys().size(), 29u);
    TapAll(keyboard, {"Z", "A", "N", "T", "H"});
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "Zanth");
    Tap(keyboard, "ENTER");
    EXPECT_TRUE(keyboard.KeyboardEnded());
}

TEST_F(KeyboardContent, NumericPadKeepsToFourDigits) {
    ui::Keyboard& keyboard = Instantiate("KeyboardNumeric");
    TurnOnAndSettle(keyboard);
    EXPECT_EQ(keyboard.GetKeys().size(), 11u);
    TapAll(keyboard, {"1", "9", "8", "4", "7"});
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "1984");
    // The pad has no ENTER: its owner reads the digits as they come (KeyboardScan).
    Tap(keyboard, "DELETE");
    EXPECT_EQ(keyboard.KeyboardGetTypedText(0), "198");
    EXPECT_EQ(keyboard.KeyboardScan(), std::optional<std::string>("DELETE"));
}

TEST_F(KeyboardContent, BrokenFieldsAreNamed) {
    const char* cases[][2] = {
        {R"("m_TextBeingEnteredTT": ["./Key#TextureText2D3D"], "m_RowSpacingsInScreenFracs": [0.3, 0.3])",
         "m_RowSpacingsInScreenFracs"},
        {R"("m_TextBeingEnteredTT": ["./Key#TextureText2D3D"], "m_MaxNumberOfCharacters": [-1])",
         "m_MaxNumberOfCharacters"},
        {R"("m_TextBeingEnteredTT": ["./Nothing#TextureText2D3D"])", "m_TextBeingEnteredTT"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"format": "zp-template/1", "object": {"name": "K", "components": [
            {"type": "Keyboard", "m_PreKeyLetter": "./Key", "m_PreKeyDelete": "./Key", )") + c[0] + R"(}],
            "children": [{"name": "Key", "components": [{"type": "TextMesh"}, {"type": "TextureText2D3D"}]}]}})";
        try {
            SceneFile file("K.tpl.json", text, SceneFile::EKind::eTemplate, ZP_SOURCE_DIR "/data");
            file.BuildTemplate(World(), m_Registry);
            ADD_FAILURE() << c[1];
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c[1]), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zp
