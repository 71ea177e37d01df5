// The menu screen tests' frame loop: the button fixture's real input (touches and mouse clicks fed
// through the platform's event queue), screens built in code the way a scene file builds them (the
// root made inactive, its widgets added, then switched on, so the screen collects them when it
// wakes), a recording widget that logs every switch and pause it is given, and the log's warnings
// captured. Restores the log sink.
#pragma once

#include "ui/buttons/button_fixture.h"

#include "app/utils/PauseController.h"
#include "platform/log/Log.h"
#include "screens/framework/MenuScreen.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <vector>

namespace zp::test {

// A widget that records what its screen tells it, in one log shared by every widget of a test.
class RecordingScreenWidget : public CloneableComponent<RecordingScreenWidget>, public ISwitchable, public IPausable {
public:
    void TurnOnOff(bool bOn, const std::string& parameterString) override {
        m_Log->push_back(GetSceneObject().GetName() + (bOn ? " on " : " off ") + parameterString);
        m_On = bOn;
    }
    void Pause(const std::string& requestersName, bool pauseFlag) override {
        m_Log->push_back(GetSceneObject().GetName() + (pauseFlag ? " pause " : " resume ") + requestersName);
        m_PauseController.Pause(requestersName, pauseFlag);
    }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    std::vector<std::string>* m_Log = nullptr;
    bool m_On = false;
    PauseController m_PauseController;
};

class ScreenFixture : public ButtonFixture {
protected:
    ScreenFixture() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::eWarning) {
                m_Warnings.emplace_back(line);
            }
        });
    }
    ~ScreenFixture() override { Log::ResetSink(); }

    // An inactive screen root on the buttons' layer: add widgets below it, then Open it.
    SceneObject& MakeScreenRoot(const std::string& name) {
        SceneObject& root = World().CreateObject(name);
        root.SetActive(false);
        root.SetLayer(d_ButtonLayer);
        return root;
    }
    // Adds the screen to the root and switches the root on: the screen collects its widgets.
    MenuScreen& Open(SceneObject& root, const std::vector<SceneObject*>& listedButtons = {},
                     const std::string& prefix = {}) {
        MenuScreen& screen = root.AddComponent<MenuScreen>();
        for (SceneObject* listed : listedButtons) {
            screen.m_MenuButtons.emplace_back(listed);
        }
        screen.m_ButtonPrefixString = prefix;
        root.SetActive(true);
        return screen;
    }
    RecordingScreenWidget& AddRecorder(const std::string& name, SceneObject& parent) {
        SceneObject& object = World().CreateObject(name, &parent.GetTransform());
        auto& widget = object.AddComponent<RecordingScreenWidget>();
        widget.m_Log = &m_Calls;
        return widget;
    }
    MenuButtonMesh& AddButton(const std::string& name, SceneObject& screenRoot, float x, float y) {
        return MakeButton(name, x, y, {}, &screenRoot.GetTransform());
    }

    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Warnings;
};

}  // namespace zp::test
