// What screens and message boxes drive an on-screen keyboard through: switching, the typed texts
// of its fields, the one-shot end and key queries, field limits and locks, pausing and placing.
// Implemented by Keyboard on its scene object; a holder never owns the keyboard.
#pragma once

#include "platform/math/Vector3.h"

#include <optional>
#include <string>

namespace zp {

class IButtonView;

class IKeyboardView {
public:
    virtual ~IKeyboardView() = default;

    virtual std::string GetName() const = 0;
    virtual void TurnOnOffManually(bool bOn) = 0;
    virtual std::string KeyboardGetTypedText(int index) const = 0;
    // True once after ENTER is accepted on the last field.
    virtual bool KeyboardEnded() = 0;
    // The label of the last key processed, once; no value when no key came since the last call.
    virtual std::optional<std::string> KeyboardScan() = 0;
    virtual void SetTypedText(const std::string& text, int index) = 0;
    virtual void SetMaxCharacters(int maxCharactersAllowed, int index) = 0;
    virtual void SetCursorField(int index) = 0;
    virtual void SetFieldLockedState(int index, bool lockedFlag) = 0;
    virtual void Pause(const std::string& requestersName, bool pauseOn) = 0;
    // The first key whose label equals buttonText ignoring case, or nullptr.
    virtual IButtonView* GetButtonFromText(const std::string& buttonText) = 0;
    virtual Vector3 GetPositionLocal() const = 0;
    virtual void SetPositionLocal(const Vector3& localPosition) = 0;
};

}  // namespace zp
