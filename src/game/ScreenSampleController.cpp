/*
 * Shows one menu screen copied from a template and reports what is done on it. The first Update
 * copies the screen, connects it to the camera, the pool and the stored table lines, and turns it
 * on; each later Update polls it for presses, touches, slider moves, typing and selector changes.
 * What it finds goes through Report, which drops an immediate repeat and sends the rest to a list,
 * the log and the status label. When no screen could be set up, the polling does nothing.
 */
#include "game/ScreenSampleController.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "game/ScreenTemplateCopy.h"
#include "game/TablesGalleryList.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/MenuScreen.h"
#include "ui/decorations/ITouchableView.h"
#include "ui/tables/TableDisplayerScrollableTable.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>

namespace zp {

// Copies the settings only. The screen, its template, the label, the status and the started flag
// are not taken over, so a clone sets up a screen of its own. The data folder has to be copied
// here because it is not a field of the scene file but is set by the step that runs after loading.
ScreenSampleController::ScreenSampleController(const ScreenSampleController& other)
    : CloneableComponent<ScreenSampleController>(other),
      m_Camera(other.m_Camera),
      m_ScreenTemplate(other.m_ScreenTemplate),
      m_TurnOnParameters(other.m_TurnOnParameters),
      m_MessageText(other.m_MessageText),
      m_ScrollingText(other.m_ScrollingText),
      m_ScrollingTextMain(other.m_ScrollingTextMain),
      m_TableOfflineData(other.m_TableOfflineData),
      m_ObjectPool(other.m_ObjectPool),
      m_DataFolder(other.m_DataFolder) {}

// Of the copied members only these two refer to scene objects; the others hold text or the folder
// and need no mapping.
void ScreenSampleController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_ObjectPool = map.Map(m_ObjectPool);
}

void ScreenSampleController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<ScreenSampleController> table = [] {
        using R = ScreenSampleController;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        ScreenTemplateCopy::NameField(t, "m_ScreenTemplate", &R::m_ScreenTemplate);
        t.String("m_TurnOnParameters", &R::m_TurnOnParameters);
        t.String("m_MessageText", &R::m_MessageText);
        t.String("m_ScrollingText", &R::m_ScrollingText);
        t.String("m_ScrollingTextMain", &R::m_ScrollingTextMain);
        t.String("m_TableOfflineData", &R::m_TableOfflineData);
        SceneReferenceFields::Component(t, "m_ObjectPool", &R::m_ObjectPool);
        return t;
    }();
    // The function passed last takes the data folder from the load context, since CopyScreen needs
    // it later to find the template and the context is not kept.
    registry.Add<ScreenSampleController>(
        d_TypeName, table,
        [](ComponentLoadContext& context, ScreenSampleController& controller) {
            controller.m_DataFolder = context.GetDataFolder();
        });
}

// Sets m_Screen and, when the screen has one, the status label. On false m_Screen is empty, which
// makes TurnScreenOn stop early and keeps Update idle.
bool ScreenSampleController::CopyScreen() {
    SceneObject* copy =
        ScreenTemplateCopy::Copy(GetWorld(), m_DataFolder, m_ScreenTemplate, m_Template, "screen sample");
    if (copy == nullptr) {
        return false;
    }
    m_Screen = copy->GetComponent<MenuScreen>();
    if (m_Screen.Get() == nullptr) {
        Log::Error("screen sample: the template " + m_ScreenTemplate + " has no MenuScreen at its root");
        return false;
    }
    // A screen without this child still works; its reports then go to the list and the log only.
    if (Transform* status = copy->GetTransform().Find(d_StatusPath)) {
        m_StatusLabel = status->GetSceneObject().GetComponent<TextureText2D3D>();
    }
    return true;
}

// The handle gives null when there is no template object left to destroy, for instance when no
// Update ever ran.
void ScreenSampleController::OnDestroy() {
    if (SceneObject* screenTemplate = m_Template.Get()) {
        screenTemplate->Destroy();
    }
}

// Camera, pool and table lines are in place before TurnOn, while the message and scrolling texts
// are set on the screen once it is on. Each of these parts is optional and is skipped when its
// object, service or text is missing.
void ScreenSampleController::TurnScreenOn() {
    if (!CopyScreen()) {
        return;
    }
    MenuScreen* screen = m_Screen.Get();
    Transform& root = screen->GetTransform();
    if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    // The list's lines come from the pool given here, and its table reads them from the store at
    // its next step; a run without a profile store shows an empty list.
    Transform* listObject = root.Find(d_TableListPath);
    auto* list = listObject != nullptr ? listObject->GetSceneObject().GetComponent<TableDisplayerScrollableTable>()
                                       : nullptr;
    if (list != nullptr && m_ObjectPool.Get() != nullptr) {
        list->SetObjectPool(m_ObjectPool.Get());
    }
    Transform* tableObject = root.Find(d_TablePath);
    auto* table = tableObject != nullptr ? tableObject->GetSceneObject().GetComponent<TablesGalleryList>() : nullptr;
    // The lines are stored under the names the table component itself carries, so the setting
    // holds just the data and not where it goes.
    if (table != nullptr && Engine::ms_PersistentDataContainer) {
        if (!Engine::ms_PersistentDataContainer->SetString(table->m_PersistentDataThreadName,
                                                           table->m_PersistentDataName, m_TableOfflineData)) {
            Log::Warning("the screen sample could not store its table's lines");
        }
    }
    screen->TurnOn(true, m_TurnOnParameters);
    if (!m_MessageText.empty()) {
        screen->MessageBox_SetText(0, m_MessageText, 0.9f, 0);
    }
    if (!m_ScrollingText.empty()) {
        screen->ScrollingText_SetMainText(m_ScrollingText, m_ScrollingTextMain);
    }
    // Remembers the selector's starting value, so that the first poll does not report it as a
    // change.
    if (const auto value = screen->SelectorGetValue(d_SelectorName)) {
        m_LastSelectorValue = *value;
    }
    Report("Turned on with \"" + m_TurnOnParameters + "\"");
}

// Compares with the last status only: A, A, B, A is kept as A, B, A. This lets Update report a
// held slider every frame without flooding the list, as a new entry appears only when the text
// changes.
void ScreenSampleController::Report(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    m_Reports.push_back(m_Status);
    Log::Info("screen sample: " + m_Status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

// The flag is set before the screen is turned on, so a failed copy is not tried again every frame.
// Polling starts with the call after that.
void ScreenSampleController::Update() {
    if (!m_Started) {
        m_Started = true;
        TurnScreenOn();
        return;
    }
    MenuScreen* screen = m_Screen.Get();
    if (screen == nullptr) {
        return;
    }
    // As the front-end controller does: one pressed name a frame, its "$" flags cut off.
    std::optional<std::string> text;
    if (const auto pressed = screen->ButtonGetPressedName(text)) {
        Report("Pressed " + ZanthUtils::RemoveButtonFlags(*pressed) + (text ? " (" + *text + ")" : std::string()));
    }
    if (const auto touched = screen->TouchableGetTouched()) {
        // Several areas can be reported in one frame; the label is then left showing the last
        // report of the frame.
        for (ITouchableView* area : *touched) {
            Report("Touched " + area->GetName());
        }
    }
    if (const auto boxButton = screen->MessageBox_GetButtonPressedName(0)) {
        Report("Message box " + *boxButton);
    }
    if (screen->TableHasTableLineButtonBeenPressedOneShot(0)) {
        if (const auto line = screen->TableGetLineButtonPressed(0)) {
            const auto name = screen->TableGetSQLFieldText(line->m_TableLineIndex, TablesGalleryList::d_FieldName, 0);
            Report("Line " + std::to_string(line->m_TableLineIndex + 1) + " " + name.value_or(""));
        }
    }
    ISliderView::ESliderGrabStatus grab = ISliderView::ESliderGrabStatus::eNone;
    const float fraction = screen->SliderGetPositionFrac(d_SliderName, grab);
    // Only a slider being grabbed or held is reported, so a position that changes without a touch
    // stays silent.
    if (grab == ISliderView::ESliderGrabStatus::eGrab_Start || grab == ISliderView::ESliderGrabStatus::eGrab_Held) {
        // Adding a half before the floor rounds to the nearest percent: 0.456 gives 46.1 and so
        // 46, and 0.874 gives 87.9 and so 87.
        Report("Volume " + std::to_string(static_cast<int>(std::floor(0.5f + fraction * 100.0f))) + " %");
    }
    // The key only signals that something was typed; the report carries the whole text so far, and
    // a key that leaves it unchanged adds nothing if that was also the last report.
    if (const auto key = screen->KeyboardScan()) {
        Report("Typed \"" + screen->KeyboardGetTypedText(0).value_or("") + "\"");
    }
    // No value at all does not count as a change, so the last known one is kept for the next
    // comparison.
    if (const auto value = screen->SelectorGetValue(d_SelectorName); value && *value != m_LastSelectorValue) {
        m_LastSelectorValue = *value;
        Report("Game type " + *value);
    }
}

}  // namespace zp
