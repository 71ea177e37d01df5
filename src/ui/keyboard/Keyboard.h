// The on-screen keyboard: pooled mesh-button keys (three letter rows with delete, space and
// enter, or a numeric pad) laid out under one or more text fields, typing into the current field
// within its limits, with a flashing cursor and touch areas that pick the field. A component on
// its scene object; screens and message boxes hold it as IKeyboardView.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/keyboard/IKeyboardView.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class IButtonView;
class MenuButtonMesh;
class ObjectPool;
class SceneObject;
class TextureText2D3D;

// Apart from the input device zp::Keyboard (platform/input), which shares the name.
namespace ui {

class Keyboard : public CloneableComponent<Keyboard>, public IKeyboardView, public ISwitchable, public IPausable {
public:
    enum class EKeySizes : std::int32_t { eLetter = 0, eSpace = 1, eEnter = 2, eShift = 3, eDelete = 4 };

    static constexpr float d_CursorFlashSpeedInSeconds = 0.3f;
    // A keyboard whose scene path starts here lives under the root object and takes its keys
    // from the engine-wide pool.
    static constexpr const char* d_EngineObjectName = "GameEngine";
    static constexpr const char* d_DeleteKeyNameMarker = "Delete";
    static constexpr const char* d_ShiftKeyNameMarker = "Shift";
    static constexpr const char* d_LabelDelete = "DELETE";
    static constexpr const char* d_LabelShift = "SHIFT";
    static constexpr const char* d_LabelSpace = "SPACE";
    static constexpr const char* d_LabelEnter = "ENTER";
    // Seconds a key's fade-out may take before its pool entry is taken back anyway.
    static constexpr float d_KeyReleaseTimeoutInSeconds = 10.0f;

    Keyboard() = default;
    // A template copy takes the scene data only; the copy makes its own state when it wakes.
    Keyboard(const Keyboard& other);
    void RemapReferences(const CloneMap& map) override;

    // --- Scene data ---
    bool m_Numeric = false;
    std::vector<int> m_MaxNumberOfCharacters{6};
    std::vector<int> m_MinNumberOfCharacters{2};
    std::vector<int> m_MaxCharactersPerWord{12};
    Handle<SceneObject> m_PreKeyLetter;
    Handle<SceneObject> m_PreKeyEnter;
    Handle<SceneObject> m_PreKeySpace;
    Handle<SceneObject> m_PreKeyShift;
    Handle<SceneObject> m_PreKeyDelete;
    std::vector<Handle<TextureText2D3D>> m_TextBeingEnteredTT;
    std::vector<Handle<SceneObject>> m_TouchAreas;
    Handle<TextureText2D3D> m_CursorTT;
    Vector3 m_PositionOfKeysTopCenter{0.0f, 0.2f, 0.0f};
    float m_KeyWidthInScreenFracs = 0.33f;
    std::array<float, 3> m_RowSpacingsInScreenFracs{0.33f, 0.33f, 0.36f};

    // --- IKeyboardView ---
    std::string GetName() const override;
    void TurnOnOffManually(bool bOn) override;
    std::string KeyboardGetTypedText(int index) const override;
    bool KeyboardEnded() override;
    std::optional<std::string> KeyboardScan() override;
    void SetTypedText(const std::string& text, int index) override;
    void SetMaxCharacters(int maxCharactersAllowed, int index) override;
    void SetCursorField(int index) override;
    void SetFieldLockedState(int index, bool lockedFlag) override;
    void Pause(const std::string& requestersName, bool pauseOn) override;
    IButtonView* GetButtonFromText(const std::string& buttonText) override;
    Vector3 GetPositionLocal() const override;
    void SetPositionLocal(const Vector3& localPosition) override;

    // Found by the screen; the parameters are not used.
    void TurnOnOff(bool bOn, const std::string& parameters) override;

    // --- State a screen or test may read ---
    int GetCurrentField() const { return m_TextBeingEnteredIndex; }
    bool GetCapsFlag() const { return m_CapsFlag; }
    int GetNumberOfFields() const { return static_cast<int>(m_TextBeingEnteredTT.size()); }
    const std::vector<Handle<MenuButtonMesh>>& GetKeys() const { return m_Keys; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    // Characters after the last space; the whole length when there is none.
    static int CountLastWord(const std::string& text);

protected:
    void Awake() override;
    void Update() override;

private:
    ObjectPool* ChoosePool();
    void PrimePool();
    void BuildLayout();
    void ReleaseKeys();
    void AddRow(const std::string& characters, float startX, float y);
    void AddKey(EKeySizes kind, const std::string& label, float x, float y);
    void ProcessKey(MenuButtonMesh& key, std::string& labelOut);
    void Relabel();
    void StepTouch();
    void StepCursor();
    bool FieldInRange(int index) const;
    std::string& FieldText(int index);
    void ShowFieldText(int index);
    SceneObject* TemplateOf(EKeySizes kind) const;

    bool m_bScreenEnded = false;
    std::vector<int> m_ObjectPoolHandles;
    std::vector<Handle<MenuButtonMesh>> m_Keys;
    int m_TextBeingEnteredIndex = 0;
    std::vector<bool> m_FieldLocked;
    std::vector<bool> m_bNoKeysPressed;
    std::optional<std::string> m_LastKeyPressedText;
    std::vector<int> m_CharsInLastWordCount;
    float m_CursorFlashCount = 0.0f;
    std::vector<Rect> m_TouchScreenAreaRects;
    bool m_CapsFlag = true;
    PauseController m_PauseController;
    Handle<ObjectPool> m_ObjectPool;
    // The texts as typed, one per field; the field elements show them.
    std::vector<std::string> m_Texts;
    bool m_On = false;
};

}  // namespace ui
}  // namespace zp
