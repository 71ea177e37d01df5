// The pop-up gallery in a real window, put together as `zanthpool run --window --scene` puts it:
// the game's scenes and services, the root object made by the scene's start-up (so its pop-up
// scheduler, darkener, touch screen, joypad manager and virtual mouse are the game's), the
// window's input first in every frame, on a fixed 60 Hz step. Tests feed key, mouse and controller
// events through the platform's input event queue and read the drawn frame.
#pragma once

#include "scene_window_fixture.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "game/EngineServiceBindings.h"
#include "game/GlobalsGameServiceBindings.h"
#include "game/PopUpGalleryController.h"
#include "game/SceneFileStart.h"
#include "input/AftvRemoteDevice.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Color.h"
#include "platform/net/NetworkReachability.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/FixedStepClock.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/popups/MenuMessageBox.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/text/CameraOnOffController.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zp::test {

class PopUpGalleryWindowTest : public SceneWindowTest {
protected:
    // Starts the gallery scene and runs the frames its first box takes to come in.
    void StartGallery(int framesToSettle) {
        Engine::ResetClassState();
        GlobalsGame::ResetClassState();
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eNotReachable);
        m_Backend->UpdateScreen();
        Engine::InstallPrefStore(std::make_unique<MemoryPrefStore>());
        Engine::InstallServices(std::make_unique<EngineServiceBindings>());
        GlobalsGame::InstallServices(std::make_unique<GlobalsGameServiceBindings>());
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        SceneManager& scenes = m_Runtime->GetSceneManager();
        EngineServiceBindings::RegisterGameScenes(scenes);
        AftvRemoteDevice::Initialize();
        m_Backend->Attach(*m_Runtime);
        m_Runtime->AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        Engine::AttachFrameLoop(*m_Runtime);
        AnimationSystem::Attach(*m_Runtime);
        std::string problem;
        const std::shared_ptr<const SceneFile> file = SceneFileStart::Read(
            std::filesystem::path(ZP_SOURCE_DIR) / "data" / "scenes" / "PopUpGallery.scene.json", problem);
        ASSERT_NE(file, nullptr) << problem;
        ASSERT_TRUE(SceneFileStart::Register(scenes, file, problem)) << problem;
        scenes.LoadScene(file->GetName());
        m_Runtime->RunFrames(framesToSettle);
        m_Gallery = m_Runtime->GetWorld().FindComponent<PopUpGalleryController>();
        ASSERT_NE(m_Gallery, nullptr);
        ASSERT_NE(Engine::ms_MessagePopupHandler, nullptr) << "the root object's scheduler";
        m_PadId = InputSystem::AddDevice({"HID", "Gamepad", "Pad", {}})->GetDeviceId();
    }
    void TearDown() override {
        // The window's frame loop first, then the services it ran with.
        const int padId = m_PadId;
        SceneWindowTest::TearDown();
        GlobalsGame::InstallServices(nullptr);
        Engine::InstallServices(nullptr);
        Engine::InstallPrefStore(nullptr);
        GlobalsGame::ResetClassState();
        Engine::ResetClassState();
        NetworkReachability::SetOverride(std::nullopt);
        if (InputDevice* pad = InputSystem::FindDevice(padId); pad != nullptr && padId != 0) {
            InputSystem::RemoveDevice(*pad);
        }
    }

    static MessagePopUp& PopUps() { return *Engine::ms_MessagePopupHandler; }
    // The kind of the modal box on screen, or its name's empty text when none stands.
    static std::string ShownKind() {
        const std::shared_ptr<MessagePopUpForm> form = PopUps().GetMessagePopupFormCurrentlyActive();
        return form ? MessagePopUpForm::GetPopUpTypeName(form->PopupType) : "";
    }
    static MenuMessageBox* ShownBox() {
        const MessagePopUp::BoxState* shown = PopUps().GetActiveModalBox();
        return shown != nullptr ? dynamic_cast<MenuMessageBox*>(shown->GetView()) : nullptr;
    }
    static MenuButtonMesh* ShownButton(const std::string& name) {
        MenuMessageBox* box = ShownBox();
        if (box == nullptr) {
            return nullptr;
        }
        for (IButtonView* view : box->GetButtonViews()) {
            if (view->GetName() == name) {
                return dynamic_cast<MenuButtonMesh*>(view);
            }
        }
        return nullptr;
    }
    static Camera& PopUpCamera() { return *PopUps().m_CameraOnOffController->GetCamera(); }
    // A point on a button's face, below its caption, on the screen.
    static Vector3 ButtonFace(const MenuButtonMesh& button) {
        return PopUpCamera().WorldToScreenPoint(button.GetTransform().GetPosition() +
                                                Vector3(0.0f, -0.045f, 0.0f));
    }

    // A key of the window's keyboard or a button of the controller, pressed for a few frames.
    void Press(int deviceId, const std::string& control) {
        InputSystem::QueueEvent(InputEvent::Button(deviceId, control, true));
        m_Runtime->RunFrames(3);
        InputSystem::QueueEvent(InputEvent::Button(deviceId, control, false));
        m_Runtime->RunFrames(3);
    }
    int KeyboardId() { return m_Backend->GetInput().GetKeyboardId(); }

    PopUpGalleryController* m_Gallery = nullptr;
    int m_PadId = 0;
};

}  // namespace zp::test
