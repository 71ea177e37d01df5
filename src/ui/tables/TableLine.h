// One visible row (or card) of a scrolling table: the component at the root of a line template. At
// creation it collects the template's text fields, texture fields, buttons, progress bars and cameo
// animators, sorts them into a fixed order and then offers indexed operations on them; the records of
// a data line are applied through FillFromRecords. Owned by the displayer that took the instance from
// the scene's object pool; the parts belong to the line's own objects.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableLineCameoAnimTriggerData.h"
#include "ui/tables/TableProgressBarData.h"
#include "ui/tables/TableTextData.h"
#include "ui/tables/TableTextureData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class AnimatorControllerSimple;
class Camera;
class IButtonView;
class IProgressBarView;
class MenuButtonMeshScrollable;
class PauseController;
class Texture2D;
class TextureText2D3D;

class TableLine : public CloneableComponent<TableLine> {
public:
    // Called for each button just before its record is applied (the displayer fires its queued cameos).
    using BeforeEachButton = std::function<void(int buttonIndex, IButtonView& button)>;

    static constexpr const char* d_TextFieldPrefix = "Text";
    static constexpr const char* d_TextureFieldPrefix = "Texture";
    static constexpr const char* d_CameoAnimatorPrefix = "CameoEffect";

    TableLine() = default;
    // A copy carries the scene data; the part lists are made when it wakes.
    TableLine(const TableLine& other);
    ~TableLine() override;

    // ---- Scene data ----
    std::vector<Color> m_TextHilightColours;

    // ---- Switching ----
    void TurnOnOff(bool bOn, const std::string& parameterString);
    void Pause(const std::string& requestersName, bool pauseFlag);
    void Pause(const PauseController& pauseControllerToCopy);
    void SetWindowCamera(Camera* windowCamera);
    // Every text or texture widget in channel 0, every table button in its default channel.
    void SetBrightness(float brightnessFrac);

    // ---- Indexed parts (the order of the line's records) ----
    int GetNumTextFields() const { return static_cast<int>(m_TextFields.size()); }
    void SetTextFieldText(int fieldIndex, const std::string& text);
    // Below 0: the field's colour at creation; else that entry of m_TextHilightColours.
    void SetTextFieldHilighted(int fieldIndex, int hilightIndex);
    void SetTextFieldVisible(int fieldIndex, bool visibleFlag);
    int GetNumTextureFields() const { return static_cast<int>(m_TextureFields.size()); }
    void SetTextureFieldVisible(int fieldIndex, bool visibleFlag);
    void SetTextureFieldTexture(int fieldIndex, std::shared_ptr<Texture2D> texture);
    void SetTextureFieldMesh(int fieldIndex, int meshIndex);
    const std::vector<TextureText2D3D*>& GetTextFields() const { return m_TextFields; }
    const std::vector<TextureText2D3D*>& GetTextureFields() const { return m_TextureFields; }
    const std::vector<IButtonView*>& GetAllButtonsOnLine() const { return m_IButtons; }
    const std::vector<IProgressBarView*>& GetAllProgressBarsOnLine() const { return m_IProgressBars; }
    AnimatorControllerSimple* GetCameoAnimatorControllerOnThisTableLine(int index) const;
    const std::vector<AnimatorControllerSimple*>& GetAllCameoAnimationControllerOnThisTableLine() const {
        return m_CameoAnimatorControllersOnThisLineList;
    }
    const Vector3& GetScaleOriginal() const { return m_ScaleOriginal; }

    // ---- Records ----
    // Applies the records of one data line; a null list means the table's lines carry no records of that
    // kind (those parts are hidden). A part beyond a short list is hidden too. lineHilightIndex is the
    // hilight registered for the line's display position, or -1.
    void FillFromRecords(const std::vector<TableTextData>* texts, const std::vector<TableButtonData>* buttons,
                         const std::vector<TableTextureData>* textures,
                         const std::vector<TableProgressBarData>* bars,
                         const std::vector<TableLineCameoAnimTriggerData>* cameos, int lineHilightIndex,
                         const BeforeEachButton& beforeEachButton);
    // For a display position outside the data: every part hidden, bars at 0 steps, no cameo started.
    void EmptyLine();

    // After every layout by the displayer; nothing here (see TableLineCarousel).
    virtual void FillInGuiLine() {}

    static bool CompareText(const TextureText2D3D* a, const TextureText2D3D* b);
    static bool CompareTexture(const TextureText2D3D* a, const TextureText2D3D* b);
    static bool CompareButton(const IButtonView* a, const IButtonView* b);

protected:
    void Awake() override;

private:
    // Before any hilight is applied, each text field's colour is still its own.
    void RecordOriginalColoursOnce();
    void ApplyTextRecord(int fieldIndex, const TableTextData& record, int lineHilightIndex);
    static void ApplyButtonRecord(IButtonView& button, const TableButtonData& record);
    void HideAllButtons();
    void HideAllBars();

    std::vector<TextureText2D3D*> m_TextFields;
    std::vector<IButtonView*> m_IButtons;
    std::vector<TextureText2D3D*> m_TextureFields;
    std::vector<IProgressBarView*> m_IProgressBars;
    std::vector<AnimatorControllerSimple*> m_CameoAnimatorControllersOnThisLineList;
    std::vector<Color> m_TextOriginalColors;
    Vector3 m_ScaleOriginal{1.0f, 1.0f, 1.0f};
    std::vector<TextureText2D3D*> m_TextureTextComponents;
    std::vector<MenuButtonMeshScrollable*> m_ButtonComponents;
};

}  // namespace zp
