#include "game/PopUpGalleryController.h"

#include "game/SceneFileComponents.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/content/ContentError.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/IButtonView.h"
#include "ui/buttons/ISliderView.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <filesystem>

namespace zp {

PopUpGalleryController::PopUpGalleryController(const PopUpGalleryController& other)
    : CloneableComponent<PopUpGalleryController>(other),
      m_Camera(other.m_Camera),
      m_StatusLabel(other.m_StatusLabel),
      m_BoxTemplates(other.m_BoxTemplates),
      m_BoxTexts(other.m_BoxTexts),
      m_SecondsWithoutButtons(other.m_SecondsWithoutButtons) {}

void PopUpGalleryController::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
    m_StatusLabel = map.Map(m_StatusLabel);
}

void PopUpGalleryController::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<PopUpGalleryController> table = [] {
        using R = PopUpGalleryController;
        FieldTable<R> t;
        t.Custom(
             "m_BoxTemplates", "array", true,
             [](const ContentNode& node, R& gallery) {
                 gallery.m_BoxTemplates.clear();
                 for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                     const ContentNode element = node.Element(i);
                     const std::string path = element.ReadString();
                     if (!path.starts_with("templates/") || !path.ends_with(SceneFile::d_TemplateSuffix)) {
                         element.Fail(std::string("expected a file templates/<Name>") +
                                      SceneFile::d_TemplateSuffix);
                     }
                     // Checked now, so that a missing file fails the scene before it runs.
                     const ComponentLoadContext* context = ComponentLoadContext::Current();
                     if (context == nullptr ||
                         !std::filesystem::is_regular_file(context->DataFile(element))) {
                         element.Fail("no such file in the data folder");
                     }
                     gallery.m_BoxTemplates.push_back(path);
                 }
             })
            .Custom("m_BoxTexts", "array", false,
                    [](const ContentNode& node, R& gallery) {
                        gallery.m_BoxTexts.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            gallery.m_BoxTexts.push_back(node.Element(i).ReadString());
                        }
                    })
            .Float("m_SecondsWithoutButtons", &R::m_SecondsWithoutButtons, false, 0.5f, 60.0f);
        SceneReferenceFields::Component(t, "m_Camera", &R::m_Camera, true);
        SceneReferenceFields::Component(t, "m_StatusLabel", &R::m_StatusLabel);
        return t;
    }();
    registry.Add<PopUpGalleryController>(d_TypeName, table);
}

MenuMessageBox* PopUpGalleryController::GetBox(int index) const {
    if (index < 0 || index >= GetNumBoxes()) {
        return nullptr;
    }
    return m_Boxes[static_cast<std::size_t>(index)].Get();
}

void PopUpGalleryController::Start() {
    if (Camera* camera = m_Camera.Get(); camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    // The gallery's own labels; the boxes, copied in below, are switched one at a time.
    for (TextureText2D3D* label : GetComponentsInChildren<TextureText2D3D>()) {
        label->TurnOnOffManually(true);
    }
    World& world = GetSceneObject().GetWorld();
    for (const std::string& path : m_BoxTemplates) {
        try {
            const SceneFile file(GameSettings::ShippedDataFolder() / path, GameSettings::ShippedDataFolder());
            SceneObject& stored = file.BuildTemplate(world, SceneFileComponents::Get());
            SceneObject& copy = world.Instantiate(stored, &GetTransform());
            copy.SetName(file.GetName());
            if (auto* box = copy.GetComponent<MenuMessageBox>()) {
                m_Boxes.emplace_back(box);
                m_BoxNames.push_back(file.GetName());
            } else {
                Log::Error("pop-up gallery: " + path + " holds no message box");
            }
        } catch (const ContentError& e) {
            // The scene was checked before the run; only a file changed since then gets here.
            Log::Error(std::string("pop-up gallery: ") + e.what());
        }
    }
    Show(0);
}

void PopUpGalleryController::Show(int index) {
    if (MenuMessageBox* shown = GetBox(m_Current)) {
        shown->TurnOnOffManual(false);
    }
    m_Current = GetNumBoxes() > 0 ? index % GetNumBoxes() : -1;
    MenuMessageBox* box = GetBox(m_Current);
    if (box == nullptr) {
        SetStatus("No boxes");
        return;
    }
    const std::string& name = m_BoxNames[static_cast<std::size_t>(m_Current)];
    const std::string text = m_Current < static_cast<int>(m_BoxTexts.size())
                                 ? m_BoxTexts[static_cast<std::size_t>(m_Current)]
                                 : name;
    box->SetText(text, MenuMessageBox::EMessageBoxSizes::eAutoSize, d_UsableWidthFrac);
    // As the scheduler does for modal boxes: every banner shown.
    box->SetBannerTTsVisible(std::vector<bool>(static_cast<std::size_t>(box->GetNumBannerTTs()), true));
    box->TurnOnOffManual(true);
    m_ShownAtTime = Engine::ms_TimeUpdateStartTime;
    SetStatus(std::to_string(m_Current + 1) + " of " + std::to_string(GetNumBoxes()) + ": " + name);
}

void PopUpGalleryController::SetStatus(std::string status) {
    if (status == m_Status) {
        return;
    }
    m_Status = std::move(status);
    if (TextureText2D3D* label = m_StatusLabel.Get()) {
        label->SetText(m_Status, true);
    }
}

void PopUpGalleryController::Update() {
    if (!m_Started) {
        m_Started = true;
        Start();
        return;
    }
    MenuMessageBox* box = GetBox(m_Current);
    if (box == nullptr) {
        return;
    }
    const std::string& name = m_BoxNames[static_cast<std::size_t>(m_Current)];
    if (const std::optional<std::vector<SliderChangedInfo>> moved = box->SliderGetSlidersChangedList()) {
        const SliderChangedInfo& last = moved->back();
        SetStatus(name + ": " + last.m_SliderName + " " +
                  std::to_string(static_cast<int>(std::floor(0.5f + last.m_PositionFracNew * 100.0f))) +
                  " %");
    }
    if (const std::optional<std::string> pressed = box->GetPressedButtonName()) {
        Log::Info("pop-up gallery: " + name + " answered " + *pressed);
        Show(m_Current + 1);
        SetStatus(GetStatus() + " (last: " + *pressed + ")");
        return;
    }
    if (box->GetButtonViews().empty() &&
        Engine::ms_TimeUpdateStartTime - m_ShownAtTime >= m_SecondsWithoutButtons) {
        Show(m_Current + 1);
    }
}

}  // namespace zp
