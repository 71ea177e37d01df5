// The game's own help system: its table of help messages, shown through the engine's help
// spotlight. Made once by the global settings' creation step (GlobalsGame::ms_HelpSystem); the
// match gives it the head-up display and a pause callback while a match runs.
//
// Built so far: the spotlight it shows through and the match hand-over. The table of thirteen
// messages comes with the in-game help work; until then it knows no help type.
#pragma once

#include "ui/help/HelpSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace zp {

class HelpSystemSpotlight;
class Hud;

class HelpSystemPool : public HelpSystem {
public:
    // Pauses (true) or resumes (false) the game by the given requester name.
    using PauseGameCallback = std::function<void(const std::string&, bool)>;

    // The spotlight may be null when the engine carries none; nothing can show then.
    explicit HelpSystemPool(HelpSystemSpotlight* helpSystemSpotlight) : m_Spotlight(helpSystemSpotlight) {}

    HelpSystemSpotlight* GetSpotlight() const { return m_Spotlight; }

    static void SetGameMode(Hud* hud, PauseGameCallback pauseGameCallback);
    static void Release();
    static Hud* GetHud() { return ms_Hud; }
    static bool HasPauseGameCallback() { return static_cast<bool>(ms_PauseGameCallback); }

protected:
    // Empty until the game's table of helps is written; every request is then ignored.
    std::vector<HelpMessageInfo> GetHelpMessageInfos() override { return {}; }

private:
    HelpSystemSpotlight* m_Spotlight;

    static Hud* ms_Hud;
    static PauseGameCallback ms_PauseGameCallback;
};

}  // namespace zp
