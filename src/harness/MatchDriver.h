// Plays one match headless through the game's scene flow, frame by frame at 60 frames a second of
// game time: the front end hands a start record to "Game", the match controller runs, every modal
// message is answered with its OK button, and the run ends when its client says so, fails, or
// reaches the frame cap. The match commands of the program and their tests drive matches through
// it; a client (owned by the caller) builds the start record and sees the scenes, the controller's
// state changes and visits and every frame. The driver owns the runtime and the services of the run.
#pragma once

#include "harness/MatchSceneRoute.h"
#include "harness/ScopedMatchServices.h"

#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>

namespace zp::harness {

class MatchDriver {
public:
    using S = GameController::EGameControllerStates;

    // What one command does with its match. Every call comes from inside a frame, or right after it.
    class Client {
    public:
        virtual ~Client() = default;
        virtual GlobalsGame::GameStartInfo BuildStartInfo() = 0;
        virtual void OnSceneLoaded(const std::string& /*sceneName*/) {}
        virtual void OnControllerFound(GameController& /*controller*/) {}
        virtual void OnStateChange(GameController& /*controller*/, S /*from*/, S /*to*/) {}
        virtual void OnVisit(GameController& /*controller*/, const GameController::VisitRecord& /*visit*/) {}
        virtual void OnBackInFrontEnd() {}
        // After each frame while the driver holds the controller and the run goes on.
        virtual void OnFrame(GameController& /*controller*/) {}
        // Whether a modal message on screen is answered with its OK button now.
        virtual bool AnswersMessages() const { return true; }
        // Whether the in-game helps show: each pauses the match until its "Got it" is pressed, so
        // only a client with a person at the device (or one that presses it) wants them.
        virtual bool ShowsHelps() const { return false; }
    };

    enum class EEnd { eFinished, eFailed, eFrameCap };

    static constexpr double d_FrameSeconds = 1.0 / 60.0;

    explicit MatchDriver(Client& client);
    ~MatchDriver();
    MatchDriver(const MatchDriver&) = delete;
    MatchDriver& operator=(const MatchDriver&) = delete;

    // For what must hook into the frame before the match's own systems (a window's events).
    Runtime& GetRuntime() { return *m_Runtime; }

    // Loads the first scene and runs frames until the client finishes the run, it fails, or
    // maxFrames frames have run.
    EEnd Run(long maxFrames);
    void Finish() { m_Finished = true; }
    // The first problem is kept.
    void Fail(std::string problem);
    const std::string& GetProblem() const { return m_Problem; }

    // The controller of the game scene while the driver holds it; null before the game loads and after
    // the client lets it go (or the front end loads).
    GameController* GetController() const { return m_Controller; }
    // The client is done with the controller: no more of its calls reach the client (the scene may go).
    void ReleaseController() { m_Controller = nullptr; }

private:
    void OnControllerFound(GameController& controller);
    void OnStateChange(S from, S to);
    void AnswerMessage();

    Client& m_Client;
    ScopedMatchServices m_Services;
    MatchSceneRoute m_Route;
    GameController* m_Controller = nullptr;
    // The controller whose listeners call this driver, until the end of the run.
    GameController* m_Listened = nullptr;
    bool m_MessageAnswered = false;
    bool m_Finished = false;
    bool m_Failed = false;
    std::string m_Problem;
    // Last, so that the scenes and their controller go before what their listeners call.
    std::unique_ptr<Runtime> m_Runtime;
};

}  // namespace zp::harness
