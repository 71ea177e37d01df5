// A keyboard under the persistent root "GameEngine" (so its keys come from the engine-wide pool)
// on the button fixture's 800 x 600 screen: the keyboard object is centred on the screen and
// scaled 100 times, so a key pitch of 0.33 is 33 pixels; key templates with a 30 x 30 pixel box
// collider. Keys are pressed by taps fed as touch events through the platform's event queue, at
// the key's place on the screen.
#pragma once

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "ui/buttons/button_fixture.h"
#include "ui/keyboard/Keyboard.h"
#include "ui/text/TextureText2D3D.h"

#include <functional>
#include <string>
#include <vector>

namespace zp::test {

// The root object's screen size is set once per run: this base sets the fixture's before the
// button fixture installs its services, and clears it after they are gone.
struct EngineScreenSize800x600 {
    EngineScreenSize800x600() {
        Engine::ResetClassState();
        Engine::SetScreenSize(800, 600);
    }
    ~EngineScreenSize800x600() { Engine::ResetClassState(); }
};

class KeyboardFixture : private EngineScreenSize800x600, public ButtonFixture {
protected:
    static constexpr float d_KeyboardX = 400.0f;
    static constexpr float d_KeyboardY = 300.0f;
    static constexpr float d_KeyboardScale = 100.0f;

    // A key template: a button with a flat collider, a picture and a label text (empty for none).
    SceneObject& MakeKeyTemplate(const std::string& name, const std::string& label) {
        SceneObject& key = World().CreateTemplate(name);
        key.SetLayer(d_ButtonLayer);
        key.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(0.3f, 0.3f, 0.0f));
        AddPicture(key, "Texture0", Color(0.8f, 0.6f, 0.4f, 1.0f));
        AddText(key, "Text0", label, Color(1.0f, 1.0f, 1.0f, 1.0f));
        key.AddComponent<MenuButtonMesh>();
        return key;
    }

    static TextureText2D3D& AddField(SceneObject& parent, const std::string& name) {
        SceneObject& object = parent.GetWorld().CreateObject(name, &parent.GetTransform());
        object.AddComponent<MeshFilter>();
        object.AddComponent<MeshRenderer>();
        object.AddComponent<TextMesh>();
        return object.AddComponent<TextureText2D3D>();
    }

    using KeyboardSetUp = std::function<void(SceneObject&, ui::Keyboard&)>;

    // A keyboard with the given number of fields; the set-up runs before it wakes.
    ui::Keyboard& MakeKeyboard(bool numeric, int fields = 1, const KeyboardSetUp& setUp = {}) {
        Transform& root = EngineRoot();
        SceneObject& object = World().CreateObject("Keyboard", &root);
        object.SetActive(false);
        // Pooled keys take their parent's layer, which the touch camera sees.
        object.SetLayer(d_ButtonLayer);
        object.GetTransform().SetPosition({d_KeyboardX, d_KeyboardY, 0.0f});
        object.GetTransform().SetLocalScale({d_KeyboardScale, d_KeyboardScale, 1.0f});
        auto& keyboard = object.AddComponent<ui::Keyboard>();
        keyboard.m_Numeric = numeric;
        keyboard.m_PreKeyLetter = &MakeKeyTemplate("PreKeyLetter", "A");
        keyboard.m_PreKeyEnter = &MakeKeyTemplate("PreKeyEnter", "ENTER");
        keyboard.m_PreKeySpace = &MakeKeyTemplate("PreKeySpace", "SPACE");
        keyboard.m_PreKeyShift = &MakeKeyTemplate("PreKeyShift", "");
        keyboard.m_PreKeyDelete = &MakeKeyTemplate("PreKeyDelete", "");
        keyboard.m_MaxNumberOfCharacters.assign(static_cast<std::size_t>(fields), 6);
        keyboard.m_MinNumberOfCharacters.assign(static_cast<std::size_t>(fields), 2);
        keyboard.m_MaxCharactersPerWord.assign(static_cast<std::size_t>(fields), 12);
        for (int i = 0; i < fields; ++i) {
            keyboard.m_TextBeingEnteredTT.emplace_back(&AddField(object, "Field" + std::to_string(i)));
        }
        if (setUp) {
            setUp(object, keyboard);
        }
        object.SetActive(true);
        return keyboard;
    }

    void TurnOnAndSettle(ui::Keyboard& keyboard) {
        keyboard.TurnOnOffManually(true);
        FramesFor(0.5);
    }

    // The key's object, found by what the player reads on it: a label ignoring case, or
    // "DELETE" / "SHIFT" for the keys recognised by name.
    SceneObject* FindKey(ui::Keyboard& keyboard, const std::string& label) {
        for (const auto& handle : keyboard.GetKeys()) {
            MenuButtonMesh* key = handle.Get();
            if (key == nullptr) {
                continue;
            }
            const std::string shown = key->GetText(0).value_or("");
            const std::string name = key->GetName();
            if ((label == "DELETE" && shown.empty() && name.find("Delete") != std::string::npos) ||
                (label == "SHIFT" && shown.empty() && name.find("Shift") != std::string::npos)) {
                return &key->GetSceneObject();
            }
        }
        IButtonView* view = keyboard.GetButtonFromText(label);
        auto* key = dynamic_cast<MenuButtonMesh*>(view);
        return key != nullptr ? &key->GetSceneObject() : nullptr;
    }

    // A tap on the key where it stands on the screen, then frames for the press to come through.
    void Tap(ui::Keyboard& keyboard, const std::string& label) {
        SceneObject* key = FindKey(keyboard, label);
        ASSERT_NE(key, nullptr) << label;
        const Vector3 at = key->GetTransform().GetPosition();
        Step({Down(0, at.x, at.y)});
        Step({Up(0, at.x, at.y)});
        Frame(3);
    }
    void TapAll(ui::Keyboard& keyboard, const std::vector<std::string>& labels) {
        for (const std::string& label : labels) {
            Tap(keyboard, label);
        }
    }
    // A tap anywhere on the screen (a touch area, or nothing).
    void TapAt(float x, float y) {
        Step({Down(0, x, y)});
        Step({Up(0, x, y)});
        Frame(3);
    }
};

}  // namespace zp::test
