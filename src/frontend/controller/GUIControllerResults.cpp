// The match results: experience points, rank-ups, trophies, the match statistics events, the
// challenge and card awards and the online result handlers with their lobby reports.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "profile/device/Stats.h"
#include "profile/progress/Achievements.h"
#include "profile/progress/UserReview.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/SavePointManager.h"
#include "screens/framework/IScreenView.h"
#include "screens/framework/MenuScreen.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/popups/MessagePopUp.h"
#include "ui/popups/MessagePopUpForm.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace zp {

// Static, so that reports waiting for a connection outlast the controller that made them.
// LobbyReport_Send() appends and LobbyReports_SendQueued() drains.
std::vector<GUIController::LobbyReport> GUIController::ms_LobbyReportsQueued;

namespace {

using ECodes = GameController::EGameEndedReturnCodes;
using EReasons = NetworkBase::EDisconnectReasons;
using KeyValueData = std::optional<std::map<std::string, std::string>>;

constexpr const char* d_DoubleXPItemID = "kelvara.xpmultx2";
constexpr const char* d_AchievementText = "ACHIEVEMENT#AWARDED";
constexpr const char* d_NewRankText = "NEW RANK#AWARDED";
constexpr int d_MaxRank = 9;

// Missing data and a missing key both come back as nullopt, which ParseBool() turns into false and
// ParseInt() into 0. A match that ended without data thus counts as not won.
std::optional<std::string> DataValue(const KeyValueData& data, const std::string& key) {
    if (!data) {
        return std::nullopt;
    }
    const auto found = data->find(key);
    return found == data->end() ? std::nullopt : std::optional<std::string>(found->second);
}

// A boolean text as the match writes it ("True"/"False", any letter case, blanks around).
bool ParseBool(const std::optional<std::string>& text) {
    if (!text) {
        return false;
    }
    // Whitespace is dropped wherever it stands and letters are folded, so " True " becomes "true".
    // Other texts, "1" and "yes" among them, are false.
    std::string value;
    for (char c : *text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            value += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return value == "true";
}

int ParseInt(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    // std::strtol() stops at the first character that is no digit: "125x" gives 125, and text
    // without a leading number gives 0 rather than an error.
    return static_cast<int>(std::strtol(text->c_str(), nullptr, 10));
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // pattern is not replaced again. The pattern must not be empty, because an empty one is found
    // at each position and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The way to the achievements for every trophy granted by this controller's results code. The
// result is whatever the registration reports, and false when there is no achievements object;
// only a reported grant is logged.
bool Grant(const std::string& notificationText, const std::string& name, const std::optional<std::string>& gameType,
           float delayInSeconds, bool showNotification) {
    if (Engine::ms_Achievements == nullptr) {
        return false;
    }
    const bool granted =
        Engine::ms_Achievements->RegisterAchievementAchieved(notificationText, name, gameType, delayInSeconds,
                                                             showNotification);
    if (granted) {
        Log::Info("frontend: trophy " + name + (gameType ? " " + *gameType : std::string()) + " granted");
    }
    return granted;
}

}  // namespace

// ---- Statistics ----

const char* GUIController::GetGameEndedReturnCodeName(ECodes eCode) {
    // There is no default case, so a compiler can warn when a code is added to the enum and not
    // here. A value outside the enum falls through to the empty name.
    switch (eCode) {
        case ECodes::eNormalEnd: return "eNormalEnd";
        case ECodes::eWeDisconnected: return "eWeDisconnected";
        case ECodes::eOtherSideDisconnected: return "eOtherSideDisconnected";
        case ECodes::eDesync: return "eDesync";
        case ECodes::eAntiCheat_WeCheated_InactiveTooManyTimes: return "eAntiCheat_WeCheated_InactiveTooManyTimes";
        case ECodes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit:
            return "eAntiCheat_WeCheated_InactiveForcedOpponentToQuit";
        case ECodes::eAntiCheat_TheyCheated_InactiveTooManyTimes: return "eAntiCheat_TheyCheated_InactiveTooManyTimes";
        case ECodes::eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit:
            return "eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit";
        case ECodes::eGameServerDisconnect: return "eGameServerDisconnect";
        case ECodes::eQuitButton: return "eQuitButton";
        case ECodes::eOpponentQuit: return "eOpponentQuit";
        case ECodes::eOpponentDisconnectDueToInactivity: return "eOpponentDisconnectDueToInactivity";
    }
    return "";
}

// Turns the end code into the event name that GameOver() hands to SendMatchStats(). A disconnect
// on either side gives the same event, so the statistics do not tell which side dropped.
std::string GUIController::GetHowMatchEndedStatsStr(ECodes eCode) {
    switch (eCode) {
        case ECodes::eNormalEnd: return "Match-Completed1";
        case ECodes::eWeDisconnected:
        case ECodes::eOtherSideDisconnected: return "Match-PlayerDisconnected1";
        case ECodes::eDesync: return "Match-Desync1";
        case ECodes::eAntiCheat_WeCheated_InactiveTooManyTimes: return "Match-WeCheated-InactiveTooMany";
        case ECodes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit: return "Match-WeCheated-InactiveForcedQuit";
        case ECodes::eAntiCheat_TheyCheated_InactiveTooManyTimes: return "Match-TheyCheated-InactiveTooMany";
        case ECodes::eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit: return "Match-TheyCheated-InactiveForcedQuit";
        case ECodes::eGameServerDisconnect: return "Match-GameServerDisconnect1";
        case ECodes::eQuitButton: return "Match-QuitButton1";
        case ECodes::eOpponentQuit: return "Match-OpponentQuit1";
        case ECodes::eOpponentDisconnectDueToInactivity: return "Match-OpponentDisconnectDueToInactivity1";
    }
    return "Match-UnknownEndedCode1";
}

// Describes the match just played as ordered key and value pairs, the first of them the mode. It
// reads the stored context, so it must run before the result handlers change that context.
std::vector<std::pair<std::string, std::string>> GUIController::Stats_GetMatchInfo() const {
    const PersistentData& context = m_PersistentData;
    const std::string lastGameType = GlobalsGame::ConvertGameTypeToGameTypeStr(context.m_LastMatch_GameType);
    switch (context.m_FrontEndModeCurrent) {
        case EFrontEndGameModes::eStandAlone: return {{"GameMode", "Stand Alone"}};
        case EFrontEndGameModes::eSimplePractice: return {{"GameMode", "Simple Practice"}, {"GameType", lastGameType}};
        case EFrontEndGameModes::eSinglePlayerPractice:
            return {{"GameMode", "Single Player Practice"}, {"GameType", lastGameType}};
        case EFrontEndGameModes::eSinglePlayerChallenge:
            // The count holds finished rounds, so the one just played is count plus one: two
            // completed means card 3. This is right because GameOver() sends the statistics before
            // the challenge handler raises the count.
            return {{"GameMode", "Challenge"},
                    {"Pack", context.m_ChallengePackTitle},
                    {"CardNum", std::to_string(context.m_ChallengeNumRoundsCompleted + 1)}};
        case EFrontEndGameModes::eSinglePlayerChampionship:
            // A championship takes its game type from the pack and not from the last match, as the
            // other modes do.
            return {{"GameMode", "Championship"},
                    {"GameType", GlobalsGame::ConvertGameTypeToGameTypeStr(context.m_ChallengePackGameType)},
                    {"Round", std::to_string(context.m_ChallengeNumRoundsCompleted + 1)}};
        case EFrontEndGameModes::eMultiPlayerHandToHand:
            return {{"GameMode", "HandToHand"},
                    {"GameType", lastGameType},
                    {"NumFrames", std::to_string(m_StdOptionsScreen_FirstToFrames)}};
        case EFrontEndGameModes::eOnlineCompetitions:
            // The competition's display name comes with the online start info.
            return {{"GameMode", "Online Competition"}, {"Competition", ""}};
        case EFrontEndGameModes::eOnlineFriendly: return {{"GameMode", "Online Friendly"}, {"GameType", lastGameType}};
        case EFrontEndGameModes::eOnlineBuddy: return {{"GameMode", "Online Buddy"}, {"GameType", lastGameType}};
    }
    return {{"GameMode", "Unhandled"}, {"Mode", std::to_string(static_cast<int>(context.m_FrontEndModeCurrent))}};
}

void GUIController::SendMatchStats(const std::string& eventName) {
    if (Engine::ms_Stats == nullptr) {
        return;
    }
    const std::vector<std::pair<std::string, std::string>> info = Stats_GetMatchInfo();
    if (info.empty()) {
        (void)Engine::ms_Stats->RecordEvent(eventName);
        return;
    }
    // RecordEvent() takes two parallel lists, so keys and values are filled in the same pass and
    // entry i of one belongs to entry i of the other.
    std::vector<std::string> keys;
    std::vector<std::string> values;
    for (const auto& [key, value] : info) {
        keys.push_back(key);
        values.push_back(value);
    }
    (void)Engine::ms_Stats->RecordEvent(eventName, keys, values);
}

// ---- Lobby reports ----

const char* GUIController::GetLobbyReportKindName(LobbyReport::EKinds eKind) {
    switch (eKind) {
        case LobbyReport::EKinds::eGameOver: return "GameOver";
        case LobbyReport::EKinds::eConnectEnd: return "ConnectEnd";
        case LobbyReport::EKinds::eUpdateLeagueTable: return "UpdateLeagueTable";
        case LobbyReport::EKinds::eSendUserInfo: return "SendUserInfo";
    }
    return "";
}

// Either sends a report at once or keeps it for later; callers need not know which happened. The
// queue is used when there is no fully encrypted connection, and also, connection or not, while a
// result is being applied offline.
void GUIController::LobbyReport_Send(LobbyReport::EKinds eKind, std::vector<std::string> fields) {
    // Text for the log only, put together before the fields are moved into the report. Empty
    // leading fields leave no trace in it: the league fields "", "me", "3", "125" are logged as
    // "me;3;125", while the report keeps all four.
    std::string line;
    for (const std::string& field : fields) {
        line += (line.empty() ? "" : ";") + field;
    }
    LobbyReport report{eKind, std::move(fields)};
    // A result applied offline (its reconnect failed) keeps its reports for the next connection.
    if (!m_GameOverAppliedOffline && LobbyReport_SendNow(report)) {
        Log::Info(std::string("frontend: lobby report sent: ") + GetLobbyReportKindName(eKind) + " " + line);
        return;
    }
    Log::Info(std::string("frontend: lobby report queued: ") + GetLobbyReportKindName(eKind) + " " + line);
    // Appended at the end, so queued reports later go out in the order in which the match produced
    // them.
    ms_LobbyReportsQueued.push_back(std::move(report));
}

// Sends one report if the link is fully up and says whether it did; false leaves it to the caller
// to keep the report. It does not look at m_GameOverAppliedOffline, which only LobbyReport_Send()
// takes into account.
bool GUIController::LobbyReport_SendNow(const LobbyReport& report) {
    NetworkLobby* lobby = Engine::ms_NetworkLobby;
    NetworkBase* link = Engine::ms_NetworkBase;
    if (lobby == nullptr || link == nullptr ||
        link->IsConnectedToServer() != NetworkBase::EConnectedStates::eFullyConnectedWithEncryption) {
        return false;
    }
    const std::vector<std::string>& fields = report.m_Fields;
    switch (report.m_Kind) {
        case LobbyReport::EKinds::eGameOver:
            lobby->GameOver_Send(fields);
            return true;
        case LobbyReport::EKinds::eConnectEnd: {
            // The reason travels as its name, since a report holds only strings. An absent or
            // unknown name falls back to a normal disconnect, so the message is still sent.
            const std::optional<NetworkBase::EDisconnectReasons> reason =
                fields.empty() ? std::nullopt : NetworkBase::GetDisconnectReasonFromName(fields.front());
            lobby->ConnectEnd_Send(reason.value_or(NetworkBase::EDisconnectReasons::eNormalDisconnect));
            return true;
        }
        case LobbyReport::EKinds::eUpdateLeagueTable: {
            // Fields are read by position: competition name, player ID, points, then the BPI
            // value. A missing or unreadable number becomes 0, and the bounds check keeps a short
            // list from being read past its end.
            const auto number = [&fields](std::size_t i) {
                return i < fields.size() ? NumberText::ParseInt(fields[i]).value_or(0) : 0;
            };
            lobby->UpdateLeagueTable(fields.empty() ? std::string() : fields[0],
                                     fields.size() > 1 ? fields[1] : std::string(), number(2), number(3));
            return true;
        }
        case LobbyReport::EKinds::eSendUserInfo:
            // All three fields are needed, in the order in which XPFullCallback() gives them: game
            // name, player ID, rank. The check guards the indexing below.
            if (fields.size() < 3) {
                return false;
            }
            lobby->SendUserInfo(fields[0], fields[1], NumberText::ParseInt(fields[2]).value_or(0));
            return true;
    }
    return false;
}

// Makes one pass over the waiting reports and keeps those that could not be sent, in their old
// order, for the next call.
void GUIController::LobbyReports_SendQueued() {
    if (ms_LobbyReportsQueued.empty()) {
        return;
    }
    // Collected in a second list rather than erased from the first, so the loop does not change
    // the container it is walking.
    std::vector<LobbyReport> still;
    for (LobbyReport& report : ms_LobbyReportsQueued) {
        // The end of a pairing that has long gone means nothing to the next connection.
        if (report.m_Kind == LobbyReport::EKinds::eConnectEnd) {
            continue;
        }
        if (!LobbyReport_SendNow(report)) {
            still.push_back(std::move(report));
        } else {
            Log::Info(std::string("frontend: queued lobby report sent: ") + GetLobbyReportKindName(report.m_Kind));
        }
    }
    ms_LobbyReportsQueued = std::move(still);
}

// The ID may be our own or that of a virtual opponent. The four fields must stay in this order,
// because LobbyReport_SendNow() picks them out by index.
void GUIController::LeagueUpdate(const std::string& uniqueID, int points, int bpiFrac1000) {
    // The points are this device's claim; the server reconciles them with the other side's. The
    // competition's name comes with the online start info.
    LobbyReport_Send(LobbyReport::EKinds::eUpdateLeagueTable,
                     {std::string(), uniqueID, std::to_string(points), std::to_string(bpiFrac1000)});
}

// ---- Experience and rank ----

void GUIController::XPAdd(int amount, bool useShortVersion, float delayTillStartInSeconds) {
    // Ownership of the item in whatever form of purchase doubles the award, so 250 becomes 500.
    // This happens before the log line and the panel call, and both use the raised amount.
    if (Engine::ms_WalletAndInventory != nullptr &&
        Engine::ms_WalletAndInventory->NonConsumableCheckForPurchaseType(d_DoubleXPItemID) !=
            WalletAndInventory::EPurchaseTypes::eNotPurchased) {
        amount *= 2;
    }
    Log::Info("frontend: " + std::to_string(amount) + " XP awarded");
    if (m_MainPanel == nullptr) {
        Log::Warning("frontend: no main panel: the XP award is not shown");
        return;
    }
    // The bar calls back from its own step; the controller may be gone by then.
    m_MainPanel->XPAdd(
        amount,
        [controller = Handle<GUIController>(this)] {
            if (GUIController* alive = controller.Get()) {
                alive->XPFullCallback();
            }
        },
        useShortVersion, delayTillStartInSeconds);
}

int GUIController::GetXPRequiredForNextRank(int rank) const {
    // Clamping makes out-of-range ranks usable: a negative rank takes the first entry and one
    // beyond the table the last. With ten entries, rank 12 reads index 9. The table must not be
    // empty, since the upper bound would then lie below the lower one.
    const int index = std::clamp(rank, 0, static_cast<int>(m_NextRankXPTable.size()) - 1);
    return m_NextRankXPTable[static_cast<std::size_t>(index)];
}

// Called back by the panel's bar once it is full. IncrementRank() decides whether there is a
// higher rank to give, with d_MaxRank as the limit; the trophy, the new XP target, the review
// request and the lobby message all depend on its answer.
void GUIController::XPFullCallback() {
    std::int32_t newRank = 0;
    if (Engine::IncrementRank(d_MaxRank, newRank)) {
        Log::Info("frontend: rank up to " + std::to_string(newRank));
        (void)Grant(d_NewRankText, "Trophy_Rank" + std::to_string(newRank), std::nullopt, 4.0f, true);
        if (m_MainPanel != nullptr) {
            // The bar needs the target of the rank just reached, or it would go on filling towards
            // the old one.
            m_MainPanel->SetXPPointsRequired(GetXPRequiredForNextRank(newRank));
        }
        // The review is asked for from rank 6 upwards; reaching rank 5 does not trigger it.
        if (newRank > 5 && Engine::ms_UserReview != nullptr) {
            Engine::ms_UserReview->TriggerReview(UserReview::EReviewType::eAppPage);
        }
        NetworkBase* link = Engine::ms_NetworkBase;
        // The connection is checked here although LobbyReport_Send() checks it as well, because
        // without a link that function would queue the report. A rank-up made offline is thus not
        // put in the queue at this point.
        if (link != nullptr &&
            link->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption) {
            LobbyReport_Send(LobbyReport::EKinds::eSendUserInfo,
                             {GlobalsGame::d_GameNameLowerCase, Engine::GetOnlineUniqueID(), std::to_string(newRank)});
        }
    }
    // Done even when the rank did not rise, so the panel is also refreshed when the bar fills at
    // the top rank.
    if (m_MainPanel != nullptr) {
        m_MainPanel->PlayersRankRefresh(true);
    }
}

void GUIController::SetAllRankAcheivements(int rank) {
    // Grants each rank trophy from 1 up to the given rank without a notification, so rank 3 covers
    // Trophy_Rank1 to Trophy_Rank3. A rank of 0 or less grants nothing.
    for (int n = 1; n <= rank; ++n) {
        (void)Grant(d_NewRankText, "Trophy_Rank" + std::to_string(n), std::nullopt, 4.0f, false);
    }
}

// ---- Trophies ----

void GUIController::GameOverAwardTrophy(const std::string& achievementName, bool perGameType) {
    // With perGameType the trophy is registered for the game type of the last match, so the same
    // name can be won once for each type; without it the trophy has no type.
    const std::optional<std::string> gameType =
        perGameType ? std::optional<std::string>(GlobalsGame::ConvertGameTypeToGameTypeStr(m_PersistentData.m_LastMatch_GameType))
                    : std::nullopt;
    (void)Grant(d_AchievementText, achievementName, gameType, 0.0f, true);
}

// Answers whether Trophy_Legend is due: it must be the one trophy still missing, with rank
// trophies left out of account. It only looks and grants nothing itself.
bool GUIController::Achievement_CheckForLegend() const {
    if (Engine::ms_Achievements == nullptr) {
        return false;
    }
    const std::vector<std::string> missing = Engine::ms_Achievements->GetAchievementsNotYetAchieved();
    // If the legend trophy is not among the missing ones it has been won already, and the rest
    // need not be examined.
    if (std::find(missing.begin(), missing.end(), "Trophy_Legend") == missing.end()) {
        return false;
    }
    // With Trophy_Rank7 and Trophy_Legend missing, the rank is filtered out, one name is left and
    // the answer is true. If Trophy_OnlineMatch were missing too, two names would be left and the
    // answer false.
    std::vector<std::string> left;
    for (const std::string& name : missing) {
        if (name.rfind("Trophy_Rank", 0) != 0) {
            left.push_back(name);
        }
    }
    return left.size() == 1 && left.front() == "Trophy_Legend";
}

void GUIController::Achievement_CheckOnlinePending(const std::optional<std::vector<std::string>>& onlinePendingResults) {
    if (!onlinePendingResults) {
        return;
    }
    for (const std::string& entry : *onlinePendingResults) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splits the entry at its colons and stores the last piece as well before leaving.
        // "C:x:42" gives three fields, an empty entry gives one empty field, and neighbouring
        // colons give an empty field between them.
        for (std::size_t at = entry.find(':'); ; at = entry.find(':', start)) {
            fields.push_back(entry.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) {
                break;
            }
            start = at + 1;
        }
        // Exactly three fields are accepted. An entry with a colon inside its value splits into
        // four and is passed over like any other malformed one.
        if (fields.size() != 3) {
            continue;
        }
        const std::string& kind = fields[0];
        const std::string& name = fields[1];
        const std::string& value = fields[2];
        if (kind == "C") {
            (void)Grant("Top 100#" + value, "Trophy_OnlineTop100", std::nullopt, 0.0f, true);
        } else if (kind == "M") {
            (void)Grant("Top 100 Major#" + value, "Trophy_OnlineTop100Major", std::nullopt, 0.0f, true);
        } else if (kind == "A") {
            // Takes the trophy name from behind the first underscore. "x_T_OnlineMatch_9Ball"
            // becomes "T_OnlineMatch_9Ball", then "Trophy_OnlineMatch_9Ball", and the loop below
            // splits that into "Trophy_OnlineMatch" and the type "9Ball". An entry with no
            // underscore, or with nothing before it, is skipped.
            const std::size_t underscore = name.find('_');
            if (underscore == std::string::npos || underscore == 0) {
                continue;
            }
            std::string trophy = name.substr(underscore + 1);
            if (trophy.rfind("T_", 0) == 0) {
                trophy = "Trophy_" + trophy.substr(2);
            }
            std::optional<std::string> gameType;
            for (const char* type : {"8Ball", "9Ball", "10Ball"}) {
                const std::string suffix = std::string("_") + type;
                // The name must be longer than the suffix. This keeps the subtraction from
                // wrapping below zero and leaves at least one character of the trophy's name.
                if (trophy.size() > suffix.size() &&
                    trophy.compare(trophy.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    trophy.resize(trophy.size() - suffix.size());
                    gameType = type;
                }
            }
            (void)Grant(std::string(), trophy, gameType, 0.0f, false);
        }
    }
}

void GUIController::ProcessLegendAwardedSubstate() {
    // Called again and again while the sub-state runs, it does nothing until more than one second
    // of real time has passed since the sub-state began.
    if (Engine::ms_TimeUpdateStartTimeReal <= m_SubStateStartTimeReal + 1.0f) {
        return;
    }
    if (ParticleEffectHandler* effects = Engine::GetParticleEffectHandlerScene()) {
        (void)effects->StartEffect("GUIFireworks", nullptr, 0.0f, 0.0f, false);
    }
    if (Engine::ms_MessagePopupHandler != nullptr) {
        // This pop-up goes straight to the handler: it gets no tint, and its empty started and
        // ended callbacks mean that this controller does not pause the screen for it. It goes away
        // by time, after four seconds, so no handle is kept.
        MessagePopUpForm form(std::optional<std::string>("Congratulations!##Hall Of Fame#Achievement Completed!!"),
                              EPopUpTypes::eNonModalSingleInstanceOpaque_3Lines, EMessageBoxSizes::eDontAlter,
                              Vector2(0.0f, 0.0f), std::nullopt, std::nullopt, {}, {},
                              MessagePopUpForm::d_DefaultUsableWidthFrac);
        form.SetNonModalTimeVisibleInSeconds(4.0f);
        (void)Engine::ms_MessagePopupHandler->Schedule(std::move(form));
    }
    // Ends the sub-state, which is what makes the fireworks and the message happen once instead of
    // on each later call.
    SetSubState(ESubStates::eNone, false);
}

// ---- The result ----

void GUIController::GameOver(ECodes eCode, const KeyValueData& data) {
    Log::Info(std::string("frontend: match ended ") + GetGameEndedReturnCodeName(eCode));
    // The scene's references, as at creation, in case the scene changed under them.
    ms_MenuScreensNameToIScreenViewTable.clear();
    // The table is cleared and filled anew because pointers from a former scene would no longer be
    // valid. The key is the scene object's name, so of two screens with the same name the later
    // one stays.
    for (MenuScreen* screen : GetWorld().FindComponents<MenuScreen>(true)) {
        ms_MenuScreensNameToIScreenViewTable[screen->GetSceneObject().GetName()] = screen;
    }
    // If the panel object is not found, the earlier pointer is kept as it is.
    if (SceneObject* panelObject = GetWorld().FindObject("GUIMainPanel", true)) {
        m_MainPanel = panelObject->GetComponent<IMainPanelView>();
    }
    TurnMainPanelOnOff(true);
    if (GlobalsGame::ms_HelpSystem != nullptr) {
        GlobalsGame::ms_HelpSystem->Clear();
    }
    HelpSystemPool::SetFrontEndMode();
    // Sent before the switch on the mode, while the round count and the game type still describe
    // the match that has just ended.
    SendMatchStats(GetHowMatchEndedStatsStr(eCode));
    // Must be set before the handlers below run, since they and their reports read the member
    // rather than the data.
    m_WeWonMatchFlag = ParseBool(DataValue(data, "WeWon"));

    // Shared by the modes that simply return to a menu. When a result is applied offline, trophies
    // and XP are still given by the code around it and only the change of screen is left out.
    const auto enter = [this](EStates eState) {
        if (m_GameOverAppliedOffline) {
            Log::Info(std::string("frontend: result applied offline; not entering ") + GetStateName(eState));
            return;
        }
        SetState(eState, true);
    };
    switch (m_PersistentData.m_FrontEndModeCurrent) {
        case EFrontEndGameModes::eSimplePractice:
            if (m_WeWonMatchFlag) {
                GameOverAwardTrophy("Trophy_Singleplayer", true);
            }
            enter(EStates::eMainMenu);
            break;
        case EFrontEndGameModes::eStandAlone: enter(EStates::eMainMenu); break;
        case EFrontEndGameModes::eSinglePlayerPractice:
            if (m_WeWonMatchFlag) {
                GameOverAwardTrophy("Trophy_Singleplayer", true);
            }
            enter(EStates::eSinglePlayer_MainMenu);
            break;
        case EFrontEndGameModes::eSinglePlayerChallenge:
        case EFrontEndGameModes::eSinglePlayerChampionship:
            GameOverSinglePlayerChallengeAnChampionship(eCode, data);
            break;
        case EFrontEndGameModes::eMultiPlayerHandToHand:
            // Hand to hand rewards a match that was played to its end, whoever won; leaving it
            // early gives neither the XP nor the trophy.
            if (eCode == ECodes::eNormalEnd) {
                XPAdd(100, false, 0.8f);
                GameOverAwardTrophy("Trophy_Multiplayer", false);
            }
            enter(EStates::eMultiPlayer_MainMenu);
            break;
        case EFrontEndGameModes::eOnlineCompetitions: GameOverOnlineCompetition(eCode, data); break;
        case EFrontEndGameModes::eOnlineFriendly:
        case EFrontEndGameModes::eOnlineBuddy: GameOverOnlineFriendlyAndBuddy(eCode, data); break;
    }
}

// Saves the progress first and then opens the card or task screen with a parameter string.
// ChallengeCardAwardOnEntry() reads QuitButton, Passed and FromGame back from that string to
// decide on the XP, so the names must agree in both places.
void GUIController::GameOverSinglePlayerChallengeAnChampionship(ECodes eCode, const KeyValueData& data) {
    PersistentData& context = m_PersistentData;
    const bool championship = context.m_FrontEndModeCurrent == EFrontEndGameModes::eSinglePlayerChampionship;
    std::string parameters;
    ZanthUtils::AddParameter("QuitButton", eCode == ECodes::eQuitButton ? "True" : "False", parameters);
    const std::string progressName = "Chall_" + context.m_ChallengePackDataName + "_Progress";
    PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get();
    if (store != nullptr) {
        // The stored count replaces the one in memory before anything is added, so the increment
        // below builds on what was last saved. For a pack named "PackA" the key is
        // "Chall_PackA_Progress".
        context.m_ChallengeNumRoundsCompleted = store->GetInt("SinglePlayer", progressName, -1);
    }
    // A bonus round counts as passed whatever the match reported, and it leaves the round count
    // and the save point untouched.
    if (context.m_ChallengeTaskType == GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes::eBonusRound) {
        ZanthUtils::AddParameter("Passed", "True", parameters);
    } else if (DataValue(data, "ChallengeResult") == std::optional<std::string>("Success")) {
        if (store != nullptr) {
            // The round is won, so the position saved for this pack is of no more use and is
            // dropped before the progress moves on.
            SavePointManager::ClearChampionshipSavePointData(*store, context.m_ChallengePackDataName);
        }
        if (championship) {
            GameOverAwardTrophy("Trophy_Singleplayer", true);
        }
        ZanthUtils::AddParameter("Passed", "True", parameters);
        // Raised in memory and then written back: a stored 2 becomes 3 in both places.
        // ChallengeCardAwardOnEntry() depends on the raised value.
        ++context.m_ChallengeNumRoundsCompleted;
        if (store != nullptr) {
            (void)store->SetInt("SinglePlayer", progressName, -1, context.m_ChallengeNumRoundsCompleted);
        }
    }
    ZanthUtils::AddParameter("FromGame", "True", parameters);
    const EStates eState =
        championship ? EStates::eSinglePlayer_Championship_ShowCards : EStates::eSinglePlayer_Chall_ShowTasks;
    // By now the progress and the trophy have been dealt with, so an offline result loses only the
    // screen change and the XP that goes with entering it.
    if (m_GameOverAppliedOffline) {
        return;
    }
    SetState(eState, false, parameters);
}

// Gives the XP for a challenge or championship round when its screen is entered. Entering from a
// menu lacks FromGame and earns nothing, and neither does a match left through the quit button.
void GUIController::ChallengeCardAwardOnEntry(EStates eNewState, const std::string& parameters) {
    if (ZanthUtils::GetParameter("FromGame", parameters) != "True" ||
        ZanthUtils::GetParameter("QuitButton", parameters) == "True") {
        return;
    }
    if (ZanthUtils::GetParameter("Passed", parameters) == "True") {
        IScreenView* screen = GetScreenViewCurrent();
        // The count was raised after the win while cards are numbered from zero, so the card just
        // passed is count minus one: with three rounds completed, index 2. Without a screen the
        // amount is 0 and nothing is added.
        const int amount =
            screen != nullptr ? screen->LinearCardsGetXPForCard(m_PersistentData.m_ChallengeNumRoundsCompleted - 1) : 0;
        if (amount > 0) {
            XPAdd(amount, false, eNewState == EStates::eSinglePlayer_Chall_ShowTasks ? 0.5f : -1.0f);
        }
    } else {
        // A round played to a result but not passed still earns a fixed 100 XP, shown in the short
        // version.
        XPAdd(100, true, 0.5f);
    }
}

// ---- Online results ----

void GUIController::GameOverEnterOnlineState(EStates eState, ESubStates eSubState) {
    // The callers have already queued their reports and stored the reason for the disconnect, so
    // stopping here leaves out nothing but the change of screen.
    if (m_GameOverAppliedOffline) {
        Log::Info(std::string("frontend: result applied offline; not entering ") + GetStateName(eState));
        return;
    }
    // The state goes first and the sub-state second, so that the sub-state is set within the state
    // it belongs to.
    SetState(eState, true);
    SetSubState(eSubState, false);
}

// Each case sends its lobby reports, in most cases stores a disconnect reason, and enters the
// waiting sub-state. That sub-state has to match the reports: one that waits for GameOver follows
// a GameOver report, and one that waits for ConnectEnd follows a ConnectEnd report. A new case
// must keep the two in step.
void GUIController::GameOverOnlineFriendlyAndBuddy(ECodes eCode, const KeyValueData& data) {
    (void)data;
    // The returning screen stays up until at least three seconds from now, even if the server
    // answers sooner.
    m_GameOverWaitForScoreUpdateScreenEndTime = Engine::ms_TimeUpdateStartTime + 3.0f;
    const PersistentData& context = m_PersistentData;
    const std::string& opponentID = context.m_NetworkUniqueIDOfPairedPlayer;
    const auto gameOver = [this](std::vector<std::string> fields) {
        LobbyReport_Send(LobbyReport::EKinds::eGameOver, std::move(fields));
    };
    const auto connectEnd = [this](EReasons eReason) {
        LobbyReport_Send(LobbyReport::EKinds::eConnectEnd, {NetworkBase::GetDisconnectReasonName(eReason)});
    };
    const EStates eState = EStates::eOnline_Friendly_ReturningFromGame;
    switch (eCode) {
        case ECodes::eNormalEnd: {
            const bool weHosted = context.m_NetworkWeAreTheHostFlag;
            // Only the host reports the result, so that the server gets it once. The winner's ID
            // comes before the loser's: a host that lost sends the opponent's ID first and its own
            // second. Both sides send the ConnectEnd that follows.
            if (weHosted) {
                const std::string own = Engine::GetOnlineUniqueID();
                gameOver({"FriendlyNormalEnd", m_WeWonMatchFlag ? own : opponentID,
                          m_WeWonMatchFlag ? opponentID : own});
            }
            connectEnd(EReasons::eNormalDisconnect);
            if (m_WeWonMatchFlag) {
                GameOverAwardTrophy("Trophy_OnlineMatch", true);
            }
            // The guest sent no GameOver report, so it waits for the end of the connection alone,
            // while the host waits for both answers.
            GameOverEnterOnlineState(
                eState, weHosted ? ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndConnectEndAndScreenEndTime
                                 : ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForConnectEndAndScreenEndTime);
            break;
        }
        case ECodes::eWeDisconnected:
        case ECodes::eGameServerDisconnect:
            connectEnd(EReasons::eNormalDisconnect);
            m_GameOverDisconnectReason = EReasons::eNormalDisconnect;
            GameOverEnterOnlineState(eState,
                                     ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForConnectEndAndScreenEndTime);
            break;
        // An opponent who went quiet is an opponent who went away.
        case ECodes::eOtherSideDisconnected:
        case ECodes::eOpponentDisconnectDueToInactivity:
            // The opponent's ID goes along because the report is about the other side. The reports
            // on a desync, on our own cheating and on our quitting carry no ID.
            gameOver({"FriendlyOtherSideDisconnected", opponentID});
            m_GameOverDisconnectReason = EReasons::eOtherSideDisconnected;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eDesync:
            gameOver({"FriendlyDesync"});
            m_GameOverDisconnectReason = EReasons::eDesync;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eAntiCheat_WeCheated_InactiveTooManyTimes:
        case ECodes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit:
            gameOver({"FriendlyWeCheated"});
            m_GameOverDisconnectReason = EReasons::eAntiCheat;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eAntiCheat_TheyCheated_InactiveTooManyTimes:
        case ECodes::eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit:
            gameOver({"FriendlyTheyCheated", opponentID});
            m_GameOverDisconnectReason = EReasons::eAntiCheat;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eQuitButton:
            gameOver({"FriendlyQuit"});
            m_GameOverDisconnectReason = EReasons::eWeQuit;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eOpponentQuit: {
            connectEnd(EReasons::eOtherSideQuit);
            m_GameOverDisconnectReason = EReasons::eOtherSideQuit;
            // The report and the reason are already recorded at this point; only the screen and
            // its message are left out for an offline result.
            if (m_GameOverAppliedOffline) {
                break;
            }
            // Entered directly and not through GameOverEnterOnlineState(), because here the pop-up
            // trigger sets the sub-state itself.
            SetState(eState, true);
            const int handle = SubStatePopUpStdOKTrigger("Opponent quit\n\nYou win by default",
                                                         EMessageBoxSizes::eAutoSize,
                                                         ESubStates::eOnline_Friendly_ReturningFromGame_MessageBoxOn);
            if (Engine::ms_MessagePopupHandler != nullptr) {
                if (std::shared_ptr<MessagePopUpForm> form = Engine::ms_MessagePopupHandler->GetMessagePopUpForm(handle)) {
                    // OK presses itself after three seconds, so the player is not held up by the
                    // message. The form is looked up again by its handle because the original was
                    // moved into the handler, and the lookup may find none.
                    form->SetButtonAutoClickTime("PopupButtonOK", 3.0f);
                }
            }
            break;
        }
    }
}

// Follows the same plan as the friendly handler, with league points and XP added. A finished match
// gives 3 points to the winner and 1 to the loser, a walk-over gives us 3, and the remaining
// endings give none. Points and XP are booked before the state changes, so they also count when
// the result is applied offline.
void GUIController::GameOverOnlineCompetition(ECodes eCode, const KeyValueData& data) {
    m_GameOverWaitForScoreUpdateScreenEndTime = Engine::ms_TimeUpdateStartTime + 3.0f;
    const PersistentData& context = m_PersistentData;
    const std::string own = Engine::GetOnlineUniqueID();
    const std::string& opponentID = context.m_NetworkUniqueIDOfPairedPlayer;
    const int bpi = ParseInt(DataValue(data, "BPIFrac1000"));
    NetworkBase* pairingLink = Engine::GetChainServer();
    // A virtual opponent has no device of its own to claim points, so this side reports them for
    // both players.
    const bool virtualOpponent = pairingLink != nullptr && pairingLink->GamePairingToVirtualNetworkClient();
    const bool weHosted = context.m_NetworkWeAreTheHostFlag;
    const EStates eState = EStates::eOnline_Leag_Comp_ReturningFromGame;
    const auto gameOver = [this](std::vector<std::string> fields) {
        LobbyReport_Send(LobbyReport::EKinds::eGameOver, std::move(fields));
    };
    // A result with its pop-up: the state first, the pop-up then sets the sub-state.
    const auto withPopUp = [this, eState](ESubStates eSubState, std::string message, int xp) {
        // Fills in the figure for display only. The XP itself is awarded by a separate XPAdd()
        // call, so whoever changes an amount has to change it in both places.
        ReplaceAll(message, "{0}", std::to_string(xp));
        if (m_GameOverAppliedOffline) {
            Log::Info(std::string("frontend: result applied offline; not entering ") + GetStateName(eState));
            return;
        }
        SetState(eState, true);
        // The handle is kept a second time under its own name, as the end callback clears only
        // m_SubStatePopupHandle.
        m_GameOverSubStatePopupHandle = SubStatePopUpStdTrigger(message, EMessageBoxSizes::eAutoSize, eSubState);
    };
    // The reward shared by the endings in which the opponent is at fault: 3 points for us and 250
    // XP. Nothing is reported for the opponent here, not even for a virtual one.
    const auto walkOver = [this, &own, bpi] {
        LeagueUpdate(own, 3, bpi);
        XPAdd(250, true, 2.5f);
    };
    // The host has a GameOver report to wait for and the guest does not, so the two need different
    // sub-states after a normal end.
    const ESubStates eNormalSubState =
        weHosted
            ? ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedAndGameOverAndConnectEndAndScreenEndTime
            : ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedAndConnectEndAndScreenEndTime;
    const ESubStates eWalkOverSubState =
        ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedJustOursWaitForGameOverAndScreenEndTime;

    switch (eCode) {
        case ECodes::eNormalEnd:
            if (m_WeWonMatchFlag) {
                XPAdd(250, false, 2.5f);
                // Whether the competition is a major comes with the online start info.
                m_NetworkMajorMatchWon = false;
                GameOverAwardTrophy("Trophy_OnlineMatch", true);
                LeagueUpdate(own, 3, bpi);
                // Points for the virtual opponent mirror ours: it gets 1 when we win and 3 when we
                // lose, with the same BPI value in both reports.
                if (virtualOpponent) {
                    LeagueUpdate(opponentID, 1, bpi);
                }
            } else {
                XPAdd(100, true, 2.5f);
                m_NetworkMajorMatchWon = false;
                LeagueUpdate(own, 1, bpi);
                if (virtualOpponent) {
                    LeagueUpdate(opponentID, 3, bpi);
                }
            }
            // As in friendly matches the host alone names winner and loser, in that order, while
            // the league points above are claimed by each side for itself.
            if (weHosted) {
                gameOver({"LeagueNormalEnd", m_WeWonMatchFlag ? own : opponentID, m_WeWonMatchFlag ? opponentID : own});
            }
            m_GameOverDisconnectReason = EReasons::eNormalDisconnect;
            if (m_WeWonMatchFlag) {
                withPopUp(eNormalSubState,
                          "CONGRATULATIONS\nYOU WON!\n\nAwarded 3 points and {0} XP points\n\nPlease Wait....", 250);
            } else {
                withPopUp(eNormalSubState,
                          "Unlucky....\n\nAwarded 1 point and {0} XP points for finishing the match.\n\nPlease Wait....",
                          100);
            }
            break;
        // An opponent who went quiet is an opponent who went away.
        case ECodes::eOtherSideDisconnected:
        case ECodes::eOpponentDisconnectDueToInactivity:
            // The GameOver report goes out before the league update, so the server hears how the
            // match ended before it sees the claim of 3 points.
            gameOver({"LeagueOtherSideDisconnected", opponentID});
            walkOver();
            m_GameOverDisconnectReason = EReasons::eOtherSideDisconnected;
            withPopUp(eWalkOverSubState,
                      "Opponent disconnected\n\nYou win by default\nAwarded 3 points and {0} XP points\n\nPlease Wait....",
                      250);
            break;
        case ECodes::eAntiCheat_TheyCheated_InactiveTooManyTimes:
        case ECodes::eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit:
            gameOver({"LeagueTheyCheated", opponentID});
            walkOver();
            m_GameOverDisconnectReason = EReasons::eAntiCheat;
            withPopUp(eWalkOverSubState,
                      "Opponent Disqualified\n\nYou win by default\nAwarded 3 points and {0} XP points\n\nPlease Wait....",
                      250);
            break;
        case ECodes::eOpponentQuit:
            // The walk-over is this device's claim; the server awards it from what it saw.
            walkOver();
            m_GameOverDisconnectReason = EReasons::eOtherSideQuit;
            // No GameOver report is sent in this case, unlike the other two walk-overs, and the
            // sub-state accordingly waits for the end of the connection instead.
            withPopUp(ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedJustOursWaitForConnectEndAndScreenEndTime,
                      "Opponent Quit\n\nYou win by default\nAwarded 3 points and {0} XP points\n\nPlease Wait....", 250);
            break;
        case ECodes::eDesync:
            // After a desync no result can be relied on, so neither points nor XP are given and no
            // pop-up is shown.
            gameOver({"LeagueDesync"});
            m_GameOverDisconnectReason = EReasons::eDesync;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eAntiCheat_WeCheated_InactiveTooManyTimes:
        case ECodes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit:
            // Our own offence is reported without an ID, and neither league points nor XP are
            // booked for it on this device.
            gameOver({"LeagueWeCheated"});
            m_GameOverDisconnectReason = EReasons::eAntiCheat;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eQuitButton:
            gameOver({"LeagueQuit"});
            m_GameOverDisconnectReason = EReasons::eWeQuit;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndScreenEndTime);
            break;
        case ECodes::eWeDisconnected:
        case ECodes::eGameServerDisconnect:
            // A lost connection leaves nothing to report about the result, so only the end of the
            // pairing is sent. If it has to be queued, LobbyReports_SendQueued() drops it later
            // on.
            LobbyReport_Send(LobbyReport::EKinds::eConnectEnd,
                             {NetworkBase::GetDisconnectReasonName(EReasons::eNormalDisconnect)});
            m_GameOverDisconnectReason = EReasons::eNormalDisconnect;
            GameOverEnterOnlineState(eState, ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForConnectEndAndScreenEndTime);
            break;
    }
}

}  // namespace zp
