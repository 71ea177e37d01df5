// A mesh button that is an on/off switch, alone or in a radio group (at most one member on), whose
// state can live in the profile: each turn-on reads it back and shows it at once without a press;
// presses and SetOnOff write it. The text and definition toggles show the state; this class keeps
// it. A component on its button object; the group's members are toggles on other objects.
#pragma once

#include "ui/buttons/MenuButtonMesh.h"

#include <string>
#include <vector>

namespace zp {

class MenuButtonMeshToggleBase : public CloneableComponent<MenuButtonMeshToggleBase, MenuButtonMesh> {
public:
    static constexpr const char* d_DefaultToggledOffSound = "ButtonPressToggleOff";
    static constexpr const char* d_TextOn = "On";
    static constexpr const char* d_TextOff = "Off";

    MenuButtonMeshToggleBase() = default;
    MenuButtonMeshToggleBase(const MenuButtonMeshToggleBase& other);
    void RemapReferences(const CloneMap& map) override;

    // --- Editor data ---
    std::string m_PersistentDataThread;  // empty: the state is not stored
    std::string m_PersistentDataName;    // empty: not stored
    int m_PersistentDataPlayerNum = -1;
    // The group's buttons; it may list itself. Every member must be a toggle (checked when the
    // content is loaded).
    std::vector<SceneObject*> m_RadioGroupButtons;
    bool m_ButtonStartsOn = false;
    std::string m_SFXToggledToOffName = d_DefaultToggledOffSound;

    // "On" or "Off" for every text index, whatever the text meshes show.
    std::optional<std::string> GetText(int textIndex) const override;
    void Press(float pressPosXFrac, float pressPosYFrac) override;
    void SetOnOff(bool bOn) override;
    void Init() override;
    void TurnOnOffVirtual(bool bOn, const std::string& parameterString) override;
    // Switches it off without a press (another member of its group went on).
    void UnPress();

    bool GetButtonOnFlag() const { return m_ButtonOnFlag; }
    bool IsStored() const { return !m_PersistentDataName.empty(); }
    const std::vector<Handle<MenuButtonMeshToggleBase>>& GetRadioButtonList() const { return m_RadioButtonList; }

protected:
    // Shows the state; snap shows it without animation, save writes it to the profile. The
    // base stores it and switches the rest of the group off.
    virtual void SetOnOffInternalVirtual(bool onFlag, bool snapStraightThere, bool saveInPersistentData);

    bool m_ButtonOnFlag = false;
    std::vector<Handle<MenuButtonMeshToggleBase>> m_RadioButtonList;
};

}  // namespace zp
