#include "harness/MatchDriver.h"

#include "game/EngineServiceBindings.h"

#include "app/root/Engine.h"
#include "input/AftvRemoteDevice.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/FixedStepClock.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/popups/MessagePopUp.h"

#include <utility>

namespace zp::harness {

MatchDriver::MatchDriver(Client& client)
    : m_Client(client),
      m_Route({[this] { return m_Client.BuildStartInfo(); },
               [this](GameController& controller) { OnControllerFound(controller); },
               [this] { m_Client.OnBackInFrontEnd(); },
               [this](const std::string& problem) { Fail(problem); }}),
      m_Runtime(std::make_unique<Runtime>(std::make_unique<FixedStepClock>(d_FrameSeconds))) {
    m_Runtime->SetPacing(false);
    SceneManager& scenes = m_Runtime->GetSceneManager();
    // A bare front end: the route loads the game from it itself, so no menu may run there.
    EngineServiceBindings::RegisterGameScenes(scenes, EngineServiceBindings::EFrontEnd::eBare);
    scenes.AddSceneLoadedCallback([this](Scene& scene, SceneManager::ELoadMode) {
        m_Client.OnSceneLoaded(scene.GetName());
        m_Route.OnSceneLoaded(m_Runtime->GetWorld(), scene.GetName());
    });
    // The remote device the input system reads.
    AftvRemoteDevice::Initialize();
}

MatchDriver::~MatchDriver() {
    if (m_Runtime) {
        m_Runtime->Quit();
    }
}

void MatchDriver::Fail(std::string problem) {
    if (!m_Failed) {
        m_Failed = true;
        m_Problem = std::move(problem);
    }
}

MatchDriver::EEnd MatchDriver::Run(long maxFrames) {
    // Input, then the root object's frame loop, then animation, in every frame.
    m_Runtime->AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
    Engine::AttachFrameLoop(*m_Runtime);
    AnimationSystem::Attach(*m_Runtime);
    m_Runtime->GetSceneManager().LoadScene(0);
    for (long frame = 0; frame < maxFrames && !m_Failed && !m_Finished; ++frame) {
        m_Runtime->RunFrame();
        if (m_Failed || m_Finished || m_Controller == nullptr) {
            continue;
        }
        AnswerMessage();
        m_Client.OnFrame(*m_Controller);
    }
    if (m_Listened != nullptr && m_Controller != nullptr) {
        m_Listened->SetStateChangeListener(nullptr);
        m_Listened->SetVisitListener(nullptr);
        m_Listened = nullptr;
    }
    m_Controller = nullptr;
    m_Runtime->Quit();
    return m_Failed ? EEnd::eFailed : m_Finished ? EEnd::eFinished : EEnd::eFrameCap;
}

void MatchDriver::OnControllerFound(GameController& controller) {
    m_Controller = &controller;
    m_Listened = &controller;
    controller.SetStateChangeListener([this](S from, S to) { OnStateChange(from, to); });
    controller.SetVisitListener([this](const GameController::VisitRecord& visit) {
        if (m_Controller != nullptr) {
            m_Client.OnVisit(*m_Controller, visit);
        }
    });
    // A help pauses the match until someone dismisses it, so only a client that has someone to
    // do so lets them show.
    if (GlobalsGame::ms_HelpSystem) {
        GlobalsGame::ms_HelpSystem->TriggerEnabled(m_Client.ShowsHelps());
    }
    m_Client.OnControllerFound(controller);
}

void MatchDriver::OnStateChange(S from, S to) {
    if (m_Controller == nullptr) {
        return;
    }
    if (to == S::eModalGameStateMessageBoxOn) {
        m_MessageAnswered = false;
    }
    m_Client.OnStateChange(*m_Controller, from, to);
    if (to == S::eReturnToFrontEnd) {
        // The front end is loading: the game scene goes, and its controller with it.
        m_Controller = nullptr;
    }
}

void MatchDriver::AnswerMessage() {
    if (m_Controller->GetState() != S::eModalGameStateMessageBoxOn || m_MessageAnswered ||
        Engine::ms_MessagePopupHandler == nullptr || !m_Client.AnswersMessages()) {
        return;
    }
    m_MessageAnswered = Engine::ms_MessagePopupHandler->PressButtonOnActiveModalPopUp("PopupButtonOK");
}

}  // namespace zp::harness
