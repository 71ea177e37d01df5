// The in-game helps in a headless match of the game's own scene flow against a beginner computer:
// a person who breaks sees the break-shot help a second after the break is set up; a person who
// comes to the table after the computer's break and lets the shot clock run sees the shot-clock help
// once the clock falls below three quarters (and the aim help of the ball the display highlights).
// Each pauses the match under "HelpSystem" while it shows and is dismissed by a click on "Got it" fed
// through the platform's event queue, which resumes the match; none shows more often than the
// profile has showings left, the counts are stored, and a help already seen never appears. A
// driver client with no one to press "Got it" (the scripted shots) shows none.
#include "harness/MatchDriver.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/random/GlobalRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/screen/Screen.h"
#include "profile/store/PersistentDataContainer.h"
#include "simulation/ai/GameAI.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/help/HelpSystemSpotlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zp::harness {
namespace {

using EGameTypes = GameAITypes::EGameTypes;

class HelpClient : public MatchDriver::Client {
public:
    HelpClient(bool personBreaks, std::vector<std::string> usedUp)
        : m_PersonBreaks(personBreaks), m_UsedUp(std::move(usedUp)) {}

    GlobalsGame::GameStartInfo BuildStartInfo() override {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        // Seat 0 breaks. The computer is a beginner, so the person soon comes to the table.
        const int person = m_PersonBreaks ? 0 : 1;
        PoolPlayer::PlayerInfo human("Ann", person, 5, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f, false,
                                     Side::Right, GameAI::GetCPUOpponentAbilityInfo(5));
        PoolPlayer::PlayerInfo cpu("Bob", 1 - person, 0, PoolPlayer::EPlayerTypes::eCPU, false, false,
                                   GameAI::GetCPUOpponentBreakStrengthFrac(0), false, Side::Right,
                                   GameAI::GetCPUOpponentAbilityInfo(0));
        GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU, EGameTypes::e9Ball,
                                        "Test", "PreGermany", 1, false, false, true, false, d_ShotClockSeconds,
                                        std::nullopt);
        return m_PersonBreaks ? GlobalsGame::GameStartInfo(std::move(match), human, cpu, {}, {5u, 6u})
                              : GlobalsGame::GameStartInfo(std::move(match), cpu, human, {}, {5u, 6u});
    }
    bool ShowsHelps() const override { return m_ShowsHelps; }
    void OnSceneLoaded(const std::string& sceneName) override {
        // The player has seen these before: their stored counts are 0 when the match starts.
        if (sceneName != Engine::d_FrontEndSceneName || m_UsedUp.empty() || !GlobalsGame::ms_HelpSystem) {
            return;
        }
        for (const std::string& name : m_UsedUp) {
            Engine::ms_PersistentDataContainer->SetInt("Global", name, -1, 0);
        }
        GlobalsGame::ms_HelpSystem->Init();
    }
    void OnFrame(GameController& controller) override {
        ++m_Frame;
        HelpSystemSpotlight* spotlight = Engine::ms_HelpSystemSpotlight;
        ASSERT_NE(spotlight, nullptr) << "the engine carries the spotlight";
        const bool showing = spotlight->IsShowing();
        if (showing && !m_WasShowing) {
            m_Shown.push_back(GlobalsGame::ms_HelpSystem->GetHelpCurrentlyActiveTypeStr());
            m_ShownAtFrame = m_Frame;
            m_PausedWhileShown.push_back(controller.IsPaused());
        }
        if (showing && m_Frame == m_ShownAtFrame + 40) {
            m_StillPausedBeforeClick.push_back(controller.IsPaused());
            ClickGotIt(*spotlight);
        }
        if (!showing && m_WasShowing) {
            m_DismissedAtFrame = m_Frame;
        }
        if (m_DismissedAtFrame > 0 && m_Frame == m_DismissedAtFrame + 5) {
            m_PausedAfterDismissal.push_back(controller.IsPaused());
        }
        m_WasShowing = showing;
        if (m_Frame > 60 * 60) {
            for (const HelpSystemPool::HelpRow& row : HelpSystemPool::GetHelpRows()) {
                m_CountsAtEnd[row.m_Name] = Engine::ms_PersistentDataContainer->GetInt("Global", row.m_Name, -1);
            }
            m_Driver->Finish();
        }
    }

    // A mouse click at the button's place on the screen, as a person's hand gives it.
    void ClickGotIt(const HelpSystemSpotlight& spotlight) {
        const Vector3 local = spotlight.m_ButtonGotIt->GetPositionLocal();
        const float width = static_cast<float>(Screen::GetWidth());
        const float height = static_cast<float>(Screen::GetHeight());
        const float aspect = width / height;
        const Vector2 at((0.5f + local.x / (2.0f * aspect)) * width, (0.5f + local.y * 0.5f) * height);
        InputSystem::QueueEvent(InputEvent::Pointer(m_Mouse, at));
        InputSystem::QueueEvent(InputEvent::Button(m_Mouse, "leftButton", true));
        m_ReleasePending = true;
    }
    void ReleaseIfPending() {
        if (m_ReleasePending) {
            InputSystem::QueueEvent(InputEvent::Button(m_Mouse, "leftButton", false));
            m_ReleasePending = false;
        }
    }

    static constexpr int d_ShotClockSeconds = 12;
    MatchDriver* m_Driver = nullptr;
    bool m_PersonBreaks = true;
    bool m_ShowsHelps = true;
    std::vector<std::string> m_UsedUp;
    std::vector<std::string> m_Shown;
    std::vector<bool> m_PausedWhileShown;
    std::vector<bool> m_StillPausedBeforeClick;
    std::vector<bool> m_PausedAfterDismissal;
    long m_Frame = 0;
    long m_ShownAtFrame = -1;
    long m_DismissedAtFrame = -1;
    bool m_WasShowing = false;
    bool m_ReleasePending = false;
    int m_Mouse = 0;
    std::map<std::string, int> m_CountsAtEnd;
};

// Releases the mouse button a frame after each press, from the client's frame hook.
class ReleasingClient : public HelpClient {
public:
    using HelpClient::HelpClient;
    void OnFrame(GameController& controller) override {
        ReleaseIfPending();
        HelpClient::OnFrame(controller);
    }
};

TEST(HelpMatchTest, EachHelpAppearsAtItsMomentOncePerShowingLeftAndPausesTheMatch) {
    struct Case {
        const char* m_What;
        bool m_PersonBreaks;
        std::vector<std::string> m_UsedUp;
        std::string m_Expected;  // shown exactly once; empty: never
        std::string m_Absent;    // never shown
        bool m_ShowsHelps = true;
    };
    const std::vector<Case> cases = {
        {"the person breaks", true, {}, "ID_BreakShot1", ""},
        {"the person's clock runs", false, {}, "ID_ShotClock", "ID_BreakShot1"},
        {"the shot-clock help was seen before", false, {"ID_ShotClock"}, "", "ID_ShotClock"},
        // A scripted client with no one to press "Got it": no help stops its match.
        {"no one at the device", false, {}, "", "ID_ShotClock", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        GlobalRandom::Seed(5u);
        InputSystem::Reset();
        ReleasingClient client(c.m_PersonBreaks, c.m_UsedUp);
        client.m_ShowsHelps = c.m_ShowsHelps;
        // The device's mouse, there from the start as a desktop's is.
        client.m_Mouse = InputSystem::AddDevice({"Headless", "Mouse", "Mouse", {}})->GetDeviceId();
        MatchDriver driver(client);
        client.m_Driver = &driver;
        EXPECT_EQ(driver.Run(60L * 60L * 2L), MatchDriver::EEnd::eFinished) << driver.GetProblem();
        const auto count = [&client](const std::string& name) {
            return std::count(client.m_Shown.begin(), client.m_Shown.end(), name);
        };
        if (!c.m_Expected.empty()) {
            EXPECT_EQ(count(c.m_Expected), 1) << c.m_Expected;
        }
        if (!c.m_Absent.empty()) {
            EXPECT_EQ(count(c.m_Absent), 0) << c.m_Absent;
        }
        for (const HelpSystemPool::HelpRow& row : HelpSystemPool::GetHelpRows()) {
            const bool usedUp = std::find(c.m_UsedUp.begin(), c.m_UsedUp.end(), row.m_Name) != c.m_UsedUp.end();
            const long left = usedUp ? 0 : row.m_RepeatCount;
            EXPECT_LE(count(row.m_Name), left) << row.m_Name << ": no more often than its showings left";
            EXPECT_EQ(client.m_CountsAtEnd[row.m_Name], left - count(row.m_Name)) << row.m_Name << " as stored";
        }
        if (!c.m_ShowsHelps) {
            EXPECT_TRUE(client.m_Shown.empty());
        }
        const std::vector<bool> all(client.m_Shown.size(), true);
        EXPECT_EQ(client.m_PausedWhileShown, all) << "paused while the help shows";
        EXPECT_EQ(client.m_StillPausedBeforeClick, all);
        EXPECT_EQ(client.m_PausedAfterDismissal, std::vector<bool>(client.m_Shown.size(), false))
            << "the click on Got it resumes the match";
    }
    InputSystem::Reset();
}

}  // namespace
}  // namespace zp::harness
