// The online step kinds: display-name moderation, the link's disconnect, the waits for a pairing,
// and the waiting-player message that the lobby server pushes to a test bot (its competition and
// the identity to play under). Each reports the link and the lobby as they really stand: no link,
// no connection or no message is a failure or a false decision, never a silent pass.
#include "sequencer/SequenceStepKinds.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkBase.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/log/Log.h"
#include "sequencer/GUISequencer.h"
#include "sequencer/SequenceStepDeadline.h"

namespace zp {

namespace {

using Fields = SequenceStepKinds::Fields;
using EStepResult = SequenceStep::EStepResult;

constexpr const char* d_NotConnected = "not connected to the game server";
constexpr const char* d_NoLobby = "the lobby does not exist";
constexpr const char* d_NetworkDisconnectReason = "SequenceStep_NetworkDisconnect";
// Compared as a whole in ResolveTableLineValue, so the leading dollar sign is part of the value.
constexpr std::string_view d_CompNameValue = "$WaitForSomeoneToPlay_CompName";

// A link in any state other than fully connected with encryption counts as not connected here, and
// so does a missing link object.
bool IsConnectedToGameServer() {
    return Engine::ms_NetworkBase != nullptr &&
           Engine::ms_NetworkBase->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
}

// A missing link reads as unpaired instead of as an error, so the pairing waits can keep polling
// while no link exists.
bool IsPaired() {
    return Engine::ms_NetworkBase != nullptr && Engine::ms_NetworkBase->GamePairingIsPaired();
}

// The competition name of the lobby's last waiting-player message, if one has arrived.
std::optional<std::string> WaitingCompName() {
    // An empty result covers two cases that callers cannot tell apart: there is no lobby, or the
    // lobby has no name to give.
    return Engine::ms_NetworkLobby != nullptr ? Engine::ms_NetworkLobby->PlayerWaiting_GetCompName() : std::nullopt;
}

// ---- Display-name moderation ----

enum class EModeration { eApprove, eBlock, eReject };

// Sends the moderation request for this device's own name. The server honours it only for its
// test-bot accounts, and the client asks only while it is one.
class ModerationStep : public SequenceStep {
public:
    ModerationStep(float preDelayInMS, EModeration moderation) : SequenceStep(preDelayInMS), m_Moderation(moderation) {}
    // The three checks return before anything is sent, and the first one that fails decides the
    // message: link, then bot account, then lobby.
    EStepResult PerformStepAction() override {
        if (!IsConnectedToGameServer()) {
            return Failure(d_NotConnected);
        }
        if (!Engine::GetSmokeTestActiveAndWeAreANetworkBot()) {
            return Failure("display-name moderation is only for network test bots");
        }
        NetworkLobby* lobby = Engine::ms_NetworkLobby;
        if (lobby == nullptr) {
            return Failure(d_NoLobby);
        }
        // Both values are read when the step runs, not when the script is built, so the request
        // carries the identity the engine holds at that moment.
        const std::string uniqueID = Engine::GetOnlineUniqueID();
        const std::string passwordHash = Engine::GetPasswordHash();
        // Starting from false means that a moderation value matching no case ends as a failure and
        // not as a request that was sent.
        bool sent = false;
        switch (m_Moderation) {
            case EModeration::eApprove:
                sent = lobby->DisplayName_Approve(uniqueID, passwordHash);
                break;
            case EModeration::eBlock:
                sent = lobby->DisplayName_Block(uniqueID, passwordHash);
                break;
            case EModeration::eReject:
                sent = lobby->DisplayName_Reject(uniqueID, passwordHash);
                break;
        }
        // Success rests on the lobby's return value alone; the step does not wait for an answer
        // from the server.
        return sent ? EStepResult::eStepped_Success : Failure("the moderation request could not be sent");
    }

private:
    EModeration m_Moderation;
};

// The three subclasses fix the moderation value in their constructors, so MakeOnline can build
// them from the delay alone, like the other steps without fields.
class SequenceStep_DisplayNameApprove final : public ModerationStep {
public:
    explicit SequenceStep_DisplayNameApprove(float preDelayInMS) : ModerationStep(preDelayInMS, EModeration::eApprove) {}
};

class SequenceStep_DisplayNameBlock final : public ModerationStep {
public:
    explicit SequenceStep_DisplayNameBlock(float preDelayInMS) : ModerationStep(preDelayInMS, EModeration::eBlock) {}
};

class SequenceStep_DisplayNameReject final : public ModerationStep {
public:
    explicit SequenceStep_DisplayNameReject(float preDelayInMS) : ModerationStep(preDelayInMS, EModeration::eReject) {}
};

// ---- The link ----

class SequenceStep_NetworkDisconnect final : public SequenceStep {
public:
    using SequenceStep::SequenceStep;
    // Unlike in the moderation steps, a missing link is a success here, because the state the
    // script asks for already holds. With a link, the step succeeds right after the Disconnect
    // call and does not check the resulting state.
    EStepResult PerformStepAction() override {
        if (Engine::ms_NetworkBase == nullptr) {
            Log::Info("sequencer: NetworkDisconnect: no game-server link to disconnect");
            return EStepResult::eStepped_Success;
        }
        Engine::ms_NetworkBase->Disconnect(NetworkBase::EDisconnectReasons::eNetworkError, d_NetworkDisconnectReason);
        return EStepResult::eStepped_Success;
    }
};

class SequenceStep_WaitForPairing final : public SequenceStep {
public:
    SequenceStep_WaitForPairing(float preDelayInMS, float timeoutInSeconds)
        : SequenceStep(preDelayInMS), m_Timeout(timeoutInSeconds) {}
    // Performed again for as long as it returns eWaiting. The deadline is armed here and not in
    // the constructor, so time spent on earlier steps of the script does not count against it.
    EStepResult PerformStepAction() override {
        m_Timeout.ArmIfNeeded();
        // Pairing is tested before the deadline: if both are true on the same poll, the step
        // succeeds.
        if (IsPaired()) {
            // Both final results re-arm the deadline, so the same step object can run again, for
            // example in a loop, without inheriting the time used up by the previous run.
            m_Timeout.ReArm();
            return EStepResult::eStepped_Success;
        }
        if (m_Timeout.HasPassed()) {
            m_Timeout.ReArm();
            // The cast drops fractions, so a limit of 90.5 seconds is reported as "90 s". The
            // suffix separates a link that did not pair from one that does not exist.
            return Failure("no pairing within " + std::to_string(static_cast<int>(m_Timeout.GetSeconds())) + " s" +
                           (Engine::ms_NetworkBase == nullptr ? " (no game-server link)" : ""));
        }
        return EStepResult::eWaiting;
    }

private:
    SequenceStepDeadline m_Timeout;
};

class SequenceStep_WaitForPairingOrGiveUp final : public SequenceStep {
public:
    SequenceStep_WaitForPairingOrGiveUp(float preDelayInMS, float giveUpTimeInSeconds)
        : SequenceStep(preDelayInMS), m_GiveUpTime(giveUpTimeInSeconds) {}
    EStepResult PerformStepAction() override {
        // Running out of time is a decision for the script to branch on here, whereas
        // SequenceStep_WaitForPairing turns it into a failure. A missing link simply counts as
        // unpaired.
        return m_GiveUpTime.DecideOrGiveUp(IsPaired());
    }

private:
    SequenceStepDeadline m_GiveUpTime;
};

// ---- The waiting-player message ----

class SequenceStep_WaitForSomeoneToPlay final : public SequenceStep {
public:
    using SequenceStep::SequenceStep;
    // One wait spans many calls. The first call starts it and later ones only look for the
    // message; every exit other than eWaiting sets m_ResetFlag again, so the next run starts a new
    // wait.
    EStepResult PerformStepAction() override {
        NetworkLobby* lobby = Engine::ms_NetworkLobby;
        if (lobby == nullptr) {
            m_ResetFlag = true;
            return Failure(d_NoLobby);
        }
        // The message comes over the link: without one the wait could never end.
        if (!IsConnectedToGameServer()) {
            m_ResetFlag = true;
            return Failure(d_NotConnected);
        }
        // Comes after the lobby and link checks, so a wait is not started without a link. The flag
        // keeps later polls from starting it again while it is under way.
        if (m_ResetFlag) {
            lobby->PlayerWaiting_Start();
            m_ResetFlag = false;
        }
        // This step has no deadline of its own: while the link stays connected and no message
        // comes, it goes on waiting. A link lost in the meantime is caught by the check above on
        // the next poll.
        if (!lobby->PlayerWaiting_HasArrived()) {
            return EStepResult::eWaiting;
        }
        m_ResetFlag = true;
        Log::Info("sequencer: someone waits to play in " + lobby->PlayerWaiting_GetCompName().value_or(""));
        return EStepResult::eStepped_Success;
    }

private:
    // Starts as true so that the very first call begins a wait.
    bool m_ResetFlag = true;
};

class SequenceStep_Test_WaitForSomeoneToPlay_CompNameContainsText final : public SequenceStep {
public:
    SequenceStep_Test_WaitForSomeoneToPlay_CompNameContainsText(float preDelayInMS, std::string containsText)
        : SequenceStep(preDelayInMS), m_ContainsText(std::move(containsText)) {}
    // The search is case-sensitive: "Blitz" is found in "Friday Blitz 5" at position 7 and gives
    // true, while "blitz" gives false. An empty text matches any name that has arrived; without a
    // name the decision is false.
    EStepResult PerformStepAction() override {
        const std::optional<std::string> compName = WaitingCompName();
        return compName && compName->find(m_ContainsText) != std::string::npos ? EStepResult::eStepped_Decision_True
                                                                               : EStepResult::eStepped_Decision_False;
    }

private:
    std::string m_ContainsText;
};

class SequenceStep_Test_WaitForSomeoneToPlay_GameType final : public SequenceStep {
public:
    SequenceStep_Test_WaitForSomeoneToPlay_GameType(float preDelayInMS, std::string gameType)
        : SequenceStep(preDelayInMS), m_GameType(std::move(gameType)) {}
    EStepResult PerformStepAction() override {
        const std::optional<std::string> compName = WaitingCompName();
        if (!compName) {
            return EStepResult::eStepped_Decision_False;
        }
        // The labels end in a blank that a script's trimmed value never has.
        const std::string label = SequenceStepKinds::Trim(GlobalsGame::GetGameTypeStrFromCompetitionName(*compName));
        // The whole label must match, not just a part of it. The check for an empty label keeps a
        // competition name without a label from matching an empty script value.
        return !label.empty() && label == m_GameType ? EStepResult::eStepped_Decision_True
                                                     : EStepResult::eStepped_Decision_False;
    }

private:
    std::string m_GameType;
};

// Takes on the identity the server handed to this test bot. Test bots only: it stores another
// account's credentials.
class SequenceStep_Set_WaitForSomeoneToPlay_UniqueID final : public SequenceStep {
public:
    using SequenceStep::SequenceStep;
    // Everything that can fail or wait comes before the first setter, so a failed or waiting call
    // leaves the engine's identity as it was. Keep new checks above the setters, or a bot could
    // end up with a mixture of two identities.
    EStepResult PerformStepAction() override {
        if (!Engine::GetSmokeTestActiveAndWeAreANetworkBot()) {
            return Failure("the identity switch is only for network test bots");
        }
        NetworkLobby* lobby = Engine::ms_NetworkLobby;
        if (lobby == nullptr) {
            return Failure(d_NoLobby);
        }
        std::string passwordHash;
        std::string passwordSalt;
        std::string displayNameEncrypted;
        int rank = 0;
        // The id is the return value; the other parts of the identity come back through the four
        // reference arguments. They are locals, so a call that returned eWaiting fetches them
        // afresh next time.
        const std::optional<std::string> uniqueID =
            lobby->PlayerWaiting_GetUniqueIDToChangeTo(passwordHash, passwordSalt, displayNameEncrypted, rank);
        if (!uniqueID) {
            return Failure("no waiting-player message has arrived");
        }
        GUIController* controller = GUISequencer::GetGUIController();
        if (controller == nullptr) {
            // No controller means two different things: in front-end mode it is still to come, so
            // the step polls again; in any other mode waiting would not help.
            if (GetGameMode() == EGameModes::eFrontend) {
                return EStepResult::eWaiting;  // the new front end is still starting
            }
            return Failure("the front end is not running");
        }
        const std::string& key = GlobalsGame::GetServerKeys().d_DisplayNameKey;
        const std::optional<std::string> displayName = ZanthServerLib::EncryptDecrypt::DecryptBase64(displayNameEncrypted, key);
        if (!displayName) {
            return Failure("the display name of the waiting-player message cannot be deciphered");
        }
        // There is no failure return from here on, so hash, id with its salt, rank and name all
        // change within this one call.
        Engine::SetPasswordHash(passwordHash);
        Engine::SetUniqueID(*uniqueID, passwordSalt);
        Engine::SetRank(rank);
        // The panel may be absent; the identity is switched all the same and just the redraw is
        // skipped. Each refresh follows the setter whose value it shows.
        IMainPanelView* panel = controller->GetMainPanel();
        if (panel != nullptr) {
            panel->PlayersRankRefresh(false);
        }
        Engine::SetPlayerName(*displayName);
        if (panel != nullptr) {
            panel->PlayersNameRefresh(std::nullopt);
        }
        Log::Info("sequencer: identity switched to unique id " + *uniqueID);
        return EStepResult::eStepped_Success;
    }
};

}  // namespace

// Keywords must match exactly, including case. The script keyword can differ from the class name,
// as with WaitForSomeoneToPlay_SetUniqueID. Falling through to false leaves step and problem
// untouched, which marks the keyword as not belonging to this group.
bool SequenceStepKinds::MakeOnline(const std::string& keyword, float preDelayInMS, const Fields& fields,
                                   std::unique_ptr<SequenceStep>& step, std::string& problem) {
    if (keyword == "DisplayNameApprove") {
        return Make<SequenceStep_DisplayNameApprove>(step, preDelayInMS);
    }
    if (keyword == "DisplayNameBlock") {
        return Make<SequenceStep_DisplayNameBlock>(step, preDelayInMS);
    }
    if (keyword == "DisplayNameReject") {
        return Make<SequenceStep_DisplayNameReject>(step, preDelayInMS);
    }
    if (keyword == "NetworkDisconnect") {
        return Make<SequenceStep_NetworkDisconnect>(step, preDelayInMS);
    }
    if (keyword == "WaitForPairing") {
        return MakeTimed<SequenceStep_WaitForPairing>(preDelayInMS, fields, "TimeoutInMinutes", "TimeoutInSeconds",
                                                      step, problem);
    }
    if (keyword == "WaitForPairingOrGiveUp") {
        return MakeTimed<SequenceStep_WaitForPairingOrGiveUp>(preDelayInMS, fields, "GiveUpTimeInMinutes",
                                                              "GiveUpTimeInSeconds", step, problem);
    }
    if (keyword == "WaitForSomeoneToPlay") {
        return Make<SequenceStep_WaitForSomeoneToPlay>(step, preDelayInMS);
    }
    if (keyword == "WaitForSomeoneToPlay_SetUniqueID") {
        return Make<SequenceStep_Set_WaitForSomeoneToPlay_UniqueID>(step, preDelayInMS);
    }
    if (keyword == "Test_WaitForSomeoneToPlay_CompNameContainsText") {
        return MakeWithText<SequenceStep_Test_WaitForSomeoneToPlay_CompNameContainsText>(preDelayInMS, fields, "ContainsText", step, problem);
    }
    if (keyword == "Test_WaitForSomeoneToPlay_GameType") {
        return MakeWithText<SequenceStep_Test_WaitForSomeoneToPlay_GameType>(preDelayInMS, fields, "GameType", step, problem);
    }
    return false;
}

// Only a dollar sign in first place marks a value to resolve: "Cup $5" and an empty string come
// back unchanged, while "$5 Cup" is rejected. An empty result always comes with a text in problem.
std::optional<std::string> SequenceStepKinds::ResolveTableLineValue(const std::string& value, std::string& problem) {
    if (!value.starts_with('$')) {
        return value;
    }
    if (value != d_CompNameValue) {
        problem = "\"" + value + "\" is not a known value (only \"$WaitForSomeoneToPlay_CompName\")";
        return std::nullopt;
    }
    // Looked up at the time of the call, so a waiting-player message must have arrived before a
    // line using this value is resolved.
    std::optional<std::string> compName = WaitingCompName();
    if (!compName) {
        problem = "no waiting-player message has arrived for \"" + value + "\"";
    }
    return compName;
}

}  // namespace zp
