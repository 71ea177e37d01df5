/*
 * Fills one reusable table line from data records. Awake gathers the widgets, buttons, bars and
 * animators below the line and sorts the fields and buttons by name, which fixes the index by
 * which records reach them. FillFromRecords then pairs record i with part i and hides fields,
 * buttons and bars that have no record, while the single setters ignore an index out of range.
 * Because parts keep their state between fills, much of the code decides which values are reset
 * and which are left as they were. The text fields' own colours are captured before any highlight
 * is applied, so that they can be restored.
 */
#include "ui/tables/TableLine.h"

#include "app/utils/PauseController.h"
#include "app/utils/ZanthUtils.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/IButtonView.h"
#include "ui/buttons/MenuButtonMeshScrollable.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/indicators/IProgressBarView.h"
#include "ui/text/EButtonBrightnessChannels.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace zp {

namespace {

const std::string& ObjectName(const Component* component) { return component->GetSceneObject().GetName(); }

// Gives null for a negative or too large index, which is how the field setters below turn a bad
// index into no action.
template <class T>
T* At(const std::vector<T*>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)];
}

// A record list may be shorter than the line object's parts: the missing entries read as none.
template <class T>
const T* RecordAt(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

// Only the highlight colours are taken over. The part lists point at the source's children, so a
// copy has to find its own in Awake and has no parts until then.
TableLine::TableLine(const TableLine& other)
    : CloneableComponent<TableLine>(other), m_TextHilightColours(other.m_TextHilightColours) {}

TableLine::~TableLine() = default;

bool TableLine::CompareText(const TextureText2D3D* a, const TextureText2D3D* b) {
    return ObjectName(a) < ObjectName(b);
}

bool TableLine::CompareTexture(const TextureText2D3D* a, const TextureText2D3D* b) {
    return ObjectName(a) < ObjectName(b);
}

// Sorts by the button's own name, whereas the field comparisons use the scene object's name.
// ApplyButtonRecord sets button names later, but the order is taken only in Awake, so that does
// not move a button to another index.
bool TableLine::CompareButton(const IButtonView* a, const IButtonView* b) { return a->GetName() < b->GetName(); }

// Builds the lists that all later indices refer to. Renaming an object in the scene can therefore
// change which record it receives.
void TableLine::Awake() {
    m_TextureTextComponents = GetComponentsInChildren<TextureText2D3D>();
    m_ButtonComponents = GetComponentsInChildren<MenuButtonMeshScrollable>();

    m_TextFields.clear();
    m_TextureFields.clear();
    for (TextureText2D3D* widget : m_TextureTextComponents) {
        const std::string& name = ObjectName(widget);
        // The texture prefix is tested first, so a name that begins with both prefixes becomes a
        // texture field. A widget matching neither gets no index, but it still follows
        // SetBrightness through m_TextureTextComponents.
        if (name.starts_with(d_TextureFieldPrefix)) {
            m_TextureFields.push_back(widget);
        } else if (name.starts_with(d_TextFieldPrefix)) {
            m_TextFields.push_back(widget);
        }
    }
    // Names compare as text: "Text10" sorts before "Text2".
    std::stable_sort(m_TextFields.begin(), m_TextFields.end(), CompareText);
    // The fields' own colours are read at their first use: the widgets below the line wake after it.
    m_TextOriginalColors.clear();
    m_ScaleOriginal = GetTransform().GetLocalScale();
    std::stable_sort(m_TextureFields.begin(), m_TextureFields.end(), CompareTexture);

    m_IButtons = GetComponentsInChildren<IButtonView>();
    std::stable_sort(m_IButtons.begin(), m_IButtons.end(), CompareButton);
    m_IProgressBars = GetComponentsInChildren<IProgressBarView>();
    m_CameoAnimatorControllersOnThisLineList.clear();
    // These are not sorted: a cameo's index is its place among the prefixed animators in the order
    // the child search returns them.
    for (AnimatorControllerSimple* animator : GetComponentsInChildren<AnimatorControllerSimple>()) {
        if (ObjectName(animator).starts_with(d_CameoAnimatorPrefix)) {
            m_CameoAnimatorControllersOnThisLineList.push_back(animator);
        }
    }
    SetEnabled(false);
}

void TableLine::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    // Captures the colours before a record can highlight a field. Awake is too early, as the
    // widgets have not woken by then.
    RecordOriginalColoursOnce();
    for (IButtonView* button : m_IButtons) {
        button->TurnOnOff(bOn, {});
    }
    for (IProgressBarView* bar : m_IProgressBars) {
        bar->TurnOnOff(bOn, {});
    }
    for (TextureText2D3D* field : m_TextureFields) {
        field->TurnOnOffManually(bOn);
    }
    for (TextureText2D3D* field : m_TextFields) {
        field->TurnOnOffManually(bOn);
    }
    // Turning on starts no animator; that is left to the cameo records in FillFromRecords. Turning
    // off stops them all, so no cameo carries on into the line's next use.
    if (!bOn) {
        for (AnimatorControllerSimple* animator : m_CameoAnimatorControllersOnThisLineList) {
            animator->Stop();
        }
    }
}

// Pausing reaches only the buttons; bars and cameo animators are not told.
void TableLine::Pause(const std::string& requestersName, bool pauseFlag) {
    for (IButtonView* button : m_IButtons) {
        button->Pause(requestersName, pauseFlag);
    }
}

void TableLine::Pause(const PauseController& pauseControllerToCopy) {
    for (IButtonView* button : m_IButtons) {
        button->Pause(pauseControllerToCopy);
    }
}

void TableLine::SetWindowCamera(Camera* windowCamera) {
    for (IButtonView* button : m_IButtons) {
        button->SetWindowCamera(windowCamera);
    }
}

// Dims every text or texture widget, prefixed or not, but only buttons of the scrollable mesh
// type. It writes the eDefault channel, while a record's own brightness goes to eTableDisplayer,
// so keep the two channels apart.
void TableLine::SetBrightness(float brightnessFrac) {
    for (TextureText2D3D* widget : m_TextureTextComponents) {
        widget->SetBrightness(brightnessFrac, 0);
    }
    for (MenuButtonMeshScrollable* button : m_ButtonComponents) {
        button->SetBrightness(brightnessFrac, EButtonBrightnessChannels::eDefault);
    }
}

void TableLine::SetTextFieldText(int fieldIndex, const std::string& text) {
    if (TextureText2D3D* field = At(m_TextFields, fieldIndex)) {
        field->SetText(text, true);
    }
}

void TableLine::RecordOriginalColoursOnce() {
    // Equal sizes mean the colours are already held; a line with no text fields returns here too.
    // Reading them again after a highlight would store the highlight as the original colour.
    if (m_TextOriginalColors.size() == m_TextFields.size()) {
        return;
    }
    m_TextOriginalColors.clear();
    for (const TextureText2D3D* field : m_TextFields) {
        m_TextOriginalColors.push_back(field->GetColour());
    }
}

// A negative highlight restores the field's own colour, and an index within m_TextHilightColours
// picks from that list. An index past its end leaves the current colour alone.
void TableLine::SetTextFieldHilighted(int fieldIndex, int hilightIndex) {
    TextureText2D3D* field = At(m_TextFields, fieldIndex);
    if (field == nullptr) {
        return;
    }
    // Must come before SetColour, both to save the untouched colour and to make sure the lookup by
    // fieldIndex has an entry.
    RecordOriginalColoursOnce();
    if (hilightIndex < 0) {
        field->SetColour(m_TextOriginalColors[static_cast<std::size_t>(fieldIndex)]);
    } else if (static_cast<std::size_t>(hilightIndex) < m_TextHilightColours.size()) {
        field->SetColour(m_TextHilightColours[static_cast<std::size_t>(hilightIndex)]);
    }
}

void TableLine::SetTextFieldVisible(int fieldIndex, bool visibleFlag) {
    if (TextureText2D3D* field = At(m_TextFields, fieldIndex)) {
        field->SetVisible(visibleFlag);
    }
}

void TableLine::SetTextureFieldVisible(int fieldIndex, bool visibleFlag) {
    if (TextureText2D3D* field = At(m_TextureFields, fieldIndex)) {
        field->SetVisible(visibleFlag);
    }
}

void TableLine::SetTextureFieldTexture(int fieldIndex, std::shared_ptr<Texture2D> texture) {
    if (TextureText2D3D* field = At(m_TextureFields, fieldIndex)) {
        field->SetTexture(std::move(texture), 0);
    }
}

void TableLine::SetTextureFieldMesh(int fieldIndex, int meshIndex) {
    if (TextureText2D3D* field = At(m_TextureFields, fieldIndex)) {
        field->SetMesh(meshIndex);
    }
}

AnimatorControllerSimple* TableLine::GetCameoAnimatorControllerOnThisTableLine(int index) const {
    return At(m_CameoAnimatorControllersOnThisLineList, index);
}

void TableLine::ApplyTextRecord(int fieldIndex, const TableTextData& record, int lineHilightIndex) {
    std::string text = record.Text;
    // Done before wrapping, so that the wrap works on the text as it will be shown: "Big_Win" is
    // wrapped as "Big Win".
    std::replace(text.begin(), text.end(), '_', ' ');
    // A negative length means no wrapping; zero is still passed on.
    if (record.WrapLengthInChars >= 0) {
        text = ZanthUtils::AddCRsToString(text, record.WrapLengthInChars, {});
    }
    SetTextFieldText(fieldIndex, text);
    // A field either follows the highlight of the whole line or uses its own index. With a line
    // highlight of -1, the following fields return to their original colours while the others keep
    // the colour their record names.
    const int hilight =
        record.ColourIndex == TableTextData::d_ColourFollowLineHilight ? lineHilightIndex : record.ColourIndex;
    SetTextFieldHilighted(fieldIndex, hilight);
    SetTextFieldVisible(fieldIndex, true);
}

// Applies one record to a button that may still carry the last one's settings. Some absent values
// reset the button and others leave it alone, so a new optional value needs a deliberate choice
// between the two.
void TableLine::ApplyButtonRecord(IButtonView& button, const TableButtonData& record) {
    // A negative count leaves the marker as it was, while 0 is passed on as a real count.
    if (record.m_NewMarkerDotCount >= 0) {
        button.SetNewMarker(record.m_NewMarkerDotCount);
    }
    const Vector3& textScale = record.m_TextScaleModifier;
    // A scale of all zeros stands for no modifier and clears an earlier one. Otherwise only x and
    // y are used, though a nonzero z alone is enough to skip the reset.
    if (textScale.x == 0.0f && textScale.y == 0.0f && textScale.z == 0.0f) {
        button.ResetTextScaleModifier(0);
    } else {
        button.SetTextScaleModifier(Vector2(textScale.x, textScale.y), 0);
    }
    button.SetVisible(record.m_VisibleFlag);
    if (record.m_TexturesToSet) {
        for (const TableButtonData::SetTextureDesc& desc : *record.m_TexturesToSet) {
            const int part = desc.TextureToSetIndex;
            // The material is replaced first, and the texture and colour then go to the same part
            // and material slot. A negative material, colour or mesh index keeps what the part
            // already has.
            if (desc.MaterialTableIndex >= 0) {
                button.SetMaterial(desc.MaterialTableIndex, part, desc.MaterialToSetIndex);
            }
            button.SetTexture(desc.TextureToSet, part, desc.MaterialToSetIndex);
            button.SetTextureVisible(part, desc.Visible ? ButtonVisibilityOverrides::eVisibleWhenOn
                                                        : ButtonVisibilityOverrides::eInvisibleWhenOn);
            if (desc.ColourTableIndex >= 0) {
                button.SetMaterialColour(desc.ColourTableIndex, part, desc.MaterialToSetIndex);
            }
            if (desc.MeshToSetIndex >= 0) {
                button.SetMesh(desc.MeshToSetIndex, part);
            }
            // Unlike the indices above, a missing offset or a negative scale is reset, so a part
            // does not stay shifted or resized from an earlier record. A scale of 0 counts as a
            // real value.
            if (desc.TexturePositonOffset) {
                button.SetTexturePositionOffset(*desc.TexturePositonOffset, part);
            } else {
                button.ResetTexturePositionOffset(part);
            }
            if (desc.TextureScaleMultiplier >= 0.0f) {
                button.SetTextureScaleModifier(desc.TextureScaleMultiplier, part);
            } else {
                button.ResetTextureScaleModifier(part);
            }
        }
    }
    if (record.m_TextFieldsToSet) {
        for (const TableButtonData::SetTextDesc& desc : *record.m_TextFieldsToSet) {
            // Without a text the old wording stays and only the visibility changes, so a record
            // can show or hide a label without knowing what it says.
            if (desc.TextToSet) {
                button.SetText(*desc.TextToSet, desc.TextToSetIndex);
            }
            button.SetTextVisible(desc.TextToSetIndex, desc.Visible ? ButtonVisibilityOverrides::eVisibleWhenOn
                                                                    : ButtonVisibilityOverrides::eInvisibleWhenOn);
        }
    }
    // Name, clickable state and brightness have no value meaning "unchanged": each record
    // overwrites them.
    button.SetName(record.m_ButtonName);
    button.SetClickableState(record.m_ClickableFlag, true);
    button.SetBrightness(record.GetBrightnessInTableChannel(), EButtonBrightnessChannels::eTableDisplayer);
}

void TableLine::HideAllButtons() {
    for (IButtonView* button : m_IButtons) {
        button->SetVisible(false);
    }
}

// The steps are cleared as well as the bar hidden, so it does not come back with an old count when
// shown again.
void TableLine::HideAllBars() {
    for (IProgressBarView* bar : m_IProgressBars) {
        bar->SetNumSteps(0);
        bar->SetVisible(false);
    }
}

// A null list and a list that is too short both hide the parts left over: with 3 text fields and 2
// records, the third field is hidden. Records beyond the last part are ignored. Cameos are the
// exception, as they are triggers and not a state to show.
void TableLine::FillFromRecords(const std::vector<TableTextData>* texts, const std::vector<TableButtonData>* buttons,
                                const std::vector<TableTextureData>* textures,
                                const std::vector<TableProgressBarData>* bars,
                                const std::vector<TableLineCameoAnimTriggerData>* cameos, int lineHilightIndex,
                                const BeforeEachButton& beforeEachButton) {
    for (int i = 0; i < GetNumTextFields(); ++i) {
        const TableTextData* record = texts != nullptr ? RecordAt(*texts, i) : nullptr;
        if (record != nullptr) {
            ApplyTextRecord(i, *record, lineHilightIndex);
        } else {
            SetTextFieldVisible(i, false);
        }
    }
    if (buttons != nullptr) {
        for (std::size_t i = 0; i < m_IButtons.size(); ++i) {
            IButtonView& button = *m_IButtons[i];
            // Runs before the record is applied, so the record has the last word on whatever both
            // of them set. It is also called for buttons that have no record, but not when the
            // whole list is null.
            if (beforeEachButton) {
                beforeEachButton(static_cast<int>(i), button);
            }
            if (const TableButtonData* record = RecordAt(*buttons, static_cast<int>(i))) {
                ApplyButtonRecord(button, *record);
            } else {
                button.SetVisible(false);
            }
        }
    } else {
        HideAllButtons();
    }
    for (int i = 0; i < GetNumTextureFields(); ++i) {
        const TableTextureData* record = textures != nullptr ? RecordAt(*textures, i) : nullptr;
        if (record == nullptr) {
            SetTextureFieldVisible(i, false);
            continue;
        }
        SetTextureFieldVisible(i, record->Visible);
        // A record without a texture, or with a negative mesh index, keeps the field's current
        // one, so it can change the visibility alone.
        if (record->TextureToSet) {
            SetTextureFieldTexture(i, record->TextureToSet);
        }
        if (record->MeshIndex >= 0) {
            SetTextureFieldMesh(i, record->MeshIndex);
        }
    }
    for (std::size_t i = 0; i < m_IProgressBars.size(); ++i) {
        IProgressBarView& bar = *m_IProgressBars[i];
        const TableProgressBarData* record = bars != nullptr ? RecordAt(*bars, static_cast<int>(i)) : nullptr;
        if (record == nullptr) {
            bar.SetNumSteps(0);
            bar.SetVisible(false);
            continue;
        }
        // The step count goes in before the progress, so the fraction is applied to a bar that
        // already has its new number of parts.
        bar.SetNumSteps(record->NumParts);
        bar.SetProgress(record->ProgressFrac);
        bar.SetVisible(record->Visible);
    }
    // Cameo records name their animator by index instead of by their place in the list, so several
    // may address the same one and a bad index is skipped. A null list leaves running animators
    // untouched.
    if (cameos != nullptr) {
        for (const TableLineCameoAnimTriggerData& cameo : *cameos) {
            if (AnimatorControllerSimple* animator =
                    GetCameoAnimatorControllerOnThisTableLine(cameo.m_CameoEffectHolderIndex)) {
                animator->Trigger(cameo.m_AnimatorTriggerName, false, -1, {}, {}, 0.0f);
            }
        }
    }
}

// Hides the fields and buttons without clearing their contents, and also sets the bars to no
// steps. Cameo animators are not stopped here; turning the line off does that.
void TableLine::EmptyLine() {
    for (TextureText2D3D* field : m_TextFields) {
        field->SetVisible(false);
    }
    for (TextureText2D3D* field : m_TextureFields) {
        field->SetVisible(false);
    }
    HideAllButtons();
    HideAllBars();
}

}  // namespace zp
